/*
 * Opens the link a verb asked for, watches for Ctrl-C while it is used and turns what happened
 * into an exit code. startVerb() parses the words into link options, the session is built from
 * them, open() starts the trace and connects, and finish() or finishWith() ends the verb with its
 * messages. Along the way the flags busy_, unreachable_, wrongSensor_ and lineLost_ record causes
 * that failureCode() later ranks. Interrupts travel from the signal handler through a pipe into
 * Qt's event loop, so they take effect when events are processed.
 */
#include "sensor_session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

#include "core/protocol/baud_rates.h"
#include "hex_text.h"
#include "link/identification.h"
#include "messages.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

std::optional<int> baudIndexOf(std::string_view text) {
    const auto rate = parseNumber(text, 10'000'000);
    if (!rate) return std::nullopt;
    // The bare name would mean this function, which hides the one in kavrel; hence the qualified
    // call.
    return kavrel::baudIndexOf(*rate);
}

// Static because a signal handler gets no object to work with. The handler writes to [1], the
// notifier reads from [0], and -1 means that no pipe has been made yet.
int interruptPipe[2] = {-1, -1};

// A conversation the sensor ends this soon after the connect, before it answered anything, was
// refused: a sensor serves one client, and another program holds it.
constexpr qint64 kClosedAtOnceMs = 1000;
// Ten minutes. The message in millisecondsOption() repeats the figure and has to change with it.
constexpr unsigned long kMaxTimeoutMs = 600'000;

// An empty result means either an absent option or a wrong one, and `bad` tells them apart. It is
// only ever set here, so the caller can share one flag between several options.
std::optional<int> millisecondsOption(const VerbArgs& args, std::string_view name,
                                      std::string& error, bool& bad) {
    const auto text = args.option(name);
    if (!text) return std::nullopt;
    const auto ms = parseNumber(*text, kMaxTimeoutMs);
    if (!ms || *ms == 0) {
        error = std::string(name) + " takes milliseconds from 1 to 600000";
        bad = true;
        return std::nullopt;
    }
    return static_cast<int>(*ms);
}

LinkTimeouts timeoutsOf(const LinkOptions& options) {
    LinkTimeouts timeouts;
    if (options.replyTimeoutMs) {
        // The limit given is the whole wait, on either line.
        timeouts.replyMs = *options.replyTimeoutMs;
        timeouts.tcpExtraWaitMs = 0;
    }
    if (options.connectTimeoutMs) timeouts.tcpConnectMs = *options.connectTimeoutMs;
    return timeouts;
}

// Does nothing but write(), which is allowed in a signal handler where Qt calls are not. The
// result can be ignored: if the pipe is full, bytes that will wake the loop are already waiting.
void onInterruptSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}

}  // namespace

const std::vector<std::string_view> kLinkOptionNames = {
    "--tcp", "--serial", "--baud", "--trace", "--timeout", "--connect-timeout"};
const std::vector<std::string_view> kLinkSwitchNames = {"--stats"};

std::optional<LinkOptions> parseLinkOptions(const VerbArgs& args, std::string& error) {
    const auto tcp = args.option("--tcp");
    const auto serial = args.option("--serial");
    const auto baud = args.option("--baud");
    // Equal means both were given or neither; exactly one link is required.
    if (tcp.has_value() == serial.has_value()) {
        error = "give the link as --tcp HOST[:PORT] or --serial DEVICE [--baud RATE]";
        return std::nullopt;
    }
    LinkOptions options;
    options.printStatistics = args.given("--stats");
    options.tracePath = args.option("--trace");
    bool bad = false;
    // Both options are read before `bad` is tested, so when both are wrong the message names the
    // second.
    options.replyTimeoutMs = millisecondsOption(args, "--timeout", error, bad);
    options.connectTimeoutMs = millisecondsOption(args, "--connect-timeout", error, bad);
    if (bad) return std::nullopt;
    const auto format = formatOption(args);
    if (!format) {
        error = kFormatError;
        return std::nullopt;
    }
    options.format = *format;
    if (tcp) {
        if (baud) {
            error = "--baud belongs to --serial";
            return std::nullopt;
        }
        options.kind = LinkKind::Tcp;
        options.host = *tcp;
        // The last colon splits host and port: "sensor:4000" gives host "sensor" and port 4000.
        // Without a colon the default port stays.
        if (const auto colon = tcp->rfind(':'); colon != std::string::npos) {
            const auto port = parseNumber(std::string_view(*tcp).substr(colon + 1), 65535);
            if (!port) {
                error = "PORT must be a number from 0 to 65535";
                return std::nullopt;
            }
            options.host = tcp->substr(0, colon);
            options.tcpPort = static_cast<int>(*port);
        }
        // Catches ":4000" too, where the host before the colon is empty.
        if (options.host.empty()) {
            error = "--tcp needs a host";
            return std::nullopt;
        }
        return options;
    }
    options.kind = LinkKind::Rs232;
    options.device = *serial;
    if (baud) {
        const auto index = baudIndexOf(*baud);
        if (!index) {
            error = "RATE must be 9600, 19200, 38400, 57600 or 115200";
            return std::nullopt;
        }
        options.baudIndex = *index;
    }
    return options;
}

// Holds the notifier and the signal actions found at the start, which the destructor puts back.
struct SensorSession::InterruptWatch {
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
};

SensorSession::SensorSession(const LinkOptions& options) : options_(options) {
    static char name[] = "kavrelctl";
    // QCoreApplication keeps referring to argc and argv, so both must live as long as it does.
    argv_ = {name, nullptr};
    // The application comes first, because the Qt objects made below need it for their events.
    app_ = std::make_unique<QCoreApplication>(argc_, argv_.data());
    link_ = std::make_unique<Link>(state_, timeoutsOf(options));
    effects_.listenTo(*link_);
    QObject::connect(link_.get(), &Link::lineEvent, [this](const LineEvent& event) {
        if (event.kind == LineEvent::Kind::Lost) onLineLost();
    });

    interrupt_ = std::make_unique<InterruptWatch>();
    // The pipe is made once and used again by a later session. Non-blocking ends keep the handler
    // from hanging and let the drain loop finish. If it cannot be made, no handler is installed
    // and the signals keep their earlier effect.
    if (interruptPipe[0] < 0 && ::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    interrupt_->notifier =
        std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(interrupt_->notifier.get(), &QSocketNotifier::activated, [this] {
        // Emptied completely, since the notifier would fire again for any byte left. Several
        // signals in a row thus become one request.
        char drained[16];
        while (::read(interruptPipe[0], drained, sizeof drained) > 0) {
        }
        link_->requestQuit();
    });
    // The handlers go in last, when the notifier is ready to receive what they write.
    struct sigaction action {};
    action.sa_handler = onInterruptSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &interrupt_->previousInt);
    ::sigaction(SIGTERM, &action, &interrupt_->previousTerm);
}

SensorSession::~SensorSession() {
    // A notifier exists only if the constructor got as far as installing the handlers, so only
    // then is there something to restore.
    if (interrupt_->notifier) {
        ::sigaction(SIGINT, &interrupt_->previousInt, nullptr);
        ::sigaction(SIGTERM, &interrupt_->previousTerm, nullptr);
    }
    // Goes before the link, because the notifier's slot calls into it.
    interrupt_.reset();
    link_->CloseComPort();
    link_->DisconnectTcp();
    link_.reset();
}

bool SensorSession::open() {
    // Started ahead of the connect, so the trace is already running when the line opens.
    if (options_.tracePath && !link_->startTrace(*options_.tracePath)) {
        const int error = link_->traceFailed() ? link_->traceFailure() : errno;
        state_.statusText = "kavrelctl: cannot write the trace file " + *options_.tracePath +
                            (error != 0 ? std::string(": ") + std::strerror(error) : "");
        return false;
    }
    return connectLink();
}

// With `report` false, as in a reconnect, a failure neither marks the sensor unreachable nor
// rewords the link's status text, which PollRecovery puts into its own message.
bool SensorSession::connectLink(bool report) {
    state_.linkKind = options_.kind;
    if (options_.kind == LinkKind::Tcp) {
        state_.ipAddress = options_.host;
        state_.portNumberText = std::to_string(options_.tcpPort);
        state_.tcpPort = options_.tcpPort;
        if (link_->ConnectTcp() == 1) {
            // Restarted at each connect for onLineLost(). The serial path never starts this clock,
            // so a lost serial line is not taken for a busy sensor.
            sinceConnect_.start();
            return true;
        }
        if (!report) return false;
        unreachable_ = true;
        // The link's text names the cause; where it tried is ours to say, the default port too.
        state_.statusText = "kavrelctl: no connection to " + options_.host + ':' +
                            std::to_string(options_.tcpPort) + ": " + state_.statusText;
        return false;
    }
    constexpr int kPort = 1;
    // OpenComPort() takes a number, so the device path is entered in the map under the one number
    // used here.
    link_->setSerialDeviceMap(SerialDeviceMap{{{kPort, options_.device}}});
    state_.comPort = kPort;
    state_.baudIndex = static_cast<std::uint16_t>(options_.baudIndex);
    // On a reconnect the earlier port may still be open.
    link_->CloseComPort();
    state_.comOpenResult = link_->OpenComPort(kPort, options_.baudIndex);
    if (state_.comOpenResult == 1) return true;
    if (!report) return false;
    unreachable_ = true;
    state_.statusText = "kavrelctl: cannot open " + options_.device + " at " +
                        std::to_string(kBaudRates[static_cast<std::size_t>(options_.baudIndex)]) +
                        " bit/s: " + state_.statusText;
    return false;
}

void SensorSession::onLineLost() {
    lineLost_ = true;
    // A line lost 200 ms after the connect with one exchange counted marks the sensor busy; lost
    // after 1500 ms, or with two exchanges counted, it is merely lost.
    if (sinceConnect_.isValid() && sinceConnect_.elapsed() < kClosedAtOnceMs &&
        link_->statistics().exchanges <= 1)
        busy_ = true;
}

bool SensorSession::exchangeFailed() const {
    // The counters are read as they stand at the end, so a fault that was recovered from counts as
    // well. That matters only once a verb has failed, as finish(true) does not ask.
    const LinkStatistics& s = link_->statistics();
    return s.timeouts + s.badHeaders + s.badData + s.errorReplies + s.lineErrors > 0 || lineLost_;
}

int SensorSession::failureCode() const {
    // The order ranks the causes. A busy sensor has also lost its line, so a later place would let
    // exchangeFailed() hide it behind the general sensor failure.
    if (busy_) return kExitBusy;
    if (unreachable_) return kExitUnreachable;
    if (wrongSensor_) return kExitWrongSensor;
    if (exchangeFailed()) return kExitSensorFailed;
    return kExitFailed;
}

int SensorSession::finish(bool ok) {
    return finishWith(ok ? kExitOk : failureCode(), !ok);
}

int SensorSession::finishWith(int exit, bool statusIsError) {
    // Stopped before the check below, so a failure that shows only while the trace is being ended
    // is still reported.
    if (link_->tracing()) link_->stopTrace();
    if (options_.tracePath && link_->traceFailed()) {
        const int error = link_->traceFailure();
        sayError("kavrelctl: cannot write the trace file " + *options_.tracePath +
                 (error != 0 ? std::string(": ") + std::strerror(error) : ""));
        // A failed trace turns success into failure but leaves the code of an earlier failure
        // alone.
        if (exit == kExitOk) exit = kExitFailed;
    }
    // Asked for by name, the statistics are said even with --quiet.
    if (options_.printStatistics) sayError(describeLinkStatistics(link_->statistics()));
    // Being busy replaces any failure code given, and its message takes the place of the status
    // text.
    if (busy_ && exit != kExitOk) {
        sayError(
            "kavrelctl: the sensor closed the connection at once: another program may hold it");
        return kExitBusy;
    }
    if (statusIsError)
        sayError(state_.statusText);
    else
        sayStatus(state_.statusText);
    return exit;
}

bool SensorSession::isExpectedSensor(std::int32_t expected) {
    if (!EchoCheck(*link_).done()) return false;
    // Both numbers are compared as 16 unsigned bits, so --expect-serial -1 and 65535 name the same
    // sensor.
    const auto serial = static_cast<std::uint16_t>(state_.hardwareRecord.serialNumber);
    if (serial == static_cast<std::uint16_t>(expected)) return true;
    // failureCode() turns this into the exit code for a wrong sensor when the caller finishes with
    // false.
    wrongSensor_ = true;
    state_.statusText = "kavrelctl: the sensor's serial number is " + std::to_string(serial) +
                        ", not " + std::to_string(static_cast<std::uint16_t>(expected)) +
                        " as --expect-serial says: nothing written";
    return false;
}

// False means a malformed value. An absent option returns true and leaves `expected` untouched.
bool expectedSerialOption(const VerbArgs& args, std::optional<std::int32_t>& expected) {
    const auto text = args.option("--expect-serial");
    if (!text) return true;
    const bool negative = text->starts_with('-');
    // The sign is cut off first and the limit follows it, which allows -32768 to 65535. "-0" is
    // refused below.
    const auto n =
        parseNumber(std::string_view(*text).substr(negative ? 1 : 0), negative ? 32768 : 65535);
    if (!n || (negative && *n == 0)) return false;
    expected = negative ? -static_cast<std::int32_t>(*n) : static_cast<std::int32_t>(*n);
    return true;
}

// Adds the link options to the verb's own and parses both. On a mistake it has already reported
// the usage error and put the code into `exit`, so the caller just returns that.
std::optional<VerbStart> startVerb(std::string_view verb, const std::vector<std::string>& words,
                                   std::vector<std::string_view> valued, int& exit,
                                   std::vector<std::string_view> switches) {
    valued.insert(valued.end(), kLinkOptionNames.begin(), kLinkOptionNames.end());
    switches.insert(switches.end(), kLinkSwitchNames.begin(), kLinkSwitchNames.end());
    std::string error;
    auto args = parseVerbArgs(words, valued, error, switches);
    std::optional<LinkOptions> link;
    // Skipped when the words did not parse, which keeps the first error message.
    if (args) link = parseLinkOptions(*args, error);
    if (!args || !link) {
        exit = usageError(verb, error);
        return std::nullopt;
    }
    return VerbStart{std::move(*args), *link};
}

// Three answers: the fallback when the option is absent, 0 or 1 when it is valid, and empty when
// it is wrong. A fallback of -1 lets the caller recognise absence.
std::optional<int> setOption(const VerbArgs& args, std::string_view name, int fallback) {
    const auto text = args.option(name);
    if (!text) return fallback;
    if (*text == "0" || *text == "1") return *text == "1" ? 1 : 0;
    return std::nullopt;
}

std::optional<TransferTarget> targetOption(const VerbArgs& args, std::string_view name) {
    const auto text = args.option(name);
    // RAM is the default; the EEPROM has to be asked for by name.
    if (!text || *text == "ram") return TransferTarget::Ram;
    if (*text == "eeprom") return TransferTarget::Eeprom;
    return std::nullopt;
}

}  // namespace kavrel::cli
