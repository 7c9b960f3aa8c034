#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/acquisition/run_result.h"
#include "core/protocol/frame.h"
#include "link/link.h"
#include "recording_effects.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"

namespace kavrel::testing {

// Limits for tests that check how an exchange ends rather than when: a silent sensor costs
// 0.6 s over TCP and 1 s over the pseudo-terminal instead of 2 s and 3 s, and the simulator's
// replies still come well within them.
inline constexpr LinkTimeouts kShortTimeouts{500, 100, 4000};

// Bytes of a run-result reply on the wire, header included.
inline constexpr std::size_t kRunResultReply = kHeaderSize + sizeof(RunResult);

// A running kavrel-sim with a request log, and a Link to it over TCP or its pseudo-terminal.
class SimLink {
  public:
    // Starts the simulator with `extraArgs`; `serial` opens COM port 1 mapped to its pty.
    explicit SimLink(std::vector<std::string> extraArgs = {}, bool serial = false,
                     LinkTimeouts timeouts = kShortTimeouts);

    bool ready() const { return opened_; }
    AppState& state() { return state_; }
    Link& link() { return *link_; }
    RecordingEffects& effects() { return effects_; }
    sim::testing::SimProcess& sim() { return *sim_; }

    // Sends a control line (e.g. "fault no-reply") to the simulator and returns its answer.
    std::string control(const std::string& line) { return sim_->control(line); }

    // The requests the simulator logged so far, one hex line each ("55 05 00 00 00 00 AA 3C").
    std::vector<std::string> requests() const;
    // Forgets the requests logged so far (later calls of requests() start after them).
    void markRequests();

  private:
    TempDir dir_;
    std::string logPath_;
    std::size_t seenRequests_ = 0;
    std::unique_ptr<sim::testing::SimProcess> sim_;
    AppState state_;
    RecordingEffects effects_;
    std::unique_ptr<Link> link_;
    bool opened_ = false;
};

// Runs the event loop until `done` holds, waking on every event (bytes arriving, a conversation
// closing), for at most `limitMs`. Returns whether `done` holds.
bool waitUntil(const std::function<bool()>& done, int limitMs = 5000);

// Waits until `bytes` bytes of a late or refused reply have reached the link outside an
// exchange, so the next exchange is the one to throw them away. Returns whether they did.
bool waitForUnread(SimLink& s, std::size_t bytes);

// Hex line of a request frame as the simulator logs it.
std::string requestLine(std::uint8_t order, std::uint16_t argument,
                        std::span<const std::uint8_t> data = {});

}  // namespace kavrel::testing
