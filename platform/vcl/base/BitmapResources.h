#pragma once
// The program's named picture resources: XPM text with the colour depth the
// picture is declared with. The registry needs no graphics; the class
// library's bitmaps load their pictures from it.

#include "SysExceptions.h"

#include <string>
#include <vector>

class EResNotFound : public Exception {
public:
    using Exception::Exception;
};

// The program's own module, where named resources are looked up.
using HINSTANCE = void*;
inline HINSTANCE HInstance = nullptr;

struct TBitmapResource {
    std::vector<const char*> Xpm;
    int BitsPerPixel = 24;
};

// Registers the XPM lines (kept by pointer) under name, letter case ignored.
void RegisterBitmapResource(const std::string& name, const char* const* xpm, int lineCount, int bitsPerPixel);
bool BitmapResourceExists(const std::string& name);
// The resource of that name; EResNotFound when there is none.
const TBitmapResource& FindBitmapResource(const std::string& name);
