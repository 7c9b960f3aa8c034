// The window connected to a peer that keeps sending (valid reply frames or random bytes) while
// no exchange waits: its memory stays bounded, and once the peer is quiet the user's next GET
// works and the connection page's statistics count every byte of the flood.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "soak/resident_memory.h"
#include "support/flood_proxy_process.h"
#include "window/connection_page.h"
#include "window_session.h"

namespace kavrel::test {
namespace {

constexpr std::uint64_t kMiB = 1024 * 1024;
constexpr std::uint64_t kFloodLimit = 256 * kMiB;

void runEventsFor(int ms) {
    testing::waitFor([] { return false; }, ms);
}

TEST(FloodingPeer, TheWindowStaysBoundedAndTheNextGetWorks) {
    for (const bool frames : {true, false}) {
        SCOPED_TRACE(frames ? "valid frames" : "random bytes");
        const auto sim = startSimulator();
        ASSERT_TRUE(sim && sim->ready());
        testing::FloodProxy proxy(sim->tcpPort());
        ASSERT_TRUE(proxy.ready());
        WindowSession s;
        s.writeConfig(kNoSensorConfig);
        s.start();
        MainWindow& w = s.window();
        connectOverTcp(s, proxy.tcpPort());
        ASSERT_EQ(s.state.tcpConnectResult, 1);
        runEventsFor(300);
        const std::uint64_t idle = soak::residentBytes();

        ASSERT_TRUE(proxy.flood(frames, kFloodLimit));
        runEventsFor(3000);
        const std::uint64_t flooding = soak::residentBytes();
        const std::uint64_t flooded = proxy.quiet();
        runEventsFor(1500);
        EXPECT_LT(flooding, idle + 32 * kMiB) << (flooding - idle) / kMiB << " MiB more";
        EXPECT_LT(flooded, kFloodLimit) << "the peer was not held back";

        control<QRadioButton>(w, "RBTRam")->click();
        control<QPushButton>(w, "BTNGet")->click();
        EXPECT_NE(s.state.statusText.find("Line Ok!"), std::string::npos) << s.state.statusText;
        EXPECT_EQ(w.link().statistics().unexpectedBytes, flooded);
        w.connectionPage().showLinkStatistics();
        const QString shown = control<QLabel>(w, "TEXTlinkStatistics")->text();
        EXPECT_TRUE(shown.contains(QString::number(flooded) + " unexpected bytes"))
            << shown.toStdString();
    }
}

}  // namespace
}  // namespace kavrel::test
