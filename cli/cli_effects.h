#pragma once

#include <string>

#include "link/link_effects.h"

namespace kavrel::cli {

// What the window would show, for a terminal: the connection log is collected for the verbs
// that print it, popups go to stderr, everything that only decorates controls is dropped.
class CliEffects : public LinkEffects {
  public:
    const std::string& connectionLog() const { return log_; }

    void showStatus(const std::string&) override {}
    void setStatusToolTip(const std::string&) override {}
    void appendConnectionLog(const std::string& text) override { log_ += text; }
    void showMessage(const std::string& title, const std::string& text) override;
    void setBusyCursor(bool) override {}
    void showLinkState(LinkState) override {}
    void dimAcceptComSetting() override {}
    void showConnectionPage() override {}
    void showComPort(int, const std::string&) override {}
    // Why the device did not open, on standard error beside the open error text.
    void explainSerialOpenFailure(int, const std::string& reason) override;
    void setPowerModes(const std::vector<PowerModeItem>&) override {}
    void setPowerSliderDimmed(bool) override {}
    void setVideoAxisRange(double, double) override {}
    void showCurrentSet(int) override {}
    void showParameterSet(int) override {}
    void showTeachRow(int, const TeachVector&) override {}

  private:
    std::string log_;
};

}  // namespace kavrel::cli
