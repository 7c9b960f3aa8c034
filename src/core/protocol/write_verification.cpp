#include "core/protocol/write_verification.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace kavrel {

namespace {

constexpr std::string_view kVerifyFailed = "VERIFY FAILED: ";
constexpr std::string_view kVerified = " - verified";

template <typename Record>
struct NamedWord {
    std::string_view name;
    std::uint16_t Record::*field;
};

// Every word in wire order; the stored ones under their parameter-file keys.
constexpr std::array<NamedWord<ParameterSet>, 24> kParameterWords = {{
    {"Power", &ParameterSet::power},
    {"Exposure-Time", &ParameterSet::exposureTime},
    {"Exposure-Mode", &ParameterSet::exposureMode},
    {"Dig-Out-Mode", &ParameterSet::digOutMode},
    {"Eval-Mode", &ParameterSet::evalMode},
    {"Calc-Mode", &ParameterSet::calcMode},
    {"Video-Mode", &ParameterSet::videoMode},
    {"Corr-Mode", &ParameterSet::corrMode},
    {"Corr-Threshold", &ParameterSet::corrThreshold},
    {"Max-Vector-No", &ParameterSet::maxVectorNo},
    {"Ext.Trigger-Mode", &ParameterSet::extTriggerMode},
    {"Spectra Eval-Beg", &ParameterSet::spectraEvalBeg},
    {"Spectra Eval-End", &ParameterSet::spectraEvalEnd},
    {"Spectra Area-Split", &ParameterSet::spectraAreaSplit},
    {"Average", &ParameterSet::average},
    {"Fir-Filter-Type", &ParameterSet::firFilterType},
    {"Fir-Filter-Npoint", &ParameterSet::firFilterNpoint},
    {"RS-232-Mode", &ParameterSet::rs232Mode},
    {"RS-232-Baudrate", &ParameterSet::rs232Baudrate},
    {"Hold-Time [ms]", &ParameterSet::holdTime},
    {"Reserved-Flag", &ParameterSet::reservedFlag},
    {"Structure-Group", &ParameterSet::structureGroup},
    {"Max-Min-Window", &ParameterSet::maxMinWindow},
    {"Spare", &ParameterSet::spare},
}};
static_assert(kParameterWords.size() * 2 == sizeof(ParameterSet));

constexpr std::array<NamedWord<TeachVector>, 9> kTeachWords = {{
    {"Frequency at max. Amplitude", &TeachVector::frequency},
    {"Amplitude", &TeachVector::amplitude},
    {"Area1/(Area1+Area2)", &TeachVector::areaRatio},
    {"VLEN", &TeachVector::vlen},
    {"DMMV", &TeachVector::dmmv},
    {"Exposure Time", &TeachVector::exposureTime},
    {"Tolerance", &TeachVector::tolerance},
    {"Exposure Time Tolerance", &TeachVector::exposureTolerance},
    {"Group", &TeachVector::group},
}};
static_assert(kTeachWords.size() * 2 == sizeof(TeachVector));

template <typename Record, std::size_t N>
std::optional<std::string> firstDifference(const Record& sent, const Record& read,
                                           const std::array<NamedWord<Record>, N>& words,
                                           const std::string& prefix) {
    for (const auto& w : words) {
        if (sent.*(w.field) == read.*(w.field)) continue;
        return prefix + std::string(w.name) + " sent " + std::to_string(sent.*(w.field)) +
               ", read " + std::to_string(read.*(w.field));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string_view> differingWords(const ParameterSet& a, const ParameterSet& b) {
    std::vector<std::string_view> names;
    for (const auto& w : kParameterWords)
        if (a.*(w.field) != b.*(w.field)) names.push_back(w.name);
    return names;
}

std::optional<std::string> firstWriteDifference(const ParameterSet& sent,
                                                const ParameterSet& read) {
    return firstDifference(sent, read, kParameterWords, "");
}

std::optional<std::string> firstWriteDifference(const TeachTable& sent, const TeachTable& read) {
    for (std::size_t row = 0; row < sent.rows.size(); ++row) {
        const std::string prefix = "teach row " + std::to_string(row + 1) + " ";
        if (auto d = firstDifference(sent.rows[row], read.rows[row], kTeachWords, prefix)) return d;
    }
    return std::nullopt;
}

WriteVerdict judgeWrite(const std::string& sentText, const ParameterSet& sentParams,
                        const TeachTable& sentTable, const std::optional<ReadBack>& read) {
    if (!read) return {false, std::string(kVerifyFailed) + "read-back failed - " + sentText};
    auto difference = firstWriteDifference(sentParams, read->params);
    if (!difference) difference = firstWriteDifference(sentTable, read->table);
    if (difference) return {false, std::string(kVerifyFailed) + *difference + " - " + sentText};
    return {true, sentText + std::string(kVerified)};
}

}  // namespace kavrel
