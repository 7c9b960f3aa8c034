#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/parameter_set.h"

namespace kavrel {

// The first word, in wire order, in which what the sensor gave back differs from what was sent,
// as "Calc-Mode sent 3, read 5" or "teach row 4 Amplitude sent 64, read 191" (rows counted from
// 1 as on screen). Every word counts, also those a parameter file does not store.
std::optional<std::string> firstWriteDifference(const ParameterSet& sent, const ParameterSet& read);
std::optional<std::string> firstWriteDifference(const TeachTable& sent, const TeachTable& read);

// The names of every word, in wire order, in which two parameter sets differ (the stored ones
// under their parameter-file keys).
std::vector<std::string_view> differingWords(const ParameterSet& a, const ParameterSet& b);

// What the sensor gave back when a sent set was read again.
struct ReadBack {
    ParameterSet params;
    TeachTable table;
};

struct WriteVerdict {
    bool verified = false;
    std::string statusText;
};

// The status after a send that was read back: `sentText` followed by " - verified", or, when the
// set came back different, "VERIFY FAILED: " and the first difference followed by " - " and
// `sentText`; "VERIFY FAILED: read-back failed" when the read-back exchanges did not succeed (no
// `read`). A failure leads with what failed, so the transmission's own success text does not
// read as the outcome.
WriteVerdict judgeWrite(const std::string& sentText, const ParameterSet& sentParams,
                        const TeachTable& sentTable, const std::optional<ReadBack>& read);

}  // namespace kavrel
