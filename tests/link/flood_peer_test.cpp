// A peer that keeps sending while no exchange waits (a faulty sensor, a wrong host), with valid
// reply frames or random bytes, over TCP and the serial line: the program's memory stays
// bounded, what came is thrown away and counted, and once the peer stops the next exchange works.
#include <gtest/gtest.h>
#include <signal.h>

#include <QElapsedTimer>
#include <QProcess>
#include <fstream>

#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/link.h"
#include "recording_effects.h"
#include "sim/testing/sim_process.h"
#include "sim_link.h"
#include "soak/resident_memory.h"
#include "support/flood_proxy_process.h"

namespace kavrel::testing {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
// Held back at a flood this large, today's unbounded buffer would have taken it all.
constexpr std::uint64_t kFloodLimit = 256 * kMiB;
constexpr std::uint64_t kResidentGrowthLimit = 32 * kMiB;
constexpr int kFloodMs = 3000;
// Long enough for what the peer's and our system buffers still hold to be dropped.
constexpr int kSettleMs = 1500;

struct FloodCase {
    const char* name;
    bool frames;
    bool serial;
};

class FloodPeer : public ::testing::TestWithParam<FloodCase> {};

void runEventsFor(int ms) {
    waitUntil([] { return false; }, ms);
}

TEST_P(FloodPeer, MemoryStaysBoundedAndTheNextExchangeWorks) {
    const FloodCase c = GetParam();
    sim::testing::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    FloodProxy proxy(sim.tcpPort(), c.serial);
    ASSERT_TRUE(proxy.ready());

    AppState state;
    RecordingEffects effects;
    Link link(state, kShortTimeouts);
    effects.listenTo(link);
    if (c.serial) {
        link.setSerialDeviceMap(SerialDeviceMap{{{1, proxy.ptyPath()}}});
        state.linkKind = LinkKind::Rs232;
        ASSERT_EQ(state.comOpenResult = link.OpenComPort(1, 4), 1);
    } else {
        state.linkKind = LinkKind::Tcp;
        state.ipAddress = "127.0.0.1";
        state.tcpPort = proxy.tcpPort();
        ASSERT_EQ(link.ConnectTcp(), 1);
    }
    ASSERT_EQ(Exchange(link, ORDER_ECHO, 0), 1) << state.statusText;
    const std::uint64_t before = soak::residentBytes();

    ASSERT_TRUE(proxy.flood(c.frames, kFloodLimit));
    runEventsFor(kFloodMs);
    const std::uint64_t during = soak::residentBytes();
    const std::uint64_t flooded = proxy.quiet();
    runEventsFor(kSettleMs);

    EXPECT_LT(during, before + kResidentGrowthLimit)
        << (during - before) / kMiB << " MiB more after " << flooded / kMiB << " MiB of flood";
    EXPECT_GT(flooded, 0u);
    EXPECT_LT(flooded, kFloodLimit) << "the peer was not held back";
    ASSERT_EQ(Exchange(link, ORDER_ECHO, 0), 1) << state.statusText;
    EXPECT_EQ(link.statistics().exchanges, 2u);
    EXPECT_EQ(link.statistics().badHeaders, 0u);
    if (c.serial) {
        // The serial line's own buffers hold a little that no count reaches; flushed all the same.
        EXPECT_GT(link.statistics().unexpectedBytes, 0u);
        EXPECT_LE(link.statistics().unexpectedBytes, flooded);
    } else {
        EXPECT_EQ(link.statistics().unexpectedBytes, flooded);
    }
    EXPECT_NE(linkStatisticsCounts(link.statistics()).find(" unexpected bytes"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Peers, FloodPeer,
                         ::testing::Values(FloodCase{"TcpFrames", true, false},
                                           FloodCase{"TcpGarbage", false, false},
                                           FloodCase{"SerialFrames", true, true},
                                           FloodCase{"SerialGarbage", false, true}),
                         [](const auto& suite) { return std::string(suite.param.name); });

// The resident set of process `pid` in bytes, from /proc (0 where it cannot be read).
std::uint64_t residentBytesOf(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
    return 0;
}

class FloodedKavrelctl : public ::testing::TestWithParam<FloodCase> {};

// kavrelctl polls on through a flood with --reconnect: its memory stays bounded, the flood is
// counted in its statistics, and results come again once the peer is quiet.
TEST_P(FloodedKavrelctl, RunGoesOnAfterTheFloodAndCountsIt) {
    const FloodCase c = GetParam();
    sim::testing::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    FloodProxy proxy(sim.tcpPort());
    ASSERT_TRUE(proxy.ready());

    QProcess run;
    run.start(KAVRELCTL_BINARY, {"run", "--tcp", "127.0.0.1:" + QString::number(proxy.tcpPort()),
                                 "--reconnect", "--stats"});
    ASSERT_TRUE(run.waitForStarted(10000));
    std::string out;
    const auto readOut = [&] { out += run.readAllStandardOutput().toStdString(); };
    // Identified and polling: results come.
    for (int i = 0; i < 100 && out.size() < 2000; ++i) {
        run.waitForReadyRead(100);
        readOut();
    }
    ASSERT_GE(out.size(), 2000u) << run.readAllStandardError().toStdString();
    const std::uint64_t before = residentBytesOf(run.processId());

    constexpr std::uint64_t kFlood = 64 * kMiB;
    ASSERT_TRUE(proxy.flood(c.frames, kFlood));
    std::uint64_t most = 0;
    QElapsedTimer clock;
    clock.start();
    while (proxy.status().find("flooding yes") != std::string::npos && clock.elapsed() < 30000) {
        most = std::max(most, residentBytesOf(run.processId()));
        run.waitForReadyRead(50);
        readOut();
    }
    EXPECT_EQ(proxy.flooded(), kFlood);
    const std::size_t afterFlood = out.size();
    for (int i = 0; i < 100 && out.size() < afterFlood + 2000; ++i) {
        run.waitForReadyRead(100);
        readOut();
    }
    EXPECT_GE(out.size(), afterFlood + 2000u) << "no results after the flood";

    ::kill(static_cast<pid_t>(run.processId()), SIGINT);
    ASSERT_TRUE(run.waitForFinished(30000));
    readOut();
    // The statistics are said on standard error, beside the status texts.
    const std::string err = run.readAllStandardError().toStdString();
    EXPECT_EQ(run.exitCode(), 0) << err;
    EXPECT_LT(most, before + kResidentGrowthLimit) << (most - before) / kMiB << " MiB more";
    const auto stats = err.find("link statistics: ");
    ASSERT_NE(stats, std::string::npos)
        << err.substr(err.size() - std::min<std::size_t>(err.size(), 500));
    const std::string line = err.substr(stats, err.find('\n', stats) - stats);
    EXPECT_NE(line.find(" unexpected bytes"), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P(Peers, FloodedKavrelctl,
                         ::testing::Values(FloodCase{"Frames", true, false},
                                           FloodCase{"Garbage", false, false}),
                         [](const auto& suite) { return std::string(suite.param.name); });

}  // namespace
}  // namespace kavrel::testing
