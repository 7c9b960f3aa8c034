#include "result_lines.h"

namespace kavrel::cli {

namespace {

void printMatch(std::ostream& out, const RunResult& r) {
    if (r.matchedVector == kNoMatchedVector)
        out << "none";
    else
        out << r.matchedVector + 1;
}

}  // namespace

std::string freqText(std::uint16_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

void printResultLine(std::ostream& out, long cycle, const RunResult& r) {
    out << "cycle " << cycle << ": row ";
    printMatch(out, r);
    out << " FREQ " << freqText(r.freq) << " AMPL " << r.ampl << " AREA " << r.area << " VLEN "
        << r.vlen << " DMMV " << r.dmmv << " EXPT " << r.exposure / 1000.0 << " ms LED "
        << r.ledPower << " GROUP " << r.group << '\n';
}

void printResultCsvHeader(std::ostream& out,
                          std::span<const std::pair<const char*, std::size_t>> samples) {
    out << "cycle,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,state_bits";
    for (const auto& [name, count] : samples)
        for (std::size_t i = 0; i < count; ++i) out << ',' << name << '_' << i;
    out << '\n';
}

void printResultCsvRow(std::ostream& out, long cycle, const RunResult& r,
                       std::span<const std::span<const std::int16_t>> samples) {
    out << cycle << ',';
    printMatch(out, r);
    out << ',' << freqText(r.freq) << ',' << r.ampl << ',' << r.area << ',' << r.vlen << ','
        << r.dmmv << ',' << r.exposure << ',' << r.ledPower << ',' << r.group << ',' << r.stateBits;
    for (const auto& values : samples)
        for (const std::int16_t v : values) out << ',' << v;
    out << '\n';
}

}  // namespace kavrel::cli
