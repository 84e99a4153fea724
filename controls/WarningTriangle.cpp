/*
 * Registers the triangle bitmap once, through a static initialised on the first call, and returns
 * the name to load it by.
 */
#include "WarningTriangle.h"

#include "Graphics.h"

#include <iterator>

namespace {

#include "WarningTriangle.inc"

}  // namespace

std::string WarningTriangleResource() {
    static const bool registered = [] {
        RegisterBitmapResource("RedBoxTriangle", RedBoxTriangle, static_cast<int>(std::size(RedBoxTriangle)), 4);
        return true;
    }();
    (void)registered;
    return "RedBoxTriangle";
}
