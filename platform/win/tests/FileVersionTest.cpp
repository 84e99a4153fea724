/*
 * Checks reading version resources from ELF libraries: the probe library must give known contents,
 * unusable files known error codes, and MakeElf builds small files for both classes and byte
 * orders. A test loads a block with GetFileVersionInfo, then queries it by path with
 * VerQueryValue; the form tests skip the file and pass a block written by hand, since a block is
 * plain lines of path, equals sign and value. A failed call is expected to leave the caller's
 * string as it was.
 */
#include "FileVersion.h"
#include "TempDir.h"
#include "WinError.h"

#include <gtest/gtest.h>

namespace {

// A minimal ELF file of either class and byte order holding the given sections
// (after the null section and the section-name table).
std::string MakeElf(bool wide, bool bigEndian, const std::vector<std::pair<std::string, std::string>>& sections) {
    // Offset 0 of the name table must be the empty name, which the null section refers to. With
    // .text and .kelversion the names then start at 1 and 7, and .shstrtab at 19.
    std::string names(1, '\0');
    std::vector<std::size_t> nameAt;
    for (const auto& section : sections) {
        nameAt.push_back(names.size());
        names += section.first + '\0';
    }
    std::size_t shstrName = names.size();
    names += std::string(".shstrtab") + '\0';

    std::size_t headerSize = wide ? 64 : 52, entrySize = wide ? 64 : 40;
    std::string data;
    std::vector<std::size_t> dataAt;
    for (const auto& section : sections) {
        dataAt.push_back(headerSize + data.size());
        data += section.second;
    }
    // The file order is header, section data, names, section headers; offsets count from the start
    // of the file, so headerSize is included.
    std::size_t namesAt = headerSize + data.size();
    std::size_t shoff = namesAt + names.size();
    std::size_t count = sections.size() + 2;

    // Zero filling also supplies header 0, the null section, and the fields not set below.
    std::string file(shoff + count * entrySize, '\0');
    // Writes the lowest size bytes of value in the wanted order: 0x0102 in two bytes becomes 01 02
    // big-endian and 02 01 little-endian.
    auto put = [&](std::size_t at, std::uint64_t value, int size) {
        for (int k = 0; k < size; ++k) {
            int shift = 8 * (bigEndian ? size - 1 - k : k);
            file[at + static_cast<std::size_t>(k)] = static_cast<char>((value >> shift) & 0xFF);
        }
    };
    file.replace(0, 4, "\x7f" "ELF");
    file[4] = wide ? 2 : 1;
    file[5] = bigEndian ? 2 : 1;
    file[6] = 1;
    // The 64-bit file header has wider address fields, so these four sit further back in it:
    // offset of the section headers, size of one, their count, and the index of the name table,
    // which has the last header.
    put(wide ? 0x28 : 0x20, shoff, wide ? 8 : 4);
    put(wide ? 0x3A : 0x2E, entrySize, 2);
    put(wide ? 0x3C : 0x30, count, 2);
    put(wide ? 0x3E : 0x32, count - 1, 2);
    file.replace(headerSize, data.size(), data);
    file.replace(namesAt, names.size(), names);
    auto header = [&](std::size_t index, std::size_t name, std::size_t offset, std::size_t size) {
        std::size_t at = shoff + index * entrySize;
        put(at, name, 4);
        put(at + 4, 1, 4);  // program data
        // In 64-bit section headers the flags and address before this field take 8 bytes instead
        // of 4, which moves it from 0x10 to 0x18.
        put(at + (wide ? 0x18 : 0x10), offset, wide ? 8 : 4);
        put(at + (wide ? 0x20 : 0x14), size, wide ? 8 : 4);
    };
    for (std::size_t i = 0; i < sections.size(); ++i)
        header(i + 1, nameAt[i], dataAt[i], sections[i].second.size());
    header(count - 1, shstrName, namesAt, names.size());
    return file;
}

TEST(FileVersionInfo, ReadsTheResourceOfOurLibrary) {
    ASSERT_GT(GetFileVersionInfoSize(KEL_PROBE_LIBRARY), 0u);
    std::string block;
    ASSERT_TRUE(GetFileVersionInfo(KEL_PROBE_LIBRARY, block));
    EXPECT_EQ(block.size(), GetFileVersionInfoSize(KEL_PROBE_LIBRARY));

    TFixedFileInfo fixed;
    ASSERT_TRUE(VerQueryValue(block, "\\", fixed));
    EXPECT_EQ(fixed.FileVersionMS, (3u << 16) | 14u);
    EXPECT_EQ(fixed.FileVersionLS, (15u << 16) | 926u);

    std::vector<TVerTranslation> translations;
    ASSERT_TRUE(VerQueryValue(block, "\\VarFileInfo\\Translation", translations));
    ASSERT_EQ(translations.size(), 2u);
    EXPECT_EQ(translations[0].Language, 0x0409);
    EXPECT_EQ(translations[0].CodePage, 0x04B0);
    EXPECT_EQ(translations[1].Language, 0x0405);
    EXPECT_EQ(translations[1].CodePage, 0x04E2);

    std::string value;
    // Path and key match without regard to case: 040904e4 finds the strings stored under 040904E4.
    EXPECT_TRUE(VerQueryValue(block, "\\StringFileInfo\\040904e4\\fileversion", value));
    EXPECT_EQ(value, "3.14 beta");
    EXPECT_TRUE(VerQueryValue(block, "\\StringFileInfo\\040504E2\\FileDescription", value));
    EXPECT_EQ(value, "Zkušební knihovna");
    value = "kept";
    // 040904B0 is in the translation list, yet the strings are stored under 040904E4, and the
    // query does not fall back to them.
    EXPECT_FALSE(VerQueryValue(block, "\\StringFileInfo\\040904B0\\FileVersion", value));
    EXPECT_EQ(value, "kept");
}

TEST(FileVersionInfo, FilesWithoutAResourceTellWhy) {
    testkit::TempDir dir;
    testkit::WriteFile(dir.File("text.dll"), "no library at all");
    testkit::WriteFile(dir.File("empty.dll"), "");
    std::string probe = testkit::ReadFile(KEL_PROBE_LIBRARY);
    // 200 bytes keep the ELF header but lose the section headers it points to.
    testkit::WriteFile(dir.File("cut.dll"), probe.substr(0, 200));
    std::string corrupt = probe;
    for (int k = 0; k < 8; ++k)
        corrupt[0x28 + static_cast<std::size_t>(k)] = '\x7f';  // section headers far beyond the end
    testkit::WriteFile(dir.File("corrupt.dll"), corrupt);
    struct Case {
        std::string File;
        DWORD Error;
    } cases[] = {
        {dir.File("missing.dll").string(), ERROR_FILE_NOT_FOUND},
        {KEL_PLAIN_LIBRARY, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {dir.File("text.dll").string(), ERROR_BAD_FORMAT},
        {dir.File("empty.dll").string(), ERROR_BAD_FORMAT},
        {dir.File("cut.dll").string(), ERROR_BAD_FORMAT},
        {dir.File("corrupt.dll").string(), ERROR_BAD_FORMAT},
        {dir.Path().string(), ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // Four of the cases expect ERROR_BAD_FORMAT, so a code left from the one before would hide
        // a call that sets none.
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(GetFileVersionInfoSize(c.File), 0u) << c.File;
        EXPECT_EQ(GetLastError(), c.Error) << c.File;
        std::string block = "untouched";
        EXPECT_FALSE(GetFileVersionInfo(c.File, block)) << c.File;
        EXPECT_EQ(block, "untouched");
    }
}

TEST(FileVersionInfo, EveryElfClassAndByteOrder) {
    testkit::TempDir dir;
    const std::string resource = std::string("\\=10.0.1.2\n\\StringFileInfo\\040504E2\\FileVersion=10.0\n") + '\0';
    for (bool wide : {false, true}) {
        for (bool big : {false, true}) {
            std::string name = std::string("elf") + (wide ? "64" : "32") + (big ? "be" : "le") + ".so";
            testkit::WriteFile(dir.File(name), MakeElf(wide, big, {{".text", "code"}, {".kelversion", resource}}));
            std::string block;
            ASSERT_TRUE(GetFileVersionInfo(dir.File(name).string(), block)) << name << " error " << GetLastError();
            std::string value;
            EXPECT_TRUE(VerQueryValue(block, "\\StringFileInfo\\040504E2\\FileVersion", value)) << name;
            EXPECT_EQ(value, "10.0") << name;
            TFixedFileInfo fixed;
            EXPECT_TRUE(VerQueryValue(block, "\\", fixed)) << name;
            EXPECT_EQ(fixed.FileVersionMS, 10u << 16) << name;
            EXPECT_EQ(fixed.FileVersionLS, (1u << 16) | 2u) << name;
        }
    }
    // A section of a similar name is no resource; an empty one neither.
    testkit::WriteFile(dir.File("similar.so"), MakeElf(true, false, {{".kelversion2", resource}}));
    // Four NUL bytes give the section a size but no text, which counts as having no resource.
    testkit::WriteFile(dir.File("blank.so"), MakeElf(true, false, {{".kelversion", std::string(4, '\0')}}));
    for (const char* name : {"similar.so", "blank.so"}) {
        EXPECT_EQ(GetFileVersionInfoSize(dir.File(name).string()), 0u) << name;
        EXPECT_EQ(GetLastError(), ERROR_RESOURCE_TYPE_NOT_FOUND) << name;
    }
}

TEST(VerQueryValue, FixedVersionAndTranslationForms) {
    // Parts left out count as 0, so 7.5 gives MS 0x00070005 and LS 0. A part has 16 bits: 65535 is
    // the largest accepted and 65536 is refused, as are a fifth part, an empty part and a letter.
    struct Case {
        const char* Fixed;
        bool Valid;
        DWORD MS, LS;
    } cases[] = {
        {"7.5", true, (7u << 16) | 5u, 0},
        {"11", true, 11u << 16, 0},
        {"65535.0.0.65535", true, 0xFFFF0000u, 0x0000FFFFu},
        {"65536.0.0.0", false, 0, 0},
        {"1.2.3.4.5", false, 0, 0},
        {"1..2", false, 0, 0},
        {"v10", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        TFixedFileInfo fixed;
        bool ok = VerQueryValue(std::string("\\=") + c.Fixed + "\n", "\\", fixed);
        EXPECT_EQ(ok, c.Valid) << c.Fixed;
        if (ok && c.Valid) {
            EXPECT_EQ(fixed.FileVersionMS, c.MS) << c.Fixed;
            EXPECT_EQ(fixed.FileVersionLS, c.LS) << c.Fixed;
        }
    }
    std::vector<TVerTranslation> translations;
    // A translation needs language and code page, eight hex digits as in 040904B0; four digits, an
    // empty list and an absent line fail alike.
    EXPECT_FALSE(VerQueryValue("\\VarFileInfo\\Translation=0405\n", "\\VarFileInfo\\Translation", translations));
    EXPECT_FALSE(VerQueryValue("\\VarFileInfo\\Translation=\n", "\\VarFileInfo\\Translation", translations));
    EXPECT_FALSE(VerQueryValue("\\=1.0\n", "\\VarFileInfo\\Translation", translations));
}

TEST(VerLanguageName, KnownAndUnknownLanguages) {
    EXPECT_EQ(VerLanguageName(0x0405), "Čeština");
    EXPECT_EQ(VerLanguageName(0x0409), "Angličtina (Spojené státy)");
    EXPECT_EQ(VerLanguageName(0x7777), "Neznámý jazyk");
}

}  // namespace
