#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/protocol/baud_rates.h"
#include "core/protocol/frame.h"
#include "sim/scene.h"
#include "sim/scene_features.h"
#include "sim/scene_spectrum.h"
#include "sim/sensor_identity.h"
#include "sim/sensor_memory.h"

namespace kavrel::sim {

// Error codes of the sensor's error reply (order 0).
inline constexpr std::uint16_t kErrorUnknownOrder = 1;
// An argument out of range, a data block of the wrong size or a wrong access value.
inline constexpr std::uint16_t kErrorBadRequest = 3;

// What the sensor does with one request.
struct Reply {
    std::vector<std::uint8_t> frame;         // header and data
    std::optional<int> baudIndexAfterReply;  // the line switches once the reply has left
    bool eepromWritten = false;              // the EEPROM copy changed and wants saving
};

struct Measurement {
    Profile profile{};
    Spectrum spectrum{};
    Features features{};
};

// The sensor behind the frames: RAM and EEPROM copies of both configurations, the stored spectra,
// the current baud rate and the scene it looks at. Knows nothing of sockets or lines.
class SensorModel {
  public:
    SensorModel(SensorIdentity identity, SceneSettings scene, const SensorConfiguration& eeprom,
                int baudIndex = kBaudIndexCount - 1);

    // Answers one request whose header and data CRCs have been checked. With `storeDifferent`
    // a received parameter set or teach table is stored with one byte changed.
    Reply handle(const FrameHeader& request, std::span<const std::uint8_t> data,
                 bool storeDifferent = false);

    const SensorConfiguration& eeprom() const { return eeprom_; }
    int baudIndex() const { return baudIndex_; }
    void setBaudIndex(int index);
    // Level of the external input IN0; it selects SET1 when SET0's trigger mode is 3.
    void setExternalInput(bool high) { externalInput_ = high; }
    int activeSet() const;
    const Measurement& current() const { return current_; }
    RunResult runResult() const;

  private:
    Reply storeRecord(const FrameHeader& request, std::span<const std::uint8_t> data,
                      SensorConfiguration& target, bool toEeprom, bool storeDifferent);
    Reply getRecord(const FrameHeader& request, const SensorConfiguration& source) const;
    Reply teach(const FrameHeader& request);
    Reply resetSpectra(const FrameHeader& request);
    Reply storedSpectrum(const FrameHeader& request) const;
    Reply videoData(const FrameHeader& request) const;
    Reply runOnce(const FrameHeader& request);
    Measurement measure(int set) const;
    Lighting lightingOf(int set) const;

    SensorIdentity identity_;
    Scene scene_;
    SensorConfiguration eeprom_;
    SensorRam ram_;
    std::array<Lighting, kSetCount> regulated_{};
    int baudIndex_;
    bool externalInput_ = false;
    Measurement current_;
};

// A reply frame of `order` with `argument` and `data`.
std::vector<std::uint8_t> replyFrame(std::uint8_t order, std::uint16_t argument,
                                     std::span<const std::uint8_t> data = {});
std::vector<std::uint8_t> errorReplyFrame(std::uint16_t code);

}  // namespace kavrel::sim
