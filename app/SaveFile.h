#pragma once
// The player's progress on disk: one small JSON file in the user's data folder.
//
// The game's own record is reached through ProgressStore, so this layer knows nothing of what the
// progress holds. A missing file starts fresh; a damaged one is reported in one line, kept aside as
// "<file>.damaged" (nothing the player had is thrown away) and replaced; neither is ever fatal. Writes
// go to a temporary file first and are renamed over the old one, so a crash mid-write leaves the
// previous save intact.
#include <optional>
#include <string>

#include "host/Json.h"

class ProgressStore {
public:
    virtual ~ProgressStore() = default;
    // The progress as it stands.
    virtual host::JsonValue Capture() const = 0;
    // Takes saved progress back; false with error when the content does not fit.
    virtual bool Restore(const host::JsonValue& saved, std::string& error) = 0;
};

class SaveFile {
public:
    explicit SaveFile(std::string path) : path_(std::move(path)) {}
    // The file's name in the platform's save folder.
    static constexpr const char* kFileName = "progress.json";

    enum class LoadResult { Restored, Fresh, Replaced };
    // Reads the file into store. message says what happened when it is worth telling the player.
    LoadResult Load(ProgressStore& store, std::string& message);
    // Writes when the progress differs from what is on disk; true when it wrote.
    bool WriteIfChanged(const ProgressStore& store);

    const std::string& Path() const { return path_; }

    static constexpr int32_t kVersion = 1;

private:
    bool Write(const host::JsonValue& progress);
    std::string path_;
    std::optional<std::string> written_;  // the progress last written or read, serialised
};
