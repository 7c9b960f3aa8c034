/*
 * Runs the kavrelctl binary to its end and returns its exit status and output. Both public
 * functions go through run(), which starts the process, may interrupt it, waits for it and then
 * splits what the two pipes gave into lines.
 */
#include "support/kavrelctl_runner.h"

#include <signal.h>

#include <QStringList>
#include <sstream>

namespace kavrel::testing {
namespace {

constexpr int kStartMs = 10000;
constexpr int kFinishMs = 60000;

KavrelctlRun run(const std::vector<std::string>& args, const std::string& workingDir,
                 const std::function<bool(QProcess&)>& interruptWhen) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingDir.empty()) process.setWorkingDirectory(QString::fromStdString(workingDir));
    process.start(QStringLiteral(KAVRELCTL_BINARY), list);
    // interruptWhen is called once, after the start, so it has to do its own waiting; when it
    // returns false no signal is sent.
    if (interruptWhen && process.waitForStarted(kStartMs) && interruptWhen(process))
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
    KavrelctlRun result;
    // waitForFinished keeps reading both pipes, so a chatty verb never blocks on a full one.
    if (!process.waitForFinished(kFinishMs)) {
        // The second wait lets the killed process end before the QProcess is destroyed. The result
        // goes back with exit at -1 and no output.
        process.kill();
        process.waitForFinished();
        return result;
    }
    // Qt reports an end by a signal as a crash, so exit stays -1 then.
    if (process.exitStatus() == QProcess::NormalExit) result.exit = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) result.lines.push_back(line);
    std::istringstream err(result.err);
    for (std::string line; std::getline(err, line);) result.errLines.push_back(line);
    return result;
}

}  // namespace

KavrelctlRun runKavrelctl(const std::vector<std::string>& args,
                          const std::function<bool(QProcess&)>& interruptWhen) {
    return run(args, {}, interruptWhen);
}

KavrelctlRun runKavrelctlIn(const std::string& workingDir, const std::vector<std::string>& args) {
    return run(args, workingDir, nullptr);
}

}  // namespace kavrel::testing
