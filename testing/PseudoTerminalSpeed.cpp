// The line speed as the kernel keeps it, also a speed of its own that has
// no B-constant (14400, 56000): the kernel's termios2, which the C
// library's termios cannot be included beside.

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace testkit {

int KernelInputSpeed(int fd) {
    struct termios2 t {};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return -1;
    return static_cast<int>(t.c_ispeed);
}

}  // namespace testkit
