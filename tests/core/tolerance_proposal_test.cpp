#include "core/teach/tolerance_proposal.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/teach/teach_box.h"

namespace kavrel {
namespace {

TeachVector taught(std::uint16_t freq, std::uint16_t ampl, std::uint16_t exposureHundredths) {
    TeachVector v;
    v.frequency = freq;
    v.amplitude = ampl;
    v.exposureTime = exposureHundredths;
    v.tolerance = 4;
    v.exposureTolerance = 2;
    return v;
}

// A recorded stretch of one part: FREQ and AMPL cycling through the given values, EXPT in µs.
std::vector<FeatureSample> series(const std::vector<std::uint16_t>& freqs,
                                  const std::vector<std::uint16_t>& ampls,
                                  const std::vector<std::uint16_t>& exposures,
                                  std::size_t n = 200) {
    std::vector<FeatureSample> s;
    for (std::size_t i = 0; i < n; ++i) {
        // AREA, VLEN and DMMV rest at the taught defaults.
        FeatureSample f{0, 0, 100, 100, 100, 0};
        f.freq = freqs[i % freqs.size()];
        f.ampl = ampls[(i * 7) % ampls.size()];
        f.exposureUs = exposures[(i * 5) % exposures.size()];
        s.push_back(f);
    }
    return s;
}

std::vector<FeatureSample> bimodalFreq() {
    // FREQ rests near line 1.0 and jumps to the peak at line 6.0 one cycle in twenty.
    std::vector<std::uint16_t> freqs(20, 10);
    freqs[3] = 11;
    freqs[11] = 12;
    freqs[17] = 60;
    return series(freqs, {200}, {1000});
}

struct ProposalCase {
    const char* what;
    std::uint16_t calcMode;
    TeachVector row;
    std::vector<FeatureSample> samples;
    std::uint16_t tolerance;
    std::optional<std::uint16_t> exposureTolerance;
    std::string text;
};

TEST(ToleranceProposal, HoldsTheSpreadAroundTheTaughtVectorWithItsMargin) {
    const ProposalCase cases[] = {
        // The widest deviation is AMPL's 4: 4 + 2 beats 4 x 1.2; EXPT 1 hundredth: 1 + 2.
        {"steady", 5, taught(320, 200, 100),
         series({318, 320, 322}, {200, 202, 204}, {1000, 1005, 1010}), 6, 3,
         "AMPL varies 200..204: TOL 6; EXPT varies 1.00..1.01 ms: E-TOL 0.03"},
        // FREQ strays 2.0 lines (20 tenths): 20 x 1.2 = 24 beats AMPL's 15 x 1.2; EXPT 5 + 2.
        {"noisy", 5, taught(320, 200, 100),
         series({300, 310, 320, 330, 340, 325}, {185, 200, 215}, {950, 1000, 1040}), 24, 7,
         "FREQ varies 30.0..34.0 lines: TOL 24; EXPT varies 0.95..1.04 ms: E-TOL 0.07"},
        {"bimodal FREQ", 0, taught(10, 200, 100), bimodalFreq(), 60, std::nullopt,
         "FREQ varies 1.0..6.0 lines: TOL 60"},
        // The taught vector caught the rare peak: the proposal still holds the usual one.
        {"taught on the rare peak", 0, taught(60, 200, 100), bimodalFreq(), 60, std::nullopt,
         "FREQ varies 1.0..6.0 lines: TOL 60"},
        // The 3D modes hold EXPT (in hundredths) in TOL and have no E-TOL.
        {"3D with EXPT", 13, taught(0, 200, 100), series({0}, {198, 202}, {1000, 1100, 1200}), 24,
         std::nullopt, "EXPT varies 1.00..1.20 ms: TOL 24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TeachTable table;
        table.rows[0] = c.row;
        const auto p = proposeTolerance(c.calcMode, 1, table, 0, c.samples);
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(p->tolerance, c.tolerance);
        EXPECT_EQ(p->exposureTolerance, c.exposureTolerance);
        EXPECT_EQ(proposalText(*p), c.text);
        EXPECT_TRUE(p->overlaps.empty());
        // Every sample seen lies in the proposed box, the one the sensor matches with.
        const TeachVector proposed = withProposal(c.row, *p);
        for (const FeatureSample& s : c.samples) ASSERT_TRUE(insideBox(s, proposed, c.calcMode));
    }
}

TEST(ToleranceProposal, AnOverlapIsNamedWithTheLargestToleranceThatAvoidsIt) {
    TeachTable table;
    table.rows[0] = taught(320, 200, 100);
    table.rows[1] = taught(350, 200, 100);
    table.rows[1].tolerance = 10;  // row 2's box: FREQ 34.0..36.0 lines
    const auto samples = series({300, 340}, {200}, {1000});
    const auto p = proposeTolerance(0, 2, table, 0, samples);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->tolerance, 24);  // 32.0 + 2.4 reaches into row 2
    EXPECT_EQ(p->overlaps, std::vector<int>{1});
    // 32.0 + 1.9 stops short of 34.0; 2.0 would touch it, and touching boxes share their edge.
    EXPECT_EQ(p->largestClearTolerance, std::optional<std::uint16_t>{19});
    EXPECT_EQ(proposalText(*p),
              "FREQ varies 30.0..34.0 lines: TOL 24; overlaps row 2: TOL 19 keeps them apart");

    // A row beyond the vector number is not compared.
    EXPECT_TRUE(proposeTolerance(0, 1, table, 0, samples)->overlaps.empty());

    // The same part taught twice: no tolerance keeps the rows apart.
    table.rows[1] = table.rows[0];
    const auto same = proposeTolerance(0, 2, table, 0, samples);
    EXPECT_FALSE(same->largestClearTolerance.has_value());
    EXPECT_EQ(proposalText(*same),
              "FREQ varies 30.0..34.0 lines: TOL 24; overlaps row 2: no TOL keeps them apart");
}

TEST(ToleranceProposal, NothingIsProposedWithoutSamplesOrFeatures) {
    TeachTable table;
    EXPECT_FALSE(proposeTolerance(0, 1, table, 0, {}).has_value());
    const auto samples = series({300}, {200}, {1000});
    EXPECT_FALSE(proposeTolerance(17, 1, table, 0, samples).has_value());
    EXPECT_FALSE(proposeTolerance(0, 1, table, 21, samples).has_value());
}

TEST(ToleranceProposal, AVeryWideSpreadStopsAtTheLargestTolerance) {
    TeachTable table;
    table.rows[0] = taught(0, 0, 100);
    const auto p = proposeTolerance(1, 1, table, 0, series({0}, {0, 65535}, {1000}));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->tolerance, 65535);
}

}  // namespace
}  // namespace kavrel
