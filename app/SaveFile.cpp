/*
 * Keeps the player's progress in one JSON file, a version number beside a progress object that a
 * ProgressStore fills and checks. Load comes first: it takes the lock, reads and decodes the file,
 * hands good progress to the store and decides through saving_ whether this session may write at
 * all. WriteIfChanged then merges the store's state over what was loaded and writes only when the
 * result differs from the last text written. Damaged files are moved aside before a new one is
 * started, while unreadable ones and those of a newer version stay untouched.
 */
#include "app/SaveFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "host/Log.h"

namespace {

const char* const kNoSaving = "this session plays without saving";

std::string Lead(const std::string& path) { return "gatekeeper: the save file " + path; }

}  // namespace

// Shared by Load and Write, so a save is accepted for writing by the same rules that will read it
// back. On failure why holds the reason, and newer tells Load a file from a later version apart
// from a damaged one.
std::optional<host::JsonValue> SaveFile::Decode(std::string_view text, const ProgressStore& store, std::string& why,
                                                bool& newer) {
    newer = false;
    if (text.size() > kMaxBytes) {
        why = std::to_string(text.size()) + " bytes, more than the " + std::to_string(kMaxBytes) + " bytes allowed";
        return std::nullopt;
    }
    auto j = host::Json::Parse(text, &why);
    if (!j) return std::nullopt;
    if (!j->is_object() || !j->contains("progress")) {
        why = "no progress in it";
        return std::nullopt;
    }
    const host::JsonValue& version = (*j)["version"];
    if (!j->contains("version") || !version.is_number_integer()) {
        why = "no version number in it";
        return std::nullopt;
    }
    // Unsigned numbers are compared as unsigned: 18446744073709551615 read as int64_t would come
    // out as -1 and pass for an old version.
    const bool above = version.is_number_unsigned() ? version.get<uint64_t>() > static_cast<uint64_t>(kVersion)
                                                    : version.get<int64_t>() > kVersion;
    // A version above kVersion sets newer, and Load leaves the file alone. One below it fails with
    // newer false, so Load handles it like damage; raising kVersion therefore also means teaching
    // this function to read the older version.
    if (above || version != kVersion) {
        newer = above;
        why = "version " + version.dump() + ", this build reads version " + std::to_string(kVersion);
        return std::nullopt;
    }
    const host::JsonValue& progress = (*j)["progress"];
    if (!progress.is_object()) {
        why = "the progress is not an object";
        return std::nullopt;
    }
    if (!store.Check(progress, why)) return std::nullopt;
    return progress;
}

SaveFile::LoadResult SaveFile::Load(ProgressStore& store, std::string& message) {
    message.clear();
    // Saving starts switched off and is turned on only on the paths that allow it, so each refusal
    // below can simply return.
    saving_ = false;
    base_ = host::JsonValue::object();
    written_.reset();

    std::string lockError;
    // The lock has a file of its own because the save itself may be renamed away by KeepAside.
    const auto lock = lock_.TryLock(path_ + ".lock", lockError);
    std::string note;  // why this session will not save although the file itself is fine
    if (lock == host::FileLock::Result::HeldElsewhere)
        note = "gatekeeper: another copy of Gatekeeper is using the save file " + path_ + "; " + kNoSaving;
    else if (lock == host::FileLock::Result::Failed)
        note = Lead(path_) + " cannot be locked (" + lockError + "); " + kNoSaving;
    else
        RemoveStaleTemporaries();
    const bool mayWrite = lock == host::FileLock::Result::Taken;

    const host::FileRead read = host::Files::Read(path_, kMaxBytes);
    using S = host::FileRead::Status;
    switch (read.status) {
        case S::Missing:
            // No file is the normal first start. written_ stays empty, so the first WriteIfChanged
            // writes whatever the store holds.
            saving_ = mayWrite;
            message = note;
            return LoadResult::Fresh;
        case S::Unreadable:
        case S::NotRegular:
            // Not what this game wrote, or not ours to read: never overwrite it.
            message = Lead(path_) + " cannot be read (" + read.error + "); it is left as it is and " + kNoSaving;
            return LoadResult::Refused;
        // An oversized file goes on to the damage handling with the read's error as the reason;
        // its text is never decoded.
        case S::TooLarge:
        case S::Ok: break;
    }
    std::string why = read.error;
    bool newer = false;
    if (read.status == S::Ok) {
        if (auto progress = Decode(read.text, store, why, newer)) {
            // Only progress that passed the store's own check gets here, so the store is never
            // left half restored by a file refused later.
            store.Restore(*progress);
            // Keeping the whole object, not just the fields the store knows, lets later writes
            // carry unknown fields along.
            base_ = *progress;
            written_ = base_.dump();
            saving_ = mayWrite;
            message = note;
            return LoadResult::Restored;
        }
    }
    if (newer) {
        message = Lead(path_) + " comes from a newer Gatekeeper (" + why + "); it is left as it is and " + kNoSaving;
        return LoadResult::Refused;
    }
    if (!mayWrite) {
        // The copy of the game that holds the lock decides what becomes of it.
        message = Lead(path_) + " is damaged (" + why + ") but cannot be replaced now (" +
                  (lock == host::FileLock::Result::HeldElsewhere ? "another copy of Gatekeeper is using it" : lockError) +
                  "); it is left as it is and " + kNoSaving;
        return LoadResult::Refused;
    }
    return Damaged(store, why, message);
}

// Runs only with the lock held. The store has not been restored, so its present state becomes the
// new save.
SaveFile::LoadResult SaveFile::Damaged(ProgressStore& store, const std::string& why, std::string& message) {
    std::string error;
    bool dropped = false;
    const std::string kept = KeepAside(error, dropped);
    if (kept.empty()) {
        message = Lead(path_) + " is damaged (" + why + ") and cannot be kept aside (" + error +
                  "); it is left as it is and " + kNoSaving;
        return LoadResult::Refused;
    }
    message = Lead(path_) + " is damaged (" + why + "); starting afresh, the old file is kept as " + kept;
    if (dropped) message += " (the oldest of the " + std::to_string(kDamagedKept) + " damaged copies kept made way)";
    // Set only once the old file has been moved away, so no write can land on the sole copy. If
    // the write below fails, saving stays on and a later WriteIfChanged tries again.
    saving_ = true;
    if (!Write(store.Capture(), store)) message += " (the new save could not be written, see the log)";
    return LoadResult::Replaced;
}

// Returns the name the damaged file now has, or an empty string with error set. On failure the
// save file is still in its place, which is why Damaged can report it as left alone.
std::string SaveFile::KeepAside(std::string& error, bool& dropped) const {
    // Through a link, the file that is damaged is the one it points to; the link stays as it is.
    const std::string target = host::Files::WriteTarget(path_, error);
    if (target.empty()) return {};
    const auto name = [&](int n) { return target + ".damaged" + (n == 1 ? "" : "." + std::to_string(n)); };
    // The newest copy is always ".damaged"; older ones move up a number, into the first free one,
    // and once every name is taken the oldest makes way.
    int free = 1;
    // The last number is not tested in the loop: free reaches kDamagedKept either because that
    // name is the only one left or because all are taken, and the test after the loop tells which.
    // symlink_status looks at the name itself, so even a link pointing nowhere counts as taken.
    for (; free < kDamagedKept; ++free) {
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(name(free), ec))) break;
    }
    std::error_code ec;
    dropped = free == kDamagedKept && std::filesystem::exists(std::filesystem::symlink_status(name(free), ec));
    // Goes from the highest number down so that no copy lands on one not yet moved. With
    // ".damaged" and ".damaged.2" present and 3 free, ".2" becomes ".3", then ".damaged" becomes
    // ".2", and the plain name is open for the save.
    for (int n = free; n > 1; --n) {
        if (std::rename(name(n - 1).c_str(), name(n).c_str()) != 0) {
            error = "moving the older copy " + name(n - 1) + " to " + name(n) + " failed: " +
                    host::Files::ErrorText(errno);
            return {};
        }
    }
    if (std::rename(target.c_str(), name(1).c_str()) != 0) {
        error = "renaming it to " + name(1) + " failed: " + host::Files::ErrorText(errno);
        return {};
    }
    return name(1);
}

void SaveFile::RemoveStaleTemporaries() const {
    // Only the holder of the lock writes, so any temporary file left beside the save is from a copy
    // of the game that was killed mid-write.
    std::string error;
    const std::filesystem::path target = host::Files::WriteTarget(path_, error);
    if (target.empty()) return;
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be listed, so the current directory
    // is named instead.
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // A file that cannot be removed does not end the sweep, since the increment sets ec anew
        // before the loop tests it.
        if (name.rfind(prefix, 0) == 0 && it->is_regular_file(ec)) std::filesystem::remove(it->path(), ec);
    }
}

// True only when a new file was written; false covers saving being off, nothing having changed and
// a failed write alike.
bool SaveFile::WriteIfChanged(const ProgressStore& store) {
    if (!saving_) return false;
    host::JsonValue progress = base_;
    const host::JsonValue captured = store.Capture();
    // The merge is one level deep: a captured value, even an object, replaces the saved one whole.
    // Fields the store does not capture stay as loaded, and an empty capture changes nothing.
    for (const auto& [key, value] : captured.items()) progress[key] = value;
    if (written_ && *written_ == progress.dump()) return false;
    return Write(progress, store);
}

bool SaveFile::Write(const host::JsonValue& progress, const ProgressStore& store) {
    host::JsonValue doc;
    doc["version"] = kVersion;
    doc["progress"] = progress;
    const std::string text = doc.dump(2) + '\n';
    std::string why;
    bool newer = false;
    // The finished text is decoded before the disk is touched, so progress that Load would refuse
    // cannot replace a good save.
    if (!Decode(text, store, why, newer)) {
        host::Log::Error("save: the progress to save fails the save's own check (" + why + "); " + path_ +
                         " is left as it was");
        return false;
    }
    if (!host::Files::WriteAtomic(path_, text, why)) {
        host::Log::Warning("save: " + why + "; progress is not saved");
        return false;
    }
    // Updated only after the write succeeded. After a failure written_ still describes the older
    // save, so the next WriteIfChanged sees a difference and tries again.
    base_ = progress;
    written_ = progress.dump();
    return true;
}
