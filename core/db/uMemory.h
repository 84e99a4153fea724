#pragma once
// Zero-filled byte buffers whose failure to allocate is a numbered error.

#include <cstddef>
#include <memory>

// EKel nilCode when no memory is returned, otherCode for any other failure.
std::unique_ptr<char[]> AllocZeroed(std::size_t bytes, int nilCode, int otherCode);
