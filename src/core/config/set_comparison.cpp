/*
 * Compares a sensor configuration with the records held for it and turns the differences into one
 * line of text. compareWithKnown gathers differing words and rows set by set, sensorChangeText
 * joins the sets with semicolons, and sensorRestartedText wraps that line in a notice. Sets
 * without a difference get no entry, so an empty result means that nothing known has changed.
 */
#include "core/config/set_comparison.h"

#include "core/protocol/write_verification.h"

namespace kavrel {

namespace {

constexpr std::size_t kNamesShown = 8;

template <typename Item, typename Name>
std::string listed(const std::vector<Item>& items, Name name) {
    std::string text;
    const std::size_t shown = items.size() <= kNamesShown ? items.size() : kNamesShown;
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) text += ", ";
        text += name(items[i]);
    }
    // Ten items give eight names and "and 2 more"; exactly eight give no tail.
    if (shown < items.size()) text += " and " + std::to_string(items.size() - shown) + " more";
    return text;
}

}  // namespace

SensorChange compareWithKnown(const SensorImage& known, const SensorConfiguration& now) {
    SensorChange change;
    for (int set = 0; set < kSetCount; ++set) {
        const auto at = static_cast<std::size_t>(set);
        SetChange one{set, {}, {}};
        if (const auto& params = known.params.at(at))
            one.parameters = differingWords(*params, now.paramSet(set));
        if (const auto& table = known.tables.at(at))
            for (int row = 0; row < kTeachRows; ++row) {
                const auto r = static_cast<std::size_t>(row);
                // One differing word marks the whole row, and array index 0 is reported as row 1.
                if (!(table->rows[r] == now.teachTable(set).rows[r]))
                    one.teachRows.push_back(row + 1);
            }
        if (!one.parameters.empty() || !one.teachRows.empty()) change.sets.push_back(one);
    }
    return change;
}

std::string sensorChangeText(const SensorChange& change) {
    std::string text;
    for (const SetChange& one : change.sets) {
        if (!text.empty()) text += "; ";
        text += "SET" + std::to_string(one.set);
        if (!one.teachRows.empty())
            text += std::string(one.teachRows.size() == 1 ? " teach row " : " teach rows ") +
                    listed(one.teachRows, [](int row) { return std::to_string(row); });
        // After teach rows the names follow a comma, as in "SET0 teach row 3, Power".
        if (!one.parameters.empty())
            text += (one.teachRows.empty() ? " " : ", ") +
                    listed(one.parameters, [](std::string_view n) { return std::string(n); });
    }
    return text;
}

std::string sensorRestartedText(const SensorChange& change) {
    return "the sensor came back without what it held (restarted?): " + sensorChangeText(change) +
           " - marked as unsent, SEND puts each set back";
}

}  // namespace kavrel
