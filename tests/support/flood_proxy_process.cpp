/*
 * Starts the flood proxy as a child process and talks to it over its standard input and output.
 * The constructor takes the port or the path from the ready line; later calls go through
 * command(), which pairs each command with the next line read, so answers must be read in the
 * order the commands went out.
 */
#include "support/flood_proxy_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "sim/testing/piped_child.h"

namespace kavrel::testing {

namespace {

constexpr std::chrono::milliseconds kAnswerTime{10000};

// Reads the decimal number right after the first `word`: "flooded 12, forwarded 3" with "flooded "
// gives 12. A lost answer gives 0 as well.
std::uint64_t numberAfter(const std::string& line, const std::string& word) {
    const auto at = line.find(word);
    if (at == std::string::npos) return 0;
    return std::strtoull(line.c_str() + at + word.size(), nullptr, 10);
}

}  // namespace

FloodProxy::FloodProxy(int simPort, bool pty) {
    std::vector<std::string> argv{KAVREL_FLOOD_PROXY_BINARY, "--to", std::to_string(simPort)};
    if (pty) argv.emplace_back("--pty");
    const sim::testing::PipedChild child = sim::testing::startPiped(std::move(argv));
    if (child.pid < 0) return;
    pid_ = child.pid;
    in_ = child.input;
    out_ = child.output;
    // An empty line sends nothing and only reads, which fetches the ready line.
    const std::string line = command("");
    if (line.rfind("ready tcp ", 0) == 0) tcpPort_ = std::atoi(line.c_str() + 10);
    if (line.rfind("ready pty ", 0) == 0) ptyPath_ = line.substr(10);
}

FloodProxy::~FloodProxy() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    // With a pid of -1, kill() would signal every process it may.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string FloodProxy::command(const std::string& line) {
    if (!line.empty() && !sim::testing::writeLine(in_, line)) return {};
    return sim::testing::readLine(out_, pending_, kAnswerTime).value_or("");
}

bool FloodProxy::flood(bool frames, std::uint64_t bytes) {
    return command(std::string("flood ") + (frames ? "frames " : "garbage ") +
                   std::to_string(bytes)) == "ok";
}

std::uint64_t FloodProxy::quiet() {
    return numberAfter(command("quiet"), "flooded ");
}

std::string FloodProxy::status() {
    return command("status");
}

std::uint64_t FloodProxy::flooded() {
    return numberAfter(status(), "flooded ");
}

}  // namespace kavrel::testing
