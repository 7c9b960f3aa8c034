// kavrelctl's sensor verbs end to end: the binary against the simulator.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QProcess>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "sim/testing/sim_process.h"
#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel::testing {
namespace {

using sim::testing::SimProcess;

// The tests start their TCP simulators with port 0, so the address has to be built from the port
// the running simulator reports.
std::string tcpOf(const SimProcess& sim) {
    return "127.0.0.1:" + std::to_string(sim.tcpPort());
}

// A file that cannot be opened gives an empty string, the same as an empty file. The Ctrl-C test
// relies on this while it polls for a request log that may not exist yet.
std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Kavrelctl, IdentifySaysTheConnectionLogAndPrintsWhatTheSensorTold) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // The log texts are expected on standard error and the `key: value` lines on standard output,
    // so the two streams are checked apart.
    const KavrelctlRun ok = runKavrelctl({"identify", "--tcp", tcpOf(sim)});
    EXPECT_EQ(ok.exit, 0);
    // The log's last line is also the final status: it is said once.
    EXPECT_EQ(ok.errLines, (std::vector<std::string>{
                               "TCP-server-connect successful!", "Echo Check - Line Ok!",
                               "Waiting for firmware info ...", "KAVREL-ORVAN V2.15   0815",
                               "Serial-No:1234", "", "KAVREL-ORVAN V2.15   0815"}));
    // The assertion guards the indexing below: with fewer than three lines, `lines[2]` would read
    // past the end of the vector.
    ASSERT_GE(ok.lines.size(), 3u);
    EXPECT_EQ(ok.lines[0], "firmware_text: KAVREL-ORVAN V2.15   0815");
    EXPECT_EQ(ok.lines[2], "serial_number: 1234");

    // A sensor reporting firmware version 220 is refused: exit 1, the reason as the last status,
    // and not a single line on standard output.
    SimProcess newer({"--tcp", "0", "--fw-version", "220"});
    ASSERT_TRUE(newer.ready());
    const KavrelctlRun refused = runKavrelctl({"identify", "--tcp", tcpOf(newer)});
    EXPECT_EQ(refused.exit, 1);
    EXPECT_EQ(refused.lastStatus(), "Please use KAVREL-Zezir version newer than V2.1 !");
    EXPECT_TRUE(refused.out.empty()) << refused.out;
}

TEST(Kavrelctl, UsageErrors) {
    // No simulator runs in this test, so exit 2 has to come from the arguments alone; a lost link
    // gives 5 in the tests further down. Several cases sit just outside a range: rows 0 and 22
    // around 1..21, set 2 after 0 and 1. Port 99999 exceeds the 65535 a TCP port can hold.
    const std::vector<std::vector<std::string>> cases = {
        {"identify"},
        {"identify", "--tcp", "h", "--serial", "/dev/null"},
        {"echo", "--tcp", "h", "--baud", "9600"},
        {"echo", "--serial", "/dev/null", "--baud", "1234"},
        {"echo", "--tcp", "h:99999"},
        {"teach", "--tcp", "h", "--set", "0", "--row", "22"},
        {"teach", "--tcp", "h", "--set", "0", "--row", "0"},
        {"teach", "--tcp", "h", "--set", "2", "--row", "1"},
        {"pull", "--tcp", "h", "--from", "flash", "-o", "x"},
        {"push", "--tcp", "h"},
        {"set-baud", "--tcp", "h", "2"},
        {"run", "--tcp", "h", "--cycles", "0"},
        {"run", "--tcp", "h", "--bogus", "1"},
    };
    for (const auto& args : cases)
        EXPECT_EQ(runKavrelctl(args).exit, 2) << args[0] << " " << args.back();
}

TEST(Kavrelctl, PushLaysAFileOverTheSensorsSets) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    TempDir dir;
    const std::string first = dir.file("first.ini"), edited = dir.file("edited.ini"),
                      back = dir.file("back.ini");
    // This first pull is the baseline: the expected content after the push is derived from it, so
    // the test needs no knowledge of the simulator's other default values.
    const KavrelctlRun pull = runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", first});
    ASSERT_EQ(pull.exit, 0);
    EXPECT_EQ(pull.lastStatus(), "Teach-Table-Set1: Frame received! - Line Ok!");

    // Only PSET0's power changes; the file carries nothing else.
    std::ofstream(edited) << "[PSET0]\nPower = 321\n";
    // The temporary stream above closes at the end of its statement, so the edited file is
    // complete on disk before kavrelctl opens it.
    const KavrelctlRun push =
        runKavrelctl({"push", "--tcp", tcpOf(sim), "--to", "ram", "-i", edited, "--set", "0"});
    EXPECT_EQ(push.exit, 0);
    EXPECT_EQ(push.lastStatus(), "Transmission successful [SET0] - Line Ok!");

    ASSERT_EQ(runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", back}).exit, 0);
    std::string expected = fileText(first);
    // The first `Power = ` in the pulled file is taken as PSET0's. The replaced stretch ends
    // before the carriage return, so the line ending survives and the two files can be compared
    // byte for byte.
    const auto at = expected.find("Power = ");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, expected.find('\r', at) - at, "Power = 321");
    // Comparing inside EXPECT_TRUE keeps a failure readable: it prints the first 200 characters,
    // where EXPECT_EQ would dump both files in full.
    EXPECT_TRUE(fileText(back) == expected) << fileText(back).substr(0, 200);
}

TEST(Kavrelctl, PushNamesWhatItCutTo16BitsAndTheLinesItCouldNotRead) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    TempDir dir;
    const std::string edited = dir.file("edited.ini"), back = dir.file("back.ini");
    // 66000 does not fit 16 bits: 66000 - 65536 = 464, the value expected both in the remark and
    // in the later pull. The third line is no readable key and value; it earns a remark but does
    // not fail the push, which still exits with 0.
    std::ofstream(edited) << "[PSET0]\nPower = 66000\nPower 2#57 ==\n";
    const KavrelctlRun push =
        runKavrelctl({"push", "--tcp", tcpOf(sim), "--to", "ram", "-i", edited, "--set", "0"});
    EXPECT_EQ(push.exit, 0);
    // The remarks come first on standard error, before the transfer's own texts.
    const std::string remarks = "kavrelctl push: " + edited +
                                " line 2: [PSET0] Power = 66000 is outside 0..65535, taken as 464\n"
                                "kavrelctl push: " +
                                edited + " line 3 could not be read\n";
    // Just the beginning is compared, since the transfer's own texts follow. If standard error is
    // shorter than the remarks, substr returns what there is and the comparison fails normally.
    EXPECT_EQ(push.err.substr(0, remarks.size()), remarks) << push.err;
    // The file format's rule still holds: the low 16 bits reach the sensor.
    ASSERT_EQ(runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", back}).exit, 0);
    // Section and key are searched as one string, so a 464 under another section would not satisfy
    // the check.
    EXPECT_NE(fileText(back).find("[PSET0]\r\nPower = 464\r\n"), std::string::npos);
}

TEST(Kavrelctl, PollingAndSingleOrderVerbs) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    TempDir dir;
    const std::string tcp = tcpOf(sim);

    const KavrelctlRun run =
        runKavrelctl({"run", "--tcp", tcp, "--cycles", "3", "--csv", dir.file("run.csv")});
    EXPECT_EQ(run.exit, 0);
    EXPECT_EQ(run.lastStatus(), "Transmission successful - Line Ok!");
    std::istringstream csv(fileText(dir.file("run.csv")));
    std::vector<std::string> rows;
    for (std::string line; std::getline(csv, line);) rows.push_back(line);
    // Three cycles give four rows: the heading and one per cycle. The assertion also protects the
    // access to `rows[3]` below.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].rfind("time,cycle,row,freq_lines,ampl", 0), 0u);
    EXPECT_NE(rows[3].find(",3,"), std::string::npos);

    const KavrelctlRun video = runKavrelctl({"video", "--tcp", tcp, "--cycles", "2"});
    EXPECT_EQ(video.exit, 0);
    // Two cycles print four lines, so two per cycle.
    EXPECT_EQ(video.lines.size(), 4u);
    EXPECT_EQ(video.lastStatus(), "Transmission successful  - Line Ok!");
    // The simulator computes in a mode with a spectrum: its peak is no empty line.
    for (const std::string& line : video.lines) {
        if (line.find("spectrum peak") != std::string::npos) {
            EXPECT_EQ(line.find("(0)"), std::string::npos) << line;
        }
    }

    const KavrelctlRun echo = runKavrelctl({"echo", "--tcp", tcp, "--count", "50"});
    EXPECT_EQ(echo.exit, 0);
    // The 50 round trips are summed up in one line with their median and 99th percentile, rather
    // than printed one by one.
    ASSERT_EQ(echo.lines.size(), 1u);
    EXPECT_NE(echo.lines[0].find("median"), std::string::npos);
    EXPECT_NE(echo.lines[0].find("p99"), std::string::npos);
    EXPECT_EQ(echo.lastStatus(), "Echo Check - Line Ok!");

    const KavrelctlRun teach = runKavrelctl({"teach", "--tcp", tcp, "--set", "1", "--row", "3"});
    EXPECT_EQ(teach.exit, 0);
    EXPECT_EQ(teach.lastStatus(), "TEACH new spectrum ... -> Ok!");
    // The status counts from 0 where the option counts from 1: row 4 is reported as 3.
    EXPECT_EQ(
        runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "1", "--row", "4"}).lastStatus(),
        "RESET RAM-spectra: 3  -> Ok!");

    const KavrelctlRun hwinfo = runKavrelctl({"hwinfo", "--tcp", tcp, "-o", dir.file("hw.ini")});
    EXPECT_EQ(hwinfo.exit, 0);
    EXPECT_EQ(hwinfo.lastStatus(), "Transmission [HW-INFO-FILE] successful!");
    EXPECT_NE(fileText(dir.file("hw.ini")).find("[HARDWARE INFO]"), std::string::npos);
}

// The requests in a simulator's request log whose order byte is `order`, as hex lines.
std::vector<std::string> requestsOf(const std::string& logPath, const std::string& order) {
    std::istringstream log(fileText(logPath));
    std::vector<std::string> found;
    // A request matches when its line starts with 55 and the order byte. Eleven characters are
    // four hex bytes with their spaces, as in `55 06 29 00`: the order followed by its argument,
    // low byte first. Anything after that is dropped, so the expected lists stay short.
    for (std::string line; std::getline(log, line);)
        if (line.rfind("55 " + order + " ", 0) == 0) found.push_back(line.substr(0, 11));
    return found;
}

// Takes the text between `FREQ ` and the next space and requires one character after the dot and
// at least one before it. For `123.4` the dot is at 3 and the size is 5, so 3 + 2 == 5 holds;
// `123`, `.4` and `123.45` fail. The characters themselves are not checked to be digits.
bool freqInLinesWithOneDecimal(const std::string& text) {
    const auto at = text.find("FREQ ");
    if (at == std::string::npos) return false;
    const std::string value = text.substr(at + 5, text.find(' ', at + 5) - at - 5);
    const auto dot = value.find('.');
    return dot != std::string::npos && dot > 0 && dot + 2 == value.size();
}

// Rows count from 1 in every verb: row 1 is the first teach vector on the wire, row 21 the last.
TEST(Kavrelctl, RowsCountFromOneOnTheWireAndFreqIsInLines) {
    TempDir dir;
    const std::string logPath = dir.file("requests.log");
    // The simulator logs the requests it receives, which lets the test check the row numbers as
    // sent and not just as printed.
    SimProcess sim({"--tcp", "0", "--log", logPath});
    ASSERT_TRUE(sim.ready());
    const std::string tcp = tcpOf(sim);

    const KavrelctlRun first = runKavrelctl({"teach", "--tcp", tcp, "--set", "0", "--row", "1"});
    EXPECT_EQ(first.exit, 0);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_EQ(first.lines[0].rfind("row 1: FREQ ", 0), 0u) << first.lines[0];
    EXPECT_TRUE(freqInLinesWithOneDecimal(first.lines[0])) << first.lines[0];
    const KavrelctlRun last = runKavrelctl({"teach", "--tcp", tcp, "--set", "1", "--row", "21"});
    EXPECT_EQ(last.exit, 0);
    EXPECT_EQ(last.lines.front().rfind("row 21: FREQ ", 0), 0u) << last.lines.front();
    // SET1's rows follow SET0's 21 in the teach argument.
    EXPECT_EQ(requestsOf(logPath, "06"), (std::vector<std::string>{"55 06 00 00", "55 06 29 00"}));

    EXPECT_EQ(runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "0", "--row", "1"}).exit, 0);
    EXPECT_EQ(runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "1", "--row", "5"}).exit, 0);
    EXPECT_EQ(runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "1", "--all"}).lastStatus(),
              "RESET RAM-spectra SET1: 5..9  -> Ok!");
    // Row 6 lies beyond the five spectra of a set, as the range 5..9 for set 1 shows. The command
    // still succeeds, but its status names a table row, again counted from 0.
    const KavrelctlRun noSpectrum =
        runKavrelctl({"reset-spectra", "--tcp", tcp, "--set", "0", "--row", "6"});
    EXPECT_EQ(noSpectrum.exit, 0);
    EXPECT_EQ(noSpectrum.lastStatus(), "RESET TTABLE-row:5 -> Ok!");
    // The four resets leave three requests with this order byte. Row 1 of set 0 is sent as 0, and
    // row 5 of set 1 as 5 + 4 = 9, because set 1's spectra follow the five of set 0.
    EXPECT_EQ(requestsOf(logPath, "0B"),
              (std::vector<std::string>{"55 0B 00 00", "55 0B 09 00", "55 0B 2C 00"}));

    const KavrelctlRun run = runKavrelctl({"run", "--tcp", tcp, "--cycles", "5"});
    EXPECT_EQ(run.exit, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_TRUE(freqInLinesWithOneDecimal(run.lines[i])) << run.lines[i];

    ASSERT_EQ(runKavrelctl({"run", "--tcp", tcp, "--cycles", "5", "--csv", dir.file("r.csv")}).exit,
              0);
    std::istringstream csv(fileText(dir.file("r.csv")));
    std::string line;
    // This reads the heading and drops it, so the loop starts at the first data row.
    std::getline(csv, line);
    for (int i = 0; i < 5 && std::getline(csv, line); ++i) {
        // The frequency is the fourth column, so the three before it have to be read first to
        // reach it.
        std::istringstream fields(line);
        std::string time, cycle, row, freq;
        std::getline(fields, time, ',');
        std::getline(fields, cycle, ',');
        std::getline(fields, row, ',');
        std::getline(fields, freq, ',');
        // The bare field is wrapped in the form the helper searches for: `FREQ ` in front and a
        // space behind.
        EXPECT_TRUE(freqInLinesWithOneDecimal("FREQ " + freq + " ")) << line;
    }
}

// A large --count claims no memory before the exchanges are made: with the address space a
// small run needs and little more, an echo asked for ten million round trips and stopped by
// Ctrl-C reports what it measured instead of aborting.
TEST(Kavrelctl, LargeEchoCountClaimsNoMemoryUpFront) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#else
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // The process is started directly because the memory limit must apply to kavrelctl alone, not
    // to the test program.
    QProcess process;
    // The modifier runs in the child between fork and exec, and the limit is kept across exec. Ten
    // million samples of eight bytes, for example, would take about 76 MiB, a large part of the
    // 110 MiB that also has to hold the program and its libraries.
    process.setChildProcessModifier([] {
        constexpr rlim_t kAddressSpace = 110UL * 1024 * 1024;
        const rlimit limit{kAddressSpace, kAddressSpace};
        ::setrlimit(RLIMIT_AS, &limit);
    });
    process.start(KAVRELCTL_BINARY,
                  {"echo", "--tcp", QString::fromStdString(tcpOf(sim)), "--count", "10000000"});
    ASSERT_TRUE(process.waitForStarted(10000));
    // The echo prints only at its end: let exchanges run for a while, then stop it.
    if (!process.waitForFinished(1500)) {
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        ASSERT_TRUE(process.waitForFinished(30000));
    }
    // An abort after a failed allocation would end the process by a signal and show up as
    // CrashExit. A handled Ctrl-C is a normal exit with 0.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const std::string out = process.readAllStandardOutput().toStdString();
    const std::string err = process.readAllStandardError().toStdString();
    EXPECT_NE(out.find("echo round trip over "), std::string::npos) << out;
    EXPECT_NE(err.find("Echo Check - Line Ok!"), std::string::npos) << err;
#endif
}

TEST(Kavrelctl, SerialVerbsAndBaudChange) {
    TempDir dir;
    SimProcess pty({"--pty", dir.file("pty")});
    ASSERT_TRUE(pty.ready());
    EXPECT_EQ(runKavrelctl({"echo", "--serial", pty.ptyPath(), "--count", "5"}).exit, 0);
    // The status expected last is that of a port being opened, so set-baud has to end with a
    // usable port. The echo after it is a new process and names 57600 itself, the rate this test
    // pairs with argument 3.
    const KavrelctlRun change = runKavrelctl({"set-baud", "--serial", pty.ptyPath(), "3"});
    EXPECT_EQ(change.exit, 0);
    EXPECT_EQ(change.lastStatus(), "RS232 open-com-port: successful!");
    EXPECT_EQ(runKavrelctl({"echo", "--serial", pty.ptyPath(), "--baud", "57600"}).exit, 0);
}

TEST(Kavrelctl, FailuresAndCtrlC) {
    SimProcess silent({"--tcp", "0", "--fault", "no-reply"});
    ASSERT_TRUE(silent.ready());
    // One cycle is enough here: the missing reply must end the run with exit 5, the code the tests
    // also expect for a sensor that goes away.
    const KavrelctlRun failed = runKavrelctl({"run", "--tcp", tcpOf(silent), "--cycles", "1"});
    EXPECT_EQ(failed.exit, 5);
    EXPECT_EQ(failed.lastStatus(), "TCP-Server-error!");

    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // Interrupted once results flow: the poll stops cleanly after the exchange in progress.
    const KavrelctlRun stopped = runKavrelctl({"run", "--tcp", tcpOf(sim)}, [](QProcess& p) {
        // Waits up to 100 passes of 100 ms for 200 bytes of results. bytesAvailable() counts the
        // output without taking it, so the lines are still there for the checks after the run.
        for (int i = 0; i < 100 && p.bytesAvailable() < 200; ++i) p.waitForReadyRead(100);
        return p.bytesAvailable() >= 200;
    });
    EXPECT_EQ(stopped.exit, 0);
    EXPECT_GE(stopped.lines.size(), 1u);
    EXPECT_EQ(stopped.lastStatus(), "Transmission successful - Line Ok!");

    // Interrupted inside the reply wait of an echo the sensor never answers.
    TempDir dir;
    SimProcess logged({"--tcp", "0", "--fault", "no-reply", "--log", dir.file("requests.log")});
    ASSERT_TRUE(logged.ready());
    const KavrelctlRun cut = runKavrelctl({"echo", "--tcp", tcpOf(logged)}, [&](QProcess& p) {
        // A silent sensor gives no results to wait for, so the request log is the signal: once it
        // holds text, the request has arrived and kavrelctl is waiting for the reply. The 50 ms
        // wait serves as a pause that ends early if kavrelctl exits, for at most 10 s in all.
        for (int i = 0; i < 200 && fileText(dir.file("requests.log")).empty(); ++i)
            p.waitForFinished(50);
        return !fileText(dir.file("requests.log")).empty();
    });
    // The same fault gives 5 in the first run of this test; stopped by the user during the wait,
    // it counts as a normal end.
    EXPECT_EQ(cut.exit, 0);
}

TEST(Kavrelctl, PortsListsTheSerialDevicesOnePerLine) {
    const KavrelctlRun ports = runKavrelctl({"ports"});
    EXPECT_EQ(ports.exit, 0);
    ASSERT_FALSE(ports.lines.empty());
    // The result depends on the machine, so both outcomes are accepted: the one fixed line, or
    // device paths throughout. Finding no device is still exit 0.
    if (ports.lines != std::vector<std::string>{"no serial devices found"}) {
        for (const std::string& line : ports.lines) EXPECT_EQ(line.rfind("/dev/", 0), 0u) << line;
    }
    EXPECT_EQ(runKavrelctl({"ports", "extra"}).exit, 2);
}

TEST(Kavrelctl, PollingEndsPromptlyWhenTheSensorGoes) {
    for (const char* verb : {"run", "video"}) {
        for (const bool serial : {false, true}) {
            SCOPED_TRACE(std::string(verb) + (serial ? " over the pseudo-terminal" : " over TCP"));
            TempDir dir;
            SimProcess sim(serial ? std::vector<std::string>{"--pty", dir.file("pty")}
                                  : std::vector<std::string>{"--tcp", "0"});
            ASSERT_TRUE(sim.ready());
            const std::vector<std::string> link =
                serial ? std::vector<std::string>{"--serial", sim.ptyPath()}
                       : std::vector<std::string>{"--tcp", tcpOf(sim)};
            std::vector<std::string> args = {verb};
            args.insert(args.end(), link.begin(), link.end());
            QElapsedTimer sinceTheSensorWent;
            // Once results flow the sensor goes away; kavrelctl must end by itself.
            const KavrelctlRun run = runKavrelctl(args, [&](QProcess& p) {
                for (int i = 0; i < 100 && p.bytesAvailable() < 200; ++i) p.waitForReadyRead(100);
                sim.terminate();
                sinceTheSensorWent.start();
                // Returning false means no Ctrl-C is sent, so the end of the run has to come from
                // kavrelctl noticing the loss itself.
                return false;
            });
            // The timer starts inside the callback. If that was not called, elapsed() would have
            // no meaningful value, hence the check before the 1000 ms limit is applied.
            ASSERT_TRUE(sinceTheSensorWent.isValid());
            EXPECT_LT(sinceTheSensorWent.elapsed(), 1000);
            EXPECT_EQ(run.exit, 5);
            EXPECT_EQ(run.lastStatus(), serial ? "Timeout RS232-Line!" : "TCP-Server-error!");
        }
    }
}

// Waits, while kavrelctl runs, until `done` holds: each pass sleeps until it writes or 100 ms
// have passed, collecting what it says on standard error into `err`.
bool whileRunning(QProcess& p, std::string& err, const std::function<bool()>& done) {
    // At most 200 passes, about 20 s. Reading standard error removes it from the process, so
    // callers must join `err` with what the finished run still returns. Standard output is left
    // unread, which keeps bytesAvailable() growing as a measure of results.
    for (int i = 0; i < 200 && !done(); ++i) {
        p.waitForReadyRead(100);
        err += p.readAllStandardError().toStdString();
    }
    // The condition is tested once more because the last pass may have brought the text it waits
    // for.
    return done();
}

TEST(Kavrelctl, ReconnectGoesOnWhenTheSameSensorComesBack) {
    struct Case {
        const char* verb;
        bool serial;  // a pseudo-terminal that vanishes and is made again at its path
    };
    for (const Case& c : {Case{"run", false}, Case{"video", false}, Case{"run", true}}) {
        SCOPED_TRACE(std::string(c.verb) + (c.serial ? " over the pseudo-terminal" : " over TCP"));
        TempDir dir;
        const std::string pty = dir.file("sensor-tty");
        // The port matters for TCP alone; a pseudo-terminal is found again by its path.
        auto start = [&](int port) {
            return std::make_unique<SimProcess>(
                c.serial ? std::vector<std::string>{"--pty", pty}
                         : std::vector<std::string>{"--tcp", std::to_string(port)});
        };
        auto sim = start(0);
        ASSERT_TRUE(sim->ready());
        // The port is noted while the first simulator runs. The address in kavrelctl's arguments
        // is fixed, so the second simulator has to listen on the same one.
        const int port = c.serial ? 0 : sim->tcpPort();
        std::vector<std::string> args{c.verb};
        if (c.serial)
            args.insert(args.end(), {"--serial", pty});
        else
            args.insert(args.end(), {"--tcp", tcpOf(*sim)});
        args.insert(args.end(), {"--reconnect", "--stats"});
        std::string err;
        bool resultsAfterReturn = false;
        const KavrelctlRun run = runKavrelctl(args, [&](QProcess& p) {
            if (!whileRunning(p, err, [&] { return p.bytesAvailable() >= 200; })) return false;
            sim->terminate();
            // Results already waiting at the loss must not count as new ones, so the later
            // condition asks for 400 bytes beyond this mark.
            const qint64 atLoss = p.bytesAvailable();
            // Back after the first try has found nobody.
            if (!whileRunning(p, err, [&] {
                    return err.find("Reconnect try 1: no link") != std::string::npos;
                }))
                return false;
            // The new simulator is built before the assignment destroys the old object, so the
            // terminate() above is needed first to free the port or path.
            sim = start(port);
            resultsAfterReturn =
                whileRunning(p, err, [&] { return p.bytesAvailable() >= atLoss + 400; });
            // The poll has no cycle limit, so Ctrl-C is what ends it. It is sent even if no
            // results came back; the flag keeps that outcome for the check after the run.
            return true;
        });
        err += run.err;
        EXPECT_TRUE(resultsAfterReturn) << err;
        EXPECT_EQ(run.exit, 0) << err;
        EXPECT_NE(err.find("Reconnecting ... (try 1)\n"), std::string::npos) << err;
        // Try 2 is the one that succeeds, since the simulator was restarted after try 1 had been
        // reported as failed.
        EXPECT_NE(err.find("Reconnect try 2: sensor 1234 is back, the loop goes on\n"),
                  std::string::npos)
            << err;
        ASSERT_GE(run.errLines.size(), 2u);
        // With `--stats` the statistics are the second to last line, as the final status comes
        // after them. The size check above keeps the index from wrapping around.
        const std::string& statistics = run.errLines[run.errLines.size() - 2];
        EXPECT_NE(statistics.find(", 1 reconnects, 0 cycle retries"), std::string::npos)
            << statistics;
    }
}

TEST(Kavrelctl, ReconnectToAnotherSensorEndsThePoll) {
    auto sim = std::make_unique<SimProcess>(std::vector<std::string>{"--tcp", "0"});
    ASSERT_TRUE(sim->ready());
    const int port = sim->tcpPort();
    std::string err;
    const KavrelctlRun run =
        runKavrelctl({"run", "--tcp", tcpOf(*sim), "--reconnect"}, [&](QProcess& p) {
            if (!whileRunning(p, err, [&] { return p.bytesAvailable() >= 200; })) return false;
            sim->terminate();
            // Here `--serial` is the simulator's option for its serial number, not kavrelctl's for
            // a device. 4321 differs from the 1234 the default simulator reports, so the same
            // address now answers as another sensor.
            sim = std::make_unique<SimProcess>(
                std::vector<std::string>{"--tcp", std::to_string(port), "--serial", "4321"});
            return false;
        });
    // The callback returned false, so this exit comes from kavrelctl's own decision; 8 sets it
    // apart from the 5 of a lost link.
    EXPECT_EQ(run.exit, 8);
    EXPECT_EQ(run.lastStatus(),
              "Reconnect try 1: another sensor (serial number 4321) answers; no loop resumed");
}

TEST(Kavrelctl, CtrlCEndsTheReconnectTries) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    std::string err;
    // Nobody comes back: Ctrl-C ends the pauses between tries.
    const KavrelctlRun tries =
        runKavrelctl({"video", "--tcp", tcpOf(sim), "--reconnect"}, [&](QProcess& p) {
            if (!whileRunning(p, err, [&] { return p.bytesAvailable() >= 200; })) return false;
            sim.terminate();
            // The callback turns true when try 2 has failed, which places the Ctrl-C in the pause
            // before try 3.
            return whileRunning(
                p, err, [&] { return err.find("Reconnect try 2: no link") != std::string::npos; });
        });
    EXPECT_EQ(tries.exit, 0);
    // The third try would have come two seconds after the second.
    EXPECT_EQ((err + tries.err).find("Reconnecting ... (try 3)"), std::string::npos);
}

}  // namespace
}  // namespace kavrel::testing
