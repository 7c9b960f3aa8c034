#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kavrel {

// Teach: rows above 20 count as 20 (and rows below 0 as 0, so no row outside the table is
// written); SET1's rows follow SET0's `group` rows in the argument.
struct TeachRequest {
    int row = 0;
    std::uint16_t argument = 0;
};
TeachRequest PlanTeach(int row, int set, std::uint16_t maxVecGroup);

// Reset of RAM spectra: the row after limiting, the status text shown before the exchange and
// the argument of order 0x0B, or none when the row names no RAM spectrum.
struct ResetRequest {
    int row = 0;
    std::string statusText;
    std::optional<std::uint16_t> argument;
};
ResetRequest PlanResetSpectra(int row, int set);

// Slot of storedSpectra that the stored-spectrum fetch asks for (rows above 5 count as 5, so
// SET1 can ask for slot 10, which has no place in storedSpectra; rows below 0 count as 0).
std::uint16_t StoredSpectrumSlot(int row, int currentSet);

// The calculation modes 3, 4, 10 and 16 have no sensor spectrum; their fetch takes the video.
std::uint16_t VideoDataArgument(std::uint16_t calcMode, std::uint16_t argument);

}  // namespace kavrel
