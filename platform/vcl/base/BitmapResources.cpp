/*
 * Keeps a process-wide map from upper-cased names to pictures, so that registering and finding one
 * both ignore letter case.
 */
#include "BitmapResources.h"

#include "SysStrings.h"

#include <map>

namespace {

std::map<std::string, TBitmapResource>& Resources() {
    static std::map<std::string, TBitmapResource> resources;
    return resources;
}

}  // namespace

void RegisterBitmapResource(const std::string& name, const char* const* xpm, int lineCount, int bitsPerPixel) {
    TBitmapResource rec;
    rec.Xpm.assign(xpm, xpm + lineCount);
    rec.BitsPerPixel = bitsPerPixel;
    // Registering a name again overwrites the entry in place, so references returned earlier by
    // FindBitmapResource then show the new picture.
    Resources()[UpperCase(name)] = std::move(rec);
}

bool BitmapResourceExists(const std::string& name) { return Resources().count(UpperCase(name)) != 0; }

const TBitmapResource& FindBitmapResource(const std::string& name) {
    auto it = Resources().find(UpperCase(name));
    if (it == Resources().end())
        throw EResNotFound("Resource " + name + " not found");
    return it->second;
}
