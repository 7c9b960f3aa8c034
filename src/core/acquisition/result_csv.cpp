/*
 * Formats evaluation results as CSV text: a header line, one row per cycle, and the timestamp and
 * unit conversions they need. Header and row line up only when both get the same ResultColumns and
 * the row's fields follow the order of kResultCsvColumns. Fields are joined without quoting, which
 * is why csvFieldCount can simply count commas.
 */
#include "core/acquisition/result_csv.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

namespace kavrel {
namespace {

void appendSamples(std::string& out, std::span<const std::int16_t> values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        out += ',';
        // Padding with 0 keeps the field count equal to the header's when a cycle brings fewer
        // samples than columns.
        out += std::to_string(i < values.size() ? values[i] : 0);
    }
}

}  // namespace

std::string tenthsAsLines(std::uint16_t tenths) {
    // Integer arithmetic avoids rounding: 443 becomes "44.3".
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string microsecondsAsMilliseconds(std::uint16_t microseconds) {
    char text[16];
    // The remainder needs its leading zeros: 1050 gives "1.050", not "1.50".
    std::snprintf(text, sizeof text, "%u.%03u", unsigned{microseconds} / 1000U,
                  unsigned{microseconds} % 1000U);
    return text;
}

std::string resultCsvHeader(const ResultColumns& columns) {
    std::string header;
    for (const std::string_view name : kResultCsvColumns) {
        if (!header.empty()) header += ',';
        header += name;
    }
    for (std::size_t i = 0; i < columns.video; ++i)
        header += "," + std::string(kVideoColumnPrefix) + std::to_string(i);
    for (std::size_t i = 0; i < columns.spectrum; ++i)
        header += "," + std::string(kSpectrumColumnPrefix) + std::to_string(i);
    return header + '\n';
}

std::string resultCsvRow(std::string_view time, long cycle, const RunResult& r,
                         const ResultColumns& columns, std::span<const std::int16_t> video,
                         std::span<const std::int16_t> spectrum) {
    std::string out(time);
    out += ',' + std::to_string(cycle) + ',';
    // Rows are counted from 0 internally and from 1 in the file, so matched vector 0 is written as
    // 1.
    out += r.matchedVector == kNoMatchedVector ? std::string("none")
                                               : std::to_string(r.matchedVector + 1);
    out += ',' + tenthsAsLines(r.freq);
    for (const unsigned v :
         {unsigned{r.ampl}, unsigned{r.area}, unsigned{r.vlen}, unsigned{r.dmmv}})
        out += ',' + std::to_string(v);
    out += ',' + microsecondsAsMilliseconds(r.exposure);
    for (const unsigned v : {unsigned{r.ledPower}, unsigned{r.group}, unsigned{r.stateBits}})
        out += ',' + std::to_string(v);
    out += ',' + std::to_string(r.signedResult);
    for (const std::int16_t c : r.correlations) out += ',' + std::to_string(c);
    appendSamples(out, video, columns.video);
    appendSamples(out, spectrum, columns.spectrum);
    return out + '\n';
}

std::size_t csvFieldCount(std::string_view line) {
    // One more field than commas, so an empty line still counts as one.
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

std::string isoTimeWithOffset(std::chrono::system_clock::time_point when) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
    // Division truncates toward zero, so times before 1970 need a step down: -1 ms becomes second
    // -1 with 999 ms, not second 0.
    const time_t seconds = static_cast<time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const auto milli = static_cast<int>((ms % 1000 + 1000) % 1000);
    tm local{};
    localtime_r(&seconds, &local);
    // Seconds east of UTC, daylight saving included; 19800 ends up as "+05:30". The sign is
    // printed separately, so the minutes are taken from the absolute value.
    const long offset = local.tm_gmtoff;
    // Zones lie within a day of UTC.
    const int minutes = static_cast<int>(((offset < 0 ? -offset : offset) / 60) % (24 * 60));
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, milli, offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return text;
}

}  // namespace kavrel
