/*
 * Reads version information stored as text lines in a section of an ELF file and answers queries
 * on it in the manner of the Windows version calls. GetFileVersionInfoSize and GetFileVersionInfo
 * each go through ReadResource, which maps the file, has ElfReader find the section and copies its
 * text out. From then on the block stands alone: the VerQueryValue overloads search it for
 * "key=value" lines without touching the file. They write their output only on success and set no
 * last error themselves, unlike the reading half.
 */
#include "FileVersion.h"

#include "WinError.h"
#include "WinInternal.h"

#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kSectionName[] = ".kelversion";

// A file mapped read-only into memory; a version reader never needs more
// than a few pages of a large library.
class MappedFile {
public:
    // Maps the file; on failure Bytes() is empty and the last error is set.
    explicit MappedFile(const std::string& localName) {
        int fd = ::open(localName.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            SetLastError(errno == ENOENT || errno == ENOTDIR ? ERROR_FILE_NOT_FOUND : winimpl::ErrorOfErrno(errno));
            return;
        }
        struct stat st {};
        // A folder can be opened for reading, so it has to be turned away here.
        if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
            SetLastError(ERROR_ACCESS_DENIED);
        } else if (st.st_size == 0) {
            // mmap refuses a length of 0, so an empty file is answered before it.
            SetLastError(ERROR_BAD_FORMAT);
        } else {
            void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (data == MAP_FAILED) {
                SetLastError(winimpl::ErrorOfErrno(errno));
            } else {
                data_ = data;
                size_ = static_cast<std::size_t>(st.st_size);
                ok_ = true;
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (data_)
            ::munmap(data_, size_);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    bool Ok() const { return ok_; }
    // The view points into the mapping and must not be used after this object is gone.
    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    void* data_ = nullptr;
    std::size_t size_ = 0;
    bool ok_ = false;
};

// Reads the fields of an ELF file of either class and byte order, refusing
// every offset that points outside the file.
class ElfReader {
public:
    explicit ElfReader(std::string_view bytes) : bytes_(bytes) {}

    // The contents of the named section; nullopt with ERROR_BAD_FORMAT for a
    // file that is no ELF file, with ERROR_RESOURCE_TYPE_NOT_FOUND when the
    // section is missing.
    std::optional<std::string> Section(const std::string& name) {
        // Byte does no range check, so the length test has to come before bytes 4 and 5 are read.
        // The literal is split because "E" is a hex digit and would otherwise become part of the
        // escape.
        if (bytes_.size() < 16 || std::memcmp(bytes_.data(), "\x7f" "ELF", 4) != 0)
            return Fail(ERROR_BAD_FORMAT);
        unsigned char cls = Byte(4), order = Byte(5);
        if ((cls != 1 && cls != 2) || (order != 1 && order != 2))
            return Fail(ERROR_BAD_FORMAT);
        wide_ = cls == 2;
        big_ = order == 2;
        // The header fields lie at different offsets in 64-bit and 32-bit files. A read past the
        // end returns 0 and clears ok_, so a group of reads needs one check after it.
        std::uint64_t shoff = wide_ ? U64(0x28) : U32(0x20);
        std::uint64_t shentsize = U16(wide_ ? 0x3A : 0x2E);
        std::uint64_t shnum = U16(wide_ ? 0x3C : 0x30);
        std::uint64_t shstrndx = U16(wide_ ? 0x3E : 0x32);
        if (!ok_ || shoff == 0)
            return Fail(ok_ ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_BAD_FORMAT);
        // 64 and 40 bytes are the sizes of a section header in the two classes; larger entries are
        // accepted. This also keeps the division by shentsize_ below from dividing by 0.
        if (shentsize < (wide_ ? 64u : 40u))
            return Fail(ERROR_BAD_FORMAT);
        // Both must be set before the first SectionSize or SectionLink call, since Header computes
        // from them.
        shoff_ = shoff;
        shentsize_ = shentsize;
        // Many sections: the real count and index sit in the first header.
        if (shnum == 0)
            shnum = SectionSize(0);
        if (shstrndx == 0xFFFF)
            shstrndx = SectionLink(0);
        // Bounds the loop below by the file's size: 6400 bytes with entries of 64 cannot hold more
        // than 100 headers.
        if (!ok_ || shstrndx >= shnum || shnum > bytes_.size() / shentsize_)
            return Fail(ERROR_BAD_FORMAT);
        std::uint64_t namesOffset = SectionOffset(shstrndx), namesSize = SectionSize(shstrndx);
        if (!ok_ || !InFile(namesOffset, namesSize))
            return Fail(ERROR_BAD_FORMAT);
        for (std::uint64_t i = 1; i < shnum; ++i) {
            std::uint64_t nameIndex = U32(Header(i));
            if (!ok_)
                return Fail(ERROR_BAD_FORMAT);
            if (nameIndex >= namesSize)
                continue;
            const char* sectionName = bytes_.data() + namesOffset + nameIndex;
            // The search for the terminator stops at the end of the name table, so an unterminated
            // last name is not read beyond it. Comparing lengths also rejects names that merely
            // begin with the wanted one.
            std::size_t room = static_cast<std::size_t>(namesSize - nameIndex);
            if (::strnlen(sectionName, room) != name.size() || name.compare(0, name.size(), sectionName, name.size()) != 0)
                continue;
            const std::uint32_t SHT_NOBITS = 8;
            // Such a section occupies no bytes in the file, so its offset and size describe
            // nothing to copy.
            if (U32(Header(i) + 4) == SHT_NOBITS)
                continue;
            std::uint64_t offset = SectionOffset(i), size = SectionSize(i);
            if (!ok_ || !InFile(offset, size))
                return Fail(ERROR_BAD_FORMAT);
            return std::string(bytes_.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size)));
        }
        return Fail(ERROR_RESOURCE_TYPE_NOT_FOUND);
    }

private:
    std::nullopt_t Fail(DWORD error) {
        SetLastError(error);
        return std::nullopt;
    }
    bool InFile(std::uint64_t offset, std::uint64_t size) const {
        // Subtracting avoids a sum that could wrap around. In a file of 100 bytes, offset 90 with
        // size 20 fails because 20 > 10.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    unsigned char Byte(std::uint64_t at) const { return static_cast<unsigned char>(bytes_[static_cast<std::size_t>(at)]); }
    std::uint64_t Read(std::uint64_t at, int size) {
        if (!InFile(at, static_cast<std::uint64_t>(size))) {
            ok_ = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int k = 0; k < size; ++k) {
            // The most significant byte is taken first in either order. The little-endian bytes 34
            // 12 are read at index 1, then 0, giving 0x1234.
            int index = big_ ? k : size - 1 - k;
            value = (value << 8) | Byte(at + static_cast<std::uint64_t>(index));
        }
        return value;
    }
    std::uint64_t U16(std::uint64_t at) { return Read(at, 2); }
    std::uint64_t U32(std::uint64_t at) { return Read(at, 4); }
    std::uint64_t U64(std::uint64_t at) { return Read(at, 8); }
    std::uint64_t Word(std::uint64_t at) { return wide_ ? U64(at) : U32(at); }
    std::uint64_t Header(std::uint64_t index) { return shoff_ + index * shentsize_; }
    std::uint64_t SectionOffset(std::uint64_t index) { return Word(Header(index) + (wide_ ? 0x18 : 0x10)); }
    std::uint64_t SectionSize(std::uint64_t index) { return Word(Header(index) + (wide_ ? 0x20 : 0x14)); }
    std::uint64_t SectionLink(std::uint64_t index) { return U32(Header(index) + (wide_ ? 0x28 : 0x18)); }

    std::string_view bytes_;
    bool wide_ = false;
    bool big_ = false;
    // Once false it stays false, so one reader object serves one file and a failed read cannot be
    // forgotten.
    bool ok_ = true;
    std::uint64_t shoff_ = 0;
    std::uint64_t shentsize_ = 0;
};

std::optional<std::string> ReadResource(const std::string& fileName) {
    MappedFile file(winimpl::ToLocalName(fileName));
    if (!file.Ok())
        return std::nullopt;
    std::optional<std::string> section = ElfReader(file.Bytes()).Section(kSectionName);
    if (!section)
        return std::nullopt;
    // Zero bytes at the end are dropped, so a section holding nothing else counts as missing.
    while (!section->empty() && section->back() == '\0')
        section->pop_back();
    if (section->empty()) {
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    }
    SetLastError(ERROR_SUCCESS);
    return section;
}

std::string Trimmed(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The value of a sub-block, the first line naming it.
std::optional<std::string> Lookup(const std::string& block, const std::string& subBlock) {
    std::size_t start = 0;
    while (start < block.size()) {
        std::size_t end = block.find('\n', start);
        if (end == std::string::npos)
            end = block.size();
        std::string line = block.substr(start, end - start);
        start = end + 1;
        std::size_t equals = line.find('=');
        // The first "=" divides the line, so a value may contain more of them: "a = b=c" gives
        // "b=c" for "a". Lines without one are skipped.
        if (equals != std::string::npos && winimpl::SameTextNoCase(Trimmed(line.substr(0, equals)), subBlock))
            return Trimmed(line.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<DWORD> ParseHex(const std::string& digits) {
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    DWORD value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + static_cast<DWORD>(digit);
    }
    return value;
}

// "a.b.c.d" (missing parts 0) as the two double words of a version.
bool ParseVersion(const std::string& text, DWORD& ms, DWORD& ls) {
    DWORD parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t at = 0;
    for (;;) {
        std::size_t dot = text.find('.', at);
        std::string piece = text.substr(at, dot == std::string::npos ? std::string::npos : dot - at);
        // A fifth part is refused before it could be written past the array, and an empty piece
        // rejects "1..2" and "1.". At most five digits keep stoul from overflowing; 70000 gets
        // this far and fails the next test.
        if (count == 4 || piece.empty() || piece.size() > 5 || piece.find_first_not_of("0123456789") != std::string::npos)
            return false;
        unsigned long number = std::stoul(piece);
        if (number > 0xFFFF)
            return false;
        parts[count++] = static_cast<DWORD>(number);
        if (dot == std::string::npos)
            break;
        at = dot + 1;
    }
    ms = (parts[0] << 16) | parts[1];
    ls = (parts[2] << 16) | parts[3];
    return true;
}

}  // namespace

DWORD GetFileVersionInfoSize(const std::string& fileName) {
    std::optional<std::string> resource = ReadResource(fileName);
    // 0 can only mean failure, as ReadResource never returns empty text.
    return resource ? static_cast<DWORD>(resource->size()) : 0;
}

bool GetFileVersionInfo(const std::string& fileName, std::string& block) {
    std::optional<std::string> resource = ReadResource(fileName);
    if (!resource)
        return false;
    block = std::move(*resource);
    return true;
}

bool VerQueryValue(const std::string& block, const std::string& subBlock, TFixedFileInfo& info) {
    if (subBlock != "\\")
        return false;
    std::optional<std::string> text = Lookup(block, "\\");
    TFixedFileInfo parsed;
    if (!text || !ParseVersion(*text, parsed.FileVersionMS, parsed.FileVersionLS))
        return false;
    // The block's root line holds one version, which serves as both file and product version.
    parsed.ProductVersionMS = parsed.FileVersionMS;
    parsed.ProductVersionLS = parsed.FileVersionLS;
    info = parsed;
    return true;
}

bool VerQueryValue(const std::string& block, const std::string& subBlock, std::vector<TVerTranslation>& translations) {
    if (!winimpl::SameTextNoCase(subBlock, "\\VarFileInfo\\Translation"))
        return false;
    std::optional<std::string> text = Lookup(block, subBlock);
    if (!text)
        return false;
    std::vector<TVerTranslation> parsed;
    std::size_t at = 0;
    // For "040504E2, 040904B0" the first item ends at 8, and the next search skips the comma and
    // blank to 10. After the last item at becomes npos, which ends the loop.
    while ((at = text->find_first_not_of(" \t,", at)) != std::string::npos) {
        std::size_t end = text->find_first_of(" \t,", at);
        std::string item = text->substr(at, end == std::string::npos ? std::string::npos : end - at);
        // An item must have exactly eight hex digits; 040504E2 splits into 0x0405 and 0x04E2. One
        // bad item rejects the whole list.
        std::optional<DWORD> value = item.size() == 8 ? ParseHex(item) : std::nullopt;
        if (!value)
            return false;
        parsed.push_back({HIWORD(*value), LOWORD(*value)});
        at = end;
    }
    if (parsed.empty())
        return false;
    translations = std::move(parsed);
    return true;
}

bool VerQueryValue(const std::string& block, const std::string& subBlock, std::string& value) {
    std::optional<std::string> text = Lookup(block, subBlock);
    if (!text)
        return false;
    value = *text;
    return true;
}

std::string VerLanguageName(WORD language) {
    struct Name {
        WORD Language;
        const char* Text;
    };
    static constexpr Name kNames[] = {
        {0x0000, "Jazykově neutrální"},
        {0x0400, "Výchozí jazyk procesu"},
        {0x0405, "Čeština"},
        {0x041B, "Slovenština"},
        {0x0409, "Angličtina (Spojené státy)"},
        {0x0809, "Angličtina (Spojené království)"},
        {0x0407, "Němčina (Německo)"},
        {0x0C07, "Němčina (Rakousko)"},
        {0x0415, "Polština"},
        {0x040E, "Maďarština"},
        {0x0419, "Ruština"},
        {0x0422, "Ukrajinština"},
        {0x040C, "Francouzština (Francie)"},
        {0x0410, "Italština (Itálie)"},
        {0x0C0A, "Španělština (Španělsko)"},
    };
    // Only the full identifier matches, with no falling back to the main language: 0x1009 gets the
    // text for an unknown one although 0x0409 is listed.
    for (const Name& name : kNames)
        if (name.Language == language)
            return name.Text;
    return "Neznámý jazyk";
}
