/*
 * Answers sensor requests from its own copies of the configuration, the stored spectra and the
 * latest measurement. handle() picks a routine by order, and the outcome is a Reply with a
 * finished frame, refusals included. Run-result orders replace current_, from the scene or from a
 * recording; the video orders and runResult() then read that same measurement, so they agree until
 * the next one. RAM settings steer measuring and matching, while the EEPROM copy is only stored
 * and read back after construction.
 */
#include "sim/sensor_model.h"

#include <algorithm>

#include "core/config/byte_view.h"
#include "core/protocol/orders.h"
#include "sim/hw_info_block.h"
#include "sim/lighting_regulation.h"

namespace kavrel::sim {
namespace {

// The result is a view in the machine's own byte order, so the words must outlive its use.
// replyFrame() returns its own vector, which lets callers pass temporaries.
std::span<const std::uint8_t> wordsAsBytes(std::span<const std::int16_t> words) {
    return {reinterpret_cast<const std::uint8_t*>(words.data()), words.size_bytes()};
}

Reply answer(const FrameHeader& request, std::span<const std::uint8_t> data = {}) {
    return Reply{replyFrame(request.order, request.argument, data), std::nullopt, false};
}

Reply refuse(std::uint16_t code) {
    return Reply{errorReplyFrame(code), std::nullopt, false};
}

}  // namespace

std::vector<std::uint8_t> replyFrame(std::uint8_t order, std::uint16_t argument,
                                     std::span<const std::uint8_t> data) {
    return BuildFrameBytes(order, argument, data);
}

std::vector<std::uint8_t> errorReplyFrame(std::uint16_t code) {
    return BuildFrameBytes(ORDER_ERROR_REPLY, code);
}

// identity_ is filled before scene_, which reads videoMax from it, so their order in the class
// matters. A baud index out of range is clamped here, whereas setBaudIndex() ignores it.
SensorModel::SensorModel(SensorIdentity identity, SceneSettings scene,
                         const SensorConfiguration& eeprom, int baudIndex)
    : identity_(std::move(identity)),
      scene_(scene, identity_.videoMax),
      line_(scene.line),
      eeprom_(eeprom),
      baudIndex_(std::clamp(baudIndex, 0, kBaudIndexCount - 1)) {
    // At power-up the sensor works with what its EEPROM holds.
    ram_.config = eeprom_;
    // lightingOf() reads regulated_ in the dynamic exposure modes, so it needs values before the
    // first measurement below. That measurement gives the video orders data before any run.
    for (int set = 0; set < kSetCount; ++set)
        regulated_[set] = {ram_.config.paramSet(set).power, ram_.config.paramSet(set).exposureTime};
    current_ = measure(activeSet(), 0.0);
}

// The first cycle shows at once but does not count as served, so the first run-result order
// returns it again. An empty list ends a replay and keeps the last measurement until the next run.
void SensorModel::replay(std::vector<RecordedCycle> cycles) {
    replay_ = std::move(cycles);
    replayServed_ = 0;
    if (replaying()) current_ = fromRecording(replay_.front(), activeSet());
}

void SensorModel::setBaudIndex(int index) {
    if (index >= 0 && index < kBaudIndexCount) baudIndex_ = index;
}

// Read from RAM at each call: a new trigger mode or input level takes effect without a
// measurement.
int SensorModel::activeSet() const {
    return ram_.config.paramSet(0).extTriggerMode == 3 && externalInput_ ? 1 : 0;
}

Reply SensorModel::handle(const FrameHeader& request, std::span<const std::uint8_t> data,
                          bool storeDifferent, double seconds) {
    switch (request.order) {
        case ORDER_SEND_RAM:
            return storeRecord(request, data, ram_.config, false, storeDifferent);
        case ORDER_GET_RAM:
            return getRecord(request, ram_.config);
        case ORDER_SEND_EEPROM:
            return storeRecord(request, data, eeprom_, true, storeDifferent);
        case ORDER_GET_EEPROM:
            return getRecord(request, eeprom_);
        case ORDER_ECHO:
            return Reply{replyFrame(ORDER_ECHO, static_cast<std::uint16_t>(identity_.serialNumber)),
                         std::nullopt, false};
        case ORDER_TEACH:
            return teach(request, seconds);
        case ORDER_FIRMWARE_INFO: {
            std::vector<std::uint8_t> text(identity_.firmwareText.begin(),
                                           identity_.firmwareText.end());
            if (text.size() < kFirmwareTextBytes) text.resize(kFirmwareTextBytes, 0);
            return Reply{replyFrame(ORDER_FIRMWARE_INFO,
                                    static_cast<std::uint16_t>(identity_.serialNumber), text),
                         std::nullopt, false};
        }
        case ORDER_RUN_RESULT:
            return runOnce(request, seconds);
        case ORDER_VIDEO_DATA:
            return videoData(request);
        case ORDER_HW_INFO:
            return answer(request, bytesOf(hardwareRecordOf(identity_)));
        case ORDER_RESET_SPECTRA:
            return resetSpectra(request);
        case ORDER_GET_RAM_SPECTRUM:
            return storedSpectrum(request);
        // baudIndex_ stays as it is here and the new index travels in the Reply, because this
        // reply still has to leave at the old rate.
        case ORDER_SET_BAUDRATE: {
            if (request.argument >= kBaudIndexCount) return refuse(kErrorBadRequest);
            Reply reply = answer(request);
            reply.baudIndexAfterReply = request.argument;
            return reply;
        }
        case ORDER_HW_INFO_FILE: {
            if (request.argument != identity_.accessValue) return refuse(kErrorBadRequest);
            return answer(request, hwInfoBlock(identity_));
        }
        default:
            return refuse(kErrorUnknownOrder);
    }
}

Reply SensorModel::storeRecord(const FrameHeader& request, std::span<const std::uint8_t> data,
                               SensorConfiguration& target, bool toEeprom, bool storeDifferent) {
    // Arguments 0 and 1 name the parameter sets, 2 and 3 the teach tables: 3 means the table of
    // set 1.
    const int set = request.argument % 2;
    const bool isTable = request.argument >= 2;
    const std::size_t expected = isTable ? sizeof(TeachTable) : sizeof(ParameterSet);
    if (request.argument > 3 || data.size() != expected) return refuse(kErrorBadRequest);

    std::vector<std::uint8_t> stored(data.begin(), data.end());
    // Inverts the first byte, so reading the record back differs from what was sent. The size
    // check above guarantees that there is one.
    if (storeDifferent) stored.front() ^= 0xFF;
    if (isTable) {
        copyFromBytes(target.teachTable(set), stored);
    } else {
        copyFromBytes(target.paramSet(set), stored);
        // New RAM settings restart regulation from their own power and exposure. An EEPROM write
        // leaves it alone, as measurements use only RAM.
        if (!toEeprom)
            regulated_[set] = {target.paramSet(set).power, target.paramSet(set).exposureTime};
    }
    Reply reply = answer(request);
    reply.eepromWritten = toEeprom;
    return reply;
}

Reply SensorModel::getRecord(const FrameHeader& request, const SensorConfiguration& source) const {
    const int set = request.argument % 2;
    if (request.argument > 3) return refuse(kErrorBadRequest);
    if (request.argument >= 2) return answer(request, bytesOf(source.teachTable(set)));
    return answer(request, bytesOf(source.paramSet(set)));
}

// The argument counts rows through both tables, so division gives the set and the remainder the
// row. Only RAM changes, and row fields not assigned here, such as group, keep their values. A
// fresh measurement taken here does not replace current_, so the video orders do not show it.
Reply SensorModel::teach(const FrameHeader& request, double seconds) {
    if (request.argument >= kSetCount * kTeachRows) return refuse(kErrorBadRequest);
    const int set = request.argument / kTeachRows;
    const int row = request.argument % kTeachRows;
    // A replay teaches what it showed last; the line is measured afresh.
    const Measurement m = replaying() ? current_ : measure(set, seconds);
    TeachVector& v = ram_.config.teachTable(set).rows[row];
    v.frequency = m.features.freq;
    v.amplitude = m.features.ampl;
    v.areaRatio = m.features.area;
    v.vlen = m.features.vlen;
    v.dmmv = m.features.dmmv;
    // The row holds a tenth of the exposure: 1000 is stored as 100, and so is 1005.
    v.exposureTime = static_cast<std::uint16_t>(m.features.exposureUs / 10);
    // Rows from 5 on have no spectrum slot. Without this test row 5 of SET0 would overwrite slot
    // 5, the first of SET1.
    if (row < kSpectraPerSet)
        std::copy_n(m.spectrum.begin(), kSpectrumBins,
                    ram_.spectra[set * kSpectraPerSet + row].begin());
    return answer(request, bytesOf(v));
}

Reply SensorModel::resetSpectra(const FrameHeader& request) {
    const auto clear = [&](int first, int count) {
        for (int slot = first; slot < first + count; ++slot) ram_.spectra[slot].fill(0);
    };
    if (request.argument < kSpectrumSlots)
        clear(request.argument, 1);
    else if (request.argument == ARG_RESET_ALL_SET0)
        clear(0, kSpectraPerSet);
    else if (request.argument == ARG_RESET_ALL_SET1)
        clear(kSpectraPerSet, kSpectraPerSet);
    else
        return refuse(kErrorBadRequest);
    return answer(request);
}

Reply SensorModel::storedSpectrum(const FrameHeader& request) const {
    // The PC asks for slot 10 (row 5 of SET1) whose row has no stored spectrum: it reads as
    // empty, as an unused slot does.
    if (request.argument == kSpectrumSlots) return answer(request, wordsAsBytes(StoredSpectrum{}));
    if (request.argument > kSpectrumSlots) return refuse(kErrorBadRequest);
    return answer(request, wordsAsBytes(ram_.spectra[request.argument]));
}

// Returns what current_ already holds and takes no new measurement, so signal and spectrum belong
// to the same cycle.
Reply SensorModel::videoData(const FrameHeader& request) const {
    if (request.argument == ARG_VIDEO_SIGNAL)
        return answer(request, wordsAsBytes(current_.profile));
    if (request.argument == ARG_SENSOR_SPECTRUM)
        return answer(request, wordsAsBytes(current_.spectrum));
    return refuse(kErrorBadRequest);
}

Reply SensorModel::runOnce(const FrameHeader& request, double seconds) {
    const int set = activeSet();
    if (replaying()) {
        // The remainder wraps the count: with 3 cycles the fourth order, at count 3, gets cycle 0.
        current_ = fromRecording(replay_[replayServed_ % replay_.size()], set);
        ++replayServed_;
        ++measurements_;
    } else {
        current_ = measure(set, seconds);
        // Regulation runs after the measurement, so its outcome lights the next one of this set,
        // not the one in this reply.
        regulated_[set] = regulateLighting(scene_, line_.at(seconds), lightingOf(set),
                                           ram_.config.paramSet(set).exposureMode);
    }
    return answer(request, bytesOf(runResult()));
}

// Each dynamic mode replaces just the quantity it regulates; the other still comes from the
// parameter set. Other modes use both values as stored.
Lighting SensorModel::lightingOf(int set) const {
    const ParameterSet& p = ram_.config.paramSet(set);
    Lighting l{p.power, p.exposureTime};
    if (p.exposureMode == kExposureDynamicPower) l.power = regulated_[set].power;
    if (p.exposureMode == kExposureDynamicExposure) l.exposureUs = regulated_[set].exposureUs;
    return l;
}

Measurement SensorModel::measure(int set, double seconds) {
    Measurement m;
    const Lighting lighting = lightingOf(set);
    m.profile = scene_.profile(line_.at(seconds), lighting, ++measurements_);
    const Magnitudes magnitudes = amplitudeMagnitudes(m.profile);
    m.spectrum = roundedSpectrum(magnitudes);
    m.features = extractFeatures(m.profile, magnitudes, ram_.config.paramSet(set), lighting);
    return m;
}

// Runs the feature extraction only for its FIR markers, saves them across the assignment and lets
// the recorded features win for the rest.
Measurement SensorModel::fromRecording(const RecordedCycle& cycle, int set) const {
    Measurement m;
    m.profile = cycle.profile;
    m.spectrum = cycle.spectrum;
    // The recording names the features; the FIR markers follow from its spectrum.
    m.features = extractFeatures(m.profile, m.spectrum, ram_.config.paramSet(set),
                                 {cycle.features.power, cycle.features.exposureUs});
    const auto markers = m.features.firMarkers;
    m.features = cycle.features;
    m.features.firMarkers = markers;
    return m;
}

// Worked out anew at each call from current_ and the RAM settings, so a changed teach table or
// threshold shows without a new measurement.
RunResult SensorModel::runResult() const {
    const int set = activeSet();
    const ParameterSet& p = ram_.config.paramSet(set);
    const Features& f = current_.features;
    const Match match = matchTeachVector(f, p, ram_.config.teachTable(set));

    RunResult r;
    // Only the low 16 bits fit: measurement 65537 reads as 1.
    r.reserved0 = static_cast<std::uint16_t>(measurements_);
    r.matchedVector = match.row;
    r.freq = f.freq;
    r.ampl = f.ampl;
    r.area = f.area;
    r.vlen = f.vlen;
    r.dmmv = f.dmmv;
    r.signedResult = match.deviation;
    r.ledPower = f.power;
    r.exposure = f.exposureUs;
    if (p.structureGroup == 1 && match.row != kNoMatch)
        r.group = ram_.config.teachTable(set).rows[match.row].group;
    // Starting at -100 instead of 0 lets a set whose correlations are all negative keep its true
    // best.
    int bestCorrelation = -100;
    for (int i = 0; i < kSpectraPerSet; ++i) {
        r.correlations[i] =
            correlationPercent(current_.spectrum, ram_.spectra[set * kSpectraPerSet + i]);
        bestCorrelation = std::max<int>(bestCorrelation, r.correlations[i]);
    }
    std::copy(f.firMarkers.begin(), f.firMarkers.end(), std::begin(r.firMarkers));
    r.stateBits = stateBits(set, match, bestCorrelation);
    return r;
}

std::uint16_t SensorModel::stateBits(int set, const Match& match, int bestCorrelation) const {
    // With the input choosing the set, the state names the set that measured.
    if (ram_.config.paramSet(0).extTriggerMode == 3) return static_cast<std::uint16_t>(set);
    const ParameterSet& p = ram_.config.paramSet(set);
    const bool matched = match.row != kNoMatch;
    if (p.digOutMode == kOutBinary) {
        // The outputs carry the number of the matched row (from 1), or of its group when the
        // set evaluates groups; 0 when nothing matched.
        if (!matched) return 0;
        if (p.structureGroup == 1) return ram_.config.teachTable(set).rows[match.row].group;
        return static_cast<std::uint16_t>(match.row + 1);
    }
    // Direct: output A says a row matched, B that the spectrum correlates with a stored one.
    // DIRECT-LO drives them active low: lit while the condition does not hold.
    const bool correlationOn = p.corrMode == 1;
    // The threshold itself counts: a best of 80 against a threshold of 80 is correlated.
    const bool correlated = correlationOn && bestCorrelation >= p.corrThreshold;
    bool a = matched;
    bool b = correlated;
    if (p.digOutMode == kOutDirectLow) {
        a = !matched;
        // Plain negation would light B with correlation switched off; the extra test keeps it dark
        // then.
        b = correlationOn && !correlated;
    }
    // A is bit 0 and B bit 1: matched and correlated gives 3 in DIRECT-HI and 0 in DIRECT-LO.
    return static_cast<std::uint16_t>((a ? 1 : 0) | (b ? 2 : 0));
}

}  // namespace kavrel::sim
