#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/config/parameter_set.h"

namespace kavrel {

// How a sensor operation ended. Callers decide on this, never on the status text.
enum class Outcome {
    Done,          // every exchange was answered and its reply taken
    Failed,        // an exchange failed, or the sensor was not accepted
    RefusedBusy,   // another exchange still waited: nothing was sent, no record touched
    VerifyFailed,  // sent and acknowledged, but the read-back differed or did not arrive
    NothingToDo,   // the request named nothing to send (a reset row without a RAM spectrum)
};

// One entry of the power-mode list: the text shown and the value it stands for.
using PowerModeItem = std::pair<std::string, int>;

// The power controls an identified sensor's variant asks for.
struct PowerControls {
    std::vector<PowerModeItem> modes;  // DROPpowerMode
    bool sliderDimmed = false;         // SLIDEPower
};

// A row the sensor has just taught (0..20), for line row + 1 of TABLEteach.
struct TaughtRow {
    int row = 0;
    TeachVector vector{};
};

// What an operation brings back for the window to show; the window applies it after the
// operation has returned. Empty members leave their controls as they are.
struct OperationView {
    std::optional<double> videoAxisMaximum;  // GRAPHVideo's x axis runs from 1 to this
    std::optional<PowerControls> power;
    std::optional<std::string> statusToolTip;  // the sensor's raw firmware text
    std::optional<int> currentSet;             // BINSWpset
    std::optional<int> parameterSet;           // showParameterSet
    std::optional<TaughtRow> taughtRow;
    std::optional<int> comPort;  // NUMcomPortIndicator: the COM port the link opened
    // The echo went unanswered: the connection page comes to the front and CBTNAcceptComSetting
    // is dimmed.
    bool echoFailed = false;
};

struct OperationResult {
    Outcome outcome = Outcome::Failed;
    // statusText as the operation left it; for a refusal the busy text, which statusText does
    // not receive.
    std::string text;
    OperationView view;

    bool done() const { return outcome == Outcome::Done; }
};

}  // namespace kavrel
