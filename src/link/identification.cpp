#include "link/identification.h"

#include <algorithm>

#include "core/config/byte_view.h"
#include "core/protocol/identification_rules.h"
#include "core/protocol/orders.h"
#include "link/exchange.h"
#include "link/link.h"
#include "link/sensor_operations.h"

namespace kavrel {

namespace {

constexpr int kFirmwareInfoPauseMs = 50;

// The popup first: behind it the window still shows how far the identification got; the red
// state and the dimmed commands follow once the user has read why.
void showRejection(Link& link, const IdentificationVerdict& verdict) {
    link.effects().showMessage(std::string(kAttentionTitle), verdict.popupText);
    link.state().statusText = verdict.statusText;
    link.effects().showLinkState(LinkState::Error);
}

// The accepted sensor's configuration: both sets from RAM, then the current one on screen.
void readBothSets(Link& link) {
    AppState& state = link.state();
    GetParameters(link, TransferTarget::Ram, 1);
    GetParameters(link, TransferTarget::Ram, 0);
    link.effects().showCurrentSet(state.currentSet);
    if (state.currentSet == 1)
        state.config.paramSet(1).extTriggerMode = state.config.paramSet(0).extTriggerMode;
    link.effects().showParameterSet(state.currentSet);
}

}  // namespace

int EchoCheck(Link& link) {
    AppState& state = link.state();
    int result = 0;
    if (!RefuseWhileBusy(link) && Exchange(link, ORDER_ECHO, 0) == 1) {
        state.hardwareRecord.serialNumber = static_cast<std::int16_t>(state.lastHeader.argument);
        state.statusText = "Echo Check - Line Ok!";
        result = 1;
    }
    link.effects().showStatus(state.statusText);
    link.effects().appendConnectionLog(state.statusText + "\n");
    return result;
}

int ReadFirmwareInfo(Link& link) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return -1;
    const std::string waiting = "Waiting for firmware info ...";
    link.effects().showStatus(waiting);
    link.effects().appendConnectionLog(waiting + "\n");
    if (Exchange(link, ORDER_FIRMWARE_INFO, 0) != 1) {
        state.statusText = "Timeout - reading firmware info!";
        return -1;
    }
    state.firmwareInfo = FirmwareInfoText(ReplyData(link));
    state.hardwareRecord.serialNumber = static_cast<std::int16_t>(state.lastHeader.argument);
    state.versionText = FormatFirmwareText(state.firmwareInfo);
    state.statusText = state.versionText.substr(0, kFirmwareInfoBytes);
    link.effects().setStatusToolTip(state.firmwareInfo);
    return state.lastHeader.dataLength;
}

int ReadHardwareInfo(Link& link) {
    AppState& state = link.state();
    if (RefuseWhileBusy(link)) return -1;
    HardwareRecord& record = state.hardwareRecord;
    const bool received = Exchange(link, ORDER_HW_INFO, 0) == 1;
    if (received)
        copyFromBytes(record, ReplyData(link).first(sizeof(HardwareRecord)));
    else
        state.statusText = "Timeout-RS-232...";
    record.pixelCount = std::max(record.pixelCount, kMinimumPixelCount);
    if (!received) return -1;
    if (state.lastHeader.order != ORDER_HW_INFO) return 1;

    link.effects().setVideoAxisRange(1.0, record.pixelCount);
    const std::optional<int> step = PixelStep(record.pixelCount);
    if (!step) record.pixelCount = kDefaultPixelCount;
    state.videoXValues = VideoXValues(step.value_or(kDefaultPixelStep));

    state.maxVecGroup = 21;
    if (record.recordId != kHardwareRecordId) {
        state.hardwareType = 1;
        state.maxVecDirect = 5;
        state.maxVecBinary = 21;
        state.videoMax = 4096;
        return 1;
    }
    const VariantSettings variant = VariantFor(record.variantCode);
    link.effects().setPowerModes(variant.powerModes);
    link.effects().setPowerSliderDimmed(variant.powerSliderDimmed);
    state.maxVecDirect = variant.maxVecDirect;
    state.maxVecBinary = variant.maxVecBinary;
    state.hardwareType = variant.hardwareType;
    state.videoMax = std::min<std::uint16_t>(record.videoMax, 4096);
    return 1;
}

int IdentifySensor(Link& link, SetsAfterIdentify sets) {
    AppState& state = link.state();
    LinkEffects& effects = link.effects();
    if (RefuseWhileBusy(link)) return 0;

    std::string log;
    const int result = [&] {
        if (EchoCheck(link) == 0) {
            effects.showConnectionPage();
            effects.dimAcceptComSetting();
            effects.showLinkState(LinkState::Error);
            log = state.statusText;
            return 0;
        }
        // The sensor settles between the echo and the firmware request.
        link.pause(kFirmwareInfoPauseMs);
        if (ReadFirmwareInfo(link) < static_cast<int>(kFirmwareInfoBytes)) {
            state.statusText = "Timeout/Error reading firmware-info!";
            return 0;
        }

        const IdentificationVerdict hardware = JudgeHardwareType(state.versionText);
        effects.showLinkState(hardware.accepted ? LinkState::Normal : LinkState::Error);
        if (!hardware.accepted) {
            if (!hardware.popupText.empty()) {
                showRejection(link, hardware);
                state.versionText += "\n";
                log = state.versionText;
            }
            return 0;
        }

        if (ReadHardwareInfo(link) != 1) {
            state.statusText = "Error reading HARDWARE-info!";
            return 0;
        }
        const IdentificationVerdict firmware =
            JudgeFirmwareVersion(state.hardwareRecord.firmwareVersion);
        if (!firmware.accepted) {
            showRejection(link, firmware);
            state.versionText += "\n";
            log = state.versionText;
            return 0;
        }

        if (sets == SetsAfterIdentify::ReadFromRam) readBothSets(link);
        state.statusText = state.versionText;
        log = state.versionText +
              "\nSerial-No:" + std::to_string(state.hardwareRecord.serialNumber) + "\n";
        return 1;
    }();

    effects.showStatus(state.statusText);
    effects.appendConnectionLog(log + "\n");
    return result;
}

}  // namespace kavrel
