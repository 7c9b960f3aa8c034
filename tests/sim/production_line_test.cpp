#include "sim/production_line.h"

#include <gtest/gtest.h>

#include "sim/surfaces.h"

namespace kavrel::sim {
namespace {

// With a 3 s dwell and a 0.4 s change-over a part comes every 3.4 s.
TEST(ProductionLine, PartsPassInTurnWithAChangeOverBetweenThem) {
    const ProductionLine line({4, 3.0, 0.4});
    struct Case {
        double seconds;
        int surface;
        int incoming;
        double edge;
    } const cases[] = {
        {0.0, 0, 1, 0.0},   {2.99, 0, 1, 0.0},  {3.1, 0, 1, 0.25},
        {3.3, 0, 1, 0.75},  {3.41, 1, 2, 0.0},  {10.3, 3, 0, 0.0},
        {13.3, 3, 0, 0.25}, {13.61, 0, 1, 0.0}, {27.0, 3, 0, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const LineView v = line.at(c.seconds);
        EXPECT_EQ(v.surface, c.surface);
        EXPECT_EQ(v.changingOver(), c.edge > 0.0);
        if (c.edge > 0.0) {
            EXPECT_EQ(v.incoming, c.incoming);
            EXPECT_NEAR(v.edge, c.edge, 1e-9);
        }
    }
}

TEST(ProductionLine, AHeldSurfaceStaysAndTheLineResumesFromIt) {
    ProductionLine line({4, 3.0, 0.4});
    line.hold(2);
    ASSERT_TRUE(line.held());
    for (double t : {0.0, 3.2, 100.0}) {
        EXPECT_EQ(line.at(t).surface, 2);
        EXPECT_FALSE(line.at(t).changingOver());
    }
    line.resume(100.0);
    EXPECT_FALSE(line.held());
    EXPECT_EQ(line.at(100.0).surface, 2);
    EXPECT_EQ(line.at(102.9).surface, 2);
    EXPECT_TRUE(line.at(103.2).changingOver());
    EXPECT_EQ(line.at(103.5).surface, 3);
    EXPECT_EQ(line.at(106.9).surface, 0);

    // A surface not on the line can be held too; the sequence then starts again at the first.
    line.hold(5);
    EXPECT_EQ(line.at(200.0).surface, 5);
    line.resume(200.0);
    EXPECT_EQ(line.at(200.0).surface, 0);
}

TEST(ProductionLine, NoDwellOrASingleSurfaceHoldsTheFirst) {
    for (const LineSettings s : {LineSettings{4, 0.0, 0.4}, LineSettings{1, 3.0, 0.4}}) {
        const ProductionLine line(s);
        for (double t : {0.0, 3.2, 50.0}) {
            EXPECT_EQ(line.at(t).surface, 0);
            EXPECT_FALSE(line.at(t).changingOver());
        }
    }
    // More surfaces than are built in: all of them pass.
    const ProductionLine all({99, 1.0, 0.5});
    EXPECT_EQ(all.surfaces(), static_cast<int>(builtInSurfaces().size()));
    EXPECT_EQ(all.at(1.5 * static_cast<double>(builtInSurfaces().size())).surface, 0);
}

}  // namespace
}  // namespace kavrel::sim
