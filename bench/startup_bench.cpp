// Start-up time of the real program: from starting the kavrel-zezir process to its window shown,
// offscreen, without a sensor (the configuration names a COM port that exists nowhere). The
// program ends by itself once shown (--exit-when-shown), so the whole process run is timed;
// the median of the runs is the figure.
// Usage: startup_bench [runs, default 15]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "figure_line.h"
#include "support/no_sensor_config.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const QString program = QCoreApplication::applicationDirPath() + "/kavrel-zezir";

    const kavrel::testing::TempDir dir;
    const std::string configPath = dir.file(kavrel::testing::kConfigFileName);
    kavrel::testing::writeBytes(configPath, kavrel::testing::kNoSensorConfig);
    const QString config = QString::fromStdString(configPath);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    std::vector<double> millis;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        QElapsedTimer clock;
        clock.start();
        process.start(program,
                      {QStringLiteral("--config"), config, QStringLiteral("--exit-when-shown")});
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0) {
            std::fprintf(stderr, "%s did not end by itself once shown: %s\n", qPrintable(program),
                         qPrintable(process.readAllStandardError()));
            return 1;
        }
        millis.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(millis.begin(), millis.end());
    const double median = millis[millis.size() / 2];
    std::printf(
        "Start-up to a shown window without a sensor, %d runs: median %.1f ms, "
        "fastest %.1f ms, slowest %.1f ms\n",
        runs, median, millis.front(), millis.back());
    kavrel::bench::printFigure("startup", median, "ms", "-",
                               "time to a shown window without a sensor");
    return 0;
}
