/*
 * Formats one polled cycle as readable text: a line with the result's values and, when there are
 * samples, a second line summing them up.
 */
#include "result_lines.h"

#include <algorithm>
#include <sstream>

#include "core/acquisition/result_csv.h"

namespace kavrel::cli {

std::string freqText(std::uint16_t tenths) {
    return tenthsAsLines(tenths);
}

std::string resultLine(long cycle, const RunResult& r) {
    std::ostringstream out;
    out << "cycle " << cycle << ": row ";
    // The index counts from 0 and the printed row from 1: 3 prints as row 4.
    if (r.matchedVector == kNoMatchedVector)
        out << "none";
    else
        out << r.matchedVector + 1;
    out << " FREQ " << freqText(r.freq) << " AMPL " << r.ampl << " AREA " << r.area << " VLEN "
        << r.vlen << " DMMV " << r.dmmv << " EXPT " << r.exposure / 1000.0 << " ms LED "
        << r.ledPower << " GROUP " << r.group << '\n';
    return out.str();
}

std::string videoSummary(std::span<const std::int16_t> video,
                         std::span<const std::int16_t> spectrum) {
    if (video.empty() || spectrum.size() < 2) return {};
    const auto [low, high] = std::minmax_element(video.begin(), video.end());
    const auto peak = std::max_element(spectrum.begin() + 1, spectrum.end());
    std::ostringstream out;
    out << "  video min " << *low << " max " << *high << ", spectrum peak at line "
        << (peak - spectrum.begin()) << " (" << *peak << ")\n";
    return out.str();
}

}  // namespace kavrel::cli
