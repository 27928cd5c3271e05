/*
 * Reads whole files under a size cap, replaces files through flushed temporaries, and holds
 * advisory locks, all on POSIX calls. A write first resolves symbolic links, then fills a
 * temporary beside the resulting target, renames it over that target and flushes the folder. The
 * temporary sits in the target's own folder because rename cannot cross file systems.
 * ReplaceTogether runs the same steps in phases over a list, with hard links to the old files for
 * undoing.
 */
#include "host/Files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <system_error>

#include "host/Log.h"

namespace host {

namespace {

// Stops a loop such as a -> b -> a. The last round has to find the end of the chain, so 39 links
// in a row still resolve and 40 do not.
constexpr int kMaxLinkHops = 40;

// A bare name like "ui.json" has an empty parent path; "." stands in so the result can be opened
// as a folder or used as a prefix.
std::string Folder(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    return dir.empty() ? "." : dir;
}

// The phrases continue "path: is " in ReadTextFile, so they have to read on from there.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a FIFO, not a regular file";
    if (S_ISCHR(mode)) return "a character device, not a regular file";
    if (S_ISBLK(mode)) return "a block device, not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    return "not a regular file";
}

// Closes its descriptor on scope exit. A negative value means none, so a failed open can be
// wrapped first and checked after. Copying is barred because two owners would close the same
// number twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return fd_; }
    // Closes now, reporting the error a delayed write can surface only here.
    int Close() {
        const int rc = ::close(fd_);
        // Dropped even when close fails, so the destructor does not close a number that may have
        // been reused.
        fd_ = -1;
        return rc == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Returns 0 or the errno. write may take fewer bytes than offered, so the accepted prefix is cut
// off and the rest offered again: 4 taken of 10 leaves 6 for the next call.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return 0;
}

// The rename is only durable once the folder holding the new name is on the disk too.
void SyncFolder(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the renamed file is already in place, so trouble here does not turn the write
    // into a failure.
    if (fd < 0) return;
    // Some file systems cannot sync a folder (EINVAL); the rename has happened all the same.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        Log::Warning("files: the folder " + dir + " could not be flushed to the disk: " + Files::ErrorText(errno));
    ::close(fd);
}

// Writes bytes to a fresh temporary file beside target and flushes it; its path, or empty with error.
std::string WriteTemporary(const std::string& target, std::string_view bytes, std::string& error) {
    static std::atomic<uint64_t> counter{0};
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        // The process id separates running copies and the counter separates calls within one; the
        // clock part makes a clash with a leftover from an earlier run unlikely.
        const std::string tmp = target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                                std::to_string(static_cast<uint64_t>(stamp) % 1000000007u);
        // O_EXCL refuses a name that already exists, so no other writer's file is opened; EEXIST
        // moves on to the next counter value.
        Fd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (fd.Get() < 0) {
            if (errno == EEXIST) continue;
            error = target + ": cannot be written (" + Files::ErrorText(errno) + ")";
            return {};
        }
        int err = 0;
        // The mode given to open is cut by the umask, so the old permissions are set explicitly.
        // The mask drops the file type bits: 0100600 becomes 0600.
        if (hadOld && ::fchmod(fd.Get(), old.st_mode & 07777) != 0) err = errno;
        // Each step runs only while err is 0, so the first failure is the one reported. The flush
        // has to come before the caller's rename, or a power cut could leave the new name on
        // unwritten data.
        if (!err) err = WriteAll(fd.Get(), bytes);
        if (!err && ::fsync(fd.Get()) != 0) err = errno;
        if (!err) err = fd.Close();
        if (err) {
            ::unlink(tmp.c_str());
            error = target + ": cannot be written (" + Files::ErrorText(err) + ")";
            return {};
        }
        // From here the caller owns the temporary and has to rename or unlink it.
        return tmp;
    }
    error = target + ": cannot be written (no free name for a temporary file beside it)";
    return {};
}

}  // namespace

std::string Files::ErrorText(int err) { return std::generic_category().message(err); }

FileRead Files::Read(const std::string& path, std::size_t maxBytes) {
    FileRead r;
    // Non-blocking, so a FIFO is refused below instead of waiting for a writer that never comes.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.Get() < 0) {
        const int err = errno;
        r.status = err == ENOENT ? FileRead::Status::Missing : FileRead::Status::Unreadable;
        r.error = ErrorText(err);
        return r;
    }
    struct stat st {};
    // Asks about the open descriptor, not the path, so the checks hold for the very file being
    // read even if the path is replaced meanwhile.
    if (::fstat(fd.Get(), &st) != 0) {
        r.status = FileRead::Status::Unreadable;
        r.error = ErrorText(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        r.error = KindOf(st.st_mode);
        return r;
    }
    // Drops what was read so far, so a refused file never hands back partial text.
    const auto tooLarge = [&](const std::string& what) {
        r.status = FileRead::Status::TooLarge;
        r.text.clear();
        r.error = what;
    };
    const std::string cap = std::to_string(maxBytes) + " bytes allowed";
    if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        tooLarge(std::to_string(st.st_size) + " bytes, more than the " + cap);
        return r;
    }
    // The size is checked again while reading, before anything past the cap is kept: the file may
    // be growing under us, or be a special file that says it is empty.
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.status = FileRead::Status::Unreadable;
            r.error = ErrorText(errno);
            r.text.clear();
            return r;
        }
        if (n == 0) break;
        // Tested before appending: with a cap of 10000 and 8192 bytes kept, 1808 more fit exactly
        // and 1809 are refused.
        if (r.text.size() + static_cast<size_t>(n) > maxBytes) {
            tooLarge("more than the " + cap + " (it grew while being read)");
            return r;
        }
        r.text.append(buffer, static_cast<size_t>(n));
    }
    r.status = FileRead::Status::Ok;
    return r;
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error, std::size_t maxBytes) {
    FileRead r = Files::Read(path, maxBytes);
    using S = FileRead::Status;
    // text is assigned only on Ok and error only otherwise, so the caller's old text survives a
    // failed read.
    switch (r.status) {
        case S::Ok:
            text = std::move(r.text);
            return true;
        case S::Missing: error = path + ": is missing"; break;
        case S::Unreadable: error = path + ": cannot be read (" + r.error + ")"; break;
        case S::NotRegular:
        case S::TooLarge: error = path + ": is " + r.error; break;
    }
    return false;
}

// Follows the last path component one link at a time; links among the folders before it are
// resolved by the system.
std::string Files::WriteTarget(const std::string& path, std::string& error) {
    std::string p = path;
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0) {
            // Nothing there yet (possibly at the end of a dangling link): the write creates it.
            if (errno == ENOENT) return p;
            error = p + ": " + ErrorText(errno);
            return {};
        }
        if (!S_ISLNK(st.st_mode)) return p;
        // A link's st_size is its length, with 256 as a fallback when it is reported as 0. The
        // spare byte exposes truncation: for length 12 the buffer holds 13, and a read that fills
        // all 13 is refused.
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(p.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<size_t>(n) >= target.size()) {
            error = p + ": the link cannot be read";
            return {};
        }
        target.resize(static_cast<size_t>(n));
        // A relative link counts from the folder holding it, not the working directory:
        // data/ui.json -> ../shared/ui.json gives data/../shared/ui.json.
        p = target.front() == '/' ? target : Folder(p) + "/" + target;
    }
    error = path + ": too many levels of symbolic links";
    return {};
}

bool Files::WriteAtomic(const std::string& path, std::string_view bytes, std::string& error) {
    // Renaming onto a link would replace the link itself, so the end of the chain is found first.
    const std::string target = WriteTarget(path, error);
    if (target.empty()) return false;
    const std::string tmp = WriteTemporary(target, bytes, error);
    if (tmp.empty()) return false;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        error = target + ": cannot be replaced (" + ErrorText(errno) + ")";
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(Folder(target));
    return true;
}

// Two phases: the first resolves, writes and backs up every file without changing a target, so a
// full disk shows up there; the second only renames.
bool Files::ReplaceTogether(const std::vector<Replacement>& files, std::string& error) {
    struct Step {
        std::string target, tmp, backup;
        bool existed = false, renamed = false;
    };
    std::vector<Step> steps(files.size());
    // Usable at any stage: steps not reached yet hold empty paths, and a renamed temporary no
    // longer exists under its old name.
    const auto cleanUp = [&] {
        for (const Step& s : steps) {
            if (!s.tmp.empty() && !s.renamed) ::unlink(s.tmp.c_str());
            if (!s.backup.empty()) ::unlink(s.backup.c_str());
        }
    };
    for (size_t i = 0; i < files.size(); ++i) {
        Step& s = steps[i];
        s.target = WriteTarget(files[i].path, error);
        if (s.target.empty()) {
            cleanUp();
            return false;
        }
        s.tmp = WriteTemporary(s.target, files[i].bytes, error);
        if (s.tmp.empty()) {
            cleanUp();
            return false;
        }
        // A second name for the old file, so it can be put back if a later rename fails.
        struct stat st {};
        s.existed = ::lstat(s.target.c_str(), &st) == 0;
        if (s.existed && S_ISREG(st.st_mode)) {
            // A hard link needs no copying and keeps the old file's content and mode. Its name
            // builds on the temporary's, which is already unique.
            s.backup = s.tmp + ".old";
            if (::link(s.target.c_str(), s.backup.c_str()) != 0) {
                error = s.target + ": cannot keep the old file while replacing it (" + ErrorText(errno) + ")";
                // The link was not made, so cleanUp must not unlink whatever bears that name.
                s.backup.clear();
                cleanUp();
                return false;
            }
        }
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        Step& s = steps[i];
        if (::rename(s.tmp.c_str(), s.target.c_str()) == 0) {
            s.renamed = true;
            continue;
        }
        error = s.target + ": cannot be replaced (" + ErrorText(errno) + ")";
        std::string lost;
        // Undoes the earlier renames only. If the third of three fails, the first two are
        // reverted: a file that existed gets its backup renamed over the new one, a newly created
        // file is deleted.
        for (size_t j = 0; j < i; ++j) {
            const Step& done = steps[j];
            const bool back = done.existed ? !done.backup.empty() && ::rename(done.backup.c_str(), done.target.c_str()) == 0
                                           : ::unlink(done.target.c_str()) == 0;
            // The rename used up the backup name, leaving nothing for cleanUp to remove.
            if (back && done.existed) steps[j].backup.clear();
            if (!back) lost += (lost.empty() ? "" : ", ") + done.target;
        }
        if (!lost.empty()) error += "; these could not be put back as they were: " + lost;
        else error += "; the files already replaced were put back as they were";
        cleanUp();
        return false;
    }
    cleanUp();
    // Runs after cleanUp, so the flush covers the removed backup names as well as the renames.
    for (const Step& s : steps) SyncFolder(Folder(s.target));
    return true;
}

FileLock::~FileLock() { Release(); }

// The source gives up its descriptor; otherwise its destructor would close it and drop the lock.
FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    // Without this test, moving a lock onto itself would release it.
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

void FileLock::Release() {
    // Closing the descriptor gives up the lock; the lock file itself stays on the disk.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FileLock::Result FileLock::TryLock(const std::string& path, std::string& error) {
    // A lock already held is given up first, even if the new attempt then fails.
    Release();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        error = path + ": cannot be opened (" + Files::ErrorText(errno) + ")";
        return Result::Failed;
    }
    // flock locks belong to the open file, so a second FileLock in this process is refused as well.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may overwrite errno.
        const int err = errno;
        ::close(fd);
        // LOCK_NB makes flock return this at once instead of waiting for the holder.
        if (err == EWOULDBLOCK) {
            error = path + " is held by another process";
            return Result::HeldElsewhere;
        }
        error = path + ": cannot be locked (" + Files::ErrorText(err) + ")";
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Taken;
}

}  // namespace host
