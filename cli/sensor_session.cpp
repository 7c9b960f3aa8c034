#include "sensor_session.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <iostream>

#include "core/protocol/baud_rates.h"
#include "hex_text.h"
#include "verb.h"

namespace kavrel::cli {

namespace {

std::optional<int> baudIndexOf(std::string_view text) {
    const auto rate = parseNumber(text, 10'000'000);
    if (!rate) return std::nullopt;
    return kavrel::baudIndexOf(*rate);
}

int interruptPipe[2] = {-1, -1};

void onInterruptSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interruptPipe[1], &byte, 1);
}

}  // namespace

const std::vector<std::string_view> kLinkOptionNames = {"--tcp", "--serial", "--baud", "--trace"};
const std::vector<std::string_view> kLinkSwitchNames = {"--stats"};

std::optional<LinkOptions> parseLinkOptions(const VerbArgs& args, std::string& error) {
    const auto tcp = args.option("--tcp");
    const auto serial = args.option("--serial");
    const auto baud = args.option("--baud");
    if (tcp.has_value() == serial.has_value()) {
        error = "give the link as --tcp HOST[:PORT] or --serial DEVICE [--baud RATE]";
        return std::nullopt;
    }
    LinkOptions options;
    options.printStatistics = args.given("--stats");
    options.tracePath = args.option("--trace");
    if (tcp) {
        if (baud) {
            error = "--baud belongs to --serial";
            return std::nullopt;
        }
        options.kind = LinkKind::Tcp;
        options.host = *tcp;
        if (const auto colon = tcp->rfind(':'); colon != std::string::npos) {
            const auto port = parseNumber(std::string_view(*tcp).substr(colon + 1), 65535);
            if (!port) {
                error = "PORT must be a number from 0 to 65535";
                return std::nullopt;
            }
            options.host = tcp->substr(0, colon);
            options.tcpPort = static_cast<int>(*port);
        }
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

struct SensorSession::InterruptWatch {
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
};

SensorSession::SensorSession(const LinkOptions& options) : options_(options) {
    static char name[] = "kavrelctl";
    argv_ = {name, nullptr};
    app_ = std::make_unique<QCoreApplication>(argc_, argv_.data());
    link_ = std::make_unique<Link>(state_);
    effects_.listenTo(*link_);

    interrupt_ = std::make_unique<InterruptWatch>();
    if (interruptPipe[0] < 0 && ::pipe2(interruptPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    interrupt_->notifier =
        std::make_unique<QSocketNotifier>(interruptPipe[0], QSocketNotifier::Read);
    QObject::connect(interrupt_->notifier.get(), &QSocketNotifier::activated, [this] {
        char drained[16];
        while (::read(interruptPipe[0], drained, sizeof drained) > 0) {
        }
        link_->requestQuit();
    });
    struct sigaction action {};
    action.sa_handler = onInterruptSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &interrupt_->previousInt);
    ::sigaction(SIGTERM, &action, &interrupt_->previousTerm);
}

SensorSession::~SensorSession() {
    if (interrupt_->notifier) {
        ::sigaction(SIGINT, &interrupt_->previousInt, nullptr);
        ::sigaction(SIGTERM, &interrupt_->previousTerm, nullptr);
    }
    interrupt_.reset();
    link_->CloseComPort();
    link_->DisconnectTcp();
    link_.reset();
}

bool SensorSession::open() {
    if (options_.tracePath && !link_->startTrace(*options_.tracePath)) {
        state_.statusText = "cannot write the trace file " + *options_.tracePath;
        return false;
    }
    return connectLink();
}

bool SensorSession::connectLink(bool report) {
    state_.linkKind = options_.kind;
    if (options_.kind == LinkKind::Tcp) {
        state_.ipAddress = options_.host;
        state_.portNumberText = std::to_string(options_.tcpPort);
        state_.tcpPort = options_.tcpPort;
        if (link_->ConnectTcp() == 1) return true;
        if (!report) return false;
        // The link's text names the cause; where it tried is ours to say, the default port too.
        std::cerr << "kavrelctl: no connection to " << options_.host << ':' << options_.tcpPort
                  << '\n';
        return false;
    }
    constexpr int kPort = 1;
    link_->setSerialDeviceMap(SerialDeviceMap{{{kPort, options_.device}}});
    state_.comPort = kPort;
    state_.baudIndex = static_cast<std::uint16_t>(options_.baudIndex);
    link_->CloseComPort();
    state_.comOpenResult = link_->OpenComPort(kPort, options_.baudIndex);
    if (state_.comOpenResult == 1) return true;
    if (!report) return false;
    std::cerr << "kavrelctl: cannot open " << options_.device << " at "
              << kBaudRates[static_cast<std::size_t>(options_.baudIndex)] << " bit/s\n";
    return false;
}

int SensorSession::finish(bool ok) {
    if (options_.printStatistics) std::cout << describeLinkStatistics(link_->statistics()) << '\n';
    std::cout << state_.statusText << std::endl;
    return ok ? kExitOk : kExitFailed;
}

std::optional<VerbStart> startVerb(std::string_view verb, const std::vector<std::string>& words,
                                   std::vector<std::string_view> valued, int& exit,
                                   std::vector<std::string_view> switches) {
    valued.insert(valued.end(), kLinkOptionNames.begin(), kLinkOptionNames.end());
    switches.insert(switches.end(), kLinkSwitchNames.begin(), kLinkSwitchNames.end());
    std::string error;
    auto args = parseVerbArgs(words, valued, error, switches);
    std::optional<LinkOptions> link;
    if (args) link = parseLinkOptions(*args, error);
    if (!args || !link) {
        exit = usageError(verb, error);
        return std::nullopt;
    }
    return VerbStart{std::move(*args), *link};
}

std::optional<int> setOption(const VerbArgs& args, std::string_view name, int fallback) {
    const auto text = args.option(name);
    if (!text) return fallback;
    if (*text == "0" || *text == "1") return *text == "1" ? 1 : 0;
    return std::nullopt;
}

std::optional<TransferTarget> targetOption(const VerbArgs& args, std::string_view name) {
    const auto text = args.option(name);
    if (!text || *text == "ram") return TransferTarget::Ram;
    if (*text == "eeprom") return TransferTarget::Eeprom;
    return std::nullopt;
}

}  // namespace kavrel::cli
