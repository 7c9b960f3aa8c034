#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kavrel {

// What became of reading or writing a file; `message` names the path and the reason, `reason`
// is the reason alone ("not a regular file", "larger than 16777216 bytes", "No space left on
// device").
struct FileOutcome {
    enum class Failure { None, Missing, Unreadable, TooLarge, WriteFailed };
    Failure failure = Failure::None;
    std::string message;
    std::string reason;

    bool ok() const { return failure == Failure::None; }
};

// A file read from outside (a configuration, a parameter file, a wire trace, a recording): only a
// regular file of at most its reader's limit is read at all, so a device, a pipe or a huge file
// given by mistake is refused at once, and the reader never holds more than its limit.
class BoundedFile {
  public:
    BoundedFile() = default;
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;

    // Opens `path` for reading at most `limit` bytes. Refuses, naming the file and the reason
    // (for a file too large, the limit), a file that is missing, not regular or larger.
    FileOutcome open(const std::string& path, std::size_t limit);
    // The next line without its LF; false at the end. A file that grew past its limit while it
    // was read ends there, and outcome() says so.
    bool readLine(std::string& line);
    // Everything from here to the end.
    FileOutcome readAll(std::string& text);
    // Whether the reading so far went well.
    const FileOutcome& outcome() const { return outcome_; }

  private:
    bool fill();

    int fd_ = -1;
    std::string path_;
    std::size_t limit_ = 0;
    std::size_t taken_ = 0;
    std::size_t size_ = 0;  // as the file was opened
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    FileOutcome outcome_;
};

// Reads a whole regular file of at most `limit` bytes into `text`; `text` is untouched on failure.
FileOutcome readBoundedFile(const std::string& path, std::size_t limit, std::string& text);

// What a write does with a symbolic link at the path it is given.
enum class LinkAtPath {
    // The user's files: the link stays and its target gets the new text.
    WriteTarget,
    // Files the program makes on its own: the link is replaced by the file, its target untouched.
    Replace,
};

// Writes the text to a new file beside the target and then renames it over the target, so the
// old file stays whole when anything fails. An existing target keeps its permission bits. The
// hidden temporary files (".NAME.tmp-...") that an interrupted save of the same file left behind
// are removed first.
FileOutcome replaceFileText(const std::string& path, std::string_view text,
                            LinkAtPath links = LinkAtPath::WriteTarget);

// The file a write of `path` with LinkAtPath::WriteTarget changes: the end of its chain of
// symbolic links (relative ones taken from the link's folder), or `path` itself. Nothing when
// the chain loops.
std::optional<std::string> writeTargetOf(const std::string& path);

// For tests only: every later write fails once this many bytes have gone out, as a full disk
// would make it; nothing (the default) writes normally.
void setWriteFailureAfterBytes(std::optional<std::size_t> bytes);

}  // namespace kavrel
