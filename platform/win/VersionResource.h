#pragma once
// Puts a version resource into a library or program of ours, where the file
// version reader (FileVersion.h) finds it without loading the file: an ELF
// section ".kelversion" holding a Windows-1250 text.
//
// The text is lines "sub-block=value", the sub-blocks named as the version
// queries name them:
//   \=11.0.2.7                                   fixed file version, four numbers
//   \VarFileInfo\Translation=040504E2            language and code page (4 + 4 hex
//                                                digits; several separated by blanks)
//   \StringFileInfo\040504E2\FileVersion=11.0.2.7
// Use one of the macros once per library, at namespace scope of one source.

#define KEL_VERSION_RESOURCE(text)                                        \
    extern "C" __attribute__((section(".kelversion"), used)) const char \
        kel_version_resource[] = text

// The usual resource: Czech strings in code page 1250, the fixed version and
// the FileVersion and ProductVersion strings all "major.minor.release.build".
#define KEL_FILE_VERSION(major, minor, release, build, description, product)            \
    KEL_VERSION_RESOURCE(                                                               \
        "\\=" #major "." #minor "." #release "." #build "\n"                            \
        "\\VarFileInfo\\Translation=040504E2\n"                                        \
        "\\StringFileInfo\\040504E2\\FileDescription=" description "\n"                \
        "\\StringFileInfo\\040504E2\\FileVersion=" #major "." #minor "." #release "." #build "\n" \
        "\\StringFileInfo\\040504E2\\ProductName=" product "\n"                        \
        "\\StringFileInfo\\040504E2\\ProductVersion=" #major "." #minor "." #release "." #build "\n")
