// Identification against the simulator: accepted sensors, refused families and firmware,
// and what the hardware record changes.
#include "link/identification.h"

#include <gtest/gtest.h>

#include "core/protocol/orders.h"
#include "sim_link.h"

namespace kavrel::testing {
namespace {

TEST(Identification, AcceptedSensorReadsBothSetsWithThePrescribedRequests) {
    // The firmware text has a third version number and a trailing X, so the raw text and the
    // shortened version text can be told apart below.
    SimLink s({"--serial", "4321", "--firmware", "KAVREL-ORVAN V2.15.3 0815 X"});
    ASSERT_TRUE(s.ready());
    s.state().currentSet = 1;
    s.state().config.paramSet(1).extTriggerMode = 2;

    EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome, Outcome::Done);

    // The version text and the status hold the shortened form; firmwareInfo and the tooltip keep
    // the sensor's full text, with ".3" and "X".
    EXPECT_EQ(s.state().versionText, "KAVREL-ORVAN V2.15   0815");
    EXPECT_EQ(s.state().statusText, "KAVREL-ORVAN V2.15   0815");
    EXPECT_EQ(s.state().firmwareInfo, "KAVREL-ORVAN V2.15.3 0815 X");
    EXPECT_EQ(s.state().hardwareRecord.serialNumber, 4321);
    // The whole log is compared, so an extra, missing or reordered line fails the test.
    EXPECT_EQ(s.effects().log,
              "Echo Check - Line Ok!\nWaiting for firmware info ...\n"
              "KAVREL-ORVAN V2.15   0815\nSerial-No:4321\n\n");
    // 0 is what an accepted sensor reports here; the refused and silent runs below expect
    // linkState:1.
    EXPECT_TRUE(s.effects().saw("linkState:0"));
    EXPECT_TRUE(s.effects().saw("tooltip:KAVREL-ORVAN V2.15.3 0815 X"));
    EXPECT_TRUE(s.effects().saw("currentSet:1"));
    // The line with the serial number must be the last effect of all, after the tooltip and the
    // set selection.
    EXPECT_EQ(s.effects().calls.back(), "log:KAVREL-ORVAN V2.15   0815\nSerial-No:4321\n\n");
    // With SET1 shown, SET1 takes SET0's trigger mode.
    EXPECT_EQ(s.state().config.paramSet(1).extTriggerMode,
              s.state().config.paramSet(0).extTriggerMode);

    // Order and number both count: echo, firmware text, hardware record, then four RAM reads,
    // since each set takes one exchange for its parameters and another for its teach table. The
    // version test below relies on this total of seven.
    const std::vector<std::string> expected = {
        requestLine(ORDER_ECHO, 0),    requestLine(ORDER_FIRMWARE_INFO, 0),
        requestLine(ORDER_HW_INFO, 0), requestLine(ORDER_GET_RAM, 1),
        requestLine(ORDER_GET_RAM, 3), requestLine(ORDER_GET_RAM, 0),
        requestLine(ORDER_GET_RAM, 2),
    };
    EXPECT_EQ(s.requests(), expected);
    // The expected lines come from the helper requestLine, so two frames are also spelled out byte
    // by byte; a mistake in the helper cannot then hide behind itself.
    EXPECT_EQ(expected[0], "55 05 00 00 00 00 AA 3C");
    EXPECT_EQ(expected[1], "55 07 00 00 00 00 AA 52");
}

TEST(Identification, RefusedHardwareFamiliesStopAfterTheFirmwareText) {
    struct Case {
        const char* firmware;
        const char* status;
        bool popup;
    };
    // "ABC" is refused without a message of its own, so the status still shows the formatted
    // firmware text, here with empty major and build tokens. The other families replace it with
    // their advice.
    const Case cases[] = {
        {"P-MON-QA V1.2.3 77", "Please use P-MON-QA-Zezir software version!", true},
        {"P-MON-QB V1.2.3 77", "Please use P-MON-QB-Zezir software version!", true},
        {"P-MON-QC V1.2.3 77", "Please use P-MON-QC-Zezir software version!", true},
        {"KPX77 V4.0.1 9", "Please use KPX-TOOL-V4.x software!", true},
        {"TINCTOR3 V3.1.0 5", "Please use TINCTOR3 color sensor software!", true},
        {"ABC", "ABC.   ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firmware);
        SimLink s({"--firmware", c.firmware});
        ASSERT_TRUE(s.ready());
        // A copy, not a reference: the comparison after the run shows whether a refused sensor's
        // parameters were written over the program's own.
        const ParameterSet before = s.state().config.paramSet(0);
        EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome, Outcome::Failed);
        EXPECT_EQ(s.state().statusText, c.status);
        EXPECT_EQ(s.effects().sawPrefix("popup:Attention !!!|"), c.popup);
        EXPECT_TRUE(s.effects().saw("linkState:1"));
        EXPECT_EQ(s.requests().size(), 2u);  // echo and firmware text only
        EXPECT_EQ(s.state().config.paramSet(0), before);
        EXPECT_EQ(s.state().tcpConnectResult, 1);  // the link stays open
        // With a popup, the last effect is the version text alone. No serial number follows as in
        // the accepted run, because the hardware record was never requested.
        if (c.popup) {
            EXPECT_EQ(s.effects().calls.back(), "log:" + s.state().versionText + "\n");
        }
    }
}

TEST(Identification, FirmwareVersionBands) {
    struct Case {
        int version;
        int result;
        const char* status;
    };
    // The accepted rows end with the same V2.15 text for 210 and 219, so the verdict follows the
    // number given by --fw-version and not the firmware text.
    const Case cases[] = {
        {130, 0, "Use KAVREL-Zezir version V1.3 !"},
        {131, 0, "Please use KAVREL-Zezir version V2.0 !"},
        {209, 0, "Please use KAVREL-Zezir version V2.0 !"},
        {210, 1, "KAVREL-ORVAN V2.15   0815"},
        {219, 1, "KAVREL-ORVAN V2.15   0815"},
        {220, 0, "Please use KAVREL-Zezir version newer than V2.1 !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SimLink s({"--fw-version", std::to_string(c.version)});
        ASSERT_TRUE(s.ready());
        EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome,
                  c.result == 1 ? Outcome::Done : Outcome::Failed);
        EXPECT_EQ(s.state().statusText, c.status);
        EXPECT_EQ(s.effects().sawPrefix("popup:"), c.result == 0);
        // A version is refused one request later than a foreign family: echo, firmware text and
        // hardware record have gone out, but no RAM read. An accepted version goes on to all
        // seven.
        EXPECT_EQ(s.requests().size(), c.result == 1 ? 7u : 3u);
    }
}

TEST(Identification, HardwareRecordSettings) {
    struct Case {
        std::vector<std::string> args;
        const char* axis;
        std::int16_t pixelCount;
        double step;
        std::uint16_t hardwareType, maxVecDirect, maxVecBinary, videoMax;
        const char* powerModes;  // nullptr: the list is left alone
        const char* slider;
    };
    // 3000 has no step in the table, so the record falls back to 1024 pixels and step 4 while the
    // axis still says 3000. A count of 100 is raised to 256, and there the axis follows. A video
    // maximum of 5000 is cut to 4096, while 4000 stays. In the last row the variant still sets
    // type and limits, but the mode list and slider are not touched.
    const Case cases[] = {
        {{"--pixels", "3000"},
         "videoAxis:1-3000",
         1024,
         4,
         2,
         5,
         21,
         4095,
         "powerModes:STATIC=0,DYN-POW=1,DYN-EXPOSE=2,",
         "slider:enabled"},
        {{"--pixels", "100"},
         "videoAxis:1-256",
         256,
         1,
         2,
         5,
         21,
         4095,
         "powerModes:STATIC=0,DYN-POW=1,DYN-EXPOSE=2,",
         "slider:enabled"},
        {{"--pixels", "1792", "--variant", "730214", "--video-max", "5000"},
         "videoAxis:1-1792",
         1792,
         8,
         1,
         5,
         21,
         4096,
         "powerModes:STATIC=0,DYN-EXPOSE=2,",
         "slider:dimmed"},
        {{"--pixels", "5120", "--variant", "736459", "--video-max", "4000"},
         "videoAxis:1-5120",
         5120,
         18,
         3,
         3,
         7,
         4000,
         "powerModes:STATIC=0,DYN-POW=1,DYN-EXPOSE=2,",
         "slider:enabled"},
        {{"--pixels", "9216", "--record-id", "402058", "--variant", "730214"},
         "videoAxis:1-9216",
         9216,
         40,
         1,
         5,
         21,
         4096,
         nullptr,
         nullptr},
    };
    for (const Case& c : cases) {
        // The trace shows the option values, at the odd indices. The first two rows have only one
        // option, so the size is checked before args[3] is read.
        SCOPED_TRACE(c.args[1] + (c.args.size() > 2 ? " " + c.args[3] : std::string()));
        SimLink s(c.args);
        ASSERT_TRUE(s.ready());
        // Starts at a value other than the expected 21, so the check below proves a write. The
        // group limit is 21 in every row, even for variant 736459, whose binary limit is 7.
        s.state().maxVecGroup = 7;
        EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome, Outcome::Done);
        const AppState& st = s.state();
        EXPECT_TRUE(s.effects().saw(c.axis));
        EXPECT_EQ(st.hardwareRecord.pixelCount, c.pixelCount);
        // The second position equals the step itself and index 255 catches an error that grows
        // along the axis; for step 4 that is 1020.
        EXPECT_EQ(st.videoXValues[1], c.step);
        EXPECT_EQ(st.videoXValues[255], 255 * c.step);
        EXPECT_EQ(st.hardwareType, c.hardwareType);
        EXPECT_EQ(st.maxVecDirect, c.maxVecDirect);
        EXPECT_EQ(st.maxVecBinary, c.maxVecBinary);
        EXPECT_EQ(st.maxVecGroup, 21);
        EXPECT_EQ(st.videoMax, c.videoMax);
        if (c.powerModes) {
            EXPECT_TRUE(s.effects().saw(c.powerModes));
            EXPECT_TRUE(s.effects().saw(c.slider));
        } else {
            // Searched by prefix, so a call with any list or slider state would fail the row, not
            // just the values the other rows expect.
            EXPECT_FALSE(s.effects().sawPrefix("powerModes:"));
            EXPECT_FALSE(s.effects().sawPrefix("slider:"));
        }
    }
}

TEST(Identification, SilentSensorShowsTheConnectionPage) {
    // The fault is on from the simulator's start, so the very first exchange, the echo, goes
    // unanswered. The status is the transport's own time-out text, since the echo check adds none
    // on failure.
    SimLink s({"--fault", "no-reply"});
    ASSERT_TRUE(s.ready());
    EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome, Outcome::Failed);
    EXPECT_EQ(s.state().statusText, "TIMEOUT!");
    EXPECT_TRUE(s.effects().saw("echoFailed"));
    EXPECT_TRUE(s.effects().saw("linkState:1"));
    EXPECT_EQ(s.effects().log,
              "TIMEOUT!\nTIMEOUT!\n");  // the echo's line, then the identification's
}

TEST(Identification, ShortFirmwareTextFailsAlthoughTheExchangeSucceeded) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    // The fault stays on for the rest of the test and takes one data byte from each reply that has
    // any. The two single operations run first to show that both still succeed, which pins the
    // failure on the identification's own length check.
    s.control("fault short-data=1");
    EXPECT_EQ(EchoCheck(s.link()).outcome, Outcome::Done);  // no data to shorten
    EXPECT_EQ(ReadFirmwareInfo(s.link()).outcome, Outcome::Done);
    // One byte less than the 72 of a full firmware reply. The read accepts that, but the
    // identification judges by this length and refuses with a text of its own.
    EXPECT_EQ(s.state().lastHeader.dataLength, 71);
    EXPECT_EQ(s.effects().note(IdentifySensor(s.link())).outcome, Outcome::Failed);
    EXPECT_EQ(s.state().statusText, "Timeout/Error reading firmware-info!");
}

}  // namespace
}  // namespace kavrel::testing
