#include "core/acquisition/result_csv.h"

#include <sstream>

namespace kavrel {

std::string resultCsvHeader() {
    return "time,row,freq,ampl,area,vlen,dmmv,exposure_us,led_power,group,state_bits,signed,"
           "corr1,corr2,corr3,corr4,corr5\n";
}

std::string resultCsvRow(std::string_view timeStamp, const RunResult& r) {
    std::ostringstream out;
    out << timeStamp << ',';
    if (r.matchedVector == kNoMatchedVector)
        out << "none";
    else
        out << r.matchedVector + 1;
    out << ',' << r.freq / 10.0 << ',' << r.ampl << ',' << r.area << ',' << r.vlen << ',' << r.dmmv
        << ',' << r.exposure << ',' << r.ledPower << ',' << r.group << ',' << r.stateBits << ','
        << r.signedResult;
    for (const std::int16_t c : r.correlations) out << ',' << c;
    out << '\n';
    return out.str();
}

}  // namespace kavrel
