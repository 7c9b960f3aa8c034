#include "messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "verb.h"

namespace kavrel::cli {

namespace {

bool quietOn = false;
std::string lastLine;
bool anyLine = false;

void say(const std::string& line) {
    // The link's texts may carry their own line break ("TIMEOUT!\n").
    std::string text = line;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (anyLine && text == lastLine) return;
    anyLine = true;
    lastLine = text;
    std::cerr << text << std::endl;
}

}  // namespace

void setQuiet(bool quiet) {
    quietOn = quiet;
}

bool quiet() {
    return quietOn;
}

void sayStatus(const std::string& line) {
    if (!quietOn) say(line);
}

void sayError(const std::string& line) {
    say(line);
}

bool writeStandardOutput(std::string_view text, std::string& error) {
    std::cout.flush();
    if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0)
        return true;
    error = std::string("cannot write standard output: ") + std::strerror(errno);
    // Said once, by the caller.
    std::clearerr(stdout);
    return false;
}

int finishStandardOutput(int exit) {
    // Standard output was written through without a reported error, so what waits in its buffer
    // is all that can fail now: its errno is the reason.
    const bool earlier = std::ferror(stdout) != 0;
    errno = 0;
    std::cout.flush();  // flushes stdout too, which cout shares
    bool ok = !earlier && std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good();
    int error = ok ? 0 : errno;
    errno = 0;
    if (std::fclose(stdout) != 0) {
        if (ok) error = errno;
        ok = false;
    }
    if (ok) return exit;
    sayError(std::string("kavrelctl: cannot write standard output") +
             (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
    return exit == kExitOk ? kExitFailed : exit;
}

}  // namespace kavrel::cli
