/*
 * Reads regular files up to a size limit and replaces files so that the name holds either the old
 * text or the whole new one. A BoundedFile is opened first and then read by line or in one go;
 * both ways draw on fill, which appends chunks to a shared buffer and records the first failure,
 * after which nothing more is read. A replacement is written to a temporary file in the target's
 * own folder, flushed, closed and then renamed over the target. Temporary names carry the process
 * id, which lets a later save recognise and remove those of ended programs.
 */
#include "core/files/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace kavrel {

namespace {

constexpr std::size_t kReadChunk = 65536;
// More links than this in one chain is a loop (the system's own limit is 40).
constexpr int kMaxLinkDepth = 40;

// While set, every writeAll fails with ENOSPC once this many bytes are out. With 10, a text of 25
// bytes writes 10 and then fails, while a text of exactly 10 bytes succeeds.
std::optional<std::size_t> gWriteFailureAfter;

// Gives the full sentence for the user, such as cannot read "a.ini": Permission denied, and also
// the bare reason.
FileOutcome failure(FileOutcome::Failure kind, const std::string& what, const std::string& path,
                    const std::string& reason) {
    return {kind, what + " \"" + path + "\": " + reason, reason};
}

std::string errnoText(int error) {
    return std::strerror(error);
}

std::string tooLargeText(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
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
        // Keeps the destructor from closing the same number again, which by then may belong to
        // another file.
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
            // The signal came before any byte was written, so the same chunk is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

std::string temporaryPrefix(const std::filesystem::path& target) {
    return "." + target.filename().string() + ".tmp-";
}

std::string temporaryNameBeside(const std::filesystem::path& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    // Process 4711 saving set.ini first tries ".set.ini.tmp-4711-0-0". The counter keeps saves
    // within one process apart. removeLeftTemporaries reads the process id back, so the two must
    // agree on this layout.
    const std::string name = temporaryPrefix(target) + std::to_string(::getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(attempt);
    return (dir / name).string();
}

// Removes the temporary files of earlier saves of `target` whose program has ended (killed in
// the middle of a save): the save of a program still running may be under way.
void removeLeftTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    const std::string prefix = temporaryPrefix(target);
    DIR* folder = ::opendir(dir.c_str());
    // Without access to the folder there is no clean-up, and the save goes on to report its own
    // error.
    if (folder == nullptr) return;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, prefix.size()) != prefix) continue;
        const std::string rest(name.substr(prefix.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '-' || pid <= 0) continue;
        if (pid == ::getpid()) continue;
        // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone proves that
        // it has ended; a refusal for lack of permission means it is still running, so its file
        // stays.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

}  // namespace

void setWriteFailureAfterBytes(std::optional<std::size_t> bytes) {
    gWriteFailureAfter = bytes;
}

BoundedFile::~BoundedFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileOutcome BoundedFile::open(const std::string& path, std::size_t limit) {
    // An object can be opened again: the earlier file is closed and all reading state starts
    // afresh.
    if (fd_ >= 0) ::close(fd_);
    path_ = path;
    limit_ = limit;
    taken_ = 0;
    size_ = 0;
    buffer_.clear();
    at_ = 0;
    ended_ = false;
    outcome_ = {};
    // Non-blocking, so that a FIFO or a device given by mistake cannot hang the caller.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        const int error = errno;
        outcome_ = failure(
            error == ENOENT ? FileOutcome::Failure::Missing : FileOutcome::Failure::Unreadable,
            "cannot read", path, errnoText(error));
        return outcome_;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0)
        outcome_ = failure(FileOutcome::Failure::Unreadable, "cannot read", path, errnoText(errno));
    else if (!S_ISREG(info.st_mode))
        outcome_ =
            failure(FileOutcome::Failure::Unreadable, "cannot read", path, "not a regular file");
    else if (static_cast<unsigned long long>(info.st_size) > limit)
        outcome_ =
            failure(FileOutcome::Failure::TooLarge, "will not read", path, tooLargeText(limit));
    if (!outcome_.ok()) {
        ::close(fd_);
        fd_ = -1;
    } else {
        size_ = static_cast<std::size_t>(info.st_size);
    }
    return outcome_;
}

bool BoundedFile::fill() {
    // True means that new bytes were added. False covers the end of the file as well as a failure,
    // and only outcome_ tells them apart.
    if (fd_ < 0 || ended_ || !outcome_.ok()) return false;
    // Drops the text already handed out, so reading by line holds little more than the current
    // line and one chunk.
    buffer_.erase(0, at_);
    at_ = 0;
    char chunk[kReadChunk];
    for (;;) {
        const ssize_t n = ::read(fd_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            outcome_ =
                failure(FileOutcome::Failure::Unreadable, "cannot read", path_, errnoText(errno));
            return false;
        }
        if (n == 0) {
            ended_ = true;
            return false;
        }
        taken_ += static_cast<std::size_t>(n);
        // The size was checked in open, but the file can grow while it is read. Exactly limit_
        // bytes are still accepted.
        if (taken_ > limit_) {
            outcome_ = failure(FileOutcome::Failure::TooLarge, "will not read", path_,
                               tooLargeText(limit_));
            return false;
        }
        buffer_.append(chunk, static_cast<std::size_t>(n));
        return true;
    }
}

bool BoundedFile::readLine(std::string& line) {
    for (;;) {
        // The line is returned without its newline; a carriage return before it stays.
        if (const auto nl = buffer_.find('\n', at_); nl != std::string::npos) {
            line.assign(buffer_, at_, nl - at_);
            at_ = nl + 1;
            return true;
        }
        if (!fill()) break;
    }
    // A last line without a newline is still returned. After a read failure the rest of the buffer
    // is held back, so a cut-off line is not taken for a whole one.
    if (!outcome_.ok() || at_ >= buffer_.size()) return false;
    line.assign(buffer_, at_);
    at_ = buffer_.size();
    return true;
}

FileOutcome BoundedFile::readAll(std::string& text) {
    // Room for the whole file at once: growing as it is read could take twice its size.
    buffer_.reserve(std::min(size_, limit_) + 1);
    while (fill()) {
    }
    // at_ is above zero here only if earlier readLine calls had already reached the end of the
    // file, as fill otherwise drops the consumed part. On failure `text` is left untouched.
    if (outcome_.ok()) text = at_ == 0 ? std::move(buffer_) : buffer_.substr(at_);
    buffer_.clear();
    at_ = 0;
    return outcome_;
}

FileOutcome readBoundedFile(const std::string& path, std::size_t limit, std::string& text) {
    BoundedFile file;
    if (FileOutcome opened = file.open(path, limit); !opened.ok()) return opened;
    return file.readAll(text);
}

std::optional<std::string> writeTargetOf(const std::string& path) {
    std::filesystem::path at = path;
    // A chain of 40 links is still resolved; a longer one gives nothing. A name that does not
    // exist also ends the chain, so a dangling link leads to the place where its file will be
    // created.
    for (int depth = 0; depth <= kMaxLinkDepth; ++depth) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(at, error)) || error)
            return at.string();
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) return at.string();
        // A relative link counts from the folder that holds it: /a/x pointing to ../b/y becomes
        // /a/../b/y.
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return std::nullopt;
}

FileOutcome replaceFileText(const std::string& path, std::string_view text, LinkAtPath links) {
    const auto fail = [&path](const std::string& reason) {
        return failure(FileOutcome::Failure::WriteFailed, "cannot write", path, reason);
    };
    std::string target = path;
    if (links == LinkAtPath::WriteTarget) {
        const auto end = writeTargetOf(path);
        if (!end) return fail(errnoText(ELOOP));
        target = *end;
    }
    // A device, a pipe or a folder at the name is refused: renaming over it would put a file
    // where a device node was (as root, /dev/full would be gone), and writing through it is not
    // what a save means.
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode) &&
        !S_ISLNK(existing.st_mode))
        return fail("not a regular file");
    removeLeftTemporaries(target);

    std::string temporary;
    int fdValue = -1;
    for (unsigned attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
        temporary = temporaryNameBeside(target, attempt);
        // O_EXCL makes sure the file is a new one. A name already taken leads to the next attempt,
        // while any other error ends the save.
        fdValue = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdValue < 0 && errno != EEXIST) return fail(errnoText(errno));
    }
    if (fdValue < 0) return fail("no free temporary file name");
    FileDescriptor fd(fdValue);

    struct stat old {};
    // The new file takes over the permission bits of the regular file it replaces; otherwise the
    // process's umask decides them.
    if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd.get(), old.st_mode & 07777);

    // The order matters: the data is flushed and closed before the rename, so the name does not
    // move to a file whose text may not have reached the disk. The first error is the one
    // reported, and it stops the rename.
    int error = writeAll(fd.get(), text);
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    if (fd.close() != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    // The target has not been touched at this point, so removing the temporary file leaves the
    // folder as it was before the write.
    if (error != 0) {
        ::unlink(temporary.c_str());
        return fail(errnoText(error));
    }
    return {};
}

}  // namespace kavrel
