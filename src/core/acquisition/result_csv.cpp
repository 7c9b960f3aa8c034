#include "core/acquisition/result_csv.h"

#include <algorithm>
#include <sstream>

namespace kavrel {
namespace {

constexpr std::size_t kRunColumns = 17;
constexpr std::size_t kVideoValues = 256;
constexpr std::size_t kSpectrumValues = 128;

void writeResult(std::ostream& out, std::string_view timeStamp, const RunResult& r) {
    out << timeStamp << ',';
    if (r.matchedVector == kNoMatchedVector)
        out << "none";
    else
        out << r.matchedVector + 1;
    out << ',' << r.freq / 10.0 << ',' << r.ampl << ',' << r.area << ',' << r.vlen << ',' << r.dmmv
        << ',' << r.exposure << ',' << r.ledPower << ',' << r.group << ',' << r.stateBits << ','
        << r.signedResult;
    for (const std::int16_t c : r.correlations) out << ',' << c;
}

void writeSamples(std::ostream& out, std::span<const std::int16_t> values, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) out << ',' << (i < values.size() ? values[i] : 0);
}

}  // namespace

std::string resultCsvHeader(ResultColumns columns) {
    std::string header =
        "time,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,state_bits,signed,"
        "corr1,corr2,corr3,corr4,corr5";
    if (columns == ResultColumns::Video) {
        for (std::size_t i = 0; i < kVideoValues; ++i) header += ",video_" + std::to_string(i);
        for (std::size_t i = 0; i < kSpectrumValues; ++i)
            header += ",spectrum_" + std::to_string(i);
    }
    return header + '\n';
}

std::string resultCsvRow(std::string_view timeStamp, const RunResult& r) {
    std::ostringstream out;
    writeResult(out, timeStamp, r);
    out << '\n';
    return out.str();
}

std::string resultCsvRow(std::string_view timeStamp, const RunResult& r,
                         std::span<const std::int16_t> video,
                         std::span<const std::int16_t> spectrum) {
    std::ostringstream out;
    writeResult(out, timeStamp, r);
    writeSamples(out, video, kVideoValues);
    writeSamples(out, spectrum, kSpectrumValues);
    out << '\n';
    return out.str();
}

ResultColumns resultColumnsOfLine(std::string_view line) {
    const auto fields = static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
    if (fields == kRunColumns) return ResultColumns::Run;
    if (fields == kRunColumns + kVideoValues + kSpectrumValues) return ResultColumns::Video;
    return ResultColumns::Unknown;
}

}  // namespace kavrel
