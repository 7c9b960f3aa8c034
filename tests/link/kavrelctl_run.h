#pragma once

#include <QProcess>
#include <QStringList>
#include <sstream>
#include <string>
#include <vector>

namespace kavrel::testing {

// kavrelctl's exit status and its standard output as lines.
struct KavrelctlRun {
    int exit = -1;
    std::vector<std::string> lines;
};

inline KavrelctlRun runKavrelctl(const std::vector<std::string>& args) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess process;
    process.start(KAVRELCTL_BINARY, list);
    process.closeWriteChannel();
    KavrelctlRun run;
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
