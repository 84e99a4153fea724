/*
 * Splits file names at the last delimiter and the last dot. The four public functions share two
 * position helpers, so path plus name gives back the input.
 */
#include "FileNames.h"

namespace {

// Without a delimiter this is 0, which makes the path empty and the name the whole text.
std::size_t AfterLastDelimiter(const std::string& fileName) {
    const auto at = fileName.find_last_of("/\\");
    return at == std::string::npos ? 0 : at + 1;
}

// Position of the extension's dot, or npos.
std::size_t ExtensionDot(const std::string& fileName) {
    const auto dot = fileName.rfind('.');
    // A dot inside a folder name is no extension: in "a.b/c" the dot is at 1 and the name starts
    // at 4.
    if (dot == std::string::npos || dot < AfterLastDelimiter(fileName))
        return std::string::npos;
    return dot;
}

}  // namespace

std::string ExtractFilePath(const std::string& fileName) { return fileName.substr(0, AfterLastDelimiter(fileName)); }

std::string ExtractFileName(const std::string& fileName) { return fileName.substr(AfterLastDelimiter(fileName)); }

std::string ExtractFileExt(const std::string& fileName) {
    const auto dot = ExtensionDot(fileName);
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

std::string ChangeFileExt(const std::string& fileName, const std::string& extension) {
    const auto dot = ExtensionDot(fileName);
    return (dot == std::string::npos ? fileName : fileName.substr(0, dot)) + extension;
}
