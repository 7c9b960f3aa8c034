/*
 * Turns CSV text into recorded cycles, or into an error text and no cycles. loadRecording opens a
 * size-limited file and passes its lines to readRecordingLines, which readRecording feeds from a
 * stream instead. There a header line sets the current column map and the value lines after it are
 * decoded through that map, so a header has to come before the first values. The first bad line
 * ends the reading; its message is given the line number and, in loadRecording, the path.
 */
#include "sim/recording_file.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "core/files/file_access.h"

namespace kavrel::sim {
namespace {

// Splits at commas alone, without quoting, and keeps empty fields: "a,,b" gives three and "a,"
// gives two, the last one empty. There is at least one field even for an empty line, which
// isHeader needs for front(). The views point into the caller's line and hold only until it
// changes.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto comma = line.find(',');
        fields.push_back(line.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

bool isHeader(const std::vector<std::string_view>& fields) {
    return fields.front() == "cycle" || fields.front() == "time";
}

// Where each value of a cycle stands in the lines under one header.
struct Columns {
    // -1 marks a column the header does not name. columnsOf refuses a header that lacks one of
    // these seven, while video and spectrum entries may stay -1 and leave their values 0.
    int freq = -1, ampl = -1, area = -1, vlen = -1, dmmv = -1, exposure = -1, power = -1;
    bool exposureInMs = false;
    std::vector<int> video = std::vector<int>(kProfilePoints, -1);
    std::vector<int> spectrum = std::vector<int>(kSpectrumBins, -1);
    std::size_t count = 0;
};

std::optional<Columns> columnsOf(const std::vector<std::string_view>& header, std::string& error) {
    Columns c;
    c.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view name = header[i];
        const int at = static_cast<int>(i);
        // Returns true as soon as the prefix matches, even when the rest is no index inside the
        // table; such a column is ignored. "video_12" as the third column sets entry 12 to 2,
        // while "video_256" or "video_x" sets nothing.
        const auto sample = [&](std::string_view prefix, std::vector<int>& into) {
            if (name.substr(0, prefix.size()) != prefix) return false;
            const std::string_view digits = name.substr(prefix.size());
            std::size_t index = 0;
            const auto [end, ec] =
                std::from_chars(digits.data(), digits.data() + digits.size(), index);
            if (ec == std::errc{} && end == digits.data() + digits.size() && index < into.size())
                into[index] = at;
            return true;
        };
        // FREQ is in spectrum lines under either name, EXPT in microseconds (exposure_us, the
        // files of before) or in milliseconds (expt_ms).
        if (name == "freq" || name == "freq_lines")
            c.freq = at;
        else if (name == "ampl")
            c.ampl = at;
        else if (name == "area")
            c.area = at;
        else if (name == "vlen")
            c.vlen = at;
        else if (name == "dmmv")
            c.dmmv = at;
        else if (name == "exposure_us")
            c.exposure = at;
        else if (name == "expt_ms") {
            c.exposure = at;
            c.exposureInMs = true;
        } else if (name == "led_power")
            c.power = at;
        else if (!sample("video_", c.video))
            sample("spectrum_", c.spectrum);
    }
    for (const auto& [column, name] : {std::pair{c.freq, "freq"},
                                       {c.ampl, "ampl"},
                                       {c.area, "area"},
                                       {c.vlen, "vlen"},
                                       {c.dmmv, "dmmv"},
                                       {c.exposure, "expt_ms"},
                                       {c.power, "led_power"}}) {
        if (column < 0) {
            error = std::string("the header has no column ") + name;
            return std::nullopt;
        }
    }
    return c;
}

template <typename T>
bool readNumber(std::string_view text, T& out) {
    // Parsing into a wider type lets the range check see the written value: 70000 is refused for
    // an unsigned 16-bit field instead of being cut to 4464. The end check refuses trailing
    // characters, as in "12x".
    long long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size() ||
        value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return false;
    out = static_cast<T>(value);
    return true;
}

// A decimal number scaled to the sensor's 16-bit unit: FREQ written in spectrum lines and counted
// in tenths (scale 10), EXPT written in milliseconds and counted in microseconds (1000).
bool readScaled(std::string_view text, double scale, std::uint16_t& out) {
    double written = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), written);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return false;
    const double units = std::round(written * scale);
    // "12.3" at scale 10 gives 123 and "0.25" at scale 1000 gives 250. The negated form also
    // refuses NaN, which from_chars can parse and which fails both comparisons.
    if (!(units >= 0.0 && units <= 65535.0)) return false;
    out = static_cast<std::uint16_t>(units);
    return true;
}

std::optional<RecordedCycle> cycleOf(const std::vector<std::string_view>& f, const Columns& c,
                                     std::string& error) {
    RecordedCycle cycle;
    Features& x = cycle.features;
    // Indexes without a check: the caller has already compared the number of fields with the
    // header's, and a column of -1 must be sorted out before the call.
    const auto at = [&](int column) { return f[static_cast<std::size_t>(column)]; };
    if (!readScaled(at(c.freq), 10.0, x.freq)) {
        error = "freq is no frequency in spectrum lines";
        return std::nullopt;
    }
    if (c.exposureInMs && !readScaled(at(c.exposure), 1000.0, x.exposureUs)) {
        error = "expt_ms is no exposure time in milliseconds";
        return std::nullopt;
    }
    struct Word {
        int column;
        std::uint16_t* into;
        const char* name;
    };
    // An exposure in milliseconds was read above, so its entry here gets column -1 and is skipped;
    // one in microseconds is read here as a whole number.
    for (const Word& w : {Word{c.ampl, &x.ampl, "ampl"}, Word{c.area, &x.area, "area"},
                          Word{c.vlen, &x.vlen, "vlen"}, Word{c.dmmv, &x.dmmv, "dmmv"},
                          Word{c.exposureInMs ? -1 : c.exposure, &x.exposureUs, "exposure_us"},
                          Word{c.power, &x.power, "led_power"}}) {
        if (w.column >= 0 && !readNumber(at(w.column), *w.into)) {
            error = std::string(w.name) + " is no number 0..65535";
            return std::nullopt;
        }
    }
    for (int i = 0; i < kProfilePoints; ++i) {
        const int column = c.video[static_cast<std::size_t>(i)];
        if (column >= 0 && !readNumber(at(column), cycle.profile[static_cast<std::size_t>(i)])) {
            error = "video_" + std::to_string(i) + " is no 16-bit value";
            return std::nullopt;
        }
    }
    for (int k = 0; k < kSpectrumBins; ++k) {
        const int column = c.spectrum[static_cast<std::size_t>(k)];
        if (column >= 0 && !readNumber(at(column), cycle.spectrum[static_cast<std::size_t>(k)])) {
            error = "spectrum_" + std::to_string(k) + " is no 16-bit value";
            return std::nullopt;
        }
    }
    // Bin 1 is copied to 255 and bin 127 to 129. Bin 0 has no mirror, and bin 128 stays 0.
    for (int k = 1; k < kSpectrumBins; ++k)
        cycle.spectrum[static_cast<std::size_t>(kProfilePoints - k)] =
            cycle.spectrum[static_cast<std::size_t>(k)];
    return cycle;
}

}  // namespace

RecordingLoad readRecording(std::istream& in) {
    return readRecordingLines([&in](std::string& line) { return bool(std::getline(in, line)); });
}

RecordingLoad readRecordingLines(const std::function<bool(std::string&)>& nextLine) {
    RecordingLoad load;
    std::optional<Columns> columns;
    std::string line;
    // Blank lines are skipped but still counted, so the number in an error matches the one a text
    // editor shows.
    for (long number = 1; nextLine(line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        const auto fields = fieldsOf(line);
        std::string error;
        // Tested before the field count, because a later section may have another number of
        // columns than the header in force.
        if (isHeader(fields)) {
            columns = columnsOf(fields, error);
        } else if (!columns) {
            error = "no header line names the columns";
        } else if (fields.size() != columns->count) {
            error = std::to_string(fields.size()) + " values under a header of " +
                    std::to_string(columns->count) + " columns";
        } else if (load.cycles.size() >= kMaxReplayCycles) {
            // Checked before the line is decoded: cycle 200000 is still taken, and one more value
            // line fails the whole load.
            error = "more than " + std::to_string(kMaxReplayCycles) + " cycles";
        } else if (auto cycle = cycleOf(fields, *columns, error)) {
            load.cycles.push_back(*cycle);
        }
        if (!error.empty()) {
            // The cycles read before the bad line are dropped, so a caller gets either the full
            // recording or none of it.
            load.cycles.clear();
            load.error = "line " + std::to_string(number) + ": " + error;
            return load;
        }
    }
    if (load.cycles.empty()) load.error = "it holds no recorded cycle";
    return load;
}

RecordingLoad loadRecording(const std::string& path) {
    BoundedFile file;
    const FileOutcome opened = file.open(path, kMaxReplayFileBytes);
    if (opened.failure == FileOutcome::Failure::Missing)
        return {{}, "cannot read replay file " + path};
    if (!opened.ok()) return {{}, "replay file " + path + ": " + opened.reason};
    RecordingLoad load =
        readRecordingLines([&file](std::string& line) { return file.readLine(line); });
    // readLine returning false ends the loop above in the same way at the end of the file and
    // after a failed read. Only the outcome tells them apart, and a failure replaces whatever was
    // read until then.
    if (!file.outcome().ok()) load = {{}, file.outcome().reason};
    if (!load.error.empty()) load.error = "replay file " + path + ", " + load.error;
    return load;
}

}  // namespace kavrel::sim
