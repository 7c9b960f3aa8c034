#include "window/acquisition/recording.h"

#include <QCheckBox>
#include <QDateTime>
#include <filesystem>

#include "core/acquisition/result_csv.h"
#include "window/files/file_folders.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"
#include "window/window_effects.h"

namespace kavrel {
namespace {

// The columns of the file's last line, read from its end: one line of a video result is a few
// kilobytes, so the tail holds it whatever the file's length.
ResultColumns columnsAtEnd(const std::string& path) {
    constexpr std::streamoff kTail = 16384;
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    if (!in || size <= 0) return ResultColumns::Unknown;
    const std::streamoff from = std::max<std::streamoff>(0, size - kTail);
    in.seekg(from);
    std::string tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const auto newline = tail.rfind('\n');
    if (newline == std::string::npos && from > 0) return ResultColumns::Unknown;
    return resultColumnsOfLine(newline == std::string::npos ? tail : tail.substr(newline + 1));
}

}  // namespace

ResultRecorder::ResultRecorder(QCheckBox* recordSwitch, Dialogs& dialogs, FileFolders& folders,
                               WindowEffects& effects)
    : recordSwitch_(recordSwitch), dialogs_(dialogs), folders_(folders), effects_(effects) {}

void ResultRecorder::bind() {
    bindToggle(recordSwitch_, [this](Event e) { CC_CHKrecord(e); });
}

void ResultRecorder::CC_CHKrecord(Event event) {
    if (event != Event::ValChanged) return;
    if (!recordSwitch_->isChecked()) {
        if (recording()) stop("Recording stopped: " + path_);
        return;
    }
    FileRequest request;
    request.directory = folders_.dialogFolder(FileKind::Recording);
    request.defaultName = "KAVRELresults.csv";
    request.filter = "*.csv";
    request.title = "Record results to file";
    request.forSaving = true;
    const FileChoice choice = dialogs_.selectFile(request);
    if (choice.result >= 1) folders_.remember(FileKind::Recording, choice.path);
    if (choice.result < 1 || !open(choice.path)) {
        setChecked(recordSwitch_, false);
        if (choice.result >= 1) {
            const std::string text = "Recording file could not be opened: " + choice.path;
            effects_.showStatus(text);
            effects_.showCommandOutcome("REC", false, text);
        }
        return;
    }
    const std::string text = "Recording results to " + path_;
    effects_.showStatus(text);
    effects_.showCommandOutcome("REC", true, text);
}

bool ResultRecorder::open(const std::string& path) {
    std::error_code error;
    const bool fresh = !std::filesystem::exists(path, error) ||
                       std::filesystem::file_size(path, error) == 0 || error;
    columns_ = fresh ? ResultColumns::Unknown : columnsAtEnd(path);
    file_.open(path, std::ios::binary | std::ios::app);
    if (!file_.is_open()) return false;
    path_ = path;
    return file_.good();
}

void ResultRecorder::record(const RunResult& result) {
    if (!recording()) return;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    write(ResultColumns::Run, resultCsvRow(now.toStdString(), result));
}

void ResultRecorder::recordVideo(const RunResult& result, std::span<const std::int16_t> video,
                                 std::span<const std::int16_t> spectrum) {
    if (!recording()) return;
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    write(ResultColumns::Video, resultCsvRow(now.toStdString(), result, video, spectrum));
}

void ResultRecorder::write(ResultColumns columns, const std::string& row) {
    if (columns != columns_) file_ << resultCsvHeader(columns);
    columns_ = columns;
    file_ << row;
    // A full disk or a vanished drive ends the recording instead of losing lines unnoticed.
    if (!file_.good()) stop("Recording failed, file closed: " + path_);
}

void ResultRecorder::loopEnded() {
    if (!recording()) return;
    file_.flush();
    if (!file_.good()) stop("Recording failed, file closed: " + path_);
}

void ResultRecorder::stop(const std::string& statusText) {
    const bool failed = !file_.good();
    file_.close();
    setChecked(recordSwitch_, false);
    effects_.showStatus(statusText);
    effects_.showCommandOutcome("REC", !failed, statusText);
}

}  // namespace kavrel
