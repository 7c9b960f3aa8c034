/*
 * Checks how the sets last known to be in the sensor are compared with those it holds now, and how
 * the differences are put into words. Each case builds a known configuration, copies the known
 * sets into a SensorImage, alters a second copy as the sensor might have, and compares the two. An
 * image entry that is left unset means that part was never known and yields no difference. The
 * texts count teach rows from 1, while the code indexes them from 0.
 */
#include "core/config/set_comparison.h"

#include <gtest/gtest.h>

#include "sensor_defaults.h"

namespace kavrel {
namespace {

using testing::defaults;

struct ChangeCase {
    const char* name;
    // With a flag off, neither the parameters nor the teach table of that set goes into the image.
    bool knowSet0 = true;
    bool knowSet1 = true;
    void (*changeSensor)(SensorConfiguration&);
    const char* expected;  // sensorChangeText, "" for no change
};

TEST(SetComparison, NamesTheSetsRowsAndWordsInWhichTheSensorNowDiffers) {
    const std::vector<ChangeCase> cases = {
        {"nothing changed", true, true, [](SensorConfiguration&) {}, ""},
        {"three taught rows lost", true, true,
         [](SensorConfiguration& c) {
             for (int r : {0, 1, 2}) c.teachTable(0).rows[r].amplitude = 64;
         },
         "SET0 teach rows 1, 2, 3"},
        {"rows and words of both sets, also unstored ones", true, true,
         [](SensorConfiguration& c) {
             c.teachTable(0).rows[20].group = 1;
             c.paramSet(1).power = 0;
             c.paramSet(1).spare = 7;
         },
         "SET0 teach row 21; SET1 Power, Spare"},
        {"a set never known is not compared", true, false,
         [](SensorConfiguration& c) { c.paramSet(1).power = 0; }, ""},
        {"a long list is cut", true, true,
         [](SensorConfiguration& c) {
             // All 21 rows change; the text names the first eight and counts the other 13.
             for (auto& row : c.teachTable(1).rows) row.tolerance = 1;
         },
         "SET1 teach rows 1, 2, 3, 4, 5, 6, 7, 8 and 13 more"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        SensorConfiguration known = defaults();
        // Values apart from what the cases write later, so that power 0 and amplitude 64 are real
        // changes: 800 becomes 0, and 300, 301 and 302 become 64.
        known.paramSet(1).power = 800;
        for (int r : {0, 1, 2})
            known.teachTable(0).rows[r].amplitude = static_cast<std::uint16_t>(300 + r);
        SensorImage image;
        if (c.knowSet0) {
            image.params[0] = known.paramSet(0);
            image.tables[0] = known.teachTable(0);
        }
        if (c.knowSet1) {
            image.params[1] = known.paramSet(1);
            image.tables[1] = known.teachTable(1);
        }
        // A copy taken before the change, so only what changeSensor touches can differ from the
        // image.
        SensorConfiguration now = known;
        c.changeSensor(now);
        const SensorChange change = compareWithKnown(image, now);
        EXPECT_EQ(change.empty(), std::string(c.expected).empty());
        EXPECT_EQ(sensorChangeText(change), c.expected);
    }
}

TEST(SetComparison, TheRestartNoteSaysWhatToDo) {
    SensorImage image;
    SensorConfiguration known = defaults();
    known.teachTable(0).rows[1].frequency = 500;
    image.tables[0] = known.teachTable(0);
    // Only the teach table of SET0 is in the image, so its row index 1 is the one difference,
    // named as row 2.
    EXPECT_EQ(sensorRestartedText(compareWithKnown(image, defaults())),
              "the sensor came back without what it held (restarted?): SET0 teach row 2 - marked "
              "as unsent, SEND puts each set back");
}

}  // namespace
}  // namespace kavrel
