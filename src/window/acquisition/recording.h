#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/acquisition/result_csv.h"
#include "core/acquisition/run_result.h"
#include "window/widgets/event_adapter.h"

class QCheckBox;

namespace kavrel {

class Dialogs;
class FileFolders;
class StatusLine;

// The recording switch CHKrecord: while it is on, every result of the run and video loops goes
// into a CSV file the user chose, one time-stamped line each (the columns `kavrelctl --csv`
// writes); video mode adds the profile and the spectrum of the cycle. A header line names the
// columns before the first line and again where the columns change (run and video results
// appended to one file). Each line is written through at once, so the file is complete whenever
// a cycle has ended. A write that fails (a full disk, a vanished drive) ends the recording and
// the last-command line says why; the loop goes on.
class ResultRecorder {
  public:
    ResultRecorder(QCheckBox* recordSwitch, Dialogs& dialogs, FileFolders& folders,
                   StatusLine& status);
    ~ResultRecorder();
    ResultRecorder(const ResultRecorder&) = delete;
    ResultRecorder& operator=(const ResultRecorder&) = delete;

    void bind();
    // ValChanged: switching on asks for the file; switching off closes it.
    void CC_CHKrecord(Event event);

    void record(const RunResult& result);
    void recordVideo(const RunResult& result, std::span<const std::int16_t> video,
                     std::span<const std::int16_t> spectrum);
    void loopEnded();

    bool recording() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }

  private:
    bool open(const std::string& path);
    void write(const ResultColumns& columns, const std::string& row);
    // Closes the file; a failed close is a failed write too.
    void stop(bool ok, const std::string& text);
    void fail(int error);

    QCheckBox* recordSwitch_;
    Dialogs& dialogs_;
    FileFolders& folders_;
    StatusLine& status_;
    int fd_ = -1;
    std::string path_;
    std::size_t lastFields_ = 0;  // fields of the file's last line; 0 for none
    long cycle_ = 0;              // results recorded since the switch went on
};

}  // namespace kavrel
