// The bar-code reader: its settings in the store, on a serial line (a
// pseudo-terminal standing in for COM2), and the codes it hands on.

#include "StoreFixture.h"

#include "CommPortDriver.h"
#include "MessageWait.h"
#include "PseudoTerminal.h"
#include "ScopedEnv.h"
#include "SysExceptions.h"
#include "cCtecka.h"

#include <vector>

namespace cfgtest {
namespace {

// At namespace level, so the hook set in SetUp reaches it without a capture.
std::vector<std::string> Codes;

class Reader : public ConfigStore {
protected:
    void SetUp() override {
        ConfigStore::SetUp();
        Codes.clear();
        BarcodeReadHook = [](const std::string& code) { Codes.push_back(code); };
    }
    // The hook goes first, so that nothing received while the configuration is dropped is still
    // collected.
    void TearDown() override {
        BarcodeReadHook = nullptr;
        testkit::DropConfig();
    }
    TCtecka& Ctecka() { return *Cfg().Reader; }
    // Bytes as the component hands them to the reader.
    void Receive(const std::string& block) {
        Ctecka().ReceiveData(Ctecka().Port.get(), block.data(), static_cast<int>(block.size()));
    }
};

TEST(ReaderSettingsText, SixNumbersSeparatedByCommas) {
    TReaderSettings values{};
    // The numbers are port, speed, data bits, parity, stop bits and flow control, each an index
    // and not the value itself: 1 is COM2, 6 is 9600 baud, 3 is eight data bits.
    ParseReaderSettings("1,6,3,0,0,1", values);
    EXPECT_EQ(values, (TReaderSettings{1, 6, 3, 0, 0, 1}));
    EXPECT_EQ(ReaderSettingsToText({8, 12, 0, 4, 2, 2}), "8,12,0,4,2,2");

    struct Case {
        const char* Text;
        int Code;  // 0: the conversion error
    } const wrong[] = {
        {"1,6,3,0,0", 20362}, {"1,6,3,0,0,1,1", 20362}, {"", 20362}, {"1,,3,0,0,1", 0}, {"1,6,x,0,0,1", 0},
    };
    // The count is judged apart from the content. Five or seven fields give 20362, while
    // "1,,3,0,0,1" has its six fields and fails only when the empty one is converted.
    for (const Case& c : wrong) {
        SCOPED_TRACE(c.Text);
        values = {9, 9, 9, 9, 9, 9};
        if (c.Code)
            EXPECT_EQ(RaisedBy([&] { ParseReaderSettings(c.Text, values); }).Code, c.Code);
        else
            EXPECT_THROW(ParseReaderSettings(c.Text, values), EConvertError);
    }
}

TEST_F(Reader, ConfigurationCallsNeedTheScopeProvider) {
    Ctecka().OnGetScope = nullptr;
    EXPECT_EQ(RaisedBy([&] { Ctecka().LoadSessionSettings(); }).Code, 20361);
    EXPECT_EQ(RaisedBy([&] { Ctecka().SaveSettings(true, {1, 6, 3, 0, 0, 1}); }).Code, 20361);
    EXPECT_EQ(RaisedBy([&] { Ctecka().ResetSettings(); }).Code, 20361);
    // SaveSettings was asked to attach the reader, yet the flag is still off: the missing provider
    // is reported before the flag changes.
    EXPECT_FALSE(Ctecka().Enabled);
}

TEST_F(Reader, SettingsAreStoredAndReadBackFromThePort) {
    Ctecka().SaveSettings(true, {4, 9, 2, 2, 2, 2});
    EXPECT_TRUE(Ctecka().Enabled);
    EXPECT_EQ(Cfg().Param(&IDG330, 0, "", 0, "", "").GetAsString(), "4,9,2,2,2,2");
    // These values are read from the port component, so they show that saving also applied the
    // settings.
    TReaderSettings read{};
    Ctecka().GetPortSettings(read);
    EXPECT_EQ(read, (TReaderSettings{4, 9, 2, 2, 2, 2}));
    // The port index counts from zero, so 4 is COM5.
    EXPECT_EQ(Ctecka().Port->ComPort(), pnCOM5);
    EXPECT_EQ(Ctecka().Port->ComPortSpeed(), br38400);
    EXPECT_EQ(Ctecka().Port->OutputTimeout, 200);
    EXPECT_TRUE(Ctecka().Port->EnableDTROnOpen);

    // Flow control as the component reads back: 1 and 2 leave the other kind as it was.
    struct Case {
        int Flow;
        int ReadBack;
    } const flows[] = {{0, 0}, {1, 1}, {2, 2}, {0, 0}, {2, 2}, {1, 2}, {7, 2}};
    // The cases share one port and their order matters. After 0 a 1 reads back as 1, but after 2
    // it reads back as 2, because the kind set by 2 is still on and is reported first. The unknown
    // 7 changes nothing.
    for (const Case& c : flows) {
        Ctecka().Settings[5] = c.Flow;
        Ctecka().ApplySettings();
        Ctecka().GetPortSettings(read);
        EXPECT_EQ(read[5], c.ReadBack) << "after " << c.Flow;
    }

    Ctecka().ResetSettings();
    EXPECT_EQ(Ctecka().Settings, (TReaderSettings{1, 6, 3, 0, 0, 1}));
    EXPECT_TRUE(Ctecka().Enabled) << "a reset keeps the attached flag";
    // Stored past SaveSettings, a text of five numbers is accepted as a plain string; the count is
    // checked when the settings are loaded.
    Cfg().Param(&IDG330, 0, "", 0, "", "").SetAsString("1,6,3,0,0");
    EXPECT_EQ(RaisedBy([&] { Ctecka().LoadSessionSettings(); }).Code, 20362);
}

// Bytes gather in Buffer until a carriage return hands the code on. A backspace removes the last
// character and does nothing on an empty buffer, line feeds are dropped, and an empty code is not
// reported. With "45" and then "6\r7", the hook gets 456 and 7 stays behind.
TEST_F(Reader, CodesEndWithCarriageReturn) {
    struct Case {
        const char* Name;
        std::vector<std::string> Blocks;
        std::vector<std::string> Codes;
        std::string Left;
    } const cases[] = {
        {"backspace", {"AB\bC\r"}, {"AC"}, ""},
        {"line feed after the code", {"123\r\n"}, {"123"}, ""},
        {"lone carriage return", {"\r", "\b\r\n"}, {}, ""},
        {"two codes in one block, in order", {"X\rY\r"}, {"X", "Y"}, ""},
        {"split over blocks", {"45", "6\r7"}, {"456"}, "7"},
        {"a block of 300 bytes", {std::string(299, 'Z') + "\r"}, {std::string(299, 'Z')}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Codes.clear();
        // The split case leaves a 7 behind, which would otherwise begin the next case's code.
        Ctecka().Buffer.clear();
        for (const std::string& block : c.Blocks)
            Receive(block);
        EXPECT_EQ(Codes, c.Codes);
        EXPECT_EQ(Ctecka().Buffer, c.Left);
    }
}

TEST_F(Reader, ReadsItsCodesFromTheSerialLine) {
    testkit::PseudoTerminal line;
    // Leads COM2 to the pseudo-terminal; it has to be in place before Connect opens the port.
    testkit::ScopedEnv com2("KEL_COM2", line.SlavePath());
    Ctecka().Prepare();
    EXPECT_FALSE(Ctecka().Enabled);
    Ctecka().Connect();
    EXPECT_FALSE(Ctecka().IsConnected()) << "not attached: the port stays shut";

    Ctecka().SaveSettings(true, {1, 6, 3, 0, 0, 1});
    Ctecka().Connect();
    ASSERT_TRUE(Ctecka().IsConnected());
    EXPECT_EQ(line.Settings(), (testkit::LineSettings{9600, 8, 'N', 1, true, false}));

    line.Send("AB\bC\r");
    // The codes arrive while messages are being run, so the test has to pump them and cannot
    // simply wait.
    ASSERT_TRUE(testkit::RunMessagesUntil([] { return !Codes.empty(); }));
    EXPECT_EQ(Codes, std::vector<std::string>{"AC"});
    line.Send("X1\rY2\r");
    // Codes still holds AC, so the two new ones make three.
    ASSERT_TRUE(testkit::RunMessagesUntil([] { return Codes.size() >= 3; }));
    EXPECT_EQ(Codes, (std::vector<std::string>{"AC", "X1", "Y2"}));

    Ctecka().Disconnect();
    EXPECT_FALSE(Ctecka().IsConnected());
}

TEST_F(Reader, OneAndAHalfStopBitsAreAClearError) {
    testkit::PseudoTerminal line;
    testkit::ScopedEnv com2("KEL_COM2", line.SlavePath());
    // The fifth number, 1, asks for one and a half stop bits. Saving accepts it; the refusal comes
    // from Connect, which must leave the port closed.
    Ctecka().SaveSettings(true, {1, 6, 3, 0, 1, 1});
    try {
        Ctecka().Connect();
        FAIL() << "the port opened with 1.5 stop bits";
    } catch (const ECommPortError& e) {
        EXPECT_NE(std::string(e.what()).find("Stop bity 1,5"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(Ctecka().IsConnected());
}

}  // namespace
}  // namespace cfgtest
