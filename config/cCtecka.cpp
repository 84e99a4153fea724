/*
 * Carries six stored port settings into a serial-port component and turns the bytes it receives
 * into bar codes. A load goes from the parameter store through ParseReaderSettings into Settings
 * and on to the port; a save writes the store through ReaderSettingsToText and then loads again.
 * Both need OnGetScope set beforehand, because its values select the parameters. Prepare must run
 * before data can arrive, as it hooks ReceiveData to the port, and Connect does nothing while
 * Enabled is false.
 */
#include "cCtecka.h"

#include "CommPortDriver.h"
#include "Conversions.h"
#include "CzText.h"
#include "KelErrors.h"
#include "cConfig.h"

#include <variant>
#include <vector>

namespace {

// Positions of the items in the stored text as well as in the array, so reordering them would give
// stored texts another meaning.
enum : int { kPort, kSpeed, kDataBits, kParity, kStopBits, kFlow };

// The setting's value when it lies in 0..last.
bool InRange(int value, int last) { return value >= 0 && value <= last; }

}  // namespace

void ParseReaderSettings(const std::string& Text, TReaderSettings& Values) {
    if (ListItemCount(',', Text) != static_cast<int>(Values.size()))
        throw EKel(20362);
    // Read whole before any is taken: a bad item leaves the settings as they were.
    TReaderSettings read{};
    for (int i = 0; i < static_cast<int>(read.size()); ++i) {
        std::string item;
        GetListItem(i, ',', Text, item);
        // Ranges are not checked here: "1,6,3,0,0,1" reads as port 1 (COM2), data bits 3 (8 bits)
        // and flow 1 (XON/XOFF), but a speed of 99 reads too and is passed over by ApplySettings.
        read[i] = StrToInt(item);
    }
    Values = read;
}

std::string ReaderSettingsToText(const TReaderSettings& Values) {
    std::string text;
    for (std::size_t i = 0; i < Values.size(); ++i)
        text += (i ? "," : "") + std::to_string(Values[i]);
    return text;
}

TCtecka::TCtecka() : Port(std::make_unique<TCommPortDriver>(nullptr)) {}

TCtecka::~TCtecka() {
    // Enabled is not asked, so a port opened before the flag was turned off is closed too. Buffer
    // is declared after Port and destroyed before it, so closing here ends reception while
    // ReceiveData still has its Buffer.
    if (Port && Port->Connected())
        Port->Disconnect();
}

TCtecka::TScope TCtecka::GetScope() {
    if (!OnGetScope)
        throw EKel(20361);
    TScope s;
    OnGetScope(s.IDM, s.DE, s.RR, s.RD, s.OP, s.RA, s.RS, s.TPDK, s.UN);
    return s;
}

void TCtecka::LoadSettings(int Workstation, int User, int Company) {
    const TScope s = GetScope();
    TConfig& config = *Config();
    Enabled = config.ParamFor(&IDG329, Workstation, User, Company, s.IDM, s.DE, s.RR, s.RD, s.OP, s.RA, s.RS,
                              s.TPDK, s.UN)
                  .GetAsBoolean();
    const std::string text = config.ParamFor(&IDG330, Workstation, User, Company, s.IDM, s.DE, s.RR, s.RD, s.OP,
                                             s.RA, s.RS, s.TPDK, s.UN)
                                 .GetAsString();
    ParseReaderSettings(text, Settings);
    ApplySettings();
}

void TCtecka::LoadSessionSettings() { LoadSettings(WorkstationId(), UserId(), CompanyId()); }

void TCtecka::SaveSettings(bool Attached, const TReaderSettings& Values) {
    const TScope s = GetScope();
    TConfig& config = *Config();
    Enabled = Attached;
    config.ParamEx(&IDG329, s.IDM, s.DE, s.RR, s.RD, s.OP, s.RA, s.RS, s.TPDK, s.UN).SetAsBoolean(Attached);
    config.ParamEx(&IDG330, s.IDM, s.DE, s.RR, s.RD, s.OP, s.RA, s.RS, s.TPDK, s.UN)
        .SetAsString(ReaderSettingsToText(Values));
    Settings = Values;
    ApplySettings();
    // Reads the store back, so Settings end as what it returns for this workstation, user and
    // company.
    Prepare();
}

void TCtecka::ResetSettings() {
    const TScope s = GetScope();
    Config()
        ->ParamEx(&IDG330, s.IDM, s.DE, s.RR, s.RD, s.OP, s.RA, s.RS, s.TPDK, s.UN)
        .SetAsString(std::string(std::get<std::string_view>(IDG330.DefaultValue)));
    // The default text takes the same way as any stored one and must therefore hold six numbers.
    LoadSessionSettings();
    Prepare();
}

void TCtecka::Prepare() {
    LoadSessionSettings();
    Port->OnReceiveData = [this](TObject* Sender, const char* Data, int Size) { ReceiveData(Sender, Data, Size); };
    Port->EnableDTROnOpen = true;
}

void TCtecka::ApplySettings() {
    TCommPortDriver& port = *Port;
    port.OutputTimeout = 200;
    if (InRange(Settings[kPort], pnCOM9))
        port.SetComPort(static_cast<TPortNumber>(Settings[kPort]));
    if (InRange(Settings[kSpeed], br115200))
        port.SetComPortSpeed(static_cast<TComPortBaudRate>(Settings[kSpeed]));
    if (InRange(Settings[kDataBits], db8BITS))
        port.SetComPortDataBits(static_cast<TComPortDataBits>(Settings[kDataBits]));
    if (InRange(Settings[kParity], ptSPACE))
        port.SetComPortParity(static_cast<TComPortParity>(Settings[kParity]));
    if (InRange(Settings[kStopBits], sb2BITS))
        port.SetComPortStopBits(static_cast<TComPortStopBits>(Settings[kStopBits]));
    switch (Settings[kFlow]) {
    case 0:
        port.SetComPortHwHandshaking(hhNONE);
        port.SetComPortSwHandshaking(shNONE);
        break;
    case 1: port.SetComPortSwHandshaking(shXONXOFF); break;
    case 2: port.SetComPortHwHandshaking(hhRTSCTS); break;
    default: break;
    }
}

// Asks the component and not Settings, so a value that ApplySettings passed over shows here as
// what the port still has.
void TCtecka::GetPortSettings(TReaderSettings& Values) {
    const TCommPortDriver& port = *Port;
    Values[kPort] = port.ComPort();
    Values[kSpeed] = port.ComPortSpeed();
    Values[kDataBits] = port.ComPortDataBits();
    Values[kParity] = port.ComPortParity();
    Values[kStopBits] = port.ComPortStopBits();
    // RTS/CTS is asked first and wins when both handshakes are on.
    Values[kFlow] = port.ComPortHwHandshaking() == hhRTSCTS   ? 2
                    : port.ComPortSwHandshaking() == shXONXOFF ? 1
                                                               : 0;
}

bool TCtecka::IsConnected() { return Port && Port->Connected(); }

void TCtecka::Connect() {
    if (Enabled && Port && !Port->Connected())
        Port->Connect();
}

void TCtecka::Disconnect() {
    if (Enabled && Port && Port->Connected())
        Port->Disconnect();
}

void TCtecka::ReceiveData(TObject* /*Sender*/, const char* Data, int Size) {
    // The whole block is taken in first, so that a failing receiver of one
    // code leaves the buffer as the block left it.
    std::vector<std::string> codes;
    for (int i = 0; i < Size; ++i) {
        const char c = Data[i];
        // Example: the characters 1, 2, backspace, 3, carriage return, 4, 5 complete the code "13"
        // and leave "45" in Buffer. A backspace reaches only the unfinished code, even one begun
        // in an earlier block, and does nothing on an empty Buffer.
        if (c == 8) {
            if (!Buffer.empty())
                Buffer.pop_back();
        } else if (c == 13) {
            // Carriage returns in a row give no empty codes.
            if (!Buffer.empty())
                codes.push_back(Buffer);
            Buffer.clear();
        } else if (c != 10) {
            Buffer += c;
        }
    }
    for (const std::string& code : codes)
        Config()->DispatchBarcode(code);
}
