// The wire trace: every frame sent and received, one line each, byte for byte; time-outs and
// lost lines on lines of their own; the cap; and kavrelctl writing and reading it back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/protocol/orders.h"
#include "core/protocol/trace_line.h"
#include "link/exchange.h"
#include "link/identification.h"
#include "sim/testing/frame_client.h"
#include "sim_link.h"
#include "support/kavrelctl_runner.h"
#include "support/temp_dir.h"

namespace kavrel::testing {
namespace {

using sim::testing::FrameClient;

// A file that cannot be opened gives an empty list, not an error, so callers check the size before
// they use front() or back().
std::vector<std::string> fileLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Lines that do not parse are dropped silently. A test that must notice a malformed line has to
// compare the count with fileLines().
std::vector<TraceLine> traceOf(const std::string& path) {
    std::vector<TraceLine> lines;
    for (const std::string& line : fileLines(path))
        if (const auto parsed = ParseTraceLine(line)) lines.push_back(*parsed);
    return lines;
}

// Keeps the sent and received lines in file order, so where each request got its reply, even
// places are requests and odd places replies.
std::vector<TraceLine> framesOf(const std::vector<TraceLine>& lines) {
    std::vector<TraceLine> frames;
    for (const TraceLine& l : lines)
        if (l.mark != TraceMark::Event) frames.push_back(l);
    return frames;
}

// Uses the format of the simulator's request log, upper case with single spaces, so the two
// compare as text: 0x3C splits into 3 and 12 and gives "3C".
std::string hexOf(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const std::uint8_t b : bytes) {
        if (!text.empty()) text.push_back(' ');
        text += {kDigits[b >> 4], kDigits[b & 0x0F]};
    }
    return text;
}

TEST(WireTrace, AnIdentificationIsSevenRequestsAndTheirRepliesByteForByte) {
    TempDir dir;
    SimLink s;
    ASSERT_TRUE(s.ready());
    ASSERT_TRUE(s.link().startTrace(dir.file("trace.txt")));
    EXPECT_TRUE(s.link().tracing());
    ASSERT_EQ(IdentifySensor(s.link()).outcome, Outcome::Done);
    s.link().stopTrace();
    EXPECT_FALSE(s.link().tracing());
    // This echo reaches the simulator but not the trace, which is why the log below holds 8
    // requests against 7 traced ones.
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), 1);  // after the stop: not in the file

    const std::vector<std::string> lines = fileLines(dir.file("trace.txt"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), TraceHeading());
    const std::vector<TraceLine> trace = traceOf(dir.file("trace.txt"));
    // traceOf() drops what it cannot parse, so only this count shows that no line but the heading
    // was lost.
    EXPECT_EQ(trace.size() + 1, lines.size()) << "every line but the heading is a trace line";
    const std::vector<TraceLine> frames = framesOf(trace);
    ASSERT_EQ(frames.size(), 14u);

    // The requests, in order, are the ones the simulator received.
    const std::vector<std::string> requests = s.requests();
    ASSERT_EQ(requests.size(), 8u);
    // Times may repeat, since an exchange can finish within a millisecond, but they must not run
    // backwards.
    std::uint64_t before = 0;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].mark, i % 2 == 0 ? TraceMark::Sent : TraceMark::Received);
        EXPECT_GE(frames[i].ms, before);
        before = frames[i].ms;
        EXPECT_EQ(frames[i].text, DescribeFrame(frames[i].bytes));
        EXPECT_TRUE(FrameIsSound(frames[i].bytes));
        if (i % 2 == 0) {
            // Frames alternate, so the request at place i is number i / 2 in the log: frame 4 is
            // request 2.
            EXPECT_EQ(hexOf(frames[i].bytes), requests[i / 2]);
        }
    }
    // Byte 1 of a frame is its order, and a reply repeats the order of its request. An error reply
    // would show up here although its CRCs are right.
    const std::uint8_t orders[] = {ORDER_ECHO,    ORDER_FIRMWARE_INFO, ORDER_HW_INFO, ORDER_GET_RAM,
                                   ORDER_GET_RAM, ORDER_GET_RAM,       ORDER_GET_RAM};
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(frames[2 * i + 1].bytes.at(1), orders[i]);

    // The replies are the simulator's own: a plain client asking the same gets the same bytes.
    s.link().DisconnectTcp();
    FrameClient client = FrameClient::tcp(s.sim().tcpPort());
    ASSERT_TRUE(client.connected());
    // Steps over the requests only and sends the traced bytes themselves, so what was written to
    // the file is also shown to be a request the simulator answers.
    for (std::size_t i = 0; i < frames.size(); i += 2) {
        SCOPED_TRACE(frames[i].text);
        ASSERT_TRUE(client.send(frames[i].bytes));
        const auto header = client.read(kHeaderSize, std::chrono::seconds(5));
        ASSERT_TRUE(header.has_value());
        // The data length is in bytes 4 and 5, low byte first; the shift binds tighter than the
        // bitwise or. A reply without data, such as the echo, ends after its header and needs no
        // second read.
        const std::size_t length = (*header)[4] | (*header)[5] << 8;
        auto reply = *header;
        if (length > 0) {
            const auto data = client.read(length, std::chrono::seconds(5));
            ASSERT_TRUE(data.has_value());
            reply.insert(reply.end(), data->begin(), data->end());
        }
        EXPECT_EQ(hexOf(frames[i + 1].bytes), hexOf(reply));
    }
}

TEST(WireTrace, TimeOutsAndALostConversationGetLinesOfTheirOwn) {
    TempDir dir;
    SimLink s;
    ASSERT_TRUE(s.ready());
    ASSERT_TRUE(s.link().startTrace(dir.file("trace.txt")));

    // Three exchanges end in three ways: no answer at all, a reply broken off half way, and a line
    // already known to be gone. The order matters, as the disconnect leaves no conversation for a
    // further fault.
    s.control("fault no-reply");
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), -1);
    s.control("fault off");
    s.control("fault disconnect-mid-reply");
    EXPECT_EQ(Exchange(s.link(), ORDER_RUN_RESULT, 0), -1);
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), -1);

    // The trace is still running when the file is read, so lines must be in the file by the time
    // an exchange returns, not only after stopTrace().
    const std::vector<TraceLine> trace = traceOf(dir.file("trace.txt"));
    // One short string per line, without the time, which differs from run to run. The value of a
    // mark is the character written in the file, hence the cast.
    std::vector<std::string> shape;
    for (const TraceLine& l : trace)
        shape.push_back(l.mark == TraceMark::Event
                            ? "! " + l.text
                            : std::string(1, static_cast<char>(l.mark)) + " " + l.text);
    const std::string runResult = DescribeFrame(BuildFrameBytes(ORDER_RUN_RESULT, 0));
    // The exchanges give two, three and one lines. Of the 98 reply bytes 49 arrive, and 49 - 8 =
    // 41 of them are data. The last exchange has an event but no sent line, because nothing went
    // out.
    ASSERT_EQ(shape.size(), 6u);
    EXPECT_EQ(shape[0], "> ORDER_ECHO, argument 0, no data, CRC ok");
    EXPECT_EQ(shape[1], "! TIMEOUT! waiting for the header, 0 of 8 bytes came");
    EXPECT_EQ(shape[2], "> " + runResult);
    // Half of the 98 bytes came before the server closed the conversation.
    EXPECT_EQ(shape[3], "< ORDER_RUN_RESULT, argument 0, 90 data bytes, 41 of 90 data bytes");
    EXPECT_EQ(shape[4], "! SERVER HAS CLOSED CONNECTION!");
    EXPECT_EQ(shape[5], "! nothing sent, the line is gone: TIMEOUT!");
}

TEST(WireTrace, ALateReplyThrownAwayIsNamed) {
    TempDir dir;
    SimLink s;
    ASSERT_TRUE(s.ready());
    ASSERT_TRUE(s.link().startTrace(dir.file("trace.txt")));
    s.control("fault late-reply=900");
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), -1);
    // The exchange gives up after about 600 ms and the reply comes at 900. Without this wait the
    // next echo could start before the late bytes are there and would have nothing to throw away.
    ASSERT_TRUE(waitForUnread(s, kHeaderSize));
    s.control("fault off");
    EXPECT_EQ(Exchange(s.link(), ORDER_ECHO, 0), 1);
    const std::vector<TraceLine> trace = traceOf(dir.file("trace.txt"));
    // The lines are the request, its time-out, the bytes thrown away, then the second request and
    // its reply. The discard comes before the new request is sent, so old bytes cannot pass for
    // its answer.
    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[2].text, "8 bytes that came after their exchange thrown away");
    EXPECT_EQ(trace[3].mark, TraceMark::Sent);
    EXPECT_EQ(trace[4].mark, TraceMark::Received);
}

TEST(WireTrace, TheCapEndsTheTraceWithANote) {
    TempDir dir;
    SimLink s;
    ASSERT_TRUE(s.ready());
    constexpr std::size_t kCap = 1000;
    ASSERT_TRUE(s.link().startTrace(dir.file("trace.txt"), kCap));
    // The identification must still succeed: reaching the cap ends the trace, not the exchanges.
    ASSERT_EQ(IdentifySensor(s.link()).outcome, Outcome::Done);  // some 3 kB of lines
    const std::vector<std::string> lines = fileLines(dir.file("trace.txt"));
    ASSERT_GE(lines.size(), 2u);
    const std::string note = "trace cap of 1000 bytes reached; nothing more is written";
    EXPECT_NE(lines.back().find(note), std::string::npos) << lines.back();
    // Leaves out the last line, so the note is shown to stand once and at the very end.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("trace cap"), std::string::npos);
    const auto size = std::filesystem::file_size(dir.file("trace.txt"));
    // Only the note and its line break may go beyond the cap. The lower bound of 500 bytes rules
    // out a trace that stopped long before the cap.
    EXPECT_LE(size, kCap + lines.back().size() + 1);
    EXPECT_GT(size, kCap / 2);
}

TEST(WireTrace, AFileThatCannotBeWrittenIsRefused) {
    // No simulator is needed, since opening the file does not depend on a connection.
    AppState state;
    Link link(state, kShortTimeouts);
    EXPECT_FALSE(link.startTrace("/nonexistent-dir/trace.txt"));
    EXPECT_FALSE(link.tracing());
}

TEST(WireTrace, KavrelctlWritesItAndDecodeReadsItBack) {
    sim::testing::SimProcess sim({"--tcp", "0"});
    ASSERT_TRUE(sim.ready());
    TempDir dir;
    const std::string trace = dir.file("trace.txt");
    const std::string tcp = "127.0.0.1:" + std::to_string(sim.tcpPort());
    const KavrelctlRun identify = runKavrelctl({"identify", "--tcp", tcp, "--trace", trace});
    EXPECT_EQ(identify.exit, 0);
    EXPECT_EQ(framesOf(traceOf(trace)).size(), 14u);

    const KavrelctlRun decoded = runKavrelctl({"decode", "--trace", trace});
    EXPECT_EQ(decoded.exit, 0);
    EXPECT_EQ(decoded.last(), "7 frames sent, 7 received, 0 of them invalid, 1 events");
    int frames = 0;
    // Searching backwards from position 0 can match only at the start of the line, so this counts
    // lines that begin with the text.
    for (const std::string& line : decoded.lines)
        if (line.rfind("    frame        valid", 0) == 0) ++frames;
    EXPECT_EQ(frames, 14);

    // A damaged reply and a line of something else: both are named, and the exit says so.
    std::ofstream(trace, std::ios::app)
        << TraceFrameLine(9999, TraceMark::Received, std::vector<std::uint8_t>{0x55, 0x05, 0x00})
        << "\nnot a trace line\n";
    // The appending stream is a temporary and is closed at the end of its statement, so both lines
    // are in the file before decode opens it. The three-byte frame counts as received and invalid:
    // 7 + 1 = 8.
    const KavrelctlRun damaged = runKavrelctl({"decode", "--trace", trace});
    EXPECT_EQ(damaged.exit, 1);
    EXPECT_EQ(damaged.last(),
              "7 frames sent, 8 received, 1 of them invalid, 1 events, 1 lines that are no trace "
              "lines");

    const KavrelctlRun unwritable =
        runKavrelctl({"echo", "--tcp", tcp, "--trace", "/nonexistent-dir/trace.txt"});
    EXPECT_EQ(unwritable.exit, 1);
    EXPECT_EQ(unwritable.lastStatus(),
              "kavrelctl: cannot write the trace file /nonexistent-dir/trace.txt: No such file or "
              "directory");
    // On Linux /dev/full opens normally and fails on writing, so this covers a check that a
    // successful open alone would miss.
    const KavrelctlRun full = runKavrelctl({"echo", "--tcp", tcp, "--trace", "/dev/full"});
    EXPECT_EQ(full.exit, 1);
    EXPECT_EQ(full.lastStatus(),
              "kavrelctl: cannot write the trace file /dev/full: No space left on device");
    // A missing argument is a usage error with exit code 2; a file that is not there is a failure
    // at run time with exit code 1.
    EXPECT_EQ(runKavrelctl({"decode", "--trace"}).exit, 2);
    EXPECT_EQ(runKavrelctl({"decode", "--trace", dir.file("missing.txt")}).exit, 1);
}

// A device, a pipe or a file far too large for a trace is refused before a byte is read, with
// the file and the reason named.
TEST(WireTrace, DecodeRefusesWhatCannotBeATraceAtOnce) {
    TempDir dir;
    const std::string sparse = dir.file("huge-trace.txt");
    std::ofstream(sparse) << "# trace\n";
    // Growing the file this way writes no data. 1 << 30 is 1073741824 bytes, 16 times the limit,
    // and the heading-like first line leaves the size as the reason to refuse it.
    std::filesystem::resize_file(sparse, 1ULL << 30);
    const std::string fifo = dir.file("fifo-trace");
    // Nothing ever writes to this pipe. A plain open for reading would block until a writer came,
    // so decode has to look at the file type first or the test hangs.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    for (const Case& c : std::vector<Case>{{"/dev/zero", "not a regular file"},
                                           {fifo, "not a regular file"},
                                           {sparse, "larger than 67108864 bytes"}}) {
        SCOPED_TRACE(c.path);
        const KavrelctlRun decoded = runKavrelctl({"decode", "--trace", c.path});
        EXPECT_EQ(decoded.exit, 1);
        // Nothing may be decoded before the refusal. The message is cut to 200 characters, as
        // reading /dev/zero could otherwise flood the test log.
        EXPECT_TRUE(decoded.out.empty()) << decoded.out.substr(0, 200);
        EXPECT_NE(decoded.err.find("\"" + c.path + "\": " + c.reason), std::string::npos)
            << decoded.err;
    }
}

}  // namespace
}  // namespace kavrel::testing
