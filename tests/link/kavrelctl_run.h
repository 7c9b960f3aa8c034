/*
 * Runs the kavrelctl binary as a child process and returns its exit code and its standard output
 * split into lines. The optional condition is called once, after the start has succeeded, and does
 * its own waiting; SIGINT follows if it returns true. Input is closed at once, so a read from it
 * meets end of file.
 */
#pragma once

#include <signal.h>

#include <QProcess>
#include <QStringList>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace kavrel::testing {

// kavrelctl's exit status and its standard output as lines.
struct KavrelctlRun {
    int exit = -1;
    std::vector<std::string> lines;
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

// With `interruptWhen`, Ctrl-C (SIGINT) goes to kavrelctl as soon as the condition holds.
inline KavrelctlRun runKavrelctl(const std::vector<std::string>& args,
                                 const std::function<bool(QProcess&)>& interruptWhen = nullptr) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(KAVRELCTL_BINARY, list);
    process.closeWriteChannel();
    if (interruptWhen && process.waitForStarted(10000) && interruptWhen(process))
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    KavrelctlRun run;
    // After 60 s the child is killed and waited for, and the caller gets exit -1 with no lines.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    std::istringstream out(process.readAllStandardOutput().toStdString());
    for (std::string line; std::getline(out, line);) run.lines.push_back(line);
    return run;
}

}  // namespace kavrel::testing
