// Started by the process tests: writes what it received into the file named
// by its first argument, one line each: the current directory, the value of
// KEL_PROBE_VALUE, whether descriptor KEL_PROBE_FD is open, then every
// further argument between "<" and ">".
#include <cstdio>
#include <string>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    char cwd[4096] = {};
    if (!::getcwd(cwd, sizeof cwd))
        return 3;
    const char* value = std::getenv("KEL_PROBE_VALUE");
    const char* fdText = std::getenv("KEL_PROBE_FD");
    const int fd = fdText ? std::atoi(fdText) : -1;
    const bool fdOpen = fd >= 0 && ::fcntl(fd, F_GETFD) != -1;
    const std::string temp = std::string(argv[1]) + ".part";
    std::FILE* out = std::fopen(temp.c_str(), "wb");
    if (!out)
        return 4;
    std::fprintf(out, "%s\n%s\n%d\n", cwd, value ? value : "(none)", fdOpen ? 1 : 0);
    for (int i = 2; i < argc; ++i)
        std::fprintf(out, "<%s>\n", argv[i]);
    std::fclose(out);
    return std::rename(temp.c_str(), argv[1]) == 0 ? 0 : 5;
}
