#pragma once

#include <QObject>
#include <algorithm>
#include <string>
#include <vector>

#include "core/protocol/operation_result.h"
#include "link/link.h"

namespace kavrel::testing {

// Notes everything the link shows as one line of text ("status:TIMEOUT!", "linkState:1"), and,
// when a test hands it over, what an operation brought back for the window ("teachRow:20"), so
// a test can check what the window would have shown, and in which order.
class RecordingEffects {
  public:
    // What the link emitted, in order.
    std::vector<std::string> calls;
    // What the operations handed over brought back for the window.
    std::vector<std::string> views;
    std::string log;

    // Listens to `link` from now on; the link must not outlive this.
    void listenTo(Link& link) {
        QObject::connect(&link, &Link::statusShown,
                         [this](const std::string& text) { calls.push_back("status:" + text); });
        QObject::connect(&link, &Link::connectionLogAppended, [this](const std::string& text) {
            log += text;
            calls.push_back("log:" + text);
        });
        QObject::connect(&link, &Link::messageShown,
                         [this](const std::string& title, const std::string& text) {
                             calls.push_back("popup:" + title + "|" + text);
                         });
        QObject::connect(&link, &Link::linkStateShown, [this](LinkState state) {
            calls.push_back(state == LinkState::Error ? "linkState:1" : "linkState:0");
        });
    }

    // Notes an operation's view as the window would apply it, member by member.
    const OperationResult& note(const OperationResult& result) {
        const OperationView& view = result.view;
        if (view.comPort) views.push_back("comPort:" + std::to_string(*view.comPort));
        if (view.videoAxisMaximum)
            views.push_back("videoAxis:1-" +
                            std::to_string(static_cast<int>(*view.videoAxisMaximum)));
        if (view.power) {
            std::string text = "powerModes:";
            for (const auto& [name, value] : view.power->modes)
                text += name + "=" + std::to_string(value) + ",";
            views.push_back(text);
            views.push_back(view.power->sliderDimmed ? "slider:dimmed" : "slider:enabled");
        }
        if (view.statusToolTip) views.push_back("tooltip:" + *view.statusToolTip);
        if (view.currentSet) views.push_back("currentSet:" + std::to_string(*view.currentSet));
        if (view.parameterSet)
            views.push_back("showParameterSet:" + std::to_string(*view.parameterSet));
        if (view.taughtRow) views.push_back("teachRow:" + std::to_string(view.taughtRow->row));
        if (view.echoFailed) views.push_back("echoFailed");
        return result;
    }

    // Whether the link emitted `call` or an operation's view brought it.
    bool saw(const std::string& call) const {
        const auto in = [&](const std::vector<std::string>& v) {
            return std::find(v.begin(), v.end(), call) != v.end();
        };
        return in(calls) || in(views);
    }
    bool sawPrefix(const std::string& prefix) const {
        const auto in = [&](const std::vector<std::string>& v) {
            return std::any_of(v.begin(), v.end(),
                               [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
        };
        return in(calls) || in(views);
    }
    void clear() {
        calls.clear();
        views.clear();
        log.clear();
    }
};

}  // namespace kavrel::testing
