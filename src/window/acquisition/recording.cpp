#include "window/acquisition/recording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "core/acquisition/result_csv.h"
#include "window/files/file_folders.h"
#include "window/status_line.h"
#include "window/widgets/control_values.h"
#include "window/widgets/dialogs.h"

namespace kavrel {
namespace {

// The fields of the file's last line, read from its end: one line of a video result is a few
// kilobytes, so the tail holds it whatever the file's length. 0 when the file is empty or the
// line is longer than the tail.
std::size_t fieldsAtEnd(int fd) {
    constexpr off_t kTail = 16384;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size <= 0) return 0;
    const off_t from = std::max<off_t>(0, info.st_size - kTail);
    std::string tail(static_cast<std::size_t>(info.st_size - from), '\0');
    const ssize_t got = ::pread(fd, tail.data(), tail.size(), from);
    if (got <= 0) return 0;
    tail.resize(static_cast<std::size_t>(got));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const auto newline = tail.rfind('\n');
    if (newline == std::string::npos && from > 0) return 0;
    return csvFieldCount(newline == std::string::npos ? tail : tail.substr(newline + 1));
}

// Writes all of `text`; the error number of the write that failed, 0 when all went out.
int writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

ResultRecorder::ResultRecorder(QCheckBox* recordSwitch, Dialogs& dialogs, FileFolders& folders,
                               StatusLine& status)
    : recordSwitch_(recordSwitch), dialogs_(dialogs), folders_(folders), status_(status) {}

ResultRecorder::~ResultRecorder() {
    if (fd_ >= 0) ::close(fd_);
}

void ResultRecorder::bind() {
    bindToggle(recordSwitch_, [this](Event e) { CC_CHKrecord(e); });
}

void ResultRecorder::CC_CHKrecord(Event event) {
    if (event != Event::ValChanged) return;
    if (!recordSwitch_->isChecked()) {
        if (recording()) stop(true, "Recording stopped: " + path_);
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
        const int error = errno;
        setChecked(recordSwitch_, false);
        if (choice.result >= 1)
            status_.showCommandOutcome("REC", false,
                                       "Recording file could not be opened: " + choice.path + " (" +
                                           std::strerror(error) + ")");
        return;
    }
    status_.showCommandOutcome("REC", true, "Recording results to " + path_);
}

bool ResultRecorder::open(const std::string& path) {
    // Read as well: the last line tells which columns the file ends with. A file this user may
    // write but not read is appended to all the same, under a header of its own.
    constexpr int kAppend = O_APPEND | O_CREAT | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | kAppend, 0666);
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kAppend, 0666);
    if (fd < 0) return false;
    fd_ = fd;
    path_ = path;
    lastFields_ = fieldsAtEnd(fd);
    cycle_ = 0;
    return true;
}

void ResultRecorder::record(const RunResult& result) {
    if (!recording()) return;
    const std::string now = isoTimeWithOffset(std::chrono::system_clock::now());
    write(kRunResultColumns, resultCsvRow(now, ++cycle_, result));
}

void ResultRecorder::recordVideo(const RunResult& result, std::span<const std::int16_t> video,
                                 std::span<const std::int16_t> spectrum) {
    if (!recording()) return;
    const std::string now = isoTimeWithOffset(std::chrono::system_clock::now());
    const ResultColumns columns = videoResultColumns(video.size());
    write(columns, resultCsvRow(now, ++cycle_, result, columns, video, spectrum));
}

void ResultRecorder::write(const ResultColumns& columns, const std::string& row) {
    // A file whose last line has these columns already carries their header above it.
    std::string text =
        lastFields_ == columns.fieldCount() ? std::string() : resultCsvHeader(columns);
    text += row;
    if (const int error = writeAll(fd_, text); error != 0) {
        fail(error);
        return;
    }
    lastFields_ = columns.fieldCount();
}

void ResultRecorder::loopEnded() {
    if (recording() && ::fdatasync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
}

void ResultRecorder::fail(int error) {
    // The loop goes on; only the recording ends.
    stop(false, "Recording failed, file closed: " + path_ + " (" + std::strerror(error) + ")");
}

void ResultRecorder::stop(bool ok, const std::string& text) {
    const bool closed = ::close(fd_) == 0;
    const int error = errno;
    fd_ = -1;
    setChecked(recordSwitch_, false);
    if (ok && !closed)
        status_.showCommandOutcome(
            "REC", false,
            "Recording failed, file closed: " + path_ + " (" + std::strerror(error) + ")");
    else
        status_.showCommandOutcome("REC", ok, text);
}

}  // namespace kavrel
