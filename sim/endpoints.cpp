/*
 * Serves the simulated sensor over TCP and a pseudo-terminal, and takes control lines from stdin
 * or a control connection. start() opens what the options ask for and must succeed before run(), a
 * single ppoll loop. In each pass, received bytes go to the stream's LinkSession and control lines
 * to execute(); then pump() sends what the sessions have ready. Sessions and commands work on the
 * same model and fault plan, in one thread and without locks. A negative descriptor marks an
 * endpoint that is not there.
 */
#include "sim/endpoints.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "sim/control_command.h"
#include "sim/eeprom_file.h"
#include "sim/surfaces.h"
#include "sim/tcp_listener.h"

namespace kavrel::sim {
namespace {

// One read per ready descriptor takes at most this much; what is left makes the next ppoll return
// at once, so no endpoint starves the others.
constexpr std::size_t kReadChunk = 4096;

// Flushed at once, because stdout into a pipe is block buffered and a waiting script would not see
// the text.
void say(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
}

// Control answers must not stall the loop when nobody reads our stdout: with no room in the
// pipe the answer is dropped.
void answerOnStdout(const std::string& text) {
    // The zero timeout makes this a look at the pipe, not a wait.
    pollfd p{1, POLLOUT, 0};
    if (::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT)) (void)::write(1, text.data(), text.size());
}

// Resetting the caller's variable makes a second call harmless and takes the endpoint out of the
// poll list.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A deadline already past gives zero, since ppoll rejects a negative timeout. A wait of 1.5 s
// becomes 1 s and 500,000,000 ns.
timespec untilDeadline(Clock::time_point deadline, Clock::time_point now) {
    const auto wait = std::max(Clock::duration::zero(), deadline - now);
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(wait).count();
    return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The client has closed its side (or the connection broke), whether or not unread bytes remain.
bool peerHasLeft(int fd) {
    // A read would report the close only after all unread bytes were taken; POLLRDHUP tells of it
    // right away. POLLHUP and POLLERR are reported without being asked for.
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

// Says what the pollfd at the same index belongs to, as a descriptor number alone does not.
enum class Slot { Signal, TcpListen, TcpClient, Pty, Stdin, ControlListen, ControlClient };

}  // namespace

SimServer::SimServer(SimOptions options, SensorModel& model, FaultPlan& faults)
    : options_(std::move(options)), model_(model), faults_(faults) {}

// ptyStream_.fd is not closed here because it is only borrowed from pty_.
SimServer::~SimServer() {
    closeFd(tcpClient_.fd);
    closeFd(controlClient_.fd);
    closeFd(tcpListen_);
    closeFd(controlListen_);
    closeFd(signalFd_);
}

// The hooks capture this, so a session must not outlive the server, nor may the server move while
// one exists.
std::unique_ptr<LinkSession> SimServer::makeSession(bool isTcp) {
    SessionHooks hooks;
    hooks.requestReceived = [this](const ReceivedFrame& f) { log_.write(f.bytes); };
    hooks.eepromWritten = [this] { saveEeprom(); };
    // The serial line is paced by its wire; over TCP the sensor's measurement cycle sets the pace.
    LineClock clock{lineStart_, Clock::duration::zero()};
    // With cycleMs at 20 the period is 20 ms; the pseudo-terminal keeps a period of zero. Both
    // clocks count from the same lineStart_.
    if (isTcp) clock.period = std::chrono::milliseconds{options_.cycleMs};
    return std::make_unique<LinkSession>(model_, faults_, !isTcp, std::move(hooks), clock);
}

void SimServer::acceptTcpClient() {
    const int fd = acceptClient(tcpListen_);
    if (fd < 0) return;
    // A client that has just hung up to connect anew is not the one keeping the sensor busy.
    if (tcpClient_.fd >= 0 && peerHasLeft(tcpClient_.fd)) closeTcpClient();
    // One client at a time: a second one is accepted and closed at once, so it sees a busy sensor
    // instead of waiting in the listen queue.
    if (tcpClient_.fd >= 0) {
        ::close(fd);
        return;
    }
    tcpClient_.fd = fd;
    tcpClient_.session = makeSession(true);
    tcpClient_.writesBlocked = false;
}

double SimServer::lineSeconds() const {
    return std::chrono::duration<double>(Clock::now() - lineStart_).count();
}

// Called from a session's hook after an EEPROM write. A failed save is only reported on stderr and
// the simulator runs on; without a path nothing is stored.
void SimServer::saveEeprom() {
    if (options_.eepromPath.empty()) return;
    if (const auto error = saveEepromFile(options_.eepromPath, model_.eeprom()); !error.empty())
        std::fprintf(stderr, "kavrel-sim: %s\n", error.c_str());
}

// Returns an empty text on success, otherwise the reason. Whatever was opened before a failure is
// left to the destructor.
std::string SimServer::start() {
    // A closed stdin would let the next socket become descriptor 0 and pass for the console.
    if (::fcntl(0, F_GETFD) < 0) {
        // open takes the lowest free descriptor, normally 0 itself, and then nothing is left to
        // do. Only another number has to be copied to 0.
        const int null = ::open("/dev/null", O_RDONLY);
        if (null > 0) ::dup2(null, 0), ::close(null);
    }
    ::signal(SIGPIPE, SIG_IGN);
    // The signals must be blocked, or their default action would end the process before the loop
    // could read them from the descriptor.
    sigset_t mask;
    sigemptyset(&mask);
    sigaddset(&mask, SIGINT);
    sigaddset(&mask, SIGTERM);
    sigaddset(&mask, SIGHUP);  // the console went away: end as cleanly as on SIGTERM
    ::sigprocmask(SIG_BLOCK, &mask, nullptr);
    signalFd_ = ::signalfd(-1, &mask, SFD_NONBLOCK | SFD_CLOEXEC);
    if (signalFd_ < 0) return "signalfd failed";

    if (!options_.logPath.empty() && !log_.open(options_.logPath))
        return "cannot write log file " + options_.logPath;

    std::string ready;
    if (options_.tcpPort) {
        const Listener l = listenTcp(options_.listenAddress, *options_.tcpPort);
        if (l.fd < 0) return l.error;
        tcpListen_ = l.fd;
        ready += "tcp " + options_.listenAddress + ":" + std::to_string(l.port) + "\n";
    }
    if (!options_.ptyPath.empty()) {
        if (auto error = pty_.open(options_.ptyPath); !error.empty()) return error;
        ptyStream_.fd = pty_.masterFd();
        ptyStream_.session = makeSession(false);
        ready += "pty " + options_.ptyPath + "\n";
    }
    if (options_.controlPort) {
        const Listener l = listenTcp(options_.listenAddress, *options_.controlPort);
        if (l.fd < 0) return l.error;
        controlListen_ = l.fd;
        ready += "control " + options_.listenAddress + ":" + std::to_string(l.port) + "\n";
    }
    // Printed only once every requested endpoint is open, so a script may connect as soon as it
    // reads these lines. The ports are those the listeners report.
    say(ready);
    return {};
}

void SimServer::run() {
    std::vector<pollfd> fds;
    std::vector<Slot> slots;
    while (!quit_) {
        // Rebuilt in every pass, since clients come and go and the wanted events change.
        fds.clear();
        slots.clear();
        // The only place that adds to either list, which keeps their indexes in step.
        const auto watch = [&](int fd, short events, Slot slot) {
            fds.push_back({fd, events, 0});
            slots.push_back(slot);
        };
        watch(signalFd_, POLLIN, Slot::Signal);
        if (tcpListen_ >= 0) watch(tcpListen_, POLLIN, Slot::TcpListen);
        for (auto [stream, slot] :
             {std::pair{&tcpClient_, Slot::TcpClient}, std::pair{&ptyStream_, Slot::Pty}}) {
            if (stream->fd < 0) continue;
            // A backlogged session is not read, so further bytes wait in the kernel and slow the
            // sender down. Hang-ups and errors are still reported.
            short events = stream->session->backlogged() ? 0 : POLLIN;
            if (stream->writesBlocked) events |= POLLOUT;
            watch(stream->fd, events, slot);
        }
        if (stdinOpen_) watch(0, POLLIN, Slot::Stdin);
        // While a control client is connected the listener is not watched, so the next one waits
        // in the queue instead of being refused.
        if (controlListen_ >= 0 && controlClient_.fd < 0)
            watch(controlListen_, POLLIN, Slot::ControlListen);
        if (controlClient_.fd >= 0) watch(controlClient_.fd, POLLIN, Slot::ControlClient);

        // The earlier of the two sessions' wake times bounds the wait. With none, ppoll sleeps
        // until a descriptor is ready.
        std::optional<Clock::time_point> wake;
        for (const Stream* s : {&tcpClient_, &ptyStream_}) {
            if (s->fd < 0) continue;
            if (const auto w = s->session->nextWake(s->writesBlocked); w && (!wake || *w < *wake))
                wake = w;
        }
        timespec timeout{};
        if (wake) timeout = untilDeadline(*wake, Clock::now());
        const int ready = ::ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr);
        // An interrupted wait is no failure: the descriptor loop is skipped, and the streams are
        // still pumped below.
        if (ready < 0 && errno != EINTR) {
            std::perror("kavrel-sim: ppoll");
            return;
        }

        // Taken after the wait and shared by the whole pass, so receiving and sending reckon with
        // the same moment.
        const auto now = Clock::now();
        for (std::size_t i = 0; ready > 0 && i < fds.size(); ++i) {
            const short revents = fds[i].revents;
            if (revents == 0) continue;
            switch (slots[i]) {
                case Slot::Signal:
                    // The signal is left unread, as the loop ends after this pass.
                    quit_ = true;
                    break;
                case Slot::TcpListen:
                    acceptTcpClient();
                    break;
                case Slot::TcpClient:
                case Slot::Pty: {
                    const bool isTcp = slots[i] == Slot::TcpClient;
                    Stream& s = isTcp ? tcpClient_ : ptyStream_;
                    // Cleared before pump() runs below, which then tries to write again in this
                    // same pass.
                    if (revents & POLLOUT) s.writesBlocked = false;
                    if (revents & (POLLIN | POLLHUP | POLLERR)) readStream(s, isTcp, now);
                    break;
                }
                case Slot::Stdin:
                    readControl(0, stdinLines_, 1, stdinOpen_);
                    break;
                case Slot::ControlListen:
                    controlClient_.fd = acceptClient(controlListen_);
                    // A fresh splitter keeps half a line from the previous client out of this
                    // one's first command.
                    controlClient_.lines = LineSplitter{};
                    break;
                case Slot::ControlClient: {
                    bool open = true;
                    readControl(controlClient_.fd, controlClient_.lines, controlClient_.fd, open);
                    if (!open) closeFd(controlClient_.fd);
                    break;
                }
            }
        }
        // Checked again because a handler above may have closed the client. Pumping after reading
        // lets an answer that is already due leave in the same pass.
        if (tcpClient_.fd >= 0) pump(tcpClient_, true, now);
        if (ptyStream_.fd >= 0) pump(ptyStream_, false, now);
    }
}

void SimServer::readStream(Stream& s, bool isTcp, Clock::time_point now) {
    std::uint8_t buffer[kReadChunk];
    const ssize_t n = ::read(s.fd, buffer, sizeof(buffer));
    if (n > 0) {
        s.session->received(std::span<const std::uint8_t>(buffer, static_cast<std::size_t>(n)),
                            now);
        return;
    }
    // Nothing to read just now. End of file (0) and real errors go on to the close below.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    // The TCP client went away; the next one to connect is served. A pseudo-terminal stays.
    if (isTcp) closeTcpClient();
}

void SimServer::pump(Stream& s, bool isTcp, Clock::time_point now) {
    s.session->expire(now);
    while (!s.writesBlocked) {
        const auto bytes = s.session->writable(now);
        if (bytes.empty()) break;
        // The pseudo-terminal is no socket, so send would fail on it.
        const ssize_t n = isTcp ? ::send(s.fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                                : ::write(s.fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN) {
                s.writesBlocked = true;
                break;
            }
            if (isTcp)
                closeTcpClient();
            else
                s.session->reset();
            // closeTcpClient() has destroyed the session, so the code below must not be reached.
            return;
        }
        s.session->wrote(static_cast<std::size_t>(n), now);
        // A short write means the kernel's buffer is full; waiting for POLLOUT spares a further
        // try. The session is told the true count, so the rest is not lost.
        if (static_cast<std::size_t>(n) < bytes.size()) s.writesBlocked = true;
    }
    if (s.session->disconnectRequested()) {
        // On TCP the conversation ends; a serial line has no such thing, the rest is just lost.
        if (isTcp)
            closeTcpClient();
        else
            s.session->reset();
    }
}

// Destroying the session drops its unsent bytes, and the cleared flag keeps the next client from
// starting out blocked.
void SimServer::closeTcpClient() {
    closeFd(tcpClient_.fd);
    tcpClient_.session.reset();
    tcpClient_.writesBlocked = false;
}

void SimServer::readControl(int fd, LineSplitter& lines, int replyFd, bool& open) {
    char buffer[kReadChunk];
    const ssize_t n = ::read(fd, buffer, sizeof(buffer));
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        // End of input (no console in CI, or the control client left) does not end the simulator.
        open = false;
        return;
    }
    for (const std::string& line :
         lines.feed(std::span<const char>(buffer, static_cast<std::size_t>(n)))) {
        // One read can bring several lines, or none complete; they are answered in order. The
        // answer to "quit" is sent before run() looks at quit_.
        const std::string answer = execute(line);
        if (answer.empty()) continue;
        if (replyFd == 1)
            answerOnStdout(answer);
        else
            (void)::send(replyFd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}

std::string SimServer::execute(const std::string& line) {
    using Kind = ControlCommand::Kind;
    // The splitter's marker for an overlong line is caught before parsing, so it gets an answer of
    // its own.
    if (line == LineSplitter::kOverflow) return "error: line too long\n";
    const auto parsed = parseControlCommand(line);
    if (!parsed.command) return "error: " + parsed.error + "\n";
    const ControlCommand& c = *parsed.command;
    switch (c.kind) {
        case Kind::Nothing:
            return {};
        case Kind::SetFault:
            faults_.set(c.fault);
            return "ok fault " + std::string(faultName(c.fault.kind)) + "\n";
        case Kind::FaultsOff:
            faults_.clear();
            return "ok faults off\n";
        case Kind::Input:
            model_.setExternalInput(c.value == 1);
            return "ok input " + std::to_string(c.value) + "\n";
        case Kind::Baud:
            model_.setBaudIndex(c.value);
            return "ok baud " + std::to_string(c.value) + "\n";
        case Kind::Surface:
            if (model_.replaying()) return "error: a recording is replayed, no surfaces pass\n";
            // Commands count surfaces from 1 and the line from 0: "surface 3" holds index 2, while
            // "auto" arrives as 0 and lets the line move on from the present time.
            if (c.value == 0)
                model_.line().resume(lineSeconds());
            else
                model_.line().hold(c.value - 1);
            return "ok " + surfaceText() + "\n";
        case Kind::Status:
            return statusText();
        case Kind::Help:
            return usageText();
        case Kind::Quit:
            quit_ = true;
            return "ok quit\n";
    }
    return {};
}

std::string SimServer::surfaceText() const {
    if (model_.replaying()) {
        const std::uint64_t served = model_.replayServed();
        const std::uint64_t length = model_.replayLength();
        // The cycle wraps at the recording's length: of 5 cycles, the 5th served shows as 5 and
        // the 6th as 1. Zero served is handled apart, because subtracting 1 would wrap the
        // unsigned count.
        return "replay cycle " + std::to_string(served == 0 ? 1 : (served - 1) % length + 1) +
               " of " + std::to_string(length);
    }
    const auto surfaces = builtInSurfaces();
    const auto named = [&](int index) {
        return "surface " + std::to_string(index + 1) + " (" +
               std::string(surfaces[static_cast<std::size_t>(index)].name) + ")";
    };
    const LineView view = model_.line().at(lineSeconds());
    // Asked first, so a held line is never reported as changing over.
    if (model_.line().held()) return named(view.surface) + " held";
    if (view.changingOver())
        return "change-over from " + named(view.surface) + " to " + named(view.incoming);
    return named(view.surface);
}

std::string SimServer::statusText() const {
    std::string text = "baud " + std::to_string(model_.baudIndex()) + " (" +
                       std::to_string(kBaudRates[static_cast<std::size_t>(model_.baudIndex())]) +
                       "), active set " + std::to_string(model_.activeSet()) + ", faults:";
    if (faults_.rules().empty()) text += " none";
    // Each rule is shown as kind=value:everyN, so value 2 on every 3rd reads "=2:3" after the
    // name.
    for (const FaultRule& r : faults_.rules())
        text += " " + std::string(faultName(r.kind)) + "=" + std::to_string(r.value) + ":" +
                std::to_string(r.everyN);
    return text + ", " + surfaceText() + "\n";
}

}  // namespace kavrel::sim
