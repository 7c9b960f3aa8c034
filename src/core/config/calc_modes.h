#pragma once

#include <cstdint>

namespace kavrel {

// What the calculation modes (calcMode, 0..16) have in common beyond their features: which
// of them need no spectrum and which compare three features. Every decision that follows one of
// these asks here.

// Modes whose features (VLEN, DMMV, EXPT) come from the intensity profile alone: 3, 4, 10 and 16.
// The sensor computes no spectrum in them, so the video takes the spectrum's place.
constexpr bool isSpectrumFreeMode(std::uint16_t calcMode) {
    return calcMode == 3 || calcMode == 4 || calcMode == 10 || calcMode == 16;
}

// Modes that compare three features, shown on the 3D evaluation page: 11 and above (the sensor
// knows them up to 16).
constexpr bool isThreeDMode(std::uint16_t calcMode) {
    return calcMode >= 11;
}

}  // namespace kavrel
