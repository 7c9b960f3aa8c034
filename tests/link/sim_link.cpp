/*
 * Starts a simulator process, connects a Link to it over TCP or a pseudo-terminal, and reads back
 * the requests that the simulator logs. Tests compare those lines with requestLine, which formats
 * a frame built by the protocol code. The wait helpers run the Qt event loop, so a
 * QCoreApplication must exist.
 */
#include "sim_link.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <fstream>

#include "core/protocol/frame.h"

namespace kavrel::testing {

SimLink::SimLink(std::vector<std::string> extraArgs, bool serial, LinkTimeouts timeouts)
    : logPath_(dir_.file("requests.log")) {
    std::vector<std::string> args = {"--log", logPath_};
    if (serial)
        args.insert(args.end(), {"--pty", dir_.file("pty")});
    else
        args.insert(args.end(), {"--tcp", "0"});
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    sim_ = std::make_unique<sim::testing::SimProcess>(args);
    link_ = std::make_unique<Link>(state_, timeouts);
    effects_.listenTo(*link_);
    if (!sim_->ready()) return;
    if (serial) {
        // The map must be in place before the port is opened, since it leads COM port 1 to the
        // simulator's pseudo-terminal.
        link_->setSerialDeviceMap(SerialDeviceMap{{{1, sim_->ptyPath()}}});
        state_.linkKind = LinkKind::Rs232;
        state_.comOpenResult = link_->OpenComPort(1, 4);
        opened_ = state_.comOpenResult == 1;
    } else {
        state_.linkKind = LinkKind::Tcp;
        state_.ipAddress = "127.0.0.1";
        state_.tcpPort = sim_->tcpPort();
        opened_ = link_->ConnectTcp() == 1;
    }
    // Drops what connecting emitted, so tests start with an empty record.
    effects_.clear();
}

std::vector<std::string> SimLink::requests() const {
    std::ifstream in(logPath_);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    lines.erase(lines.begin(),
                lines.begin() + static_cast<std::ptrdiff_t>(std::min(seenRequests_, lines.size())));
    return lines;
}

void SimLink::markRequests() {
    // Adds to the count because requests() already leaves out the lines seen before.
    seenRequests_ += requests().size();
}

bool waitUntil(const std::function<bool()>& done, int limitMs) {
    QTimer deadline;
    deadline.setSingleShot(true);
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 remaining = limitMs - clock.elapsed();
        if (remaining <= 0) return false;
        // The timer wakes processEvents, which would otherwise block past the limit if no other
        // event came.
        deadline.start(static_cast<int>(remaining));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool waitForUnread(SimLink& s, std::size_t bytes) {
    return waitUntil([&] { return s.link().unreadBytes() >= bytes; });
}

std::string requestLine(std::uint8_t order, std::uint16_t argument,
                        std::span<const std::uint8_t> data) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : BuildFrameBytes(order, argument, data)) {
        if (!text.empty()) text.push_back(' ');
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    }
    return text;
}

}  // namespace kavrel::testing
