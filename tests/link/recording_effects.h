#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "link/link_effects.h"

namespace kavrel::testing {

// Notes every effect on the window as one line of text ("status:TIMEOUT!", "linkState:1"), so a
// test can check what the window would have shown, and in which order.
class RecordingEffects : public LinkEffects {
  public:
    std::vector<std::string> calls;
    std::string log;

    bool saw(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    bool sawPrefix(const std::string& prefix) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    void clear() {
        calls.clear();
        log.clear();
    }

    void showStatus(const std::string& text) override { calls.push_back("status:" + text); }
    void setStatusToolTip(const std::string& text) override { calls.push_back("tooltip:" + text); }
    void appendConnectionLog(const std::string& text) override {
        log += text;
        calls.push_back("log:" + text);
    }
    void showMessage(const std::string& title, const std::string& text) override {
        calls.push_back("popup:" + title + "|" + text);
    }
    void setBusyCursor(bool on) override { calls.push_back(on ? "busy:1" : "busy:0"); }
    void showLinkState(LinkState state) override {
        calls.push_back(state == LinkState::Error ? "linkState:1" : "linkState:0");
    }
    void dimAcceptComSetting() override { calls.push_back("dimAccept"); }
    void showConnectionPage() override { calls.push_back("connectionPage"); }
    void showComPort(int port, const std::string& device) override {
        calls.push_back("comPort:" + std::to_string(port) + "=" + device);
    }
    void explainSerialOpenFailure(int port, const std::string& reason) override {
        calls.push_back("openFailure:" + std::to_string(port) + "=" + reason);
    }
    void setPowerModes(const std::vector<PowerModeItem>& items) override {
        std::string text = "powerModes:";
        for (const auto& [name, value] : items) text += name + "=" + std::to_string(value) + ",";
        calls.push_back(text);
    }
    void setPowerSliderDimmed(bool dimmed) override {
        calls.push_back(dimmed ? "slider:dimmed" : "slider:enabled");
    }
    void setVideoAxisRange(double minimum, double maximum) override {
        calls.push_back("videoAxis:" + std::to_string(static_cast<int>(minimum)) + "-" +
                        std::to_string(static_cast<int>(maximum)));
    }
    void showCurrentSet(int set) override { calls.push_back("currentSet:" + std::to_string(set)); }
    void showParameterSet(int set) override {
        calls.push_back("showParameterSet:" + std::to_string(set));
    }
    void showTeachRow(int row, const TeachVector&) override {
        calls.push_back("teachRow:" + std::to_string(row));
    }
};

}  // namespace kavrel::testing
