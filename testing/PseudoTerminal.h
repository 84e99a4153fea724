#pragma once
// A pseudo-terminal pair standing in for a serial device: the program under
// test opens the slave by its path as it opens a port; the test sends what
// the device would send through the master and reads the line settings the
// program left on the slave. The kernel keeps a pseudo-terminal at 8 data
// bits without parity, whatever a program sets.

#include <ostream>
#include <string>

namespace testkit {

struct LineSettings {
    int BitsPerSecond = 0;
    int DataBits = 0;
    char Parity = '?';  // N, O, E, M (mark), S (space)
    int StopBits = 0;
    bool XonXoff = false;
    bool RtsCts = false;
    bool operator==(const LineSettings&) const = default;
};
// "9600 8N1 XON/XOFF", for the messages of failed tests.
std::string ToString(const LineSettings& s);
inline void PrintTo(const LineSettings& s, std::ostream* os) { *os << ToString(s); }

class PseudoTerminal {
public:
    PseudoTerminal();  // throws std::runtime_error when the system has none
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return slavePath_; }
    // Writes the bytes as the device sends them, in one write.
    void Send(const std::string& bytes);
    // The settings of the line as the program set them.
    LineSettings Settings() const;

private:
    int master_ = -1;
    int slave_ = -1;  // kept open, so the line stays when the program closes it
    std::string slavePath_;
};

}  // namespace testkit
