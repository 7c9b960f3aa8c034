// Serial ports by name: a device's /dev/serial/by-id name and driver, read from folders made
// here the way the system lays them out, and a COM port mapped to the chosen device through the
// configuration file.
#include "core/files/serial_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/files/configuration_file.h"
#include "support/temp_dir.h"

namespace kavrel {
namespace {

namespace fs = std::filesystem;

// A made root with dev/, by-id/ and sys/class/tty/ in it, removed at the end.
class FakeSystem : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* dir : {"dev", "by-id", "sys/class/tty"})
            fs::create_directories(root_ / dir);
        for (const char* device : {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyACM0", "ttyS0"})
            std::ofstream(root_ / "dev" / device);
    }

    std::string dev(const std::string& name) const { return (root_ / "dev" / name).string(); }
    std::string byId(const std::string& name) const { return (root_ / "by-id" / name).string(); }
    std::string byIdDir() const { return (root_ / "by-id").string(); }
    std::string sysTty() const { return (root_ / "sys/class/tty").string(); }
    // As udev makes them: relative links "../../ttyUSB1".
    void link(const std::string& name, const std::string& target) const {
        fs::create_symlink(fs::path("..") / "dev" / target, root_ / "by-id" / name);
    }
    void driver(const std::string& tty, const std::string& name) const {
        const fs::path device = root_ / "sys/class/tty" / tty / "device";
        fs::create_directories(device);
        fs::create_symlink(fs::path("../../../bus/usb-serial/drivers") / name, device / "driver");
    }

    testing::TempDir dir_;
    const fs::path& root_ = dir_.path();
};

TEST_F(FakeSystem, ADeviceFindsItsByIdName) {
    link("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", "ttyUSB1");
    link("usb-Prolific_PL2303-if00-port0", "ttyUSB0");
    // Two names for one device: the first by name.
    link("usb-Arduino_Uno_95-if00", "ttyACM0");
    link("usb-Arduino_Uno_95-if00-alias", "ttyACM0");
    link("usb-Gone_Adapter-if00-port0", "ttyUSB9");

    EXPECT_EQ(serialByIdPath(dev("ttyUSB1"), byIdDir()),
              byId("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"));
    EXPECT_EQ(serialByIdPath(dev("ttyUSB0"), byIdDir()), byId("usb-Prolific_PL2303-if00-port0"));
    EXPECT_EQ(serialByIdPath(dev("ttyACM0"), byIdDir()), byId("usb-Arduino_Uno_95-if00"));
    // The by-id name itself leads to the same device, so it finds itself.
    EXPECT_EQ(serialByIdPath(byId("usb-Prolific_PL2303-if00-port0"), byIdDir()),
              byId("usb-Prolific_PL2303-if00-port0"));
    EXPECT_EQ(serialByIdPath(dev("ttyS0"), byIdDir()), "");
    EXPECT_EQ(serialByIdPath(dev("ttyUSB9"), byIdDir()), "");
    EXPECT_EQ(serialByIdPath(dev("ttyUSB1"), (root_ / "no-such-dir").string()), "");
}

TEST_F(FakeSystem, TheDriverComesFromTheDevicesSysfsEntry) {
    driver("ttyUSB1", "ftdi_sio");
    driver("ttyACM0", "cdc_acm");
    EXPECT_EQ(serialDriver(dev("ttyUSB1"), sysTty()), "ftdi_sio");
    EXPECT_EQ(serialDriver(dev("ttyACM0"), sysTty()), "cdc_acm");
    EXPECT_EQ(serialDriver(dev("ttyUSB0"), sysTty()), "");

    // An on-board port under a newer kernel: its tty's device is a serial-base port, whose
    // parent is the serial-base controller, whose parent has the real driver.
    const fs::path pnp = root_ / "sys/devices/pnp0/00:00";
    const fs::path port = pnp / "00:00:0/00:00:0.0";
    fs::create_directories(port);
    fs::create_directories(root_ / "sys/class/tty/ttyS0");
    fs::create_symlink(port, root_ / "sys/class/tty/ttyS0/device");
    fs::create_symlink("../../../../bus/serial-base/drivers/port", port / "driver");
    fs::create_symlink("../../../../bus/serial-base/drivers/ctrl", port.parent_path() / "driver");
    fs::create_symlink("../../../bus/pnp/drivers/serial", pnp / "driver");
    EXPECT_EQ(serialDriver(dev("ttyS0"), sysTty()), "serial");
    // Asked by its by-id name, the device is still found.
    link("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", "ttyUSB1");
    EXPECT_EQ(serialDriver(byId("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"), sysTty()), "ftdi_sio");
}

TEST_F(FakeSystem, AChosenDeviceMapsItsComPortByIdAndTheMappingSurvivesReplugging) {
    link("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", "ttyUSB1");
    SerialPortEntry adapter{dev("ttyUSB1"), "ftdi_sio",
                            "FTDI",         "FT232R USB UART",
                            "A1B2",         serialByIdPath(dev("ttyUSB1"), byIdDir())};
    const SerialPortEntry onboard{dev("ttyS0"), "serial8250", "", "", "", ""};

    ConfigurationValues values;
    mapComPort(values.serialDevices, 3, adapter);
    mapComPort(values.serialDevices, 1, onboard);
    // A pseudo-terminal is typed in, not chosen from the list.
    values.serialDevices.devices[7] = "/dev/pts/4";

    const std::string path = (root_ / "KAVREL-Zezir.ini").string();
    ASSERT_TRUE(writeConfigurationFile(path, values).ok());
    const ConfigurationRead read = readConfigurationFile(path, ConfigurationValues{});
    ASSERT_EQ(read.source, ConfigurationSource::File);
    EXPECT_EQ(read.values.serialDevices, values.serialDevices);
    EXPECT_EQ(serialDeviceName(3, read.values.serialDevices),
              byId("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"));
    EXPECT_EQ(serialDeviceName(1, read.values.serialDevices), dev("ttyS0"));
    EXPECT_EQ(serialDeviceName(7, read.values.serialDevices), "/dev/pts/4");
    EXPECT_EQ(serialDeviceName(2, read.values.serialDevices), "/dev/ttyS1");

    // Plugged in again, the adapter comes back as ttyUSB2: COM3 still reaches it.
    fs::remove(byId("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"));
    link("usb-FTDI_FT232R_USB_UART_A1B2-if00-port0", "ttyUSB2");
    EXPECT_EQ(fs::canonical(serialDeviceName(3, read.values.serialDevices)),
              fs::canonical(dev("ttyUSB2")));
}

TEST(SerialPorts, OneLineSaysWhatIsKnown) {
    const SerialPortEntry full{
        "/dev/ttyUSB0", "ftdi_sio",
        "FTDI",         "FT232R USB UART",
        "A1B2",         "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0"};
    EXPECT_EQ(describeSerialPort(full),
              "/dev/ttyUSB0: driver ftdi_sio, maker FTDI, product FT232R USB UART, serial number "
              "A1B2, by-id /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A1B2-if00-port0");
    EXPECT_EQ(describeSerialPort({"/dev/ttyS0", "serial8250", "", "", "", ""}),
              "/dev/ttyS0: driver serial8250");
    EXPECT_EQ(describeSerialPort({"/dev/ttyACM0", "", "", "Uno", "", ""}),
              "/dev/ttyACM0: product Uno");
    EXPECT_EQ(describeSerialPort({"/dev/ttyS3", "", "", "", "", ""}), "/dev/ttyS3");
    EXPECT_EQ(mappedDevicePath(full), full.byIdPath);
    EXPECT_EQ(mappedDevicePath({"/dev/ttyS0", "serial8250", "", "", "", ""}), "/dev/ttyS0");
}

}  // namespace
}  // namespace kavrel
