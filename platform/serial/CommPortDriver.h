#pragma once
// TCommPortDriver: a serial port as the serial-port component offers it,
// over QtSerialPort. Received bytes arrive in blocks through OnReceiveData,
// on the main thread, while the application's message loop runs.
//
// COM1 to COM9 are devices named by settings (environment variables):
//   KEL_COM1 .. KEL_COM9   the device of that port, e.g. /dev/ttyUSB0;
//                          default /dev/ttyS0 for COM1 .. /dev/ttyS8 for COM9

#include "Classes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

enum TPortNumber : std::uint8_t { pnCOM1, pnCOM2, pnCOM3, pnCOM4, pnCOM5, pnCOM6, pnCOM7, pnCOM8, pnCOM9 };
enum TComPortBaudRate : std::uint8_t {
    br110, br300, br600, br1200, br2400, br4800, br9600, br14400, br19200, br38400, br56000, br57600, br115200
};
enum TComPortDataBits : std::uint8_t { db5BITS, db6BITS, db7BITS, db8BITS };
enum TComPortParity : std::uint8_t { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
enum TComPortStopBits : std::uint8_t { sb1BITS, sb1HALFBITS, sb2BITS };
enum TComPortHwHandshaking : std::uint8_t { hhNONE, hhRTSCTS };
enum TComPortSwHandshaking : std::uint8_t { shNONE, shXONXOFF };

using TReceiveDataEvent = std::function<void(TObject* Sender, const char* Data, int Size)>;

// A setting this platform's serial ports cannot take, named in the message.
class ECommPortError : public Exception {
    using Exception::Exception;
};

class TCommPortDriver : public TComponent {
public:
    explicit TCommPortDriver(TComponent* AOwner);
    ~TCommPortDriver() override;  // closes the port

    // Opens the device of ComPort with the settings; false when the device
    // cannot be opened. ECommPortError for 1.5 stop bits, which the serial
    // drivers of this platform lack.
    bool Connect();
    void Disconnect();
    bool Connected() const;
    // The device that ComPort names.
    std::string DevicePath() const;

    // Settings; a change while the port is open applies at once.
    TPortNumber ComPort() const { return FComPort; }
    void SetComPort(TPortNumber Value);
    TComPortBaudRate ComPortSpeed() const { return FSpeed; }
    void SetComPortSpeed(TComPortBaudRate Value);
    TComPortDataBits ComPortDataBits() const { return FDataBits; }
    void SetComPortDataBits(TComPortDataBits Value);
    TComPortParity ComPortParity() const { return FParity; }
    void SetComPortParity(TComPortParity Value);
    TComPortStopBits ComPortStopBits() const { return FStopBits; }
    void SetComPortStopBits(TComPortStopBits Value);
    TComPortHwHandshaking ComPortHwHandshaking() const { return FHwHandshaking; }
    void SetComPortHwHandshaking(TComPortHwHandshaking Value);
    TComPortSwHandshaking ComPortSwHandshaking() const { return FSwHandshaking; }
    void SetComPortSwHandshaking(TComPortSwHandshaking Value);
    // Milliseconds a write may take.
    int OutputTimeout = 4000;
    // DTR is raised when the port opens (readers draw their power from it).
    bool EnableDTROnOpen = true;

    TReceiveDataEvent OnReceiveData;

    // Bits per second of a speed setting.
    static int BitsPerSecond(TComPortBaudRate Speed);

private:
    class TPort;
    // Applies the settings to the open port; ECommPortError for a setting
    // the port refuses.
    void ApplyToPort();

    TPortNumber FComPort = pnCOM2;
    TComPortBaudRate FSpeed = br9600;
    TComPortDataBits FDataBits = db8BITS;
    TComPortParity FParity = ptNONE;
    TComPortStopBits FStopBits = sb1BITS;
    TComPortHwHandshaking FHwHandshaking = hhNONE;
    TComPortSwHandshaking FSwHandshaking = shNONE;
    std::unique_ptr<TPort> FPort;
};

// The device of a port: the setting KEL_COMn, else /dev/ttyS{n-1}.
std::string ComPortDevicePath(TPortNumber Port);
