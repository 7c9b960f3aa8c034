#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QTimer>
#include <cstdio>

#include "window/close_on_signal.h"
#include "window/main_window.h"
#include "window/program_paths.h"
#include "window/screenshot_mode.h"
#include "window/start_up.h"
#include "window/widgets/dialogs.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KAVREL-Zezir"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1.1"));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Set-up and monitoring of a KAVREL-Series sensor."));
    options.addHelpOption();
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral(
            "Use this configuration file instead of the program's own (scripts, demos)."),
        QStringLiteral("file"));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshots"),
        QStringLiteral("Save pictures of the pages into this directory after start-up, then end."),
        QStringLiteral("directory"));
    const QCommandLineOption exitWhenShownOption(
        QStringLiteral("exit-when-shown"),
        QStringLiteral("End as soon as the window is shown and its first events are handled "
                       "(start-up time measurements)."));
    options.addOption(configOption);
    options.addOption(screenshotOption);
    options.addOption(exitWhenShownOption);
    options.process(app);

    const kavrel::ProgramPaths paths = kavrel::programPaths();
    const kavrel::StartOptions start{
        paths.projectDir,
        options.isSet(configOption) ? options.value(configOption).toStdString() : paths.configPath,
        QDir::currentPath().toStdString()};

    kavrel::AppState state;
    kavrel::QtDialogs dialogs;
    const auto window = kavrel::StartUp(state, dialogs, start);
    dialogs.setParent(window.get());
    const kavrel::CloseOnSignal closeOnSignal(*window);

    int result = 0;
    if (options.isSet(screenshotOption)) {
        if (!kavrel::takeScreenshots(*window, options.value(screenshotOption).toStdString())) {
            std::fputs("kavrel-zezir: a screenshot could not be saved\n", stderr);
            result = 1;
        }
        window->close();
    } else {
        // The timer fires once the events start-up posted (showing, first painting) are handled.
        if (options.isSet(exitWhenShownOption))
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QApplication::exec();
    }
    kavrel::ShutDown(*window);
    return result;
}
