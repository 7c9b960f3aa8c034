/*
 * Turns each sensor operation into one or two blocking exchanges and moves the reply bytes into
 * AppState. An operation that needs the line asks RefuseWhileBusy before it changes any state,
 * then runs Exchange, where 1 means success, and only then reads ReplyData. Parameter sets travel
 * as two records, the parameters first and the teach table second. The outcome is written to
 * state.statusText, from which ended() builds the result, so the text must be set before that
 * call. Besides the shown records in config, sensorRam mirrors what the sensor's RAM is known to
 * hold.
 */
#include "link/sensor_operations.h"

#include <optional>
#include <utility>

#include "core/config/byte_view.h"
#include "core/protocol/orders.h"
#include "core/protocol/sensor_command_rules.h"
#include "core/protocol/write_verification.h"
#include "link/exchange.h"
#include "link/link.h"

namespace kavrel {

namespace {

// For example, the prefix "Transmission error [SEND-PARA-", set 1 and the suffix "]!" give
// "Transmission error [SEND-PARA-1]!".
std::string setText(const char* prefix, int set, const char* suffix) {
    return prefix + std::to_string(set) + suffix;
}

// Copies statusText as it stands at the call, so a later change to it does not reach the result.
// The view stays at its defaults until the caller fills it.
OperationResult ended(const AppState& state, Outcome outcome) {
    return {outcome, state.statusText, {}};
}

// The busy text goes into the result alone; statusText is not written here, because it belongs to
// the exchange still waiting.
OperationResult refused() {
    return {Outcome::RefusedBusy, kLinkBusyText, {}};
}

// The failure of the fetches the acquisition loops make: the running loop stops.
OperationResult failFetch(AppState& state) {
    state.statusText =
        state.linkKind == LinkKind::Rs232 ? "Timeout RS232-Line!" : "TCP-Server-error!";
    // Set before the return so that a loop driven by loopState sees the stop. Nothing is emitted
    // here; the text reaches the caller through the result.
    state.loopState = kLoopIdle;
    return ended(state, Outcome::Failed);
}

// The set's two records from RAM or EEPROM into scratch records; the shown ones stay as they
// are. On failure statusText names the record that did not arrive.
std::optional<ReadBack> readSet(Link& link, std::uint8_t getOrder, int set) {
    AppState& state = link.state();
    if (Exchange(link, getOrder, static_cast<std::uint16_t>(set)) != 1) {
        state.statusText = "Timeout-RS-232 para ...";
        return std::nullopt;
    }
    // The table part stays value-initialised until the second exchange has succeeded; a failure
    // there discards the parameters too, so a caller gets both records or none.
    ReadBack read{recordFromBytes<ParameterSet>(ReplyData(link)), {}};
    // The table of a set is addressed as set + 2: set 1 uses argument 1 for its parameters and 3
    // for its table. The order is taken from lastHeader, so no other exchange may come between the
    // two.
    if (Exchange(link, state.lastHeader.order, static_cast<std::uint16_t>(set + 2)) != 1) {
        state.statusText = "Timeout-RS-232 table ...";
        return std::nullopt;
    }
    read.table = recordFromBytes<TeachTable>(ReplyData(link));
    return read;
}

// Reads the set just sent back from the memory it went to, into scratch records, and appends
// the verdict to the status text.
Outcome verifySentSet(Link& link, std::uint8_t getOrder, int set, const ParameterSet& sentParams,
                      const TeachTable& sentTable) {
    AppState& state = link.state();
    // Saved first because a failed readSet overwrites statusText, while the verdict has to build
    // on the text of the send.
    const std::string sentText = state.statusText;
    const std::optional<ReadBack> read = readSet(link, getOrder, set);
    // Only a read from RAM says anything about the RAM mirror; an EEPROM read leaves sensorRam
    // alone.
    if (read && getOrder == ORDER_GET_RAM) {
        state.sensorRam.params.at(static_cast<std::size_t>(set)) = read->params;
        state.sensorRam.tables.at(static_cast<std::size_t>(set)) = read->table;
    }
    // A read-back that failed arrives here as an empty optional, so judgeWrite decides that case
    // as well.
    WriteVerdict verdict = judgeWrite(sentText, sentParams, sentTable, read);
    state.statusText = std::move(verdict.statusText);
    return verdict.verified ? Outcome::Done : Outcome::VerifyFailed;
}

}  // namespace

OperationResult GetParameters(Link& link, TransferTarget target, int set) {
    AppState& state = link.state();
    // Comes before the busy check: showing the set in memory needs no line, so it works while
    // another exchange waits.
    if (target == TransferTarget::File) {
        emit link.statusShown(state.statusText);
        OperationResult shown = ended(state, Outcome::Done);
        shown.view.parameterSet = set;
        return shown;
    }
    if (RefuseWhileBusy(link)) return refused();

    const std::uint8_t order = target == TransferTarget::Eeprom ? ORDER_GET_EEPROM : ORDER_GET_RAM;
    if (Exchange(link, order, static_cast<std::uint16_t>(set)) != 1) {
        state.statusText = "Timeout-RS-232 para ...";
        emit link.statusShown(state.statusText);
        return ended(state, Outcome::Failed);
    }
    // Stored before the table is requested, so if the table then fails, the new parameters stay in
    // config beside the previous table.
    copyFromBytes(state.config.paramSet(set), ReplyData(link).first(sizeof(ParameterSet)));
    const auto at = static_cast<std::size_t>(set);
    if (order == ORDER_GET_RAM) state.sensorRam.params.at(at) = state.config.paramSet(set);
    // Only set 0 reports this halfway step; other sets go straight on to the table's text.
    if (set == 0) {
        state.statusText = "Parameter-Set0: Frame received! - Line Ok!";
        emit link.statusShown(state.statusText);
    }

    if (Exchange(link, state.lastHeader.order, static_cast<std::uint16_t>(set + 2)) != 1) {
        state.statusText = "Timeout-RS-232 table ...";
        emit link.statusShown(state.statusText);
        return ended(state, Outcome::Failed);
    }
    copyFromBytes(state.config.teachTable(set), ReplyData(link).first(sizeof(TeachTable)));
    if (order == ORDER_GET_RAM) state.sensorRam.tables.at(at) = state.config.teachTable(set);
    state.statusText = setText("Teach-Table-Set", set, ": Frame received! - Line Ok!");
    emit link.statusShown(state.statusText);
    OperationResult got = ended(state, Outcome::Done);
    got.view.parameterSet = set;
    return got;
}

OperationResult ReadParameters(Link& link, TransferTarget target, int set, ReadBack& read) {
    if (RefuseWhileBusy(link)) return refused();
    const std::optional<ReadBack> got =
        readSet(link, target == TransferTarget::Eeprom ? ORDER_GET_EEPROM : ORDER_GET_RAM, set);
    if (!got) return ended(link.state(), Outcome::Failed);
    // Assigned only when both records arrived; on failure the caller's value keeps its former
    // content.
    read = *got;
    return ended(link.state(), Outcome::Done);
}

OperationResult SendParameters(Link& link, TransferTarget target, int set) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();

    const bool toEeprom = target == TransferTarget::Eeprom;
    const std::uint8_t order = toEeprom ? ORDER_SEND_EEPROM : ORDER_SEND_RAM;
    // These copies feed sensorRam and the comparison after the read-back, so an edit to config
    // during the read-back cannot alter the verdict.
    const ParameterSet sentParams = state.config.paramSet(set);
    const TeachTable sentTable = state.config.teachTable(set);
    Outcome outcome = Outcome::Failed;
    if (Exchange(link, order, static_cast<std::uint16_t>(set),
                 bytesOf(state.config.paramSet(set))) != 1) {
        state.statusText = setText("Transmission error [SEND-PARA-", set, "]!");
    } else {
        state.statusText = "Transmission successful - Line Ok!";
        const auto at = static_cast<std::size_t>(set);
        // Each half of the mirror is updated as soon as its own record is acknowledged, so a
        // failed table transfer still leaves the parameters recorded as being in RAM.
        if (!toEeprom) state.sensorRam.params.at(at) = sentParams;
        if (Exchange(link, state.lastHeader.order, static_cast<std::uint16_t>(set + 2),
                     bytesOf(state.config.teachTable(set))) == 1) {
            state.statusText = setText("Transmission successful [SET", set, "] - Line Ok!");
            if (!toEeprom) state.sensorRam.tables.at(at) = sentTable;
            outcome = Outcome::Done;
            // Runs before the status is emitted below, so the user sees one final text, verdict
            // included.
            if (state.verifyWrites)
                outcome = verifySentSet(link, toEeprom ? ORDER_GET_EEPROM : ORDER_GET_RAM, set,
                                        sentParams, sentTable);
        } else {
            state.statusText = setText("Transmission error [SEND-TTABLE-", set, "]!");
        }
    }
    emit link.statusShown(state.statusText);
    return ended(state, outcome);
}

OperationResult TeachSpectrum(Link& link, int row, int set) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();

    // PlanTeach may change the row: 25 counts as 20. From here on request.row is the one to use,
    // or the vector would be stored under a row other than the one taught.
    const TeachRequest request = PlanTeach(row, set, state.maxVecGroup);
    const std::string announced = "TEACH new spectrum ...";
    state.statusText = announced;
    OperationResult result;
    if (Exchange(link, ORDER_TEACH, request.argument) == 1) {
        // From the announcement, not from whatever statusText holds after the wait, in which
        // other code runs.
        state.statusText = announced + " -> Ok!";
        TeachVector& vector =
            state.config.teachTable(set).rows.at(static_cast<std::size_t>(request.row));
        copyFromBytes(vector, ReplyData(link).first(sizeof(TeachVector)));
        // Teaching changes the sensor's RAM too, so the mirror takes the same row as config.
        state.sensorRam.rememberRow(set, request.row, vector);
        result = ended(state, Outcome::Done);
        result.view.taughtRow = TaughtRow{request.row, vector};
    } else {
        state.statusText = state.linkKind == LinkKind::Rs232
                               ? "Teach-Error:Timeout RS232-Line!"
                               : "Teach-Error:Timeout TCP-Server-error!";
        result = ended(state, Outcome::Failed);
    }
    emit link.statusShown(state.statusText);
    return result;
}

// Unlike the operations the user starts singly, this emits no statusShown; the text travels in
// statusText and the result.
OperationResult FetchRunResult(Link& link, std::uint16_t argument) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();
    if (Exchange(link, ORDER_RUN_RESULT, argument) != 1) return failFetch(state);
    state.statusText = "Transmission successful - Line Ok!";
    copyFromBytes(state.runResult, ReplyData(link).first(sizeof(RunResult)));
    return ended(state, Outcome::Done);
}

OperationResult FetchVideoData(Link& link, std::uint16_t argument) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();
    // The adjusted argument is both sent and used below to choose the buffer, so the reply lands
    // where the request that really went out belongs.
    argument = VideoDataArgument(state.currentParams().calcMode, argument);
    if (Exchange(link, ORDER_VIDEO_DATA, argument) != 1) return failFetch(state);
    state.statusText = "Transmission successful  - Line Ok!";
    auto& target = argument == ARG_VIDEO_SIGNAL ? state.videoBuffer : state.sensorSpectrum;
    // sizeof applied to a reference gives the size of the buffer it refers to, not that of a
    // pointer.
    copyFromBytes(target, ReplyData(link).first(sizeof(target)));
    return ended(state, Outcome::Done);
}

OperationResult ResetSpectra(Link& link, int row, int set) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();

    const ResetRequest request = PlanResetSpectra(row, set);
    state.statusText = request.statusText;
    Outcome outcome = Outcome::NothingToDo;
    // Tests whether there is an argument, not its value, so an argument of 0 is still sent.
    // Without one, the planned text is shown and the outcome stays NothingToDo.
    if (request.argument) {
        if (Exchange(link, ORDER_RESET_SPECTRA, *request.argument) == 1) {
            state.statusText = request.statusText + " -> Ok!";
            outcome = Outcome::Done;
        } else {
            state.statusText = state.linkKind == LinkKind::Rs232
                                   ? "Reset-Spectra-Error:Timeout RS232-Line!"
                                   : "Reset-Spertra-Error:Timeout TCP-Server-error!";
            outcome = Outcome::Failed;
        }
    }
    emit link.statusShown(state.statusText);
    return ended(state, outcome);
}

OperationResult FetchStoredSpectrum(Link& link, int row) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();
    // Worked out before the wait, so a change of currentSet meanwhile cannot redirect the reply to
    // another slot.
    const std::uint16_t slot = StoredSpectrumSlot(row, state.currentSet);
    if (Exchange(link, ORDER_GET_RAM_SPECTRUM, slot) != 1) return failFetch(state);
    state.statusText = "Transmission successful  - Line Ok!";
    // A slot beyond the end of storedSpectra stores nothing, though the exchange still counts as
    // Done.
    if (slot < state.storedSpectra.size()) {
        auto& spectrum = state.storedSpectra[slot];
        copyFromBytes(spectrum, ReplyData(link).first(sizeof(spectrum)));
    }
    return ended(state, Outcome::Done);
}

OperationResult FetchHardwareInfoBlock(Link& link, std::uint16_t accessValue) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return refused();
    Outcome outcome = Outcome::Failed;
    if (Exchange(link, ORDER_HW_INFO_FILE, accessValue) == 1) {
        state.statusText = "Transmission [HW-INFO-FILE] successful!";
        // Reached only on success, so a failed request leaves the previous block in place.
        copyFromBytes(state.hwInfoBlock, ReplyData(link).first(sizeof(state.hwInfoBlock)));
        outcome = Outcome::Done;
    } else {
        state.statusText = "Transmission error [GENERATE HW-INFO-FILE]!";
    }
    emit link.statusShown(state.statusText);
    return ended(state, outcome);
}

}  // namespace kavrel
