/*
 * Drives a serial port through QSerialPort and hands the received bytes to OnReceiveData from the
 * message loop. Connect creates a TPort, applies the settings, opens the device and allocates a
 * window; readyRead then collects bytes in Pending and posts a message, whose handler passes them
 * on as one block. The setters store their value and pass it to an existing port through
 * ApplyToPort. FPort is null while disconnected, which is what Connected and ApplyToPort rely on.
 */
#include "CommPortDriver.h"

#include "Cp1250.h"
#include "Messages.h"

#include <QByteArray>
#include <QSerialPort>
#include <QString>

#include <cstdlib>
#include <string>

namespace {

// The port's own message: received bytes wait to be handed on.
constexpr UINT WM_COMMNOTIFY = 0x0044;

QSerialPort::DataBits QtDataBits(TComPortDataBits bits) {
    switch (bits) {
    case db5BITS: return QSerialPort::Data5;
    case db6BITS: return QSerialPort::Data6;
    case db7BITS: return QSerialPort::Data7;
    default: return QSerialPort::Data8;
    }
}

QSerialPort::Parity QtParity(TComPortParity parity) {
    switch (parity) {
    case ptODD: return QSerialPort::OddParity;
    case ptEVEN: return QSerialPort::EvenParity;
    case ptMARK: return QSerialPort::MarkParity;
    case ptSPACE: return QSerialPort::SpaceParity;
    default: return QSerialPort::NoParity;
    }
}

// Port numbers start at 0, so 0 is COM1.
std::string PortName(TPortNumber port) { return "COM" + std::to_string(static_cast<int>(port) + 1); }

}  // namespace

std::string ComPortDevicePath(TPortNumber Port) {
    const int number = static_cast<int>(Port) + 1;
    // An environment variable such as KEL_COM1 overrides the device, and an empty one counts as
    // unset. Otherwise COM1 is /dev/ttyS0, one lower than its number.
    if (const char* device = std::getenv(("KEL_COM" + std::to_string(number)).c_str()); device && *device)
        return text::Utf8ToCp1250Lossy(device);
    return "/dev/ttyS" + std::to_string(number - 1);
}

// The open port and the bytes it read that wait for the message loop.
class TCommPortDriver::TPort {
public:
    QSerialPort Serial;
    QByteArray Pending;
    // Stays null until the port is open; Disconnect checks it before freeing the window.
    HWND Handle = nullptr;
};

TCommPortDriver::TCommPortDriver(TComponent* AOwner) : TComponent(AOwner) {}

TCommPortDriver::~TCommPortDriver() { Disconnect(); }

int TCommPortDriver::BitsPerSecond(TComPortBaudRate Speed) {
    static constexpr int rates[] = {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};
    // The enumeration value is the index, so the table must keep its order. A value past the last
    // rate falls back to 9600.
    return rates[Speed <= br115200 ? Speed : br9600];
}

std::string TCommPortDriver::DevicePath() const { return ComPortDevicePath(FComPort); }

bool TCommPortDriver::Connected() const { return FPort && FPort->Serial.isOpen(); }

bool TCommPortDriver::Connect() {
    if (Connected())
        return true;
    auto port = std::make_unique<TPort>();
    port->Serial.setPortName(QString::fromStdString(text::Cp1250ToUtf8Lossy(DevicePath())));
    // Stored before the settings are applied because ApplyToPort works on FPort. Both failure
    // paths below clear it again, so no half-made port remains. Refused settings throw, while a
    // device that does not open returns false.
    FPort = std::move(port);
    try {
        ApplyToPort();
    } catch (...) {
        FPort.reset();
        throw;
    }
    if (!FPort->Serial.open(QIODevice::ReadWrite)) {
        FPort.reset();
        return false;
    }
    TPort* open = FPort.get();
    open->Handle = AllocateHWnd(
        [this, open](TMessage& message) {
            // A message may refer to a port that has since been replaced, so the handler compares
            // its own port with the current one before reading Pending.
            if (message.Msg != WM_COMMNOTIFY || FPort.get() != open || open->Pending.isEmpty())
                return;
            // The bytes are moved out before the callback. The block therefore outlives the port
            // if OnReceiveData disconnects, and bytes arriving meanwhile find Pending empty and
            // post a message of their own.
            const QByteArray block = std::move(open->Pending);
            open->Pending.clear();
            if (OnReceiveData)
                OnReceiveData(this, block.constData(), static_cast<int>(block.size()));
        },
        this);
    // The handler runs from the message loop, where a failure reaches the
    // application's handler like that of any other message.
    QObject::connect(&open->Serial, &QSerialPort::readyRead, [open] {
        // Only the first bytes post a message. Later ones join the same block until the handler
        // empties it, so a fast sender does not flood the queue.
        const bool waiting = !open->Pending.isEmpty();
        open->Pending += open->Serial.readAll();
        if (!waiting && !open->Pending.isEmpty())
            PostMessage(open->Handle, WM_COMMNOTIFY, 0, 0);
    });
    // A port without modem lines (a pseudo-terminal, some USB adapters)
    // refuses DTR; it reads all the same.
    if (EnableDTROnOpen)
        open->Serial.setDataTerminalReady(true);
    return true;
}

void TCommPortDriver::Disconnect() {
    if (!FPort)
        return;
    // The window goes first, because its handler holds a plain pointer to the port that is
    // destroyed below.
    if (FPort->Handle)
        DeallocateHWnd(FPort->Handle);
    FPort->Serial.close();
    FPort.reset();
}

void TCommPortDriver::ApplyToPort() {
    if (!FPort)
        return;
    // Checked before anything is set, so a refusal leaves the port object's line settings as they
    // were.
    if (FStopBits == sb1HALFBITS)
        throw ECommPortError("Sériový port " + PortName(FComPort) + " (" + DevicePath() +
                             "): nastavení Stop bity 1,5 tento systém nepodporuje, zvolte 1 nebo 2.");
    QSerialPort& serial = FPort->Serial;
    // These calls run both before opening, from Connect, and on an open port, from the setters.
    serial.setBaudRate(BitsPerSecond(FSpeed));
    serial.setDataBits(QtDataBits(FDataBits));
    serial.setParity(QtParity(FParity));
    serial.setStopBits(FStopBits == sb2BITS ? QSerialPort::TwoStop : QSerialPort::OneStop);
    // A port takes one kind of handshake here; RTS/CTS wins when both are on.
    serial.setFlowControl(FHwHandshaking == hhRTSCTS   ? QSerialPort::HardwareControl
                          : FSwHandshaking == shXONXOFF ? QSerialPort::SoftwareControl
                                                        : QSerialPort::NoFlowControl);
}

void TCommPortDriver::SetComPort(TPortNumber Value) {
    // Setting the same number again must not close and reopen a working port.
    if (Value == FComPort)
        return;
    FComPort = Value;
    // Another port is another device: reopened when this one was open.
    if (Connected()) {
        Disconnect();
        Connect();
    }
}

void TCommPortDriver::SetComPortSpeed(TComPortBaudRate Value) {
    // Without a port ApplyToPort returns at once, and the stored speed takes effect at the next
    // Connect. The other line settings work the same way.
    FSpeed = Value;
    ApplyToPort();
}

void TCommPortDriver::SetComPortDataBits(TComPortDataBits Value) {
    FDataBits = Value;
    ApplyToPort();
}

void TCommPortDriver::SetComPortParity(TComPortParity Value) {
    FParity = Value;
    ApplyToPort();
}

void TCommPortDriver::SetComPortStopBits(TComPortStopBits Value) {
    FStopBits = Value;
    // Taken while closed: Connect answers for it.
    if (Connected())
        ApplyToPort();
}

void TCommPortDriver::SetComPortHwHandshaking(TComPortHwHandshaking Value) {
    FHwHandshaking = Value;
    ApplyToPort();
}

void TCommPortDriver::SetComPortSwHandshaking(TComPortSwHandshaking Value) {
    FSwHandshaking = Value;
    ApplyToPort();
}
