/*
 * Takes a freshly opened link through echo, settling pause, firmware text, type verdict, hardware
 * record and version verdict, then reads both parameter sets if asked. The single steps each run
 * one exchange, leave what they learn in AppState and return an outcome with view parts;
 * IdentifySensor gathers those parts and stops at the first step that fails. The order matters:
 * the type verdict reads the versionText stored by ReadFirmwareInfo, and the version verdict reads
 * the record filled by ReadHardwareInfo.
 */
#include "link/identification.h"

#include <algorithm>
#include <utility>

#include "core/config/byte_view.h"
#include "core/protocol/identification_rules.h"
#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/link.h"
#include "link/sensor_operations.h"

namespace kavrel {

namespace {

constexpr int kFirmwareInfoPauseMs = 50;

// Takes statusText as it stands at the call, so the step has to set its text first.
OperationResult ended(const AppState& state, Outcome outcome) {
    return {outcome, state.statusText, {}};
}

// The popup first: behind it the window still shows how far the identification got; the red
// state and the dimmed commands follow once the user has read why.
void showRejection(Link& link, const IdentificationVerdict& verdict) {
    emit link.messageShown(std::string(kAttentionTitle), verdict.popupText);
    link.state().statusText = verdict.statusText;
    emit link.linkStateShown(LinkState::Error);
}

// The accepted sensor's configuration: both sets from RAM, then the current one to show.
void readBothSets(Link& link, OperationView& view) {
    AppState& state = link.state();
    GetParameters(link, TransferTarget::Ram, 1);
    GetParameters(link, TransferTarget::Ram, 0);
    view.currentSet = state.currentSet;
    // When set 1 is current, its extTriggerMode comes from set 0, so this has to wait until both
    // sets have been read.
    if (state.currentSet == 1)
        state.config.paramSet(1).extTriggerMode = state.config.paramSet(0).extTriggerMode;
    view.parameterSet = state.currentSet;
}

// What a step brought for the window joins what the steps before it brought.
void gather(OperationView& into, const OperationView& step) {
    // A field the step left unset keeps what an earlier step brought; a set one replaces it.
    if (step.videoAxisMaximum) into.videoAxisMaximum = step.videoAxisMaximum;
    if (step.power) into.power = step.power;
    if (step.statusToolTip) into.statusToolTip = step.statusToolTip;
}

}  // namespace

OperationResult EchoCheck(Link& link) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return {Outcome::RefusedBusy, kLinkBusyText, {}};
    Outcome outcome = Outcome::Failed;
    // A failed exchange gets no text of its own here: whatever statusText holds afterwards is
    // shown and logged.
    if (Exchange(link, ORDER_ECHO, 0) == 1) {
        // The argument is stored as a signed 16-bit number, so 65534 would become -2.
        state.hardwareRecord.serialNumber = static_cast<std::int16_t>(state.lastHeader.argument);
        state.statusText = "Echo Check - Line Ok!";
        outcome = Outcome::Done;
    }
    emit link.statusShown(state.statusText);
    emit link.connectionLogAppended(state.statusText + "\n");
    return ended(state, outcome);
}

// Announces the wait itself but only stores the result text; showing that is left to the caller.
OperationResult ReadFirmwareInfo(Link& link) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return {Outcome::RefusedBusy, kLinkBusyText, {}};
    const std::string waiting = "Waiting for firmware info ...";
    emit link.statusShown(waiting);
    emit link.connectionLogAppended(waiting + "\n");
    if (Exchange(link, ORDER_FIRMWARE_INFO, 0) != 1) {
        state.statusText = "Timeout - reading firmware info!";
        return ended(state, Outcome::Failed);
    }
    // ReplyData reaches to the end of the buffer whatever dataLength says. Transact zeroed rxFrame
    // beforehand, so a short text is followed by zeros and not by an older reply.
    state.firmwareInfo = FirmwareInfoText(ReplyData(link));
    state.hardwareRecord.serialNumber = static_cast<std::int16_t>(state.lastHeader.argument);
    state.versionText = FormatFirmwareText(state.firmwareInfo);
    state.statusText = state.versionText.substr(0, kFirmwareInfoBytes);
    OperationResult read = ended(state, Outcome::Done);
    read.view.statusToolTip = state.firmwareInfo;
    return read;
}

OperationResult ReadHardwareInfo(Link& link) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return {Outcome::RefusedBusy, kLinkBusyText, {}};
    HardwareRecord& record = state.hardwareRecord;
    const bool received = Exchange(link, ORDER_HW_INFO, 0) == 1;
    // Takes the full record size even from a shorter reply, whose missing tail then reads as
    // zeros. The serial number stored by the echo and firmware steps is overwritten along with the
    // rest.
    if (received)
        copyFromBytes(record, ReplyData(link).first(sizeof(HardwareRecord)));
    else
        state.statusText = "Timeout-RS-232...";
    // Runs after a failed read too, so a zero pixelCount is raised to the minimum before the early
    // return.
    record.pixelCount = std::max(record.pixelCount, kMinimumPixelCount);
    if (!received) return ended(state, Outcome::Failed);
    OperationResult read = ended(state, Outcome::Done);
    // A reply that names another order still ends as Done, but the axis, the limits and the
    // variant settings are left as they were.
    if (state.lastHeader.order != ORDER_HW_INFO) return read;

    read.view.videoAxisMaximum = record.pixelCount;
    const std::optional<int> step = PixelStep(record.pixelCount);
    // A count without a matching step is replaced by the default count, and the x values then use
    // the default step.
    if (!step) record.pixelCount = kDefaultPixelCount;
    state.videoXValues = VideoXValues(step.value_or(kDefaultPixelStep));

    state.maxVecGroup = 21;
    // Without the expected id the variant code and videoMax of the record are not consulted: fixed
    // limits apply, and the view carries no power controls.
    if (record.recordId != kHardwareRecordId) {
        state.hardwareType = 1;
        state.maxVecDirect = 5;
        state.maxVecBinary = 21;
        state.videoMax = 4096;
        return read;
    }
    const VariantSettings variant = VariantFor(record.variantCode);
    read.view.power = PowerControls{variant.powerModes, variant.powerSliderDimmed};
    state.maxVecDirect = variant.maxVecDirect;
    state.maxVecBinary = variant.maxVecBinary;
    state.hardwareType = variant.hardwareType;
    // Caps the reported value: 5000 becomes 4096, while 1000 stays 1000.
    state.videoMax = std::min<std::uint16_t>(record.videoMax, 4096);
    return read;
}

OperationResult IdentifySensor(Link& link, SetsAfterIdentify sets) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return {Outcome::RefusedBusy, kLinkBusyText, {}};

    // Stays empty on failures that set no log text; the connection log then gets just a line
    // break.
    std::string log;
    OperationView view;
    // The lambda lets each step leave early with its outcome, while the status and log lines
    // behind it still run on every path.
    const Outcome outcome = [&] {
        if (!EchoCheck(link).done()) {
            view.echoFailed = true;
            emit link.linkStateShown(LinkState::Error);
            log = state.statusText;
            return Outcome::Failed;
        }
        // The sensor settles between the echo and the firmware request.
        link.pause(kFirmwareInfoPauseMs);
        const OperationResult firmwareRead = ReadFirmwareInfo(link);
        gather(view, firmwareRead.view);
        // A reply shorter than kFirmwareInfoBytes fails although its exchange succeeded, because
        // the hardware type is judged from this text.
        if (!firmwareRead.done() || state.lastHeader.dataLength < kFirmwareInfoBytes) {
            state.statusText = "Timeout/Error reading firmware-info!";
            return Outcome::Failed;
        }

        const IdentificationVerdict hardware = JudgeHardwareType(state.versionText);
        emit link.linkStateShown(hardware.accepted ? LinkState::Normal : LinkState::Error);
        if (!hardware.accepted) {
            // A rejection without popup text leaves statusText as ReadFirmwareInfo set it; only
            // the error state tells of it.
            if (!hardware.popupText.empty()) {
                showRejection(link, hardware);
                state.versionText += "\n";
                log = state.versionText;
            }
            return Outcome::Failed;
        }

        const OperationResult hardwareRead = ReadHardwareInfo(link);
        gather(view, hardwareRead.view);
        if (!hardwareRead.done()) {
            state.statusText = "Error reading HARDWARE-info!";
            return Outcome::Failed;
        }
        // Has to follow ReadHardwareInfo: the version judged is the one in the hardware record,
        // not the one in the firmware text.
        const IdentificationVerdict firmware =
            JudgeFirmwareVersion(state.hardwareRecord.firmwareVersion);
        if (!firmware.accepted) {
            showRejection(link, firmware);
            state.versionText += "\n";
            log = state.versionText;
            return Outcome::Failed;
        }

        if (sets == SetsAfterIdentify::ReadFromRam) readBothSets(link, view);
        // Set after the parameter reads, so it replaces whatever they left in statusText.
        state.statusText = state.versionText;
        log = state.versionText +
              "\nSerial-No:" + std::to_string(state.hardwareRecord.serialNumber) + "\n";
        return Outcome::Done;
    }();

    emit link.statusShown(state.statusText);
    emit link.connectionLogAppended(log + "\n");
    return {outcome, state.statusText, std::move(view)};
}

}  // namespace kavrel
