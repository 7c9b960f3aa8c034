#include "core/ini/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace kavrel {

namespace {

std::optional<std::size_t> gWriteFailureAfter;

FileOutcome failure(FileOutcome::Failure kind, const std::string& what, const std::string& path,
                    const std::string& reason) {
    return {kind, what + " \"" + path + "\": " + reason};
}

std::string errnoText(int error) {
    return std::strerror(error);
}

// Closes the descriptor on every way out.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result, which for a written file can be a late write error.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

  private:
    int fd_;
};

// Writes everything, resuming after interrupted or partial writes; returns 0 or an errno value.
int writeAll(int fd, std::string_view text) {
    std::size_t written = 0;
    while (written < text.size()) {
        std::size_t chunk = text.size() - written;
        if (gWriteFailureAfter) {
            if (written >= *gWriteFailureAfter) return ENOSPC;
            chunk = std::min(chunk, *gWriteFailureAfter - written);
        }
        const ssize_t n = ::write(fd, text.data() + written, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string temporaryNameBeside(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const std::string name = "." + target.filename().string() + ".tmp-" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(attempt);
    return (dir / name).string();
}

}  // namespace

void setIniWriteFailureAfterBytes(std::optional<std::size_t> bytes) {
    gWriteFailureAfter = bytes;
}

FileOutcome readIniFile(const std::string& path, IniDocument& doc) {
    // Non-blocking open so that a FIFO or device given by mistake cannot hang the caller.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int error = errno;
        return failure(
            error == ENOENT ? FileOutcome::Failure::Missing : FileOutcome::Failure::Unreadable,
            "cannot read", path, errnoText(error));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return failure(FileOutcome::Failure::Unreadable, "cannot read", path, errnoText(errno));
    if (!S_ISREG(info.st_mode))
        return failure(FileOutcome::Failure::Unreadable, "cannot read", path, "not a regular file");
    const std::string tooLarge = "larger than " + std::to_string(kMaxIniFileSize) + " bytes";
    if (static_cast<unsigned long long>(info.st_size) > kMaxIniFileSize)
        return failure(FileOutcome::Failure::TooLarge, "will not read", path, tooLarge);

    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return failure(FileOutcome::Failure::Unreadable, "cannot read", path, errnoText(errno));
        }
        if (text.size() + static_cast<std::size_t>(n) > kMaxIniFileSize)
            return failure(FileOutcome::Failure::TooLarge, "will not read", path, tooLarge);
        text.append(buffer, static_cast<std::size_t>(n));
    }
    doc = IniDocument::fromText(text);
    return {};
}

FileOutcome writeIniFile(const std::string& path, const IniDocument& doc) {
    return replaceFileText(path, doc.toText());
}

FileOutcome replaceFileText(const std::string& path, std::string_view text) {
    const auto fail = [&path](const std::string& reason) {
        return failure(FileOutcome::Failure::WriteFailed, "cannot write", path, reason);
    };
    std::string temporary;
    int fdValue = -1;
    for (unsigned attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
        temporary = temporaryNameBeside(path, attempt);
        fdValue = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdValue < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fdValue < 0) return fail("no free temporary file name");
    FileDescriptor fd(fdValue);

    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd.get(), old.st_mode & 07777);

    int error = writeAll(fd.get(), text);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    if (fd.close() != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(errnoText(error));
    }
    return {};
}

}  // namespace kavrel
