// kavrelctl as a script on a production line uses it, against the simulator: options in either
// form, results on standard output and everything else on standard error, JSON and CSV that
// parse, the exit codes that tell failures apart, and --expect-serial guarding every write.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <fstream>
#include <set>
#include <sstream>

#include "core/acquisition/result_csv.h"
#include "core/protocol/orders.h"
#include "sim/testing/sim_process.h"
#include "support/kavrelctl_runner.h"
#include "support/simulator_log.h"
#include "support/temp_dir.h"

namespace kavrel::testing {
namespace {

using sim::testing::SimProcess;

// The simulators here start with "--tcp 0" and pick their own port, so the address is read back
// from the process. Call it only once ready() holds.
std::string tcpOf(const SimProcess& sim) {
    return "127.0.0.1:" + std::to_string(sim.tcpPort());
}

// Opens in binary so the bytes compare exactly with captured output. A file that cannot be opened
// reads as an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// std::getline drops each newline and adds no empty entry after a final one: "a\nb\n" gives two
// lines. Checks against a CSV header therefore put the newline back before comparing.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Commas plus one: "a,b,c" gives 3 and an empty line gives 1. A comma inside quotes would count as
// a separator too, so this suits only lines without quoted commas.
std::size_t fieldsOf(const std::string& line) {
    return static_cast<std::size_t>(std::count(line.begin(), line.end(), ',')) + 1;
}

// Runs kavrelctl with standard input from `input` (a file) and standard output into `output`
// (a file or a device such as /dev/full), as a shell redirection would.
KavrelctlRun runRedirected(const std::vector<std::string>& args, const std::string& input,
                           const std::string& output) {
    QStringList list;
    for (const auto& a : args) list << QString::fromStdString(a);
    QProcess process;
    // With no input file the child reads the null device, so a command that does read standard
    // input meets its end at once instead of waiting for the test.
    process.setStandardInputFile(input.empty() ? QProcess::nullDevice()
                                               : QString::fromStdString(input));
    // Once standard output goes to a file or device, QProcess captures none of it, and result.out
    // and result.lines stay empty. Cases that redirect it can judge only the exit code and
    // standard error.
    if (!output.empty()) process.setStandardOutputFile(QString::fromStdString(output));
    process.start(QStringLiteral(KAVRELCTL_BINARY), list);
    KavrelctlRun result;
    // False means the 60 s ran out or the process never started. After the kill, the second wait
    // lets the child end before the QProcess is destroyed, and the caller gets a result without
    // output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    // exitCode() has a meaning only after a normal exit, so a crash leaves result.exit at its
    // default.
    if (process.exitStatus() == QProcess::NormalExit) result.exit = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    result.lines = linesOf(result.out);
    result.errLines = linesOf(result.err);
    return result;
}

// A TCP port whose server never answers: with room in its queue the kernel completes every
// connection and nobody reads; with `full` its queue is filled first, so a further connection is
// never completed and waits like one to a dead address.
class SilentServer {
  public:
    // The address asks for port 0, so the kernel chooses a free one and getsockname writes it back
    // into `address`, which the fillers then connect to. If bind, listen or getsockname fails, the
    // constructor returns early with port_ still 0, which ready() reports.
    explicit SilentServer(bool full = false) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(fd_, full ? 0 : 8) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        port_ = ntohs(address.sin_port);
        // Three connections are more than a queue of length 0 takes. The sockets are non-blocking
        // because a blocking connect would hang the test on the first one the kernel leaves
        // waiting; for the same reason the result of connect is not checked.
        for (int i = 0; full && i < 3; ++i) {
            const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(client);
        }
        // The non-blocking connects return before their handshakes are done; the pause lets them
        // take their places in the queue before a test connects.
        if (full) ::usleep(100'000);
    }
    // The object owns the listening socket and the fillers, so it must outlive each command that
    // is meant to meet the silent port.
    ~SilentServer() {
        for (const int client : fillers_) ::close(client);
        ::close(fd_);
    }
    // A copy would close the same descriptors a second time, perhaps after the system had given
    // their numbers to other files.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // port_ is set only after bind, listen and getsockname have all succeeded, so a port other
    // than 0 means the socket is listening.
    bool ready() const { return port_ != 0; }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

// A client that holds the simulator's one conversation, as another program would.
class HeldSensor {
  public:
    // `port` is in host byte order and is converted here. The connect blocks until the kernel
    // completes the connection, which may be before the simulator has accepted it; hence the pause
    // at the end.
    explicit HeldSensor(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        held_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The simulator takes the first client before the second one comes.
        ::usleep(200'000);
    }
    // Closing the socket gives up the conversation, so a test keeps the object alive as long as it
    // expects other clients to be turned away.
    ~HeldSensor() { ::close(fd_); }
    HeldSensor(const HeldSensor&) = delete;
    HeldSensor& operator=(const HeldSensor&) = delete;
    bool held() const { return held_; }

  private:
    int fd_ = -1;
    bool held_ = false;
};

// Returns a value, so it can use only EXPECT, not ASSERT: text that does not parse is reported
// here and the caller goes on with an empty object. Qt rejects anything but white space after the
// document, so output with one object per line must be passed line by line.
QJsonObject jsonObject(const std::string& line) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line;
    EXPECT_TRUE(doc.isObject()) << line;
    return doc.object();
}

// Covers the command line alone: both spellings of an option's value, the "--" marker, and the
// exact message for each kind of misuse.
TEST(KavrelctlScript, OptionsTakeTheirValueEitherWayAndDoubleDashEndsThem) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    const KavrelctlRun run =
        runKavrelctl({"run", "--tcp=" + tcpOf(sim), "--cycles=2", "--format=json"});
    EXPECT_EQ(run.exit, 0) << run.err;
    // JSON output of run is one object per line and cycle, so two cycles give two lines.
    EXPECT_EQ(run.lines.size(), 2u);
    // After "--" a word that looks like an option is a plain one: decode reads it as hex.
    const KavrelctlRun decoded =
        runKavrelctl({"decode", "--", "55", "05", "D2", "04", "00", "00", "AA", "EF"});
    EXPECT_EQ(decoded.exit, 0) << decoded.err;
    // Behind "--" the word --trace is data, and it is no hex byte, so decode must answer with the
    // usage code 2 instead of turning tracing on.
    EXPECT_EQ(runKavrelctl({"decode", "--", "--trace", "x"}).exit, 2);

    // The host "h" and the file "f" are mere placeholders. Code 2, and not the 3 of a failed
    // connection or the 1 of a missing file, shows that the arguments are judged before a link or
    // a file is opened.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } const cases[] = {
        {{"run", "--tcp", "h", "--bogus", "1"}, "kavrelctl run: unknown option --bogus"},
        {{"run", "--tcp", "h", "-x"}, "kavrelctl run: unknown option -x"},
        {{"run", "--tcp", "h", "-bogus=3"}, "kavrelctl run: unknown option -bogus"},
        {{"run", "--tcp=h", "--cycles"}, "kavrelctl run: --cycles needs a value"},
        {{"run", "--tcp=h", "--stats=1"}, "kavrelctl run: --stats takes no value"},
        {{"run", "--tcp=h", "--format", "yaml"}, "kavrelctl run: --format takes text, csv or json"},
        {{"echo", "--tcp=h", "--timeout", "0"},
         "kavrelctl echo: --timeout takes milliseconds from 1 to 600000"},
        {{"echo", "--tcp=h", "--connect-timeout=x"},
         "kavrelctl echo: --connect-timeout takes milliseconds from 1 to 600000"},
        {{"push", "--tcp=h", "-i", "f", "--expect-serial", "70000"},
         "kavrelctl push: --expect-serial takes the sensor's serial number, 0 to 65535"},
        {{"echo", "--tcp=h", "--expect-serial", "1"},
         "kavrelctl echo: unknown option --expect-serial"},
        {{"pull", "--tcp=h", "-o"}, "kavrelctl pull: -o needs a value"},
        // Only a verb that prints results has a format to choose.
        {{"push", "--tcp=h", "-i", "f", "--format", "json"},
         "kavrelctl push: unknown option --format"},
        {{"ports", "--format=xml"}, "kavrelctl ports: --format takes text, csv or json"},
    };
    for (const Case& c : cases) {
        const KavrelctlRun r = runKavrelctl(c.args);
        EXPECT_EQ(r.exit, 2) << c.error;
        // Comparing the whole vector means the message must be the only line on standard error; an
        // added usage text would fail here.
        EXPECT_EQ(r.errLines, std::vector<std::string>{c.error});
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

TEST(KavrelctlScript, RunCsvToStandardOutputIsPureCsvAndTheStatusGoesToStandardError) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // "--csv -" and "--format csv" are two ways to ask for the same output, so both go through the
    // same checks.
    for (const std::vector<std::string>& output :
         {std::vector<std::string>{"--csv", "-"}, std::vector<std::string>{"--format", "csv"}}) {
        std::vector<std::string> args = {"run", "--tcp", tcpOf(sim), "--cycles", "3"};
        args.insert(args.end(), output.begin(), output.end());
        const KavrelctlRun run = runKavrelctl(args);
        EXPECT_EQ(run.exit, 0) << run.err;
        // One header and three cycles. It is an ASSERT because the lines are indexed below.
        ASSERT_EQ(run.lines.size(), 4u) << run.out;
        const std::string header = resultCsvHeader(kRunResultColumns);
        EXPECT_EQ(run.lines[0] + "\n", header);
        for (std::size_t i = 1; i < run.lines.size(); ++i) {
            // Rows start at index 1, behind the header, so i is also the cycle number the row must
            // carry.
            EXPECT_EQ(fieldsOf(run.lines[i]), kResultCsvColumns.size()) << run.lines[i];
            // The commas on both sides make it match a whole field: ",2," is not found in a 12 or
            // a 20.
            EXPECT_NE(run.lines[i].find("," + std::to_string(i) + ","), std::string::npos);
        }
        EXPECT_EQ(run.out.find("Line Ok"), std::string::npos);
        EXPECT_EQ(run.errLines, std::vector<std::string>{"Transmission successful - Line Ok!"});
        // A "-" taken for a plain file name would leave a file called "-" in the working
        // directory.
        EXPECT_FALSE(std::filesystem::exists("-"));
    }
    // --quiet leaves standard error to errors.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"run", "--tcp", tcpOf(sim), "--cycles", "1", "--quiet"},
          std::vector<std::string>{"--quiet", "run", "--tcp", tcpOf(sim), "--cycles", "1"}}) {
        // The two argument lists differ in where --quiet stands: behind the verb's options or
        // before the verb. Either way the one result line must still reach standard output.
        const KavrelctlRun quiet = runKavrelctl(args);
        EXPECT_EQ(quiet.exit, 0);
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(quiet.lines.size(), 1u);
    }
    // Nothing is expected to listen on port 1 of the local machine, so the connection is refused
    // at once. The error must appear even with --quiet.
    const KavrelctlRun quietFailure = runKavrelctl({"echo", "--tcp", "127.0.0.1:1", "--quiet"});
    EXPECT_EQ(quietFailure.exit, 3);
    EXPECT_EQ(quietFailure.errLines,
              std::vector<std::string>{
                  "kavrelctl: no connection to 127.0.0.1:1: UnableToEstablishConnection"});
}

TEST(KavrelctlScript, DashIsStandardOutputForOutputFilesAndStandardInputForInputFiles) {
    TempDir dir;
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    const std::string file = dir.file("pulled.ini");
    // The pull into a file comes first and serves as the reference for the pull to standard
    // output, which must match it byte for byte.
    ASSERT_EQ(runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", file}).exit, 0);
    const KavrelctlRun toOutput = runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", "-"});
    EXPECT_EQ(toOutput.exit, 0) << toOutput.err;
    // Compared with == inside EXPECT_TRUE, so that a mismatch prints the first 200 characters and
    // not two whole parameter files.
    EXPECT_TRUE(toOutput.out == fileText(file)) << toOutput.out.substr(0, 200);

    const KavrelctlRun defaults = runKavrelctl({"params", "defaults", "-o", "-"});
    EXPECT_EQ(defaults.exit, 0);
    EXPECT_NE(defaults.out.find("[PSET0]"), std::string::npos);

    // A parameter file on standard input: show reads it, push sends it.
    const std::string edited = dir.file("edited.ini");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before a child process reads it.
    std::ofstream(edited) << "[PSET1]\nPower = 432\n";
    const KavrelctlRun shown =
        runRedirected({"params", "show", "--format", "json", "-"}, edited, "");
    EXPECT_EQ(shown.exit, 0) << shown.err;
    // The value is checked only inside the loop, so without this flag a missing PSET1 Power would
    // pass unnoticed.
    bool found = false;
    for (const QJsonValue field : jsonObject(shown.out)["fields"].toArray()) {
        const QJsonObject f = field.toObject();
        if (f["section"].toString() == "PSET1" && f["key"].toString() == "Power") {
            EXPECT_EQ(f["value"].toInt(), 432);
            found = true;
        }
    }
    EXPECT_TRUE(found);
    // The first argument is side A and the second side B: the pulled file has Power 600, standard
    // input 432. Exit code 7 says that the two differ, which is not a failure of the command.
    const KavrelctlRun diffed = runRedirected({"params", "diff", file, "-"}, edited, "");
    EXPECT_EQ(diffed.exit, 7) << diffed.err;
    EXPECT_NE(diffed.out.find("PSET1 Power A=600 B=432"), std::string::npos) << diffed.out;
    // Standard input can be read only once, so it cannot stand for both sides; that is a usage
    // error, code 2.
    EXPECT_EQ(runRedirected({"params", "diff", "-", "-"}, edited, "").exit, 2);
    const KavrelctlRun pushed =
        runRedirected({"push", "--tcp", tcpOf(sim), "-i", "-", "--set", "1"}, edited, "");
    EXPECT_EQ(pushed.exit, 0) << pushed.err;
    // Pulls again, so the value comes from what the simulator now holds and not from the file that
    // was pushed.
    const KavrelctlRun back = runKavrelctl({"pull", "--tcp", tcpOf(sim), "-o", "-"});
    EXPECT_NE(back.out.find("Power = 432"), std::string::npos);
}

// Goes through the verbs that print results and parses what each writes with --format json. Fixed
// values are checked where the simulator or the test sets them; elsewhere the presence of the key
// or the size of the array has to do.
TEST(KavrelctlScript, EveryResultParsesAsJson) {
    TempDir dir;
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    const std::string tcp = tcpOf(sim);

    const KavrelctlRun identify = runKavrelctl({"identify", "--tcp", tcp, "--format", "json"});
    ASSERT_EQ(identify.exit, 0) << identify.err;
    ASSERT_EQ(identify.lines.size(), 1u);
    const QJsonObject id = jsonObject(identify.lines[0]);
    EXPECT_EQ(id["serial_number"].toInt(), 1234);
    EXPECT_EQ(id["firmware_version"].toInt(), 215);
    EXPECT_EQ(id["pixels"].toInt(), 1024);
    EXPECT_EQ(id["variant"].toInt(), 739120);
    EXPECT_EQ(id["firmware_text"].toString(), "KAVREL-ORVAN V2.15   0815");
    for (const char* key :
         {"hardware_type", "set0_calc_mode", "set1_calc_mode", "set0_expt_ms", "set1_led_power"})
        EXPECT_TRUE(id.contains(key)) << key;

    const KavrelctlRun ports = runKavrelctl({"ports", "--format", "json"});
    ASSERT_EQ(ports.exit, 0);
    ASSERT_EQ(ports.lines.size(), 1u);
    // Which ports exist depends on the machine, so only the type is checked; an empty array
    // passes.
    EXPECT_TRUE(jsonObject(ports.lines[0])["ports"].isArray());

    const std::string a = dir.file("a.ini"), b = dir.file("b.ini");
    ASSERT_EQ(runKavrelctl({"params", "defaults", "-o", a}).exit, 0);
    // b.ini sets just two values, both unlike those in the defaults file, so the test knows two
    // differences that must be reported.
    std::ofstream(b)
        << "[PSET0]\nPower = 777\n[TEACH-VECTOR-SET1 4]\nFrequency at max. Amplitude = 123\n";
    const KavrelctlRun show = runKavrelctl({"params", "show", "--format=json", a});
    ASSERT_EQ(show.exit, 0);
    const QJsonArray fields = jsonObject(show.out)["fields"].toArray();
    // 40 + 252 = 292 entries. A missing "fields" key would give an empty array and fail here as
    // well.
    EXPECT_EQ(fields.size(), 2 * 20 + 2 * 21 * 6);
    const KavrelctlRun diff = runKavrelctl({"params", "diff", "--format", "json", a, b});
    EXPECT_EQ(diff.exit, 7);
    // Collected as "section/key" so that the checks after the loop fail if a difference was never
    // listed; the value checks inside the loop run only for entries that are there.
    std::set<std::string> differing;
    for (const QJsonValue v : jsonObject(diff.out)["differences"].toArray()) {
        const QJsonObject d = v.toObject();
        differing.insert(d["section"].toString().toStdString() + "/" +
                         d["key"].toString().toStdString());
        if (d["key"].toString() == "Power") {
            EXPECT_EQ(d["b"].toInt(), 777);
        }
        // The section counts rows from 0 and the JSON from 1, so section index 4 is row 5. The
        // file holds the frequency in tenths of a line, so its 123 comes out as 12.3.
        if (d["section"].toString() == "TEACH-VECTOR-SET1 4" &&
            d["key"].toString() == "Frequency at max. Amplitude") {
            EXPECT_EQ(d["row"].toInt(), 5);
            EXPECT_DOUBLE_EQ(d["b"].toDouble(), 12.3);
        }
    }
    EXPECT_TRUE(differing.contains("PSET0/Power"));
    EXPECT_TRUE(differing.contains("TEACH-VECTOR-SET1 4/Frequency at max. Amplitude"));

    const KavrelctlRun run =
        runKavrelctl({"run", "--tcp", tcp, "--cycles", "3", "--format", "json"});
    ASSERT_EQ(run.exit, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    // Each line is a JSON document of its own, and cycles count from 1 while i counts from 0.
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const QJsonObject cycle = jsonObject(run.lines[i]);
        EXPECT_EQ(cycle["cycle"].toInt(), static_cast<int>(i + 1));
        for (const char* key : {"time", "row", "freq_lines", "ampl", "area", "vlen", "dmmv",
                                "expt_ms", "led_power", "group", "state_bits", "signed"})
            EXPECT_TRUE(cycle.contains(key)) << key;
        EXPECT_EQ(cycle["correlations"].toArray().size(), 5);
        EXPECT_GT(cycle["freq_lines"].toDouble(), 0.0);
        // Only the video verb carries the sample arrays; a run line must stay without them.
        EXPECT_FALSE(cycle.contains("video"));
    }

    const KavrelctlRun video =
        runKavrelctl({"video", "--tcp", tcp, "--cycles", "2", "--format", "json"});
    ASSERT_EQ(video.exit, 0);
    ASSERT_EQ(video.lines.size(), 2u);
    // The second line, so the cycle number must have moved on to 2 and the arrays must be there
    // beyond the first cycle.
    const QJsonObject cycle = jsonObject(video.lines[1]);
    EXPECT_EQ(cycle["cycle"].toInt(), 2);
    EXPECT_EQ(cycle["video"].toArray().size(), 256);
    EXPECT_EQ(cycle["spectrum"].toArray().size(), 128);

    const KavrelctlRun echo = runKavrelctl({"echo", "--tcp", tcp, "--count", "5", "--format=json"});
    ASSERT_EQ(echo.exit, 0);
    EXPECT_EQ(jsonObject(echo.out)["exchanges"].toInt(), 5);
}

// kavrelctl's CSV is the window's REC layout, and the simulator replays it.
TEST(KavrelctlScript, VideoCsvHasTheSharedColumnsAndReplays) {
    // Records three cycles from one simulator, starts a second one that replays the recording, and
    // compares what kavrelctl reads from it with the file.
    TempDir dir;
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    const std::string csv = dir.file("video.csv");
    ASSERT_EQ(runKavrelctl({"video", "--tcp", tcpOf(sim), "--cycles", "3", "--csv", csv}).exit, 0);
    const std::vector<std::string> lines = linesOf(fileText(csv));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0] + "\n", resultCsvHeader(videoResultColumns(256)));
    // Behind the shared result columns come 256 video samples and 128 spectrum values, 384 more
    // fields. The last row is checked, so a recording cut short shows up here.
    EXPECT_EQ(fieldsOf(lines[3]), kResultCsvColumns.size() + 256 + 128);

    SimProcess replay({"--tcp", "0", "--replay", csv});
    ASSERT_TRUE(replay.ready());
    const KavrelctlRun replayed =
        runKavrelctl({"video", "--tcp", tcpOf(replay), "--cycles", "3", "--csv", "-"});
    // An ASSERT, since the loop below indexes all four lines.
    ASSERT_EQ(replayed.lines.size(), 4u);
    // Everything after time and cycle comes back as recorded.
    for (std::size_t i = 1; i < 4; ++i) {
        // Cuts at the second comma and keeps it: "t,1,5,6" becomes ",5,6". Time and cycle belong
        // to the new run and need not match the recording.
        const auto tail = [](const std::string& line) {
            return line.substr(line.find(',', line.find(',') + 1));
        };
        const std::string recorded = tail(lines[i]);
        const std::string served = tail(replayed.lines[i]);
        // Compares the first 40 characters, where the result columns begin, and then the last 300,
        // which lie in the spectrum and samples. The 384 sample fields alone bring more than 300
        // characters with their commas, so size() - 300 does not wrap below zero.
        EXPECT_EQ(served.substr(0, 40), recorded.substr(0, 40)) << i;
        EXPECT_EQ(served.substr(served.size() - 300), recorded.substr(recorded.size() - 300)) << i;
    }
}

TEST(KavrelctlScript, ATimeOutEndsTheWaitSoonAfterTheLimitGiven) {
    // The two servers separate the two limits: this one completes the connection and never
    // replies, so --timeout must end the wait; the next never completes it, so --connect-timeout
    // must.
    const SilentServer silent;
    const SilentServer unreachable(true);
    ASSERT_TRUE(silent.ready());
    ASSERT_TRUE(unreachable.ready());
    struct Case {
        std::vector<std::string> args;
        int exit;
        std::string status;
    } const cases[] = {
        {{"echo", "--tcp", silent.address(), "--timeout", "300"}, 5, "TIMEOUT!"},
        {{"echo", "--tcp", unreachable.address(), "--connect-timeout", "300"},
         3,
         "kavrelctl: no connection to " + unreachable.address() + ": TimeOutError"},
    };
    for (const Case& c : cases) {
        // The clock runs over the whole command, so starting and ending the process count towards
        // the limit too.
        QElapsedTimer clock;
        clock.start();
        const KavrelctlRun r = runKavrelctl(c.args);
        // Well below the sensor's own 2 s and the connect's 4 s, with room for a loaded machine.
        EXPECT_LT(clock.elapsed(), 1500) << c.status;
        // A sensor that is reached but stays silent gives 5, and one that is never reached gives
        // 3, so a script can tell the two time-outs apart.
        EXPECT_EQ(r.exit, c.exit) << r.err;
        EXPECT_EQ(r.lastStatus(), c.status);
    }
}

// One case per documented exit code.
TEST(KavrelctlScript, EachExitCodeTellsItsCause) {
    TempDir dir;
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // Each fault runs in a simulator process of its own, so the cases that need a healthy sensor
    // are not disturbed.
    SimProcess silent({"--tcp", "0", "--fault", "no-reply"});
    ASSERT_TRUE(silent.ready());
    SimProcess refusing({"--tcp", "0", "--fault", "error-other=3"});
    ASSERT_TRUE(refusing.ready());
    SimProcess forgetful({"--tcp", "0", "--fault", "store-different"});
    ASSERT_TRUE(forgetful.ready());
    SimProcess held({"--tcp", "0"});
    ASSERT_TRUE(held.ready());
    // Declared before the cases run and kept to the end of the test, so the simulator stays
    // occupied for both identify calls below.
    const HeldSensor otherProgram(held.tcpPort());
    ASSERT_TRUE(otherProgram.held());
    const std::string a = dir.file("a.ini"), b = dir.file("b.ini"), edit = dir.file("edit.ini");
    // a and b differ in one value, which is enough for the diff to answer 7.
    std::ofstream(a) << "[PSET0]\nPower = 1\n";
    std::ofstream(b) << "[PSET0]\nPower = 2\n";
    std::ofstream(edit) << "[PSET1]\nPower = 640\n";

    // The message is looked up as a part of standard error, so a case may give just the stable
    // beginning. An empty message is found in any text and leaves the exit code as the only check.
    struct Case {
        int exit;
        std::vector<std::string> args;
        std::string message;  // a line standard error holds
    } const cases[] = {
        {0, {"echo", "--tcp", tcpOf(sim)}, "Echo Check - Line Ok!"},
        {1, {"params", "show", dir.file("missing.ini")}, "kavrelctl params: "},
        {2, {"echo"}, "kavrelctl echo: give the link as"},
        {3, {"echo", "--tcp", "127.0.0.1:1"}, "kavrelctl: no connection to 127.0.0.1:1: "},
        {4,
         {"identify", "--tcp", tcpOf(held)},
         "kavrelctl: the sensor closed the connection at once: another program may hold it"},
        {5, {"run", "--tcp", tcpOf(silent), "--timeout", "200"}, "TCP-Server-error!"},
        {5, {"echo", "--tcp", tcpOf(refusing)}, ""},
        {6,
         {"push", "--tcp", tcpOf(forgetful), "-i", edit, "--set", "1", "--verify"},
         "VERIFY FAILED: Power sent 640, read 639"},
        {7, {"params", "diff", a, b}, ""},
        {8,
         {"push", "--tcp", tcpOf(sim), "-i", edit, "--expect-serial", "4321"},
         "kavrelctl: the sensor's serial number is 1234, not 4321 as --expect-serial says: "
         "nothing written"},
    };
    for (const Case& c : cases) {
        const KavrelctlRun r = runKavrelctl(c.args);
        EXPECT_EQ(r.exit, c.exit) << c.args[0] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n" << r.err;
    }
    // The cause must not be reported on two lines in a row. The simulator is still held here, so
    // identify fails the same way as in the table.
    EXPECT_EQ(runKavrelctl({"identify", "--tcp", tcpOf(held)})
                  .err.find("SERVER HAS CLOSED CONNECTION!\nSERVER HAS CLOSED"),
              std::string::npos);
}

// Every verb that writes asks the serial number first; a wrong one stops it before any write.
TEST(KavrelctlScript, ExpectSerialWritesNothingToAnotherSensorAndWritesToTheRightOne) {
    // The simulator's own request log is the evidence: it shows which orders reached the sensor,
    // whatever kavrelctl says about itself.
    TempDir dir;
    const std::string log = dir.file("requests.log");
    const std::string pty = dir.file("pty");
    // One simulator serves TCP and a pseudo-terminal at once, because set-baud is tried over the
    // serial link while the other verbs use TCP.
    SimProcess sim({"--tcp", "0", "--pty", pty, "--log", log});
    ASSERT_TRUE(sim.ready());
    const std::string edit = dir.file("edit.ini");
    std::ofstream(edit) << "[PSET0]\nPower = 500\n";
    const std::vector<std::string> tcp = {"--tcp", tcpOf(sim)};
    const std::vector<std::string> serial = {"--serial", sim.ptyPath()};

    struct Case {
        std::vector<std::string> verb;
        bool overSerial;
        int order;  // the order of the write
    } const cases[] = {
        {{"push", "-i", edit}, false, ORDER_SEND_RAM},
        {{"push", "-i", edit, "--to", "eeprom"}, false, ORDER_SEND_EEPROM},
        {{"teach", "--set", "0", "--row", "2"}, false, ORDER_TEACH},
        {{"reset-spectra", "--set", "1", "--all"}, false, ORDER_RESET_SPECTRA},
        {{"hwinfo", "-o", dir.file("hw.ini")}, false, ORDER_HW_INFO_FILE},
        {{"set-baud", "4"}, true, ORDER_SET_BAUDRATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verb[0]);
        // The wrong number goes first, then the right one with otherwise equal arguments, so the
        // refusal can be due only to the number.
        for (const bool right : {false, true}) {
            // The log keeps growing over all cases, so its length before the command marks where
            // this command's orders begin.
            const std::size_t before = loggedOrders(log).size();
            std::vector<std::string> args = c.verb;
            const auto& link = c.overSerial ? serial : tcp;
            // The link options go right behind the verb and the serial check at the end, for
            // example: push --tcp ADDRESS -i FILE --expect-serial 99.
            args.insert(args.begin() + 1, link.begin(), link.end());
            args.insert(args.end(), {"--expect-serial", right ? "1234" : "99"});
            const KavrelctlRun r = runKavrelctl(args);
            const std::vector<int> all = loggedOrders(log);
            const std::vector<int> orders(all.begin() + static_cast<long>(before), all.end());
            if (!right) {
                EXPECT_EQ(r.exit, 8) << r.err;
                EXPECT_NE(r.err.find("is 1234, not 99"), std::string::npos) << r.err;
                // The echo that asks for the serial number must be the only order logged; any
                // further order means the command went on after the mismatch.
                EXPECT_EQ(orders, std::vector<int>{ORDER_ECHO});
            } else {
                EXPECT_EQ(r.exit, 0) << r.err;
                ASSERT_FALSE(orders.empty());
                // The echo must come first. The write may have other orders around it, so it is
                // only searched for.
                EXPECT_EQ(orders.front(), ORDER_ECHO);
                EXPECT_NE(std::find(orders.begin(), orders.end(), c.order), orders.end());
            }
        }
    }
}

TEST(KavrelctlScript, AWriteThatFailsIsAFailureNamingTheFileAndWhy) {
    SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    // An empty `output` leaves standard output captured. /dev/full is the Linux device that can be
    // opened but fails every write with "No space left on device", so it tests writing, while the
    // path in a missing directory tests creating the file.
    struct Case {
        std::vector<std::string> args;
        std::string output;  // standard output redirected here
        std::string message;
    } const cases[] = {
        {{"run", "--tcp", tcpOf(sim), "--cycles", "3", "--csv", "/dev/full"},
         "",
         "kavrelctl run: cannot write /dev/full: No space left on device"},
        {{"video", "--tcp", tcpOf(sim), "--cycles", "2"},
         "/dev/full",
         "kavrelctl video: cannot write standard output: No space left on device"},
        {{"params", "defaults"},
         "/dev/full",
         "kavrelctl params: cannot write standard output: No space left on device"},
        {{"pull", "--tcp", tcpOf(sim), "-o", "-"},
         "/dev/full",
         "kavrelctl pull: cannot write standard output: No space left on device"},
        {{"ports", "--format", "json"},
         "/dev/full",
         "kavrelctl: cannot write standard output: No space left on device"},
        {{"run", "--tcp", tcpOf(sim), "--csv", "/nonexistent/dir/r.csv"},
         "",
         "kavrelctl run: cannot create /nonexistent/dir/r.csv: No such file or directory"},
    };
    for (const Case& c : cases) {
        const KavrelctlRun r = runRedirected(c.args, "", c.output);
        EXPECT_NE(r.exit, 0) << c.message;
        // A process that ends normally cannot return -1 here, so this value is ruled out apart
        // from 0: a crash or a killed run must not pass for a reported failure.
        EXPECT_NE(r.exit, -1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.message << "\n" << r.err;
        // Said once.
        EXPECT_EQ(r.err.find(c.message), r.err.rfind(c.message)) << r.err;
    }
}

}  // namespace
}  // namespace kavrel::testing
