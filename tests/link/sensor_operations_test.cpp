// Every sensor operation against the simulator: requests on the wire, status texts, records.
#include "link/sensor_operations.h"

#include <gtest/gtest.h>

#include "core/config/byte_view.h"
#include "core/protocol/access_value.h"
#include "core/protocol/orders.h"
#include "sim_link.h"

namespace kavrel::testing {
namespace {

// Gives each test its own simulator and link, with both sets already read from the sensor's RAM
// into the state. GoogleTest builds a new fixture for every test, so changed records and faults
// don't carry over.
class SensorOperations : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.ready());
        ASSERT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::Ram, 0)).outcome,
                  Outcome::Done);
        ASSERT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::Ram, 1)).outcome,
                  Outcome::Done);
        // Forgets the requests and effects of the two reads above, so a test sees just what its
        // own operations cause.
        s.markRequests();
        s.effects().clear();
    }

    SimLink s;
};

TEST_F(SensorOperations, SendThenGetRoundTripsBothRecordsOfASet) {
    SensorConfiguration& config = s.state().config;
    config.paramSet(1).power = 321;
    config.teachTable(1).rows[4].amplitude = 777;
    const ParameterSet sent = config.paramSet(1);
    const TeachTable sentTable = config.teachTable(1);

    EXPECT_EQ(SendParameters(s.link(), TransferTarget::Ram, 1).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission successful [SET1] - Line Ok!");
    // Spoils the local copies after sending, so the comparison below can only succeed if the
    // values come back from the sensor.
    config.paramSet(1).power = 5;
    config.teachTable(1).rows[4].amplitude = 5;

    EXPECT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::Ram, 1)).outcome,
              Outcome::Done);
    EXPECT_EQ(config.paramSet(1), sent);
    EXPECT_EQ(config.teachTable(1), sentTable);
    // The teach table is read after the parameter set, so its text is the one left standing.
    EXPECT_EQ(s.state().statusText, "Teach-Table-Set1: Frame received! - Line Ok!");
    EXPECT_TRUE(s.effects().saw("showParameterSet:1"));
    EXPECT_FALSE(s.effects().saw("status:Parameter-Set0: Frame received! - Line Ok!"));

    // A set travels as two records: the parameter set under the set's number and the teach table
    // under that number plus 2. Set 1 therefore uses arguments 1 and 3, set 0 uses 0 and 2.
    const std::vector<std::string> expected = {requestLine(ORDER_SEND_RAM, 1, bytesOf(sent)),
                                               requestLine(ORDER_SEND_RAM, 3, bytesOf(sentTable)),
                                               requestLine(ORDER_GET_RAM, 1),
                                               requestLine(ORDER_GET_RAM, 3)};
    EXPECT_EQ(s.requests(), expected);
}

TEST_F(SensorOperations, EepromTargetUsesTheEepromOrders) {
    EXPECT_EQ(SendParameters(s.link(), TransferTarget::Eeprom, 0).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission successful [SET0] - Line Ok!");
    EXPECT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::Eeprom, 0)).outcome,
              Outcome::Done);
    EXPECT_TRUE(s.effects().saw("status:Parameter-Set0: Frame received! - Line Ok!"));
    EXPECT_EQ(s.state().statusText, "Teach-Table-Set0: Frame received! - Line Ok!");
    const auto requests = s.requests();
    ASSERT_EQ(requests.size(), 4u);
    // The first 11 characters are four bytes in hex: the start byte, the order and the argument,
    // low byte first. The data behind them is not compared here.
    EXPECT_EQ(requests[0].substr(0, 11), "55 03 00 00");
    EXPECT_EQ(requests[1].substr(0, 11), "55 03 02 00");
    EXPECT_EQ(requests[2], requestLine(ORDER_GET_EEPROM, 0));
    EXPECT_EQ(requests[3], requestLine(ORDER_GET_EEPROM, 2));
}

TEST_F(SensorOperations, ReadParametersGivesTheSensorsSetAndLeavesRecordsAndScreenAlone) {
    SensorConfiguration& config = s.state().config;
    config.paramSet(1).power = 321;
    config.teachTable(1).rows[4].amplitude = 777;
    ASSERT_EQ(SendParameters(s.link(), TransferTarget::Ram, 1).outcome, Outcome::Done);
    config.paramSet(1).power = 5;
    // Taken after the local power was set to 5 while the sensor holds 321, so a read that wrote
    // into the configuration would show up as a difference.
    const SensorConfiguration before = config;
    s.markRequests();
    s.effects().clear();

    ReadBack read{};
    // The result goes through note() so that a view asking the window to show the set would be
    // recorded, and caught by the checks below.
    EXPECT_EQ(s.effects().note(ReadParameters(s.link(), TransferTarget::Ram, 1, read)).outcome,
              Outcome::Done);
    EXPECT_EQ(read.params.power, 321);
    EXPECT_EQ(read.table.rows[4].amplitude, 777);
    EXPECT_EQ(config, before);
    EXPECT_FALSE(s.effects().sawPrefix("showParameterSet"));
    EXPECT_FALSE(s.effects().sawPrefix("status:"));
    EXPECT_EQ(s.requests(), (std::vector<std::string>{requestLine(ORDER_GET_RAM, 1),
                                                      requestLine(ORDER_GET_RAM, 3)}));

    // The simulator's answer must start with "ok"; rfind with position 0 tests just the beginning.
    // Without this check a refused command would leave the next read without its fault.
    ASSERT_EQ(s.control("fault bad-data-crc").rfind("ok", 0), 0u);
    // A failed read must leave the caller's ReadBack as it was, so the values of the good read
    // above serve as the reference.
    const ReadBack untouched = read;
    EXPECT_EQ(s.effects().note(ReadParameters(s.link(), TransferTarget::Eeprom, 0, read)).outcome,
              Outcome::Failed);
    EXPECT_EQ(s.state().statusText, "Timeout-RS-232 para ...");
    EXPECT_EQ(read.params, untouched.params);
    EXPECT_EQ(read.table, untouched.table);
    EXPECT_EQ(config, before);
}

// With the file as target nothing is asked of the sensor: the operation succeeds, brings back the
// set to show and sends no request.
TEST_F(SensorOperations, FileTargetOnlyShowsTheSet) {
    EXPECT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::File, 1)).outcome,
              Outcome::Done);
    EXPECT_TRUE(s.effects().saw("showParameterSet:1"));
    EXPECT_TRUE(s.requests().empty());
}

TEST_F(SensorOperations, TeachLimitsTheRowAndFillsIt) {
    const TeachTable before = s.state().config.teachTable(1);
    // Row 25 is held to 20, the last row, and set 1 adds 21, which gives the argument 41 below.
    // The view names the limited row, not the one asked for.
    EXPECT_EQ(s.effects().note(TeachSpectrum(s.link(), 25, 1)).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "TEACH new spectrum ... -> Ok!");
    EXPECT_TRUE(s.effects().saw("teachRow:20"));
    EXPECT_EQ(s.requests(), std::vector<std::string>{requestLine(ORDER_TEACH, 41)});
    const TeachTable taught = s.state().config.teachTable(1);
    // Teaching may change row 20 alone, so the rows before it must still equal the copy taken
    // earlier.
    for (int row = 0; row < 20; ++row) EXPECT_EQ(taught.rows[row], before.rows[row]) << row;

    // The sensor keeps what it taught: reading the table back gives the same row.
    EXPECT_EQ(s.effects().note(GetParameters(s.link(), TransferTarget::Ram, 1)).outcome,
              Outcome::Done);
    EXPECT_EQ(s.state().config.teachTable(1).rows[20], taught.rows[20]);
}

TEST_F(SensorOperations, FetchesFillTheirBuffers) {
    // Set to running so that the check further down can show that successful fetches leave the
    // loop state alone.
    s.state().loopState = kLoopRunning;
    EXPECT_EQ(FetchRunResult(s.link()).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission successful - Line Ok!");
    EXPECT_NE(s.state().runResult.ampl, 0);

    // Mode 10 turns the requested 1 into argument 0, so the video buffer is filled and the
    // spectrum stays at its initial value. With mode 0 below, the 1 goes out unchanged and the
    // spectrum is filled.
    s.state().currentParams().calcMode = 10;  // no spectrum: the video comes instead
    EXPECT_EQ(FetchVideoData(s.link(), 1).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission successful  - Line Ok!");
    EXPECT_NE(s.state().videoBuffer[128], 0);
    EXPECT_EQ(s.state().sensorSpectrum, decltype(s.state().sensorSpectrum){});

    s.state().currentParams().calcMode = 0;
    EXPECT_EQ(FetchVideoData(s.link(), 1).outcome, Outcome::Done);
    EXPECT_NE(s.state().sensorSpectrum, decltype(s.state().sensorSpectrum){});
    EXPECT_EQ(s.state().loopState, kLoopRunning);

    EXPECT_EQ(s.requests(), (std::vector<std::string>{requestLine(ORDER_RUN_RESULT, 0),
                                                      requestLine(ORDER_VIDEO_DATA, 0),
                                                      requestLine(ORDER_VIDEO_DATA, 1)}));
}

TEST_F(SensorOperations, StoredSpectrumSlots) {
    EXPECT_EQ(FetchStoredSpectrum(s.link(), 9).outcome, Outcome::Done);  // SET0: row 9 counts as 5
    EXPECT_EQ(s.state().statusText, "Transmission successful  - Line Ok!");

    s.state().currentSet = 1;
    s.state().loopState = kLoopRunning;
    const auto before = s.state().storedSpectra;
    // Row 9 is held to 5 and set 1 adds 5, giving slot 10. Either outcome is accepted, but the
    // stored spectra must not change; if the fetch fails, the status text must say so and the loop
    // must go idle.
    const OperationResult slot10 = FetchStoredSpectrum(s.link(), 9);  // slot 10 has no place here
    EXPECT_EQ(s.state().storedSpectra, before);
    if (!slot10.done()) {
        EXPECT_EQ(s.state().statusText, "TCP-Server-error!");
        EXPECT_EQ(s.state().loopState, kLoopIdle);
    }
    EXPECT_EQ(s.requests(), (std::vector<std::string>{requestLine(ORDER_GET_RAM_SPECTRUM, 5),
                                                      requestLine(ORDER_GET_RAM_SPECTRUM, 10)}));
}

// Four calls lead to two requests: row 3 of set 1 goes out as 8 and row 30 of set 0 as 22, while
// rows 7 and 50 have no argument and send nothing. The sent texts have two spaces before the arrow
// because the planned text already ends in one.
TEST_F(SensorOperations, ResetSpectraRowsAndTexts) {
    EXPECT_EQ(ResetSpectra(s.link(), 3, 1).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "RESET RAM-spectra: 3  -> Ok!");
    EXPECT_EQ(ResetSpectra(s.link(), 7, 0).outcome, Outcome::NothingToDo);
    EXPECT_EQ(s.state().statusText, "RESET TTABLE-row:7 -> Ok!");
    EXPECT_EQ(ResetSpectra(s.link(), 30, 0).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "RESET RAM-spectra SET0: 0..4  -> Ok!");
    EXPECT_EQ(ResetSpectra(s.link(), 50, 1).outcome, Outcome::NothingToDo);
    EXPECT_EQ(s.requests(), (std::vector<std::string>{requestLine(ORDER_RESET_SPECTRA, 8),
                                                      requestLine(ORDER_RESET_SPECTRA, 22)}));
}

TEST_F(SensorOperations, HardwareInfoBlockNeedsTheAccessValue) {
    EXPECT_EQ(FetchHardwareInfoBlock(s.link(), kDefaultHwInfoAccessValue).outcome, Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission [HW-INFO-FILE] successful!");
    const auto block = s.state().hwInfoBlock;
    EXPECT_NE(block, decltype(block){});

    // A known fill pattern makes it visible if the refused fetch below writes into the block.
    s.state().hwInfoBlock.fill(0xEE);
    EXPECT_EQ(FetchHardwareInfoBlock(s.link(), 0x1234).outcome, Outcome::Failed);
    EXPECT_EQ(s.state().statusText, "Transmission error [GENERATE HW-INFO-FILE]!");
    EXPECT_EQ(s.state().hwInfoBlock[0], 0xEE);
    const auto requests = s.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, 11), "55 C2 3C 5A");
    // The wrong value is still sent as the argument, so the refusal shows up in the exchange and
    // not before it.
    EXPECT_EQ(requests[1], requestLine(ORDER_HW_INFO_FILE, 0x1234));
}

}  // namespace
}  // namespace kavrel::testing
