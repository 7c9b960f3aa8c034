#pragma once

#include <memory>
#include <string>

#include "sim/fault_plan.h"
#include "sim/line_splitter.h"
#include "sim/link_session.h"
#include "sim/pty_link.h"
#include "sim/request_log.h"
#include "sim/sensor_model.h"
#include "sim/sim_options.h"

namespace kavrel::sim {

// The simulator's single-threaded event loop: the TCP endpoint (one client at a time; a second
// connection is closed at once, so its client learns that the sensor is busy), the
// pseudo-terminal, the control channel on stdin and on an optional TCP port, and SIGINT/SIGTERM.
// It sleeps in ppoll() until a descriptor is ready or a reply, a paced byte or a time-out falls
// due.
class SimServer {
  public:
    SimServer(SimOptions options, SensorModel& model, FaultPlan& faults);
    ~SimServer();
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    // Opens every endpoint and prints the ready lines; an error text when one cannot be opened.
    std::string start();
    void run();

  private:
    struct Stream {
        int fd = -1;
        std::unique_ptr<LinkSession> session;
        bool writesBlocked = false;
    };
    struct ControlStream {
        int fd = -1;
        LineSplitter lines;
    };

    std::unique_ptr<LinkSession> makeSession(bool isTcp);
    void acceptTcpClient();
    double lineSeconds() const;
    void readStream(Stream& s, bool isTcp, Clock::time_point now);
    void pump(Stream& s, bool isTcp, Clock::time_point now);
    void closeTcpClient();
    void readControl(int fd, LineSplitter& lines, int replyFd, bool& open);
    std::string execute(const std::string& line);
    std::string statusText() const;
    void saveEeprom();
    std::string surfaceText() const;

    SimOptions options_;
    SensorModel& model_;
    FaultPlan& faults_;
    RequestLog log_;
    Clock::time_point lineStart_ = Clock::now();
    PtyLink pty_;
    int signalFd_ = -1;
    int tcpListen_ = -1;
    int controlListen_ = -1;
    Stream tcpClient_;
    Stream ptyStream_;
    ControlStream controlClient_;
    LineSplitter stdinLines_;
    bool stdinOpen_ = true;
    bool quit_ = false;
};

}  // namespace kavrel::sim
