#pragma once
// Whole-file reads and writes that a careless user or a second running copy of the game cannot turn
// into lost data.
//
// Reads are bounded and never block: a FIFO, a device or a folder where a file belongs is refused
// with a message instead of hanging or filling memory. Writes never leave a half file where the old
// one was: the bytes go to a temporary file of their own (two writers never share one), are flushed
// to the disk, renamed over the old file, and the folder is flushed so the rename itself survives a
// power cut. A path that is a symbolic link is written through: the link keeps pointing where it did.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct FileRead {
    enum class Status {
        Ok,
        Missing,     // nothing at the path (a dangling link counts as nothing)
        Unreadable,  // there is something, but it cannot be opened or read (permissions, I/O error)
        NotRegular,  // a folder, a FIFO, a device...
        TooLarge,    // a regular file above the reader's cap
    };
    Status status = Status::Missing;
    std::string text;   // the content when Ok
    std::string error;  // why not, without the path (callers name the file in their own words)
};

class Files {
public:
    // Reads the whole regular file at path when it holds at most maxBytes.
    static FileRead Read(const std::string& path, std::size_t maxBytes);

    // The file a write to path lands on: the end of a chain of symbolic links, or path itself.
    // Empty with error on a link loop or an unreadable link.
    static std::string WriteTarget(const std::string& path, std::string& error);

    // Replaces the file at path (through links) with bytes in one step; a new file gets mode 0644
    // less the umask, an existing one keeps its mode. false with error naming the file otherwise;
    // the old file is then untouched.
    static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string& error);

    struct Replacement {
        std::string path;
        std::string bytes;
    };
    // Replaces every file or none: all the new contents are written and flushed first, then renamed
    // in; a rename that fails puts the files already renamed back as they were.
    static bool ReplaceTogether(const std::vector<Replacement>& files, std::string& error);

    // "Is a directory"-style text of an errno value.
    static std::string ErrorText(int err);
};

// Data files are a few kilobytes; anything this big is a wrong path (a disk image, /dev/zero).
constexpr std::size_t kMaxDataFileBytes = 8u << 20;

// Files::Read for readers that want the text or one line on why not: false with error naming the
// file, e.g. "data/ui.json: is a FIFO, not a regular file" or "data/ui.json: is missing".
bool ReadTextFile(const std::string& path, std::string& text, std::string& error,
                  std::size_t maxBytes = kMaxDataFileBytes);

// An advisory lock on a file (created when missing) held for as long as the object lives. Another
// process, or another FileLock on the same file in this one, cannot take it meanwhile.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Taken, HeldElsewhere, Failed };
    // error says why when the lock was not taken.
    Result TryLock(const std::string& path, std::string& error);
    bool Held() const { return fd_ >= 0; }
    void Release();

private:
    int fd_ = -1;
};

}  // namespace host
