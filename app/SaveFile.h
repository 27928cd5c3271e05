#pragma once
// The player's progress on disk: one small JSON file in the user's data folder.
//
// The game's own record is reached through ProgressStore, so this layer knows nothing of what the
// progress holds. Nothing the player earned is thrown away, whatever is found on disk:
// - no file starts fresh;
// - a file that cannot be read (permissions, a folder or a FIFO in its place, a file from a newer
//   build) is reported in one line and left as it is, and the session plays without saving;
// - a damaged file is reported in one line, kept aside as "<file>.damaged" (older damaged copies
//   move up to ".damaged.2" ... ".damaged.5", the oldest making way once all are taken) and replaced;
// - a second running copy of the game (the save's lock is taken) reads the save but never writes it.
// Writes go through host::Files::WriteAtomic: a crash or a second writer never leaves a half file,
// and a save that is a symbolic link is written through, so the link keeps pointing where it did.
// What is written is first read back with the very check the reader uses, so the game never writes
// a save it would then refuse. Fields of the progress this build does not know (written by a newer
// one) are kept as they were.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/Files.h"
#include "host/Json.h"

class ProgressStore {
public:
    virtual ~ProgressStore() = default;
    // The progress as it stands.
    virtual host::JsonValue Capture() const = 0;
    // The one check of saved progress, for what is read and what is about to be written alike;
    // false with error when the content does not fit. Fields it does not know are no error.
    virtual bool Check(const host::JsonValue& saved, std::string& error) const = 0;
    // Takes checked progress back.
    virtual void Restore(const host::JsonValue& saved) = 0;
};

class SaveFile {
public:
    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    // The file's name in the platform's save folder.
    static constexpr const char* kFileName = "progress.json";

    enum class LoadResult {
        Restored,  // the saved progress is back
        Fresh,     // there was no save
        Replaced,  // the save was damaged: kept aside, play starts afresh and is saved anew
        Refused,   // the save could not be read or kept aside: left untouched, play starts afresh
    };
    // Reads the file into store and takes the save's lock. message says what happened, in one line,
    // when it is worth telling the player (always when the session will not save).
    LoadResult Load(ProgressStore& store, std::string& message);
    // Whether this session writes the save: not after Refused, nor when another copy of the game holds it.
    bool Saving() const { return saving_; }
    // Writes when saving and the progress differs from what is on disk; true when it wrote.
    bool WriteIfChanged(const ProgressStore& store);

    const std::string& Path() const { return path_; }

    static constexpr int32_t kVersion = 1;
    // Far above any real save (a few hundred bytes); anything larger is not one.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    static constexpr int kDamagedKept = 5;

    // The reading of a save's text shared by Load and the writer's own check: the progress, or empty
    // with why. newer is set when the file comes from a later build (not damage: it is left alone).
    static std::optional<host::JsonValue> Decode(std::string_view text, const ProgressStore& store, std::string& why,
                                                 bool& newer);

private:
    LoadResult Damaged(ProgressStore& store, const std::string& why, std::string& message);
    // Renames the damaged file to ".damaged", older copies moving up; the name, or empty with error.
    // dropped says the oldest copy made way.
    std::string KeepAside(std::string& error, bool& dropped) const;
    void RemoveStaleTemporaries() const;
    bool Write(const host::JsonValue& progress, const ProgressStore& store);

    std::string path_;
    host::FileLock lock_;
    bool saving_ = false;
    host::JsonValue base_ = host::JsonValue::object();  // the progress as read, unknown fields included
    std::optional<std::string> written_;                // the progress last written or read, serialised
};
