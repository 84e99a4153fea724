/*
 * Exercises the serial port driver against a pseudo-terminal, with environment settings naming the
 * device of each port. The tests cover device lookup, the settings that reach the line, delivery
 * through OnReceiveData, and failed connections, which show as an exception or as false. Data
 * arrives only while messages are run, so tests that expect it pump the message loop instead of
 * blocking.
 */
#include "CommPortDriver.h"

#include "MessageWait.h"
#include "PseudoTerminal.h"
#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(CommPort, PortsNameDevicesBySetting) {
    testkit::ScopedEnv com1("KEL_COM1", std::nullopt);
    testkit::ScopedEnv com2("KEL_COM2", "/dev/ttyUSB0");
    testkit::ScopedEnv com9("KEL_COM9", "");
    EXPECT_EQ(ComPortDevicePath(pnCOM1), "/dev/ttyS0");
    EXPECT_EQ(ComPortDevicePath(pnCOM2), "/dev/ttyUSB0");
    EXPECT_EQ(ComPortDevicePath(pnCOM9), "/dev/ttyS8") << "an empty setting keeps the default";
    TCommPortDriver port(nullptr);
    EXPECT_EQ(port.DevicePath(), "/dev/ttyUSB0") << "COM2 until set otherwise";
}

// Member order matters: the terminal must exist before its path goes into the setting, and the
// port, declared last, is destroyed first, while its device is still there.
class OpenPort : public ::testing::Test {
protected:
    testkit::PseudoTerminal line;
    testkit::ScopedEnv device{"KEL_COM4", line.SlavePath()};
    TCommPortDriver port{nullptr};
    void SetUp() override { port.SetComPort(pnCOM4); }
};

TEST_F(OpenPort, SettingsReachTheLine) {
    // A pseudo-terminal stays at 8 data bits without parity whatever a
    // program sets (the kernel's rule); speed, stop bits and handshake show.
    struct Case {
        TComPortBaudRate Speed;
        TComPortDataBits DataBits;
        TComPortParity Parity;
        TComPortStopBits StopBits;
        TComPortHwHandshaking Hw;
        TComPortSwHandshaking Sw;
        // The two closing flags stand for XON/XOFF and RTS/CTS, in that order. With both
        // requested, as in the br2400 row, only RTS/CTS is expected on the line.
        testkit::LineSettings Line;
    } const cases[] = {
        {br9600, db8BITS, ptNONE, sb1BITS, hhNONE, shXONXOFF, {9600, 8, 'N', 1, true, false}},
        {br19200, db7BITS, ptEVEN, sb2BITS, hhRTSCTS, shNONE, {19200, 8, 'N', 2, false, true}},
        {br1200, db5BITS, ptODD, sb1BITS, hhNONE, shNONE, {1200, 8, 'N', 1, false, false}},
        {br115200, db6BITS, ptMARK, sb2BITS, hhNONE, shNONE, {115200, 8, 'N', 2, false, false}},
        {br2400, db8BITS, ptSPACE, sb1BITS, hhRTSCTS, shXONXOFF, {2400, 8, 'N', 1, false, true}},
        {br14400, db8BITS, ptNONE, sb1BITS, hhNONE, shNONE, {14400, 8, 'N', 1, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TCommPortDriver::BitsPerSecond(c.Speed));
        port.SetComPortSpeed(c.Speed);
        port.SetComPortDataBits(c.DataBits);
        port.SetComPortParity(c.Parity);
        port.SetComPortStopBits(c.StopBits);
        port.SetComPortHwHandshaking(c.Hw);
        port.SetComPortSwHandshaking(c.Sw);
        ASSERT_TRUE(port.Connect());
        EXPECT_EQ(line.Settings(), c.Line);
        port.Disconnect();
        EXPECT_FALSE(port.Connected());
    }
    // A change while the port is open goes to the line at once.
    ASSERT_TRUE(port.Connect());
    // The port opened with the last row's 14400, so reading 4800 shows that the setter itself
    // reached the line.
    port.SetComPortSpeed(br4800);
    EXPECT_EQ(line.Settings().BitsPerSecond, 4800);
}

TEST_F(OpenPort, BlocksArriveOnTheMessageLoopWhole) {
    std::string received;
    int blocks = 0;
    port.OnReceiveData = [&](TObject* sender, const char* data, int size) {
        EXPECT_EQ(sender, &port);
        received.append(data, static_cast<std::size_t>(size));
        ++blocks;
    };
    ASSERT_TRUE(port.Connect());
    // The carriage return is part of the check: a terminal in its usual input mode would turn it
    // into a line feed.
    line.Send("ABC\r");
    ASSERT_TRUE(testkit::RunMessagesUntil([&] { return received.size() == 4; }));
    EXPECT_EQ(received, "ABC\r");

    std::string big;
    for (int i = 0; i < 1000; ++i)
        big += static_cast<char>('0' + i % 10);
    received.clear();
    line.Send(big);
    // Data may come in several blocks, so the wait is on the total; >= lets surplus bytes end the
    // wait and then fail the comparison.
    ASSERT_TRUE(testkit::RunMessagesUntil([&] { return received.size() >= big.size(); })) << received.size();
    EXPECT_EQ(received, big);

    port.Disconnect();
    received.clear();
    line.Send("late");
    // The condition is never true, so the loop runs its full 200 ms and gives stray bytes time to
    // show up.
    testkit::RunMessagesUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(received, "") << "a closed port hands nothing on";
}

TEST_F(OpenPort, OneAndAHalfStopBitsAreRefusedByName) {
    port.SetComPortStopBits(sb1HALFBITS);
    // A closed port stores the value without complaint; the refusal comes from Connect, or from
    // the setter once the port is open.
    EXPECT_EQ(port.ComPortStopBits(), sb1HALFBITS);
    try {
        port.Connect();
        FAIL() << "connected with 1.5 stop bits";
    } catch (const ECommPortError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Stop bity 1,5"), std::string::npos) << message;
        EXPECT_NE(message.find("COM4"), std::string::npos) << message;
    }
    EXPECT_FALSE(port.Connected());
    port.SetComPortStopBits(sb2BITS);
    ASSERT_TRUE(port.Connect());
    EXPECT_THROW(port.SetComPortStopBits(sb1HALFBITS), ECommPortError);
}

TEST(CommPort, MissingDeviceDoesNotOpen) {
    testkit::ScopedEnv device("KEL_COM3", "/nonexistent/ttyKEL");
    TCommPortDriver port(nullptr);
    port.SetComPort(pnCOM3);
    EXPECT_FALSE(port.Connect());
    EXPECT_FALSE(port.Connected());
}

}  // namespace
