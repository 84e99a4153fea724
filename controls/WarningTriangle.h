#pragma once
// The picture of the warning boxes: a yellow triangle, 34 x 34, sixteen
// colours, olive transparent.

#include <string>

// Registers the picture as a bitmap resource (once) and returns its name.
std::string WarningTriangleResource();
