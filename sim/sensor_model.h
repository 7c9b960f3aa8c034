#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/protocol/baud_rates.h"
#include "core/protocol/frame.h"
#include "sim/production_line.h"
#include "sim/recording_file.h"
#include "sim/scene.h"
#include "sim/scene_features.h"
#include "sim/scene_spectrum.h"
#include "sim/sensor_identity.h"
#include "sim/sensor_memory.h"
#include "sim/teach_matching.h"

namespace kavrel::sim {

// Error codes of the sensor's error reply (order 0).
inline constexpr std::uint16_t kErrorUnknownOrder = 1;
// A request whose header arrived intact but whose data did not (its data CRC is wrong).
inline constexpr std::uint16_t kErrorGarbledRequest = 2;
// An argument out of range, a data block of the wrong size or a wrong access value.
inline constexpr std::uint16_t kErrorBadRequest = 3;

// Digital output modes of a parameter set: DIRECT-LO, DIRECT-HI (1) and BINARY.
inline constexpr int kOutDirectLow = 0;
inline constexpr int kOutBinary = 2;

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
// the current baud rate and what it looks at: the production line's scene, or a recorded session
// it replays. Knows nothing of sockets, lines or clocks: the caller says when a measurement is
// taken, in seconds of the line's time.
class SensorModel {
  public:
    SensorModel(SensorIdentity identity, SceneSettings scene, const SensorConfiguration& eeprom,
                int baudIndex = kBaudIndexCount - 1);

    // Answers one request whose header and data CRCs have been checked. With `storeDifferent`
    // a received parameter set or teach table is stored with one byte changed. A run-result
    // order or a teach measures the line as it is at `seconds`.
    Reply handle(const FrameHeader& request, std::span<const std::uint8_t> data,
                 bool storeDifferent = false, double seconds = 0.0);

    // From now on each run-result order takes the next of these cycles instead of measuring the
    // scene, starting again at the first after the last; none leaves the scene in charge.
    void replay(std::vector<RecordedCycle> cycles);
    bool replaying() const { return !replay_.empty(); }
    std::size_t replayLength() const { return replay_.size(); }
    // How many run results the replay has served so far.
    std::uint64_t replayServed() const { return replayServed_; }

    ProductionLine& line() { return line_; }
    const ProductionLine& line() const { return line_; }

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
    Reply teach(const FrameHeader& request, double seconds);
    Reply resetSpectra(const FrameHeader& request);
    Reply storedSpectrum(const FrameHeader& request) const;
    Reply videoData(const FrameHeader& request) const;
    Reply runOnce(const FrameHeader& request, double seconds);
    Measurement measure(int set, double seconds);
    Measurement fromRecording(const RecordedCycle& cycle, int set) const;
    Lighting lightingOf(int set) const;
    std::uint16_t stateBits(int set, const Match& match, int bestCorrelation) const;

    SensorIdentity identity_;
    Scene scene_;
    ProductionLine line_;
    std::vector<RecordedCycle> replay_;
    std::uint64_t replayServed_ = 0;
    std::uint64_t measurements_ = 0;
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
