#pragma once

#include <cstdint>
#include <fstream>
#include <span>
#include <string>

#include "core/acquisition/result_csv.h"
#include "core/acquisition/run_result.h"
#include "window/widgets/event_adapter.h"

class QCheckBox;

namespace kavrel {

class Dialogs;
class FileFolders;
class WindowEffects;

// The recording switch CHKrecord: while it is on, every result of the run and video loops goes
// into a CSV file the user chose, one time-stamped line each; video mode adds the profile and the
// spectrum of the cycle. A header line names the columns before the first line and again where
// the columns change (run and video results appended to one file). The file is flushed when a
// loop ends, so it is complete whenever no loop runs.
class ResultRecorder {
  public:
    ResultRecorder(QCheckBox* recordSwitch, Dialogs& dialogs, FileFolders& folders,
                   WindowEffects& effects);

    void bind();
    // ValChanged: switching on asks for the file; switching off closes it.
    void CC_CHKrecord(Event event);

    void record(const RunResult& result);
    void recordVideo(const RunResult& result, std::span<const std::int16_t> video,
                     std::span<const std::int16_t> spectrum);
    void loopEnded();

    bool recording() const { return file_.is_open(); }
    const std::string& path() const { return path_; }

  private:
    bool open(const std::string& path);
    void write(ResultColumns columns, const std::string& row);
    void stop(const std::string& statusText);

    QCheckBox* recordSwitch_;
    Dialogs& dialogs_;
    FileFolders& folders_;
    WindowEffects& effects_;
    std::ofstream file_;
    std::string path_;
    ResultColumns columns_ = ResultColumns::Unknown;  // of the file's last line
};

}  // namespace kavrel
