/*
 * Works out the arguments of sensor orders from a row, a set or a calculation mode. The functions
 * only compute: they touch neither link nor state, so a caller can plan before anything is sent.
 */
#include "core/protocol/sensor_command_rules.h"

#include <algorithm>

#include "core/config/calc_modes.h"
#include "core/protocol/orders.h"

namespace kavrel {

TeachRequest PlanTeach(int row, int set, std::uint16_t maxVecGroup) {
    const int limited = std::clamp(row, 0, 20);
    // With a group of 21, row 3 gives argument 3 in SET0 and 24 in SET1.
    const int argument = set == 0 ? limited : limited + maxVecGroup;
    return {limited, static_cast<std::uint16_t>(argument)};
}

ResetRequest PlanResetSpectra(int row, int set) {
    // This runs before the set limits: row 50 becomes table row 21, while row 30 in SET0 is cut to
    // 22 and resets all its spectra.
    if (row > 44) row = 21;
    if (set == 0 && row > 22) row = 22;
    if (set != 0 && row > 44) row = 44;

    if (row == 22) return {row, "RESET RAM-spectra SET0: 0..4 ", ARG_RESET_ALL_SET0};
    if (row == 44) return {row, "RESET RAM-spectra SET1: 5..9 ", ARG_RESET_ALL_SET1};
    if (row >= 0 && row <= 4) {
        const int argument = set == 0 ? row : row + 5;
        return {row, "RESET RAM-spectra: " + std::to_string(row) + " ",
                static_cast<std::uint16_t>(argument)};
    }
    return {row, "RESET TTABLE-row:" + std::to_string(row) + " -> Ok!", std::nullopt};
}

std::uint16_t StoredSpectrumSlot(int row, int currentSet) {
    const int limited = std::clamp(row, 0, 5);
    return static_cast<std::uint16_t>(currentSet == 0 ? limited : limited + 5);
}

std::uint16_t VideoDataArgument(std::uint16_t calcMode, std::uint16_t argument) {
    return isSpectrumFreeMode(calcMode) ? ARG_VIDEO_SIGNAL : argument;
}

}  // namespace kavrel
