/*
 * Derives the run-result features from a profile and its spectrum. The overload for 16-bit spectra
 * widens the values to double and calls the other one, which does the work. That one takes VLEN
 * and DMMV from the profile alone; the remaining measured features share one window of bins.
 */
#include "sim/scene_features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kavrel::sim {
namespace {

std::uint16_t clamp16(double value) {
    return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

struct Window {
    int first;
    int last;
};

// The set's window in whole bins; an empty or reversed window means the whole spectrum.
Window spectrumWindow(const ParameterSet& set) {
    // The limits are in tenths of a bin, so 125 becomes bin 12. Starting at 1 keeps out bin 0, the
    // mean, which would otherwise win the peak search.
    int first = std::max(1, set.spectraEvalBeg / 10);
    int last = std::min(kSpectrumBins - 1, set.spectraEvalEnd / 10);
    if (last < first) return {1, kSpectrumBins - 1};
    return {first, last};
}

// Spectrum values up to this are the noise floor and count for neither side of the split.
constexpr double kSpectrumFloor = 2.0;
// VLEN counts the profile's travel in steps of this many video counts.
constexpr double kTravelUnit = 64.0;

std::uint16_t profileTravel(const Profile& p) {
    long travel = 0;
    for (int i = 1; i < kProfilePoints; ++i) travel += std::labs(long{p[i]} - long{p[i - 1]});
    return clamp16(static_cast<double>(travel) / kTravelUnit);
}

std::uint16_t meanMaxMin(const Profile& p, std::uint16_t window) {
    // The limit of 128 guarantees two sections, so the division below is never by zero. Pixels
    // that fill no whole section are left out: a width of 100 uses 200 of the 256.
    const int width = std::clamp(int{window}, 4, 128);
    long sum = 0;
    int sections = 0;
    for (int start = 0; start + width <= kProfilePoints; start += width) {
        const auto [lo, hi] = std::minmax_element(p.begin() + start, p.begin() + start + width);
        sum += *hi - *lo;
        ++sections;
    }
    return clamp16(static_cast<double>(sum) / sections);
}

}  // namespace

Features extractFeatures(const Profile& profile, const Spectrum& spectrum, const ParameterSet& set,
                         Lighting lighting) {
    Magnitudes magnitudes{};
    std::copy(spectrum.begin(), spectrum.end(), magnitudes.begin());
    return extractFeatures(profile, magnitudes, set, lighting);
}

Features extractFeatures(const Profile& profile, std::span<const double, kProfilePoints> spectrum,
                         const ParameterSet& set, Lighting lighting) {
    Features f;
    f.exposureUs = lighting.exposureUs;
    f.power = lighting.power;
    f.vlen = profileTravel(profile);
    f.dmmv = meanMaxMin(profile, set.maxMinWindow);

    const Window w = spectrumWindow(set);
    int peak = w.first;
    for (int k = w.first; k <= w.last; ++k)
        if (spectrum[k] > spectrum[peak]) peak = k;
    double offset = 0.0;
    if (peak > 0 && peak < kSpectrumBins - 1) {
        const double l = spectrum[peak - 1], c = spectrum[peak], r = spectrum[peak + 1];
        const double curve = l - 2.0 * c + r;
        // Vertex of the parabola through the peak and its neighbours. With 10, 20, 16 around bin
        // 12 the curve is -14 and the offset 0.21, so FREQ becomes 122.
        if (curve < 0.0) offset = std::clamp(0.5 * (l - r) / curve, -0.5, 0.5);
    }
    f.freq = clamp16((peak + offset) * 10.0);
    f.ampl = clamp16(spectrum[peak]);

    double below = 0.0, above = 0.0;
    for (int k = w.first; k <= w.last; ++k)
        (k * 10 < set.spectraAreaSplit ? below : above) +=
            std::max(0.0, spectrum[k] - kSpectrumFloor);
    // 30 below and 10 above give 767; a window with nothing above the floor gives 0.
    f.area = below + above > 0.0 ? clamp16(1023.0 * below / (below + above)) : 0;

    if (set.firFilterType & 0x3) {
        std::vector<int> peaks;
        // Comparing with >= on the left and > on the right finds a flat top once, at its last bin.
        for (int k = std::max(w.first, 1); k <= std::min(w.last, kSpectrumBins - 2); ++k)
            if (spectrum[k] > 0 && spectrum[k] >= spectrum[k - 1] && spectrum[k] > spectrum[k + 1])
                peaks.push_back(k);
        std::stable_sort(peaks.begin(), peaks.end(),
                         [&](int a, int b) { return spectrum[a] > spectrum[b]; });
        const auto count = std::min<std::size_t>(
            {peaks.size(), std::size_t{set.firFilterNpoint}, std::size_t{kFirMarkers}});
        for (std::size_t i = 0; i < count; ++i)
            f.firMarkers[i] = static_cast<std::int16_t>(peaks[i]);
    }
    return f;
}

}  // namespace kavrel::sim
