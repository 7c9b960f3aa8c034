#pragma once

#include <memory>
#include <string>
#include <vector>

#include "link/link.h"
#include "recording_effects.h"
#include "sim/testing/sim_process.h"
#include "support/temp_dir.h"

namespace kavrel::testing {

// A running kavrel-sim with a request log, and a Link to it over TCP or its pseudo-terminal.
class SimLink {
  public:
    // Starts the simulator with `extraArgs`; `serial` opens COM port 1 mapped to its pty.
    explicit SimLink(std::vector<std::string> extraArgs = {}, bool serial = false);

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

// Runs the event loop for `ms` milliseconds (lets late replies arrive while the link idles).
void idle(int ms);

// Hex line of a request frame as the simulator logs it.
std::string requestLine(std::uint8_t order, std::uint16_t argument,
                        std::span<const std::uint8_t> data = {});

}  // namespace kavrel::testing
