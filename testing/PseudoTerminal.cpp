/*
 * Holds both ends of a pseudo-terminal for the object's life, writes to the master and reads the
 * line settings back from the slave. System calls that fail in the constructor, Send or Settings
 * raise std::runtime_error.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testkit {

int KernelInputSpeed(int fd);  // PseudoTerminalSpeed.cpp

std::string ToString(const LineSettings& s) {
    return std::to_string(s.BitsPerSecond) + " " + std::to_string(s.DataBits) + s.Parity + std::to_string(s.StopBits) +
           (s.XonXoff ? " XON/XOFF" : "") + (s.RtsCts ? " RTS/CTS" : "");
}

PseudoTerminal::PseudoTerminal() {
    char name[256] = {};
    struct termios raw {};
    // Raw mode from the start: no echo, line editing or newline translation alters the bytes.
    cfmakeraw(&raw);
    if (::openpty(&master_, &slave_, name, &raw, nullptr) != 0)
        throw std::runtime_error(std::string("openpty: ") + std::strerror(errno));
    slavePath_ = name;
}

PseudoTerminal::~PseudoTerminal() {
    ::close(slave_);
    ::close(master_);
}

void PseudoTerminal::Send(const std::string& bytes) {
    if (::write(master_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        throw std::runtime_error(std::string("write to the pseudo-terminal: ") + std::strerror(errno));
}

LineSettings PseudoTerminal::Settings() const {
    struct termios t {};
    if (::tcgetattr(slave_, &t) != 0)
        throw std::runtime_error(std::string("tcgetattr: ") + std::strerror(errno));
    LineSettings s;
    // Comes from the kernel, not from t; -1 means it could not be read.
    s.BitsPerSecond = KernelInputSpeed(slave_);
    switch (t.c_cflag & CSIZE) {
    case CS5: s.DataBits = 5; break;
    case CS6: s.DataBits = 6; break;
    case CS7: s.DataBits = 7; break;
    default: s.DataBits = 8; break;
    }
    // PARENB switches parity on. CMSPAR then turns odd and even into mark and space, so it has to
    // be tested before PARODD is read.
    if (!(t.c_cflag & PARENB))
        s.Parity = 'N';
    else if (t.c_cflag & CMSPAR)
        s.Parity = (t.c_cflag & PARODD) ? 'M' : 'S';
    else
        s.Parity = (t.c_cflag & PARODD) ? 'O' : 'E';
    s.StopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    // Counts only when set for both directions.
    s.XonXoff = (t.c_iflag & IXON) && (t.c_iflag & IXOFF);
    s.RtsCts = (t.c_cflag & CRTSCTS) != 0;
    return s;
}

}  // namespace testkit
