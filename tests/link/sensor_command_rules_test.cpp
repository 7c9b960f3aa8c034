/*
 * Checks the rules that turn a row, set, mode or error code into a request argument, slot or
 * status text, with no link or simulator running. The expected values centre on the limits, where
 * a row is cut back, shifted by its set or refused. The last tests cover the device name behind a
 * COM port and the bytes a request leaves in the state's transmit frame.
 */
#include "core/protocol/sensor_command_rules.h"

#include <gtest/gtest.h>

#include "core/files/serial_device_name.h"
#include "core/protocol/link_texts.h"
#include "core/protocol/request.h"

namespace kavrel {
namespace {

TEST(ResetPlan, RowsLimitsAndTexts) {
    struct Case {
        int row, set;
        const char* text;
        std::optional<std::uint16_t> argument;
    };
    // Rows 0 to 4 reset one spectrum, and set 1 adds 5, so row 3 becomes 8. Row 22 resets 0..4 and
    // row 44 resets 5..9; in set 0 a row of 30 is cut back to 22. An empty argument means that
    // there is nothing to send, though the text still ends in Ok.
    const Case cases[] = {
        {3, 1, "RESET RAM-spectra: 3 ", 8},
        {0, 0, "RESET RAM-spectra: 0 ", 0},
        {4, 0, "RESET RAM-spectra: 4 ", 4},
        {7, 0, "RESET TTABLE-row:7 -> Ok!", std::nullopt},
        {30, 0, "RESET RAM-spectra SET0: 0..4 ", 22},
        {22, 0, "RESET RAM-spectra SET0: 0..4 ", 22},
        {44, 1, "RESET RAM-spectra SET1: 5..9 ", 44},
        {22, 1, "RESET RAM-spectra SET0: 0..4 ", 22},  // the row decides, not the set
        {50, 1, "RESET TTABLE-row:21 -> Ok!", std::nullopt},
        {45, 0, "RESET TTABLE-row:21 -> Ok!", std::nullopt},
        {5, 1, "RESET TTABLE-row:5 -> Ok!", std::nullopt},
        {-1, 0, "RESET TTABLE-row:-1 -> Ok!", std::nullopt},
    };
    for (const Case& c : cases) {
        const ResetRequest r = PlanResetSpectra(c.row, c.set);
        EXPECT_EQ(r.statusText, c.text) << c.row << "/" << c.set;
        EXPECT_EQ(r.argument, c.argument) << c.row << "/" << c.set;
    }
}

// The row is held within 0 to 20 for a table of 21 rows, and set 1 then adds 21: row 25 becomes 20
// and its argument 20 + 21 = 41.
TEST(TeachPlan, RowLimitAndSetOffset) {
    EXPECT_EQ(PlanTeach(25, 1, 21).argument, 41);
    EXPECT_EQ(PlanTeach(25, 1, 21).row, 20);
    EXPECT_EQ(PlanTeach(3, 1, 21).argument, 24);
    EXPECT_EQ(PlanTeach(3, 0, 21).argument, 3);
    EXPECT_EQ(PlanTeach(-4, 0, 21).row, 0);  // never a row outside the table
}

// The row is held within 0 to 5 before set 1 adds 5, so row 9 gives 5 or 10, and row -1 in set 1
// gives 0 + 5 = 5.
TEST(StoredSpectrum, Slots) {
    EXPECT_EQ(StoredSpectrumSlot(9, 0), 5);
    EXPECT_EQ(StoredSpectrumSlot(9, 1), 10);
    EXPECT_EQ(StoredSpectrumSlot(2, 1), 7);
    EXPECT_EQ(StoredSpectrumSlot(-1, 1), 5);
}

TEST(VideoArgument, ModesWithoutSpectrumTakeTheVideo) {
    for (std::uint16_t mode = 0; mode <= 16; ++mode) {
        const bool videoOnly = mode == 3 || mode == 4 || mode == 10 || mode == 16;
        EXPECT_EQ(VideoDataArgument(mode, 1), videoOnly ? 0 : 1) << mode;
        EXPECT_EQ(VideoDataArgument(mode, 0), 0) << mode;
    }
}

// Codes outside a table fall back to a general text: -5 and -100 on opening, -21 and 0 on
// connecting. The -99 has an entry of its own.
TEST(LinkTexts, OpenAndConnectErrorTables) {
    EXPECT_EQ(OpenErrorText(-1), "Unknown system error");
    EXPECT_EQ(OpenErrorText(-4), "Unknown I/0 error");
    EXPECT_EQ(OpenErrorText(-99), "Timeout");
    EXPECT_EQ(OpenErrorText(-5), "RS-232 error!");
    EXPECT_EQ(OpenErrorText(-100), "RS-232 error!");
    EXPECT_EQ(TcpErrorText(-1), "UnableToRegisterService");
    EXPECT_EQ(TcpErrorText(-11), "TimeOutError");
    EXPECT_EQ(TcpErrorText(-20), "InfoNotAvailable");
    EXPECT_EQ(TcpErrorText(-21), "Connection to server failed");
    EXPECT_EQ(TcpErrorText(0), "Connection to server failed");
}

TEST(LinkTexts, LineErrorSuffixesInTheirOrder) {
    std::string text = "TIMEOUT!";
    // The suffixes follow a fixed order, input lost before framing, whatever the order of the
    // flags here. Bit 0x80 adds no text.
    AppendLineErrors(text, kLineFraming | kLineInputLost | 0x80);
    EXPECT_EQ(text, "TIMEOUT! COMM ERROR: INPUT LOST! COMM ERROR: FRAMING!");
    text = "TIMEOUT!";
    AppendLineErrors(text, 0x51);
    EXPECT_EQ(text.size(), 73u);
    text = "prev";
    AppendLineErrors(text, 0x02);
    EXPECT_EQ(text, "prev");
}

// An unmapped COM port n becomes /dev/ttyS(n-1), so 12 gives ttyS11. A map changes just the ports
// it lists: 4 still gives ttyS3.
TEST(SerialDeviceName, DefaultAndMapped) {
    EXPECT_EQ(serialDeviceName(1), "/dev/ttyS0");
    EXPECT_EQ(serialDeviceName(12), "/dev/ttyS11");
    const SerialDeviceMap map{{{3, "/dev/ttyUSB0"}, {7, "/tmp/sim-pty"}}};
    EXPECT_EQ(serialDeviceName(3, map), "/dev/ttyUSB0");
    EXPECT_EQ(serialDeviceName(7, map), "/tmp/sim-pty");
    EXPECT_EQ(serialDeviceName(4, map), "/dev/ttyS3");
}

TEST(Request, FillsTxFrameAndLastHeader) {
    AppState state;
    const std::uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(BuildRequest(state, 0x06, 24), 8u);
    // The argument goes out low byte first: 24 is 0x18 0x00 in the third and fourth bytes. A frame
    // without data is 8 bytes long, so three data bytes make 11 and the last one lands at index
    // 10.
    const std::uint8_t teach[8] = {0x55, 0x06, 0x18, 0x00, 0x00, 0x00, 0xAA, 0x27};
    EXPECT_TRUE(std::equal(std::begin(teach), std::end(teach), state.txFrame.begin()));
    EXPECT_EQ(BuildRequest(state, 0x01, 1, data), 11u);
    EXPECT_EQ(state.lastHeader.order, 0x01);
    EXPECT_EQ(state.lastHeader.dataLength, 3);
    EXPECT_EQ(state.txFrame[10], 3);
}

}  // namespace
}  // namespace kavrel
