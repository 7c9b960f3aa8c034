/*
 * Talks to SensorModel the way a PC would, but without a line in between: a request frame is
 * built, its header parsed and passed to handle, and the bytes of the returned frame are taken
 * apart again. The model keeps state between requests, namely its RAM and EEPROM configuration,
 * the stored spectra and the current measurement, so the order of requests within a test matters.
 * Most tests therefore store a set, teach a row, ask for a run result and compare it with what was
 * stored. Time is passed in as seconds, which lets tests pick any moment of the moving line or
 * hold it still.
 */
#include "sim/sensor_model.h"

#include <gtest/gtest.h>

#include "core/config/byte_view.h"
#include "core/protocol/orders.h"
#include "sim/hw_info_block.h"

namespace kavrel::sim {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The reply split into header and data, beside the untouched Reply with its flags for the caller,
// such as eepromWritten.
struct Answer {
    FrameHeader header;
    Bytes data;
    Reply reply;
};

class SensorModelTest : public ::testing::Test {
  protected:
    // The line's first surface (fine-ribbed plastic, 32 stripes) at rest, without noise.
    SensorModel model{SensorIdentity{}, SceneSettings{5, 0.0, {}}, factoryConfiguration()};

    // Sends one request and checks on every reply that its header and data check bytes are right,
    // so tests need only look at the content. The data goes to handle apart from the header, whose
    // length and check fields come from the frame built here.
    Answer ask(std::uint8_t order, std::uint16_t argument, Bytes data = {},
               bool storeDifferent = false, double seconds = 0.0) {
        const Bytes request = BuildFrameBytes(order, argument, data);
        const FrameHeader h =
            ParseHeader(std::span<const std::uint8_t, kHeaderSize>(request.data(), kHeaderSize));
        Answer a;
        a.reply = model.handle(h, data, storeDifferent, seconds);
        // These are EXPECT and not ASSERT because ASSERT returns without a value, which gtest
        // allows only in void functions.
        EXPECT_GE(a.reply.frame.size(), kHeaderSize);
        const std::span<const std::uint8_t, kHeaderSize> head(a.reply.frame.data(), kHeaderSize);
        EXPECT_EQ(CheckHeader(head), HeaderCheck::Valid);
        a.header = ParseHeader(head);
        a.data.assign(a.reply.frame.begin() + kHeaderSize, a.reply.frame.end());
        EXPECT_TRUE(DataValid(a.header, a.data));
        return a;
    }

    // At the default of 0 seconds each call sees the first surface at rest, so results differ only
    // through what the test has stored or switched.
    RunResult run(double seconds = 0.0) {
        return recordFromBytes<RunResult>(ask(ORDER_RUN_RESULT, 0, {}, false, seconds).data);
    }

    // Arguments 0 and 1 address the two parameter sets; 2 and 3 on the same order address their
    // teach tables.
    void setParams(int set, const ParameterSet& p) {
        ask(ORDER_SEND_RAM, static_cast<std::uint16_t>(set),
            Bytes(bytesOf(p).begin(), bytesOf(p).end()));
    }
};

TEST_F(SensorModelTest, RefusesWhatItDoesNotKnowWithTheRightCode) {
    // Several arguments lie just past the last one accepted. Teach rows count 21 per set through
    // both sets, so row 20 of SET1 is 41 and 42 is refused; RAM blocks end at 3 and spectrum slots
    // at 10.
    struct Case {
        std::uint8_t order;
        std::uint16_t argument;
        Bytes data;
        std::uint16_t code;
    } const cases[] = {
        {0x42, 0, {}, kErrorUnknownOrder},
        {ORDER_GET_RAM, 4, {}, kErrorBadRequest},
        {ORDER_SEND_RAM, 0, Bytes(47), kErrorBadRequest},     // one byte short of a set
        {ORDER_SEND_EEPROM, 2, Bytes(48), kErrorBadRequest},  // a set where a table belongs
        {ORDER_TEACH, 42, {}, kErrorBadRequest},
        {ORDER_VIDEO_DATA, 2, {}, kErrorBadRequest},
        {ORDER_RESET_SPECTRA, 10, {}, kErrorBadRequest},
        {ORDER_GET_RAM_SPECTRUM, 11, {}, kErrorBadRequest},
        {ORDER_SET_BAUDRATE, 5, {}, kErrorBadRequest},
        {ORDER_HW_INFO_FILE, kDefaultHwInfoAccessValue ^ 1, {}, kErrorBadRequest},
    };
    for (const auto& c : cases) {
        const Answer a = ask(c.order, c.argument, c.data);
        EXPECT_EQ(a.header.order, ORDER_ERROR_REPLY) << int(c.order) << "/" << c.argument;
        EXPECT_EQ(a.header.argument, c.code) << int(c.order) << "/" << c.argument;
        EXPECT_EQ(a.header.dataLength, 0);
    }
    // The refused baud rate order must leave the index where it was.
    EXPECT_EQ(model.baudIndex(), 4);
}

TEST_F(SensorModelTest, RamAndEepromAreSeparateCopies) {
    ParameterSet p = factoryConfiguration().paramSet(1);
    p.power = 777;
    const auto bytes = bytesOf(p);
    const Answer stored = ask(ORDER_SEND_EEPROM, 1, Bytes(bytes.begin(), bytes.end()));
    EXPECT_EQ(stored.header.order, ORDER_SEND_EEPROM);
    EXPECT_TRUE(stored.reply.eepromWritten);
    // Only the EEPROM copy has the new power; the RAM copy still gives the factory value of 600.
    EXPECT_EQ(recordFromBytes<ParameterSet>(ask(ORDER_GET_EEPROM, 1).data).power, 777);
    EXPECT_EQ(recordFromBytes<ParameterSet>(ask(ORDER_GET_RAM, 1).data).power, 600);
    EXPECT_FALSE(ask(ORDER_SEND_RAM, 1, Bytes(bytes.begin(), bytes.end())).reply.eepromWritten);
}

TEST_F(SensorModelTest, StoreDifferentChangesOneByteOfWhatIsStored) {
    TeachTable t;
    t.rows[0].frequency = 0x0102;
    const auto bytes = bytesOf(t);
    ask(ORDER_SEND_RAM, 2, Bytes(bytes.begin(), bytes.end()), true);
    const TeachTable back = recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 2).data);
    // The first stored byte is inverted. It is the low byte of the frequency, so 0x02 becomes 0xFD
    // and 0x0102 reads back as 0x01FD.
    EXPECT_EQ(back.rows[0].frequency, 0x01FD);
    EXPECT_EQ(back.rows[1], t.rows[1]);
}

TEST_F(SensorModelTest, TeachingStoresFeaturesAndForTheFirstFiveRowsTheSpectrum) {
    run();
    // Adding 21 moves from a row of SET0 to the same row of SET1, whose teach table is RAM block
    // 3.
    const Answer row3 = ask(ORDER_TEACH, 3 + 21);  // row 3 of SET1
    const TeachVector v = recordFromBytes<TeachVector>(row3.data);
    EXPECT_EQ(row3.data.size(), 18u);
    EXPECT_NEAR(v.frequency, 320, 2);
    EXPECT_EQ(v.exposureTime, 100);  // 1000 us in 1/100 ms
    EXPECT_EQ(v.tolerance, 4);       // kept from the row
    EXPECT_EQ(recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 3).data).rows[3], v);

    // Slots 0 to 4 belong to rows 0 to 4 of SET0 and 5 to 9 to those of SET1, so row 3 of SET1
    // lands in slot 5 + 3 = 8.
    const Answer slot8 = ask(ORDER_GET_RAM_SPECTRUM, 8);
    // 256 bytes are 128 values of 16 bits, the first half of the 256-value spectrum; the other
    // half only mirrors it.
    ASSERT_EQ(slot8.data.size(), 256u);
    EXPECT_EQ(Bytes(slot8.data.begin(), slot8.data.end()),
              Bytes(reinterpret_cast<const std::uint8_t*>(model.current().spectrum.data()),
                    reinterpret_cast<const std::uint8_t*>(model.current().spectrum.data()) + 256));
    ask(ORDER_TEACH, 5);  // row 5 has no stored spectrum: slot 5 (SET1 row 0) stays empty
    EXPECT_EQ(ask(ORDER_GET_RAM_SPECTRUM, 5).data, Bytes(256, 0));

    ask(ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET1);
    EXPECT_EQ(ask(ORDER_GET_RAM_SPECTRUM, 8).data, Bytes(256, 0));

    // Slot 10, which the PC asks for on row 5 of SET1, holds no spectrum: it reads as empty.
    const Answer slot10 = ask(ORDER_GET_RAM_SPECTRUM, 10);
    EXPECT_EQ(slot10.header.order, ORDER_GET_RAM_SPECTRUM);
    EXPECT_EQ(slot10.header.argument, 10);
    EXPECT_EQ(slot10.data, Bytes(256, 0));
}

// Follows one row from untaught to matched, then compares how the evaluation modes treat a row
// that lies out of tolerance.
TEST_F(SensorModelTest, RunResultMatchesTheTaughtRowAndCorrelatesStoredSpectra) {
    ParameterSet p = factoryConfiguration().paramSet(0);
    p.calcMode = 0;  // FREQ alone
    p.maxVectorNo = 5;
    p.evalMode = 1;
    setParams(0, p);
    EXPECT_EQ(run().matchedVector, kNoMatchedVector);  // the factory rows teach nothing near

    ask(ORDER_TEACH, 2);
    RunResult r = run();
    EXPECT_EQ(r.matchedVector, 2);
    EXPECT_EQ(r.stateBits & 1, 1);
    // Slot 2 was filled by teaching the same surface, so it correlates almost fully, while the
    // empty slot 0 has to give 0.
    EXPECT_GT(r.correlations[2], 95);
    EXPECT_EQ(r.correlations[0], 0);
    EXPECT_NEAR(r.freq, 320, 2);
    EXPECT_EQ(r.exposure, 1000);
    EXPECT_EQ(r.ledPower, 600);

    p.evalMode = 2;  // MIN DIST always names the nearest row, even far outside tolerance
    p.calcMode = 1;
    setParams(0, p);
    ask(ORDER_TEACH, 4);
    TeachTable t = recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 2).data);
    // Moves row 4 by 500 units of amplitude, far beyond the default tolerance of 4. The sum is an
    // int and needs the cast back to 16 bits.
    t.rows[4].amplitude = static_cast<std::uint16_t>(t.rows[4].amplitude + 500);
    const auto tb = bytesOf(t);
    ask(ORDER_SEND_RAM, 2, Bytes(tb.begin(), tb.end()));
    // Nearest-row evaluation has to name one of the five rows that maxVectorNo admits.
    EXPECT_LT(run().matchedVector, 5);
    p.evalMode = 0;
    setParams(0, p);
    // Evaluation mode 0 must not pick the row that was shifted away.
    EXPECT_NE(run().matchedVector, 4);
}

TEST_F(SensorModelTest, StateBitsDriveTheOutputsAsTheOutModeSays) {
    ParameterSet p = factoryConfiguration().paramSet(0);
    p.calcMode = 0;
    // Teaching and measuring the same surface correlates above 95 in the test before, so it clears
    // this threshold.
    p.corrThreshold = 90;
    ask(ORDER_TEACH, 2);  // row 3 now matches, and slot 2 holds the same spectrum
    TeachTable t = recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 2).data);
    t.rows[2].group = 3;
    const auto tb = bytesOf(t);
    ask(ORDER_SEND_RAM, 2, Bytes(tb.begin(), tb.end()));
    // Output A is bit 0 and B bit 1, so a match together with a correlation gives 3. With corrMode
    // 0 output B stays 0 even in the active-low mode: no match gives 1 there, not 3.
    struct Case {
        std::uint16_t outMode;
        std::uint16_t corrMode;
        std::uint16_t structureGroup;
        bool matching;
        std::uint16_t bits;
    } const cases[] = {
        // DIRECT-HI: A = a row matched, B = the spectrum correlates with a stored one.
        {1, 0, 0, true, 1},
        {1, 1, 0, true, 3},
        {1, 0, 0, false, 0},
        // DIRECT-LO: the same outputs, active low.
        {0, 0, 0, true, 0},
        {0, 0, 0, false, 1},
        {0, 1, 0, true, 0},
        // BINARY: the matched row's number, or its group with group evaluation.
        {2, 0, 0, true, 3},
        {2, 0, 1, true, 3},
        {2, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        p.digOutMode = c.outMode;
        p.corrMode = c.corrMode;
        p.structureGroup = c.structureGroup;
        // A FREQ window far from the stripes leaves no row matching.
        p.spectraEvalBeg = c.matching ? 10 : 900;
        setParams(0, p);
        const RunResult r = run();
        EXPECT_EQ(r.stateBits, c.bits)
            << "out mode " << c.outMode << ", corr " << c.corrMode << ", group " << c.structureGroup
            << ", match " << c.matching;
        EXPECT_EQ(r.matchedVector != kNoMatchedVector, c.matching);
    }
    // Up to here the group was 3, the same as the row's number (index 2 plus 1, which keeps 0 free
    // for no match). With group 2 the output shows which of the two is sent.
    t.rows[2].group = 2;
    const auto tb2 = bytesOf(t);
    ask(ORDER_SEND_RAM, 2, Bytes(tb2.begin(), tb2.end()));
    p.digOutMode = 2;
    p.structureGroup = 1;
    p.spectraEvalBeg = 10;
    setParams(0, p);
    EXPECT_EQ(run().stateBits, 2);
}

TEST(SensorModelLine, EachSurfaceTaughtIntoItsRowIsRecognisedAsThatRow) {
    // Four surfaces, 3 s each with a 0.4 s change-over; the default noise.
    SensorModel model{SensorIdentity{}, SceneSettings{}, factoryConfiguration()};
    // Carries no request data and returns only the reply's data, since this test sends just teach
    // and run orders.
    const auto exchange = [&](std::uint8_t order, std::uint16_t argument, double seconds) {
        const Bytes request = BuildFrameBytes(order, argument);
        const FrameHeader h =
            ParseHeader(std::span<const std::uint8_t, kHeaderSize>(request.data(), kHeaderSize));
        const Reply reply = model.handle(h, {}, false, seconds);
        return Bytes(reply.frame.begin() + kHeaderSize, reply.frame.end());
    };
    // A part and its change-over take 3.4 s, so the middles lie at 1.5 + 3.4 * n seconds.
    const double middleOfPart[] = {1.5, 4.9, 8.3, 11.7};
    for (std::uint16_t row = 0; row < 4; ++row) exchange(ORDER_TEACH, row, middleOfPart[row]);
    for (int surface = 0; surface < 4; ++surface) {
        // Twenty results, 10 ms apart, cover 0.19 s and stay well inside the 3 s part, so the
        // surface rests and only the noise differs.
        for (int k = 0; k < 20; ++k) {
            const auto r = recordFromBytes<RunResult>(
                exchange(ORDER_RUN_RESULT, 0, middleOfPart[surface] + 0.01 * k));
            EXPECT_EQ(r.matchedVector, surface) << "surface " << surface + 1 << ", result " << k;
            EXPECT_EQ(r.stateBits, 1);
        }
    }
    // Halfway through a change-over two parts share the line and neither row matches.
    EXPECT_EQ(recordFromBytes<RunResult>(exchange(ORDER_RUN_RESULT, 0, 3.2)).matchedVector,
              kNoMatchedVector);
}

// Replaces the scene by recorded cycles. Each run result moves on to the next cycle and wraps at
// the end, while video data is taken from the cycle last served.
TEST(SensorModelReplay, ServesTheRecordedCyclesInTurnAndTeachesWhatItShowed) {
    SensorModel model{SensorIdentity{}, SceneSettings{}, factoryConfiguration()};
    std::vector<RecordedCycle> cycles(3);
    for (std::size_t i = 0; i < cycles.size(); ++i) {
        Features& f = cycles[i].features;
        f.freq = static_cast<std::uint16_t>(100 + i);
        f.ampl = static_cast<std::uint16_t>(200 + i);
        f.area = 300;
        f.vlen = 400;
        f.dmmv = 500;
        f.exposureUs = 1200;
        f.power = 700;
        // Every point of a cycle has one value, 10, 20 or 30 here and 1, 2 or 3 in the spectrum,
        // so any word of the video data tells which cycle it came from.
        cycles[i].profile.fill(static_cast<std::int16_t>(10 * (i + 1)));
        cycles[i].spectrum.fill(static_cast<std::int16_t>(i + 1));
    }
    model.replay(cycles);
    const auto exchange = [&](std::uint8_t order, std::uint16_t argument) {
        const Bytes request = BuildFrameBytes(order, argument);
        const FrameHeader h =
            ParseHeader(std::span<const std::uint8_t, kHeaderSize>(request.data(), kHeaderSize));
        // The time stays at 100 s for all requests, so the cycles must advance by request and not
        // by clock.
        const Reply reply = model.handle(h, {}, false, 100.0);
        return Bytes(reply.frame.begin() + kHeaderSize, reply.frame.end());
    };
    // Joins two bytes, low one first; the cast brings back the sign of the 16-bit value.
    const auto wordAt = [](const Bytes& b, std::size_t i) {
        return static_cast<std::int16_t>(b[2 * i] | (b[2 * i + 1] << 8));
    };
    // Seven results over three cycles make two full rounds and one more, so the wrap is passed
    // twice and the last result is the first cycle again.
    for (std::size_t n = 0; n < 7; ++n) {
        const std::size_t i = n % cycles.size();
        const auto r = recordFromBytes<RunResult>(exchange(ORDER_RUN_RESULT, 0));
        EXPECT_EQ(r.freq, 100 + i);
        EXPECT_EQ(r.ampl, 200 + i);
        EXPECT_EQ(r.exposure, 1200);
        EXPECT_EQ(r.ledPower, 700);
        EXPECT_EQ(wordAt(exchange(ORDER_VIDEO_DATA, 0), 17), 10 * static_cast<int>(i + 1));
        EXPECT_EQ(wordAt(exchange(ORDER_VIDEO_DATA, 1), 17), static_cast<int>(i + 1));
    }
    // Fourteen video requests were made in between, and none of them may count as a served cycle.
    EXPECT_EQ(model.replayServed(), 7u);
    // The seventh result was cycle 1; teaching stores it.
    const auto taught = recordFromBytes<TeachVector>(exchange(ORDER_TEACH, 0));
    EXPECT_EQ(taught.frequency, 100);
    EXPECT_EQ(taught.amplitude, 200);
    // 1200 us in steps of 10 us.
    EXPECT_EQ(taught.exposureTime, 120);
    const auto stored = exchange(ORDER_GET_RAM_SPECTRUM, 0);
    EXPECT_EQ(wordAt(stored, 5), 1);
}

// With the input off SET0 is in force, with it on SET1. The power of 300 is stored in SET1 alone
// and so proves which set lit the measurement, and the state bits change from 0 to 1 with the
// input.
TEST_F(SensorModelTest, TriggerModeThreeLetsTheInputSelectSet1) {
    ParameterSet p = factoryConfiguration().paramSet(0);
    p.extTriggerMode = 3;
    setParams(0, p);
    ParameterSet p1 = factoryConfiguration().paramSet(1);
    p1.power = 300;
    setParams(1, p1);
    EXPECT_EQ(run().stateBits, 0);
    model.setExternalInput(true);
    const RunResult r = run();
    EXPECT_EQ(r.stateBits, 1);
    EXPECT_EQ(r.ledPower, 300);
}

TEST_F(SensorModelTest, IdentityRepliesCarryTheConfiguredValues) {
    EXPECT_EQ(ask(ORDER_ECHO, 0).header.argument, 1234);
    const Answer fw = ask(ORDER_FIRMWARE_INFO, 0);
    EXPECT_EQ(fw.header.argument, 1234);
    ASSERT_EQ(fw.data.size(), kFirmwareTextBytes);
    // The text is shorter than its field; building the string from a char pointer stops at the
    // first zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw.data.data())),
              "KAVREL-ORVAN V2.15.3 0815 X");
    const HardwareRecord r = recordFromBytes<HardwareRecord>(ask(ORDER_HW_INFO, 0).data);
    EXPECT_EQ(r.recordId, 402059);
    // Version 2.15 as a whole number, matching the V2.15 in the text above.
    EXPECT_EQ(r.firmwareVersion, 215);
    // The argument has to equal the access value; the refusal test sends it with one bit changed
    // and gets an error.
    const Answer block = ask(ORDER_HW_INFO_FILE, kDefaultHwInfoAccessValue);
    ASSERT_EQ(block.data.size(), 512u);
    EXPECT_EQ(recordFromBytes<HardwareRecord>(block.data).serialNumber, 1234);

    // The new index travels in the Reply, and handle itself leaves the model's index alone.
    const Answer baud = ask(ORDER_SET_BAUDRATE, 1);
    EXPECT_EQ(baud.reply.baudIndexAfterReply, 1);
    EXPECT_EQ(model.baudIndex(), 4);  // the line switches only once the reply has left
}

}  // namespace
}  // namespace kavrel::sim
