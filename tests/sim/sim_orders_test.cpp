// Every order of the order table against the real simulator over TCP.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/acquisition/run_result.h"
#include "core/config/byte_view.h"
#include "core/config/parameter_set.h"
#include "core/protocol/access_value.h"
#include "core/protocol/hardware_record.h"
#include "core/protocol/orders.h"
#include "sim/testing/frame_client.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"

namespace kavrel::sim::testing {
namespace {

using kavrel::testing::TempDir;

// Copies the bytes into a buffer of its own, so the result outlives the record, which in several
// calls is a temporary.
Bytes bytesOfRecord(const auto& record) {
    const auto b = bytesOf(record);
    return Bytes(b.begin(), b.end());
}

// A missing file gives an empty list, so check the size before indexing.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Gives each test a fresh simulator and one connected client. The member order matters: sim needs
// dir for its log path and client needs the port of sim. Destruction runs in reverse, so the
// client hangs up first and the directory goes last.
class SimOrdersTest : public ::testing::Test {
  protected:
    TempDir dir;
    SimProcess sim{{"--tcp", "0", "--log", dir.file("requests.log")}};
    FrameClient client = FrameClient::tcp(sim.tcpPort());

    // Both members are already constructed when this runs; a failure here keeps the test body from
    // running.
    void SetUp() override {
        ASSERT_TRUE(sim.ready());
        ASSERT_TRUE(client.connected());
    }

    // Failures are recorded without ending the test, since a fatal assertion cannot be used in a
    // function that returns a value. Without a reply the caller gets an empty frame, so a table
    // loop goes on to its next case.
    ReplyFrame ask(std::uint8_t order, std::uint16_t argument, const Bytes& data = {}) {
        const auto reply = client.exchange(order, argument, data);
        EXPECT_TRUE(reply) << "no reply to order " << int(order);
        if (!reply) return {};
        EXPECT_TRUE(reply->dataValid) << "order " << int(order);
        return *reply;
    }
};

// Each row gives the request first and then the expected order, argument and data length of the
// reply. The rows share one simulator and run in sequence, so what one writes or teaches is still
// there for the next.
TEST_F(SimOrdersTest, EveryOrderGetsItsReply) {
    struct Case {
        std::uint8_t order;
        std::uint16_t argument;
        Bytes data;
        std::uint8_t replyOrder;
        std::uint16_t replyArgument;
        std::size_t replyLength;
    } const cases[] = {
        {ORDER_ECHO, 0, {}, ORDER_ECHO, 1234, 0},
        {ORDER_FIRMWARE_INFO, 0, {}, ORDER_FIRMWARE_INFO, 1234, 72},
        {ORDER_HW_INFO, 0, {}, ORDER_HW_INFO, 0, 28},
        {ORDER_GET_RAM, 0, {}, ORDER_GET_RAM, 0, 48},
        {ORDER_GET_RAM, 3, {}, ORDER_GET_RAM, 3, 378},
        {ORDER_GET_EEPROM, 1, {}, ORDER_GET_EEPROM, 1, 48},
        {ORDER_GET_EEPROM, 2, {}, ORDER_GET_EEPROM, 2, 378},
        {ORDER_SEND_RAM, 0, bytesOfRecord(ParameterSet{}), ORDER_SEND_RAM, 0, 0},
        {ORDER_SEND_EEPROM, 3, bytesOfRecord(TeachTable{}), ORDER_SEND_EEPROM, 3, 0},
        {ORDER_RUN_RESULT, 0, {}, ORDER_RUN_RESULT, 0, 90},
        {ORDER_VIDEO_DATA, 0, {}, ORDER_VIDEO_DATA, 0, 512},
        {ORDER_VIDEO_DATA, 1, {}, ORDER_VIDEO_DATA, 1, 512},
        {ORDER_TEACH, 24, {}, ORDER_TEACH, 24, 18},
        {ORDER_RESET_SPECTRA, 3, {}, ORDER_RESET_SPECTRA, 3, 0},
        {ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET1, {}, ORDER_RESET_SPECTRA, ARG_RESET_ALL_SET1, 0},
        {ORDER_GET_RAM_SPECTRUM, 9, {}, ORDER_GET_RAM_SPECTRUM, 9, 256},
        // Row 5 of SET1, which the window asks for past row 5: an empty slot, no error.
        {ORDER_GET_RAM_SPECTRUM, 10, {}, ORDER_GET_RAM_SPECTRUM, 10, 256},
        {ORDER_GET_RAM_SPECTRUM, 11, {}, ORDER_ERROR_REPLY, 3, 0},
        {ORDER_SET_BAUDRATE, 4, {}, ORDER_SET_BAUDRATE, 4, 0},
        {ORDER_HW_INFO_FILE,
         kDefaultHwInfoAccessValue,
         {},
         ORDER_HW_INFO_FILE,
         kDefaultHwInfoAccessValue,
         512},
        {ORDER_HW_INFO_FILE, 0x1234, {}, ORDER_ERROR_REPLY, 3, 0},
        {0x42, 0, {}, ORDER_ERROR_REPLY, 1, 0},
    };
    // Order and argument are repeated in the messages because several rows use the same order and
    // differ in the argument alone.
    for (const auto& c : cases) {
        const ReplyFrame r = ask(c.order, c.argument, c.data);
        EXPECT_EQ(r.header.order, c.replyOrder)
            << "order " << int(c.order) << " arg " << c.argument;
        EXPECT_EQ(r.header.argument, c.replyArgument)
            << "order " << int(c.order) << " arg " << c.argument;
        EXPECT_EQ(r.data.size(), c.replyLength)
            << "order " << int(c.order) << " arg " << c.argument;
    }
}

// Arguments 0 and 1 address parameter sets, 2 and 3 teach tables. Each memory gets a value of its
// own, 321 in RAM and 654 in EEPROM for set 1, so a mix-up of the two would show.
TEST_F(SimOrdersTest, WhatWasSentComesBackFromRamAndEepromSeparately) {
    ParameterSet ram;
    ram.power = 321;
    ram.calcMode = 11;
    ParameterSet eeprom;
    eeprom.power = 654;
    TeachTable table;
    table.rows[20].group = 7;
    ask(ORDER_SEND_RAM, 1, bytesOfRecord(ram));
    ask(ORDER_SEND_EEPROM, 1, bytesOfRecord(eeprom));
    ask(ORDER_SEND_EEPROM, 2, bytesOfRecord(table));
    EXPECT_EQ(recordFromBytes<ParameterSet>(ask(ORDER_GET_RAM, 1).data), ram);
    EXPECT_EQ(recordFromBytes<ParameterSet>(ask(ORDER_GET_EEPROM, 1).data), eeprom);
    EXPECT_EQ(recordFromBytes<TeachTable>(ask(ORDER_GET_EEPROM, 2).data), table);
    // The table was sent to the EEPROM alone, so the RAM copy must not have followed.
    EXPECT_NE(recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 2).data), table);
    // Writing set 1 must leave set 0 untouched.
    EXPECT_NE(recordFromBytes<ParameterSet>(ask(ORDER_GET_RAM, 0).data), ram);
}

TEST_F(SimOrdersTest, RunResultsMoveAndMatchATaughtRow) {
    const auto first = recordFromBytes<RunResult>(ask(ORDER_RUN_RESULT, 0).data);
    const auto second = recordFromBytes<RunResult>(ask(ORDER_RUN_RESULT, 0).data);
    EXPECT_NE(first.reserved0, second.reserved0);  // a new measurement per order 8
    EXPECT_GT(second.freq, 0);
    // Nothing has been taught yet, so no row may claim the measurement.
    EXPECT_EQ(second.matchedVector, kNoMatchedVector);

    // Reads the set, changes one field and sends it back, so the remaining settings stay as the
    // simulator had them.
    ParameterSet p = recordFromBytes<ParameterSet>(ask(ORDER_GET_RAM, 0).data);
    p.calcMode = 3;  // VLEN: moves little from one measurement to the next
    ask(ORDER_SEND_RAM, 0, bytesOfRecord(p));
    TeachTable t = recordFromBytes<TeachTable>(ask(ORDER_GET_RAM, 2).data);
    // A wide tolerance lets the next measurement, which differs slightly from the taught one,
    // still match.
    t.rows[1].tolerance = 2000;
    // The table goes out before the teach order. It was read earlier, so sending it afterwards
    // would overwrite the freshly taught row with the old one.
    ask(ORDER_SEND_RAM, 2, bytesOfRecord(t));
    ask(ORDER_TEACH, 1);
    EXPECT_EQ(recordFromBytes<RunResult>(ask(ORDER_RUN_RESULT, 0).data).matchedVector, 1);
}

TEST_F(SimOrdersTest, LogsEveryRequestAsAHexLine) {
    ask(ORDER_ECHO, 0);
    ask(ORDER_VIDEO_DATA, 1);
    ask(ORDER_SEND_RAM, 0, Bytes(48, 0));
    const auto lines = linesOf(dir.file("requests.log"));
    // Connecting in the fixture sends no request, so the three calls above account for the whole
    // log.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "55 05 00 00 00 00 AA 3C");
    // The argument 1 appears as 01 00, low byte first; in the next request the data length 48
    // appears in the same way as 30 00.
    EXPECT_EQ(lines[1], "55 09 01 00 00 00 AA 8C");
    // Eight bytes as two digits each with seven spaces between them make 23 characters.
    EXPECT_EQ(lines[2].substr(0, 23), "55 01 00 00 30 00 53 D6");
    // 8 bytes of header and 48 of data take three characters each, less the space missing after
    // the last: 167.
    EXPECT_EQ(lines[2].size(), 56u * 3 - 1);
}

TEST(SimIdentity, OptionsSetWhatTheIdentificationReads) {
    SimProcess sim({"--tcp", "0", "--firmware", "TINCTOR3 V1.0.0 1 X", "--serial", "65535",
                    "--variant", "736402", "--fw-version", "209", "--pixels", "2048", "--video-max",
                    "5000", "--record-id", "1", "--access", "0x1234"});
    ASSERT_TRUE(sim.ready());
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    // Echo answers with the serial number as an unsigned 16-bit argument, so 65535 arrives as
    // 0xFFFF. The hardware record below holds the same bits as a signed number and shows -1.
    EXPECT_EQ(c.exchange(ORDER_ECHO, 0)->header.argument, 0xFFFF);
    const auto fw = c.exchange(ORDER_FIRMWARE_INFO, 0);
    // The string is built up to the first zero byte, so padding after the text does not take part
    // in the comparison.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw->data.data())), "TINCTOR3 V1.0.0 1 X");
    const auto hw = recordFromBytes<HardwareRecord>(c.exchange(ORDER_HW_INFO, 0)->data);
    EXPECT_EQ(hw.recordId, 1);
    EXPECT_EQ(hw.variantCode, 736402);
    EXPECT_EQ(hw.serialNumber, -1);
    EXPECT_EQ(hw.firmwareVersion, 209);
    EXPECT_EQ(hw.pixelCount, 2048);
    EXPECT_EQ(hw.videoMax, 5000);
    // A value given with --access replaces the default one, which is now refused.
    EXPECT_EQ(c.exchange(ORDER_HW_INFO_FILE, kDefaultHwInfoAccessValue)->header.order,
              ORDER_ERROR_REPLY);
    const auto block = c.exchange(ORDER_HW_INFO_FILE, 0x1234);
    ASSERT_EQ(block->data.size(), 512u);
    // The block read with the access value has to agree with the shorter hardware record on the
    // variant set at the start.
    EXPECT_EQ(recordFromBytes<HardwareRecord>(block->data).variantCode, 736402);
}

TEST(SimEeprom, EepromFileKeepsItsContentAcrossRuns) {
    TempDir dir;
    ParameterSet stored;
    stored.power = 999;
    // The whole record is compared later, so even the spare field has to survive the file
    // unchanged.
    stored.spare = 0xBEEF;
    {
        // The directory is new, so the file does not exist yet: a missing file is accepted, unlike
        // an unreadable one.
        SimProcess sim({"--tcp", "0", "--eeprom", dir.file("eeprom.bin")});
        ASSERT_TRUE(sim.ready());
        FrameClient c = FrameClient::tcp(sim.tcpPort());
        EXPECT_EQ(c.exchange(ORDER_SEND_EEPROM, 0, bytesOfRecord(stored))->header.order,
                  ORDER_SEND_EEPROM);
        // The first process has to be gone before the second one opens the same file; status 0
        // confirms an orderly end.
        EXPECT_EQ(sim.terminate(), 0);
    }
    SimProcess sim({"--tcp", "0", "--eeprom", dir.file("eeprom.bin")});
    ASSERT_TRUE(sim.ready());
    FrameClient c = FrameClient::tcp(sim.tcpPort());
    EXPECT_EQ(recordFromBytes<ParameterSet>(c.exchange(ORDER_GET_EEPROM, 0)->data), stored);
    // At power-up the RAM copy starts from the EEPROM.
    EXPECT_EQ(recordFromBytes<ParameterSet>(c.exchange(ORDER_GET_RAM, 0)->data), stored);
}

TEST(SimEeprom, AnUnreadableEepromFileStopsTheStartInsteadOfBeingOverwritten) {
    TempDir dir;
    std::ofstream(dir.file("eeprom.bin")) << "not an eeprom";
    SimProcess sim({"--tcp", "0", "--eeprom", dir.file("eeprom.bin")});
    EXPECT_FALSE(sim.ready());
    EXPECT_EQ(sim.terminate(), 1);
    // The original text must still be there, which shows that the refused start wrote nothing over
    // it.
    EXPECT_EQ(linesOf(dir.file("eeprom.bin")).front(), "not an eeprom");
}

}  // namespace
}  // namespace kavrel::sim::testing
