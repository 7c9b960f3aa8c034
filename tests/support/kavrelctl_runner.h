#pragma once

#include <QProcess>
#include <functional>
#include <string>
#include <vector>

namespace kavrel::testing {

// How a run of the kavrelctl binary ended: exit status (-1 when it did not end by itself in
// time or ended by a signal), its standard output and its standard error, both also as lines.
// The status texts are on standard error, the last one being that of the last exchange.
struct KavrelctlRun {
    int exit = -1;
    std::string out;
    std::vector<std::string> lines;
    std::string err;
    std::vector<std::string> errLines;
    std::string last() const { return lines.empty() ? std::string() : lines.back(); }
    std::string lastStatus() const { return errLines.empty() ? std::string() : errLines.back(); }
};

// Runs kavrelctl with `args`, its standard input at end of file as under a script. With
// `interruptWhen`, Ctrl-C (SIGINT) goes to it as soon as that condition holds.
KavrelctlRun runKavrelctl(const std::vector<std::string>& args,
                          const std::function<bool(QProcess&)>& interruptWhen = nullptr);

// The same, started in `workingDir`, where relative file names in `args` point.
KavrelctlRun runKavrelctlIn(const std::string& workingDir, const std::vector<std::string>& args);

}  // namespace kavrel::testing
