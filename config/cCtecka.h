#pragma once
// TCtecka, the bar-code reader on a serial port: six port settings and the
// attached flag kept in the configuration store (parameters 330 and 329),
// applied to the serial-port component; the characters the reader sends
// become codes at each carriage return, handed to the configuration object.

#include "Classes.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

class TCommPortDriver;

// Port 0..8 (COM1..COM9), speed 0..12, data bits 0..3 (5..8), parity 0..4,
// stop bits 0..2 (1, 1.5, 2), flow control 0 none, 1 XON/XOFF, 2 RTS/CTS.
using TReaderSettings = std::array<int, 6>;

// Supplies the module qualifiers the reader's parameters are selected under.
using TReaderScopeEvent = std::function<void(int& IDM, std::string& DE, int& RR, std::string& RD, std::string& OP,
                                             std::string& RA, std::string& RS, std::string& TPDK, std::string& UN)>;

class TCtecka : public TObject {
public:
    TCtecka();
    ~TCtecka() override;  // closes an open port

    virtual void GetPortSettings(TReaderSettings& Values);
    virtual bool IsConnected();
    // Writes the settings to the component; a value outside its range
    // leaves that property as it was.
    virtual void ApplySettings();
    // Loads the session's settings and lets the component hand its data
    // to this reader; the port is not opened.
    virtual void Prepare();
    // EKel 20361 without OnGetScope; configuration errors pass unchanged.
    virtual void LoadSettings(int Workstation, int User, int Company);
    // Only while the reader is attached.
    virtual void Connect();
    virtual void Disconnect();

    void SaveSettings(bool Attached, const TReaderSettings& Values);
    // Stores the compiled default settings text; the attached flag stays.
    void ResetSettings();
    // LoadSettings with the current workstation, user and company.
    void LoadSessionSettings();
    // The component's receive handler: codes end with a carriage return,
    // backspace takes back a character, line feeds are ignored. Every code a
    // block completes goes on, in order; what follows the last carriage
    // return waits for the next block.
    void ReceiveData(TObject* Sender, const char* Data, int Size);

    bool Enabled = false;
    std::unique_ptr<TCommPortDriver> Port;
    TReaderScopeEvent OnGetScope;
    TReaderSettings Settings{};
    std::string Buffer;

private:
    struct TScope {
        int IDM = 0;
        int RR = 0;
        std::string DE, RD, OP, RA, RS, TPDK, UN;
    };
    TScope GetScope();
};

// EKel 20362 unless the text holds exactly six items separated by ","; an
// item that is no number raises the conversion error. Values change only
// when the whole text reads.
void ParseReaderSettings(const std::string& Text, TReaderSettings& Values);
std::string ReaderSettingsToText(const TReaderSettings& Values);
