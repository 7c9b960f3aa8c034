/*
 * Compares what was sent to the sensor with what was read back and words the outcome. The
 * comparisons walk the word tables of record_words.h: their order decides which difference is
 * named, and a field absent from them is not compared. judgeWrite goes through the parameters
 * first and the teach table second.
 */
#include "core/protocol/write_verification.h"

#include <array>
#include <string_view>

#include "core/config/record_words.h"

namespace kavrel {

namespace {

constexpr std::string_view kVerifyFailed = "VERIFY FAILED: ";
constexpr std::string_view kVerified = " - verified";

template <typename Record, std::size_t N>
std::optional<std::string> firstDifference(const Record& sent, const Record& read,
                                           const std::array<RecordWord<Record>, N>& words,
                                           const std::string& prefix) {
    // Each entry's `field` is a pointer to member, so this one loop serves parameter sets and
    // teach rows alike; the prefix tells the rows apart.
    for (const auto& w : words) {
        if (sent.*(w.field) == read.*(w.field)) continue;
        return prefix + std::string(w.name) + " sent " + std::to_string(sent.*(w.field)) +
               ", read " + std::to_string(read.*(w.field));
    }
    return std::nullopt;
}

}  // namespace

std::vector<std::string_view> differingWords(const ParameterSet& a, const ParameterSet& b) {
    // The views refer to the names in the word table, not to either set.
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
    // A missing read-back counts as not verified, and returning here keeps the code below from
    // reading an empty optional.
    if (!read) return {false, std::string(kVerifyFailed) + "read-back failed - " + sentText};
    auto difference = firstWriteDifference(sentParams, read->params);
    // The table is compared only when the parameters agree, so one difference is reported even if
    // both records differ.
    if (!difference) difference = firstWriteDifference(sentTable, read->table);
    if (difference) return {false, std::string(kVerifyFailed) + *difference + " - " + sentText};
    return {true, sentText + std::string(kVerified)};
}

}  // namespace kavrel
