#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/acquisition/run_result.h"
#include "core/acquisition/teach_extents.h"
#include "core/config/parameter_set.h"
#include "core/config/sensor_image.h"
#include "core/protocol/access_value.h"
#include "core/protocol/frame.h"
#include "core/protocol/hardware_record.h"

namespace kavrel {

enum class LinkKind : std::uint16_t { Rs232 = 0, Tcp = 1 };
enum class TransferTarget : std::int32_t { Ram = 1, Eeprom = 2, File = 3 };

// loopState values.
inline constexpr std::int32_t kLoopIdle = 1;
inline constexpr std::int32_t kLoopRunning = 0;
inline constexpr std::int32_t kLoopTimedOut = -1;

inline constexpr std::size_t kSpectrumSlots = 10;
inline constexpr std::size_t kStoredSpectrumValues = 128;

// The program's one state record. The program owns exactly one; every test builds its own.
// Link handles (sockets, ports) belong to the link object, which reports its results here.
struct AppState {
    // Link settings and results.
    LinkKind linkKind = LinkKind::Rs232;
    std::uint16_t comPort = 1;
    std::uint16_t baudIndex = 4;
    std::string ipAddress;
    std::string portNumberText = "5000";
    std::int32_t tcpPort = 5000;
    std::int32_t comOpenResult = 0;
    std::int32_t tcpConnectResult = 0;
    std::uint32_t rxCount = 0;

    // Frame buffers; only one exchange uses them at a time.
    FrameBuffer txFrame{};
    FrameBuffer rxFrame{};
    FrameHeader lastHeader{kFrameStart, 1, 0, 0, 0, 0};

    // Loops and the requests they serve between two orders.
    TransferTarget transferTarget = TransferTarget::Ram;
    std::int32_t loopState = kLoopIdle;
    std::int32_t quitRequest = 0;
    std::int32_t sendRequest = 0;
    std::int32_t getRequest = 0;
    std::int32_t resetRequest = 0;
    std::int32_t teachRequest = 0;

    // Both configurations and the shown one.
    SensorConfiguration config{};
    std::uint16_t currentSet = 0;
    std::uint16_t currentRow = 0;
    ParameterSet& currentParams() { return config.paramSet(currentSet); }
    const ParameterSet& currentParams() const { return config.paramSet(currentSet); }
    TeachTable& currentTeachTable() { return config.teachTable(currentSet); }
    const TeachTable& currentTeachTable() const { return config.teachTable(currentSet); }

    // What the sensor's RAM is known to hold; what the panel shows apart from it is unsent.
    SensorImage sensorRam{};
    // Both sets as the parameter file last read or written holds them: what closing cannot lose.
    std::optional<SensorConfiguration> parameterFileSets;

    // What the sensor told about itself, and the limits derived from it.
    HardwareRecord hardwareRecord{};
    std::uint16_t hardwareType = 0;
    std::uint16_t maxVecDirect = 5;
    std::uint16_t maxVecBinary = 21;
    std::uint16_t maxVecGroup = 21;
    std::uint16_t videoMax = 4096;
    std::array<double, 256> videoXValues = [] {
        std::array<double, 256> x{};
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = 4.0 * static_cast<double>(i);
        return x;
    }();
    TeachExtents teachExtents{};

    // Latest replies.
    RunResult runResult{};
    std::array<std::int16_t, 256> videoBuffer{};
    std::array<std::int16_t, 256> sensorSpectrum{};
    std::array<std::int16_t, 128> spectrumPlot{};
    std::array<std::array<std::int16_t, kStoredSpectrumValues>, kSpectrumSlots> storedSpectra{};
    std::array<std::uint8_t, 512> hwInfoBlock{};
    // Access argument order 0xC2 carries; a setting with the sensor's shipped default. The text
    // is the configuration file's own (empty when the file does not name it) and goes back into
    // the file as it came.
    std::uint16_t hwInfoAccessValue = kDefaultHwInfoAccessValue;
    std::string hwInfoAccessText;
    // Reads every set sent to RAM or EEPROM back and compares it; off unless the user turns it on.
    bool verifyWrites = false;

    // Texts.
    std::string productName = "KAVREL-Zezir";
    std::string versionText = "V2.1";
    std::string buildText = "Build: V2.1.1  02/Dec/2016";
    std::string statusText;
    std::string firmwareInfo;

    // Paths.
    std::string projectDir;
    std::string configPath;
    std::string stateDir;  // where files go that the user did not ask for by name
    // Why the configuration file could not be read at start-up, as the reader said it; empty
    // when it was read or did not exist. Such a file is not replaced by this run's settings.
    std::string configNotRead;
    std::string paramFilePath;
    std::string hwInfoPath;
};

}  // namespace kavrel
