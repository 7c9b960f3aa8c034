#include "support/flood_proxy_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace kavrel::testing {

namespace {

constexpr int kAnswerMs = 10000;

std::uint64_t numberAfter(const std::string& line, const std::string& word) {
    const auto at = line.find(word);
    if (at == std::string::npos) return 0;
    return std::strtoull(line.c_str() + at + word.size(), nullptr, 10);
}

}  // namespace

FloodProxy::FloodProxy(int simPort, bool pty) {
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv{KAVREL_FLOOD_PROXY_BINARY, "--to", std::to_string(simPort)};
    if (pty) argv.emplace_back("--pty");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        std::vector<char*> cargs;
        for (auto& a : argv) cargs.push_back(a.data());
        cargs.push_back(nullptr);
        ::execv(cargs[0], cargs.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    in_ = in[1];
    out_ = out[0];
    const std::string line = command("");
    if (line.rfind("ready tcp ", 0) == 0) tcpPort_ = std::atoi(line.c_str() + 10);
    if (line.rfind("ready pty ", 0) == 0) ptyPath_ = line.substr(10);
}

FloodProxy::~FloodProxy() {
    if (in_ >= 0) ::close(in_);
    if (out_ >= 0) ::close(out_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::string FloodProxy::command(const std::string& line) {
    if (!line.empty()) {
        const std::string text = line + "\n";
        if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return {};
    }
    for (;;) {
        if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
            std::string answer = pending_.substr(0, nl);
            pending_.erase(0, nl + 1);
            return answer;
        }
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, kAnswerMs) <= 0) return {};
        char buffer[512];
        const ssize_t n = ::read(out_, buffer, sizeof buffer);
        if (n <= 0) return {};
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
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
