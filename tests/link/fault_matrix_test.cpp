// Every fault the simulator can put on a reply, against every sensor operation: the operation's
// result, its status text, the records it may write, and that the same operation succeeds again
// once the fault is off. One test per operation and link, so ctest runs the matrix in shards.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/config/byte_view.h"
#include "core/protocol/access_value.h"
#include "link/identification.h"
#include "link/sensor_operations.h"
#include "sim_link.h"

namespace kavrel::testing {
namespace {

// statusText before each run: a text the transport leaves alone is still this one afterwards.
constexpr const char* kBefore = "(text before the exchange)";
constexpr const char* kBadHeader = "ATTENTION! RECEIVED HEADER FRAME IS INCORRECT!";
constexpr const char* kBadData = "ATTENTION! RECEIVED DATA FRAME IS INCORRECT!";

struct Fault {
    const char* control;  // as the simulator's "fault" command takes it
    // Transact's own text when the fault makes it fail, on RS-232 and on TCP.
    std::array<const char*, 2> transportText;
    bool dropsTcp = false;  // the server closes the conversation
    int bytesShort = 0;     // data bytes missing from a reply that still passes
    // The reply's data block, and `before` bytes ahead of the frame, are still on their way when
    // the link refuses the header; they reach it before the next exchange throws them away.
    bool restAfterHeader = false;
    std::size_t before = 0;
};

// The columns of every operation's outcome row, in this order.
// clang-format off
const std::array<Fault, 12> kFaults = {{
    {"no-reply", {"TIMEOUT!", "TIMEOUT!"}},
    {"late-reply=150", {kBefore, kBefore}},  // within the short reply limit of both links
    {"bad-header-crc", {kBadHeader, kBadHeader}, false, 0, true},
    {"bad-data-crc", {kBadData, kBadData}},
    {"error-1", {"INVALIDE ORDER NUMBER!", "INVALIDE ORDER NUMBER!"}},
    {"error-2",
     {"COMM ERROR! YOU MAY REDUCE BAUDRATE!", "COMM ERROR! YOU MAY REDUCE BAUDRATE!"}},
    {"error-other=7", {kBefore, kBefore}},
    {"short-data=1", {kBefore, kBefore}, false, 1},
    // More than a frame buffer holds: refused at the header, nothing read past the buffer.
    {"oversized-length=2041", {kBadHeader, kBadHeader}, false, 0, true},
    // The serial line has no conversation to end: the half that came is read after the time-out.
    {"disconnect-mid-reply", {"TIMEOUT!", "SERVER HAS CLOSED CONNECTION!"}, true},
    // Pieces of 3 bytes split the header too; the link assembles them.
    {"split-reply=3", {kBefore, kBefore}},
    // The link does not hunt for a start byte: the garbage is read as the header.
    {"garbage-before=5", {kBadHeader, kBadHeader}, false, 0, true, 5},
}};
// clang-format on

using Names = std::set<std::string>;

struct Operation {
    const char* name;
    // Per fault column: S succeeds, F fails, P the second exchange fails after the first passed.
    const char* outcomes;
    OperationResult (*run)(Link&);
    // The fault strikes every second request: the first exchange of a pair goes through.
    bool faultSecondExchange;
    // Data bytes of the reply the fault strikes.
    std::size_t replyData;
    const char* successText;
    std::array<const char*, 2> failureText;  // RS-232, TCP; nullptr: Transact's own text
    Names fills;                             // records a success writes
    Names fillsBeforeSecond;                 // records written when only the second fails
    bool stopsLoopOnFailure = false;
    // The firmware text's length is what the identification judges by.
    bool checksDataLength = false;
};

constexpr std::array<const char*, 2> bothLinks(const char* text) {
    return {text, text};
}
constexpr std::array<const char*, 2> kFetchFailure = {"Timeout RS232-Line!", "TCP-Server-error!"};

// One row per operation, one outcome per column of kFaults: no reply, late, bad header CRC, bad
// data CRC, error 1, error 2, error 7, short data, oversized length, disconnect, split, garbage.
// Replies without data (send, reset, echo) pass a bad data CRC and a short data block by design.
// A hardware-information read succeeds without a text of its own.
// clang-format off
const std::vector<Operation> kOperations = {
    //                               nor lat hdr dat e1  e2  e7  sht ovr dis spl gar
    {"GetParametersRamSet0",        "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return GetParameters(l, TransferTarget::Ram, 0); }, false, 48,
     "Teach-Table-Set0: Frame received! - Line Ok!",
     bothLinks("Timeout-RS-232 para ..."), {"paramSet0", "teachTable0"}, {}},
    {"GetParametersRamSet0Table",   "P   S   P   P   P   P   P   S   P   P   S   P",
     [](Link& l) { return GetParameters(l, TransferTarget::Ram, 0); }, true, 378,
     "Teach-Table-Set0: Frame received! - Line Ok!",
     bothLinks("Timeout-RS-232 table ..."), {"paramSet0", "teachTable0"}, {"paramSet0"}},
    {"GetParametersEepromSet1",     "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return GetParameters(l, TransferTarget::Eeprom, 1); }, false, 48,
     "Teach-Table-Set1: Frame received! - Line Ok!",
     bothLinks("Timeout-RS-232 para ..."), {"paramSet1", "teachTable1"}, {}},
    {"GetParametersEepromSet1Table","P   S   P   P   P   P   P   S   P   P   S   P",
     [](Link& l) { return GetParameters(l, TransferTarget::Eeprom, 1); }, true, 378,
     "Teach-Table-Set1: Frame received! - Line Ok!",
     bothLinks("Timeout-RS-232 table ..."), {"paramSet1", "teachTable1"}, {"paramSet1"}},
    {"SendParametersRamSet0",       "F   S   F   S   F   F   F   S   F   F   S   F",
     [](Link& l) { return SendParameters(l, TransferTarget::Ram, 0); }, false, 0,
     "Transmission successful [SET0] - Line Ok!",
     bothLinks("Transmission error [SEND-PARA-0]!"), {}, {}},
    {"SendParametersRamSet0Table",  "P   S   P   S   P   P   P   S   P   P   S   P",
     [](Link& l) { return SendParameters(l, TransferTarget::Ram, 0); }, true, 0,
     "Transmission successful [SET0] - Line Ok!",
     bothLinks("Transmission error [SEND-TTABLE-0]!"), {}, {}},
    {"SendParametersEepromSet1",    "F   S   F   S   F   F   F   S   F   F   S   F",
     [](Link& l) { return SendParameters(l, TransferTarget::Eeprom, 1); }, false, 0,
     "Transmission successful [SET1] - Line Ok!",
     bothLinks("Transmission error [SEND-PARA-1]!"), {}, {}},
    {"SendParametersEepromSet1Table","P   S   P   S   P   P   P   S   P   P   S   P",
     [](Link& l) { return SendParameters(l, TransferTarget::Eeprom, 1); }, true, 0,
     "Transmission successful [SET1] - Line Ok!",
     bothLinks("Transmission error [SEND-TTABLE-1]!"), {}, {}},
    {"TeachSpectrumRow4Set1",       "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return TeachSpectrum(l, 4, 1); }, false, 18,
     "TEACH new spectrum ... -> Ok!",
     {"Teach-Error:Timeout RS232-Line!", "Teach-Error:Timeout TCP-Server-error!"},
     {"teachTable1"}, {}},
    {"FetchRunResult",              "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return FetchRunResult(l); }, false, 90,
     "Transmission successful - Line Ok!",
     kFetchFailure, {"runResult"}, {}, true},
    {"FetchVideoSignal",            "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return FetchVideoData(l, 0); }, false, 512,
     "Transmission successful  - Line Ok!",
     kFetchFailure, {"videoBuffer"}, {}, true},
    {"FetchSensorSpectrum",         "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return FetchVideoData(l, 1); }, false, 512,
     "Transmission successful  - Line Ok!",
     kFetchFailure, {"sensorSpectrum"}, {}, true},
    {"ResetSpectraRow3Set1",        "F   S   F   S   F   F   F   S   F   F   S   F",
     [](Link& l) { return ResetSpectra(l, 3, 1); }, false, 0,
     "RESET RAM-spectra: 3  -> Ok!",
     {"Reset-Spectra-Error:Timeout RS232-Line!", "Reset-Spertra-Error:Timeout TCP-Server-error!"},
     {}, {}},
    {"FetchStoredSpectrumRow2",     "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return FetchStoredSpectrum(l, 2); }, false, 256,
     "Transmission successful  - Line Ok!",
     kFetchFailure, {"storedSpectra"}, {}, true},
    {"EchoCheck",                   "F   S   F   S   F   F   F   S   F   F   S   F",
     [](Link& l) { return EchoCheck(l); }, false, 0,
     "Echo Check - Line Ok!",
     {nullptr, nullptr}, {"hardwareRecord"}, {}},
    {"ReadFirmwareInfo",            "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return ReadFirmwareInfo(l); }, false, 72,
     "KAVREL-ORVAN V2.15   0815",
     bothLinks("Timeout - reading firmware info!"),
     {"firmwareInfo", "hardwareRecord", "versionText"}, {}, false, true},
    {"ReadHardwareInfo",            "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return ReadHardwareInfo(l); }, false, 28,
     kBefore,
     bothLinks("Timeout-RS-232..."), {"hardwareRecord"}, {}},
    {"FetchHardwareInfoBlock",      "F   S   F   F   F   F   F   S   F   F   S   F",
     [](Link& l) { return FetchHardwareInfoBlock(l, kDefaultHwInfoAccessValue); }, false, 512,
     "Transmission [HW-INFO-FILE] successful!",
     bothLinks("Transmission error [GENERATE HW-INFO-FILE]!"), {"hwInfoBlock"}, {}},
};
// clang-format on

// Over the paced pseudo-terminal a time-out costs twice the reply limit, so a subset covers that
// link: both exchanges of a pair, a long reply and a reply without data.
const std::set<std::string> kSerialOperations = {
    "GetParametersRamSet0", "SendParametersEepromSet1Table", "FetchSensorSpectrum", "EchoCheck"};

std::vector<char> outcomesOf(const Operation& op) {
    std::vector<char> cells;
    for (const char* c = op.outcomes; *c != '\0'; ++c)
        if (*c != ' ') cells.push_back(*c);
    return cells;
}

template <typename Record>
std::string raw(const Record& record) {
    const auto bytes = bytesOf(record);
    return {bytes.begin(), bytes.end()};
}

using Records = std::map<std::string, std::string>;

Records snapshot(const AppState& s) {
    return {{"paramSet0", raw(s.config.paramSet(0))},
            {"paramSet1", raw(s.config.paramSet(1))},
            {"teachTable0", raw(s.config.teachTable(0))},
            {"teachTable1", raw(s.config.teachTable(1))},
            {"runResult", raw(s.runResult)},
            {"videoBuffer", raw(s.videoBuffer)},
            {"sensorSpectrum", raw(s.sensorSpectrum)},
            {"storedSpectra", raw(s.storedSpectra)},
            {"hwInfoBlock", raw(s.hwInfoBlock)},
            {"hardwareRecord", raw(s.hardwareRecord)},
            {"firmwareInfo", s.firmwareInfo},
            {"versionText", s.versionText}};
}

Names changedRecords(const Records& before, const Records& after) {
    Names changed;
    for (const auto& [name, bytes] : before)
        if (after.at(name) != bytes) changed.insert(name);
    return changed;
}

template <typename Record>
void poison(Record& record) {
    // 0x55 keeps the hardware record's pixel count above 256, which a failed read would raise.
    std::memset(static_cast<void*>(&record), 0x55, sizeof(record));
}

// Makes every record the operation may write differ from what the sensor would send, so a write
// shows. Sets and tables the operation does not read keep the sensor's values: sends put them
// on the wire.
void poisonRecords(AppState& s, const Operation& op) {
    poison(s.runResult);
    poison(s.videoBuffer);
    poison(s.sensorSpectrum);
    poison(s.storedSpectra);
    poison(s.hwInfoBlock);
    poison(s.hardwareRecord);
    s.firmwareInfo = s.versionText = "poisoned";
    for (int set = 0; set < 2; ++set) {
        if (op.fills.count("paramSet" + std::to_string(set))) poison(s.config.paramSet(set));
        if (op.fills.count("teachTable" + std::to_string(set))) poison(s.config.teachTable(set));
    }
}

struct Cell {
    bool serial;
    const Operation* op;
};

void PrintTo(const Cell& cell, std::ostream* os) {
    *os << (cell.serial ? "pty " : "tcp ") << cell.op->name;
}

class FaultMatrix : public ::testing::TestWithParam<Cell> {
  protected:
    void runAndCheck(SimLink& s, char outcome, const Fault* fault) {
        const Operation& op = *GetParam().op;
        const int link = GetParam().serial ? 0 : 1;
        AppState& state = s.state();
        poisonRecords(state, op);
        state.statusText = kBefore;
        state.loopState = kLoopRunning;
        const Records before = snapshot(state);

        const OperationResult result = op.run(s.link());
        const Names changed = changedRecords(before, snapshot(state));
        switch (outcome) {
            case 'S':
                EXPECT_EQ(result.outcome, Outcome::Done);
                EXPECT_EQ(result.text, state.statusText);
                if (op.checksDataLength) {
                    EXPECT_EQ(state.lastHeader.dataLength,
                              op.replyData - (fault ? fault->bytesShort : 0));
                }
                EXPECT_EQ(state.statusText, op.successText);
                EXPECT_EQ(changed, op.fills);
                EXPECT_EQ(state.loopState, kLoopRunning);
                break;
            case 'F':
            case 'P':
                EXPECT_EQ(result.outcome, Outcome::Failed);
                EXPECT_EQ(result.text, state.statusText);
                EXPECT_EQ(state.statusText,
                          op.failureText[link] ? op.failureText[link] : fault->transportText[link]);
                EXPECT_EQ(changed, outcome == 'P' ? op.fillsBeforeSecond : Names{});
                EXPECT_EQ(state.loopState, op.stopsLoopOnFailure ? kLoopIdle : kLoopRunning);
                break;
            default:
                FAIL() << "no such outcome: " << outcome;
        }
    }
};

TEST_P(FaultMatrix, EveryFaultThenACleanRun) {
    const Operation& op = *GetParam().op;
    const bool serial = GetParam().serial;
    const std::vector<char> outcomes = outcomesOf(op);
    ASSERT_EQ(outcomes.size(), kFaults.size()) << "one outcome per fault";

    SimLink s({}, serial);
    ASSERT_TRUE(s.ready());
    AppState& state = s.state();
    ASSERT_EQ(GetParameters(s.link(), TransferTarget::Ram, 0).outcome, Outcome::Done);
    ASSERT_EQ(GetParameters(s.link(), TransferTarget::Ram, 1).outcome, Outcome::Done);
    state.config.paramSet(0).calcMode = 0;  // a mode with a spectrum

    for (std::size_t i = 0; i < kFaults.size(); ++i) {
        const Fault& fault = kFaults[i];
        SCOPED_TRACE(std::string(fault.control) + ", expected " + outcomes[i]);
        const std::string every = op.faultSecondExchange ? " 2" : "";
        ASSERT_EQ(s.control("fault " + std::string(fault.control) + every).rfind("ok", 0), 0u);
        runAndCheck(s, outcomes[i], &fault);
        if (!serial) {
            EXPECT_EQ(state.tcpConnectResult, fault.dropsTcp ? 0 : 1);
        }

        ASSERT_EQ(s.control("fault off").rfind("ok", 0), 0u);
        // What is left of a refused reply must not pass for the next one.
        if (fault.restAfterHeader) {
            ASSERT_TRUE(waitForUnread(s, fault.before + op.replyData));
        }
        if (!serial && state.tcpConnectResult == 0) {
            ASSERT_EQ(s.link().ConnectTcp(), 1);
        }
        SCOPED_TRACE("the clean run after it");
        runAndCheck(s, 'S', nullptr);
    }
}

std::vector<Cell> allCells() {
    std::vector<Cell> cells;
    for (const Operation& op : kOperations) cells.push_back({false, &op});
    for (const Operation& op : kOperations)
        if (kSerialOperations.count(op.name)) cells.push_back({true, &op});
    return cells;
}

INSTANTIATE_TEST_SUITE_P(Links, FaultMatrix, ::testing::ValuesIn(allCells()),
                         [](const ::testing::TestParamInfo<Cell>& cell) {
                             return std::string(cell.param.serial ? "Pty_" : "Tcp_") +
                                    cell.param.op->name;
                         });

}  // namespace
}  // namespace kavrel::testing
