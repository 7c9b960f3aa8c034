#pragma once

#include <string>

#include "core/files/serial_device_name.h"

namespace kavrel {

inline constexpr const char* kSerialByIdDir = "/dev/serial/by-id";
inline constexpr const char* kSysClassTty = "/sys/class/tty";

// One serial device present, with what the system knows of it; fields it does not know are
// empty.
struct SerialPortEntry {
    std::string device;        // "/dev/ttyUSB0"
    std::string driver;        // the kernel driver, "ftdi_sio"
    std::string manufacturer;  // the USB maker
    std::string product;
    std::string serialNumber;
    std::string byIdPath;  // its name under /dev/serial/by-id, which survives re-plugging

    friend bool operator==(const SerialPortEntry&, const SerialPortEntry&) = default;
};

// The link in `byIdDir` that leads to `device` (both followed to the file they name); the first
// by name when several do, empty when none does or the folder is missing.
std::string serialByIdPath(const std::string& device, const std::string& byIdDir = kSerialByIdDir);

// The kernel driver of a tty device ("ftdi_sio", "cdc_acm", "serial"), from the driver link of
// its device in `sysClassTty`; empty when there is none (a pseudo-terminal, a device that has
// gone).
std::string serialDriver(const std::string& device, const std::string& sysClassTty = kSysClassTty);

// What a COM port number is mapped to when this device is chosen: its by-id path where it has
// one, so the mapping holds when the adapter comes back under another ttyUSB number; else the
// device itself.
std::string mappedDevicePath(const SerialPortEntry& entry);

// Maps COM port `port` to the chosen device.
void mapComPort(SerialDeviceMap& map, int port, const SerialPortEntry& entry);

// "/dev/ttyUSB0: driver ftdi_sio, maker FTDI, product FT232R USB UART, serial number A1B2,
// by-id /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", leaving out what is not
// known.
std::string describeSerialPort(const SerialPortEntry& entry);

}  // namespace kavrel
