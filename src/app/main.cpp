/*
 * Reads the command line, brings up the main window and runs it until it is closed or a one-off
 * job is done. The command line is read twice: loosely before there is a display connection, to
 * answer help and version, and strictly once QApplication exists. Paths come next, then the
 * working directory, and only then the start options that depend on both. Taking screenshots
 * replaces the event loop, and both ways end in ShutDown.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "program_version.h"
#include "window/close_on_signal.h"
#include "window/desktop/desktop_basics.h"
#include "window/main_window.h"
#include "window/program_paths.h"
#include "window/screenshot_mode.h"
#include "window/start_up.h"
#include "window/widgets/dialogs.h"

int main(int argc, char** argv) {
    // Static calls that Qt allows before an application object exists; with no name set, Qt falls
    // back to the executable's.
    QCoreApplication::setApplicationName(QStringLiteral("KAVREL-Zezir"));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kavrel::kProgramVersion));

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Set-up and monitoring of a KAVREL-Series sensor."));
    // Help and version are declared as ordinary options, so the parser does not act on them itself
    // and the code below can answer them.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Show these options, then end."));
    const QCommandLineOption versionOption(
        {QStringLiteral("v"), QStringLiteral("version")},
        QStringLiteral("Show the program's name and version, then end."));
    const QCommandLineOption configOption(
        QStringLiteral("config"),
        QStringLiteral(
            "Use this configuration file instead of the program's own (scripts, demos)."),
        QStringLiteral("file"));
    const QCommandLineOption stateDirOption(
        QStringLiteral("work-in-state-dir"),
        QStringLiteral("Work in $XDG_STATE_HOME/KAVREL-Zezir (made if missing), so the twiddle "
                       "tables go there; the desktop menu starts the program so."));
    const QCommandLineOption screenshotOption(
        QStringLiteral("screenshots"),
        QStringLiteral("Save pictures of the pages into this directory after start-up, then end."),
        QStringLiteral("directory"));
    const QCommandLineOption exitWhenShownOption(
        QStringLiteral("exit-when-shown"),
        QStringLiteral("End as soon as the window is shown and its first events are handled "
                       "(start-up time measurements)."));
    options.addOption(helpOption);
    options.addOption(versionOption);
    options.addOption(configOption);
    options.addOption(stateDirOption);
    options.addOption(screenshotOption);
    options.addOption(exitWhenShownOption);
    options.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A parameter file to open once the window is up, as Open file... does."),
        QStringLiteral("[file]"));

    // --help and --version are answered before QApplication connects to the display, so they
    // work where there is none. Qt's own options (-platform, -style) are not known to this first
    // reading and do not count as errors here.
    {
        // parse only reports an unknown option through its return value, where process would print
        // an error and end the program.
        QStringList arguments;
        for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
        options.parse(arguments);
    }
    if (options.isSet(helpOption) || options.isSet(versionOption)) {
        // The usage line names the program as it was started, which needs an application.
        const QCoreApplication withoutDisplay(argc, argv);
        // With both options given, help wins.
        if (options.isSet(helpOption))
            std::fputs(qPrintable(options.helpText()), stdout);
        else
            std::printf("kavrel-zezir %s\n", kavrel::kProgramVersion);
        return 0;
    }

    // QApplication takes the options it knows out of argc and argv, so "-platform offscreen" is
    // gone when process reads the rest. What is still unknown then ends the program with an error.
    QApplication app(argc, argv);
    options.process(app);
    const QStringList files = options.positionalArguments();
    if (files.size() > 1) {
        std::fputs("kavrel-zezir: give at most one parameter file\n", stderr);
        return 2;
    }
    // Taken from the folder the program was started in, before --work-in-state-dir leaves it.
    const QString startFile =
        files.isEmpty() ? QString() : QFileInfo(files.front()).absoluteFilePath();

    const kavrel::ProgramPaths paths = kavrel::programPaths(
        options.isSet(configOption) ? std::optional(options.value(configOption).toStdString())
                                    : std::nullopt);
    // A failed change of directory is reported, but the start goes on in the folder the program
    // was in.
    if (options.isSet(stateDirOption) && !QDir::setCurrent(QString::fromStdString(paths.stateDir)))
        std::fprintf(stderr, "kavrel-zezir: cannot work in %s\n", paths.stateDir.c_str());
    // The current path is read after the possible change of directory, so twiddleDir is the state
    // directory with --work-in-state-dir and the starting folder without it.
    const kavrel::StartOptions start{.projectDir = paths.projectDir,
                                     .configPath = paths.configPath,
                                     .twiddleDir = QDir::currentPath().toStdString(),
                                     .stateDir = paths.stateDir};

    // The order of these declarations matters, as they are destroyed in reverse: the signal
    // handler goes before the window it refers to, and the window before the dialogs and the state
    // it was started with.
    kavrel::AppState state;
    kavrel::QtDialogs dialogs;
    const auto window = kavrel::StartUp(state, dialogs, start);
    // The dialogs have to exist before StartUp, so they get their parent only once there is a
    // window.
    dialogs.setParent(window.get());
    const kavrel::CloseOnSignal closeOnSignal([&window] { window->closeAtOnce(); });
    // The path was made absolute earlier, so it still holds after a change of directory.
    if (!startFile.isEmpty()) window->desktop().openParameterFile(startFile.toStdString());

    int result = 0;
    if (options.isSet(screenshotOption)) {
        // A failed picture only sets the exit status to 1; the window is still closed and shut
        // down as usual.
        if (!kavrel::takeScreenshots(*window, options.value(screenshotOption).toStdString())) {
            std::fputs("kavrel-zezir: a screenshot could not be saved\n", stderr);
            result = 1;
        }
        // The pictures leave edits unsent on purpose; a question nobody answers would hang here.
        window->closeAtOnce();
    } else {
        // The timer fires once the events start-up posted (showing, first painting) are handled.
        if (options.isSet(exitWhenShownOption))
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
        // The loop's return value is not used, so this branch ends with status 0.
        QApplication::exec();
    }
    // Runs after either branch, while window, dialogs and state are all still alive.
    kavrel::ShutDown(*window);
    return result;
}
