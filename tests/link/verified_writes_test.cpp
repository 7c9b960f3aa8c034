// Verified writes against the simulator: a set stored as sent verifies, one the sensor stored
// differently is caught, and the shown records never take the read-back values.
#include <gtest/gtest.h>

#include "core/config/parameter_file.h"
#include "core/protocol/orders.h"
#include "link/sensor_operations.h"
#include "sim_link.h"
#include "support/kavrelctl_runner.h"

namespace kavrel::testing {
namespace {

// Builds the same configuration on each call, so a test can send one copy and later compare the
// state with a fresh one. The edits are all in index 1, the set that most of these tests send.
SensorConfiguration edited() {
    SensorConfiguration config;
    initParameterData(config);
    config.paramSet(1).power = 640;
    config.paramSet(1).calcMode = 5;
    config.teachTable(1).rows[2].amplitude = 300;
    return config;
}

// Relies on verifyWrites being off by default. The two requests are the stores of the parameter
// set and of its teach table; a read-back would add to them.
TEST(VerifiedWrites, OffSendsNothingMore) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    s.state().config = edited();
    EXPECT_EQ(s.effects().note(SendParameters(s.link(), TransferTarget::Ram, 1)).outcome,
              Outcome::Done);
    EXPECT_EQ(s.state().statusText, "Transmission successful [SET1] - Line Ok!");
    EXPECT_EQ(s.requests().size(), 2u);
}

TEST(VerifiedWrites, ASetStoredAsSentVerifiesFromTheMemoryItWentTo) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    s.state().verifyWrites = true;
    s.state().config = edited();
    for (const auto& [target, getOrder] : {std::pair{TransferTarget::Ram, ORDER_GET_RAM},
                                           std::pair{TransferTarget::Eeprom, ORDER_GET_EEPROM}}) {
        // requests() keeps returning what was logged before, so without this mark the EEPROM pass
        // would count 8 requests instead of 4.
        s.markRequests();
        EXPECT_EQ(s.effects().note(SendParameters(s.link(), target, 1)).outcome, Outcome::Done);
        EXPECT_EQ(s.state().statusText, "Transmission successful [SET1] - Line Ok! - verified");
        const auto requests = s.requests();
        ASSERT_EQ(requests.size(), 4u);
        // After the two stores come two reads from the same memory, argument 1 for the parameter
        // set and 3 for its teach table. A read from the other memory would prove nothing about
        // the store.
        EXPECT_EQ(requests[2], requestLine(getOrder, 1));
        EXPECT_EQ(requests[3], requestLine(getOrder, 3));
    }
    // The read-back values are only compared: they neither replace the configuration nor reach the
    // display.
    EXPECT_EQ(s.state().config, edited());
    EXPECT_FALSE(s.effects().sawPrefix("showParameterSet"));
}

TEST(VerifiedWrites, TheStoreDifferentFaultIsCaughtAndTheShownRecordsStay) {
    // Words are stored low byte first, so inverting the first byte changes the low half. 640 is
    // 0x0280 and becomes 0x027F, 639; 32 is 0x0020 and becomes 0x00DF, 223.
    struct Case {
        const char* fault;
        const char* text;
    } cases[] = {
        // Every store inverts its first byte: the parameter set's power differs first.
        {"fault store-different",
         "VERIFY FAILED: Power sent 640, read 639 - Transmission successful [SET1] - Line Ok!"},
        // Only every second store: the set is right, the teach table's first word is not.
        {"fault store-different 2",
         "VERIFY FAILED: teach row 1 Frequency at max. Amplitude sent 32, read 223 - "
         "Transmission successful [SET1] - Line Ok!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A new simulator for each case keeps the fault and the stores of the case before out of
        // this one.
        SimLink s;
        ASSERT_TRUE(s.ready());
        s.state().verifyWrites = true;
        s.state().config = edited();
        ASSERT_FALSE(s.control(c.fault).empty());
        EXPECT_EQ(s.effects().note(SendParameters(s.link(), TransferTarget::Ram, 1)).outcome,
                  Outcome::VerifyFailed);
        EXPECT_EQ(s.state().statusText, c.text);
        EXPECT_EQ(s.state().config, edited());
        EXPECT_EQ(s.effects().calls.back(), std::string("status:") + c.text);
    }
}

TEST(VerifiedWrites, AFailedReadBackIsNoVerification) {
    SimLink s;
    ASSERT_TRUE(s.ready());
    s.state().verifyWrites = true;
    // The two sends are answered, the first read-back request is not.
    ASSERT_FALSE(s.control("fault no-reply 3").empty());
    // The outcome is VerifyFailed and not Failed, because the sensor did confirm both stores; the
    // text keeps that success after the failure.
    EXPECT_EQ(s.effects().note(SendParameters(s.link(), TransferTarget::Eeprom, 0)).outcome,
              Outcome::VerifyFailed);
    EXPECT_EQ(s.state().statusText,
              "VERIFY FAILED: read-back failed - Transmission successful [SET0] - Line Ok!");
}

TEST(VerifiedWrites, KavrelctlPushVerifies) {
    sim::testing::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    TempDir dir;
    const std::string file = dir.file("power.ini");
    IniDocument ini;
    ini.putInt("PSET0", "Power", 500);
    ASSERT_TRUE(writeIniFile(file, ini).ok());
    const std::vector<std::string> push = {
        "push", "--tcp", "127.0.0.1:" + std::to_string(sim.tcpPort()), "-i", file, "--verify"};

    const KavrelctlRun verified = runKavrelctl(push);
    EXPECT_EQ(verified.exit, 0);
    // Both sets are pushed, so the last status of a good run names SET1.
    EXPECT_EQ(verified.lastStatus(), "Transmission successful [SET1] - Line Ok! - verified");

    ASSERT_FALSE(sim.control("fault store-different").empty());
    const KavrelctlRun caught = runKavrelctl(push);
    // Exit code 6 reports the failed verification. 500 is 0x01F4 and reads back as 0x010B, 267.
    // The last status now names SET0: the push ends at the first set that fails.
    EXPECT_EQ(caught.exit, 6);
    EXPECT_EQ(
        caught.lastStatus(),
        "VERIFY FAILED: Power sent 500, read 267 - Transmission successful [SET0] - Line Ok!");
}

}  // namespace
}  // namespace kavrel::testing
