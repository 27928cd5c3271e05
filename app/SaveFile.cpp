#include "app/SaveFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Log.h"

SaveFile::LoadResult SaveFile::Load(ProgressStore& store, std::string& message) {
    message.clear();
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        written_.reset();
        return LoadResult::Fresh;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    in.close();
    std::string why;
    auto j = host::Json::Parse(ss.str(), &why);
    if (j) {
        if (!j->is_object() || !j->contains("progress")) {
            why = "no progress in it";
        } else if (!j->contains("version") || !(*j)["version"].is_number_integer()) {
            why = "no version number in it";
        } else if ((*j)["version"] != kVersion) {
            why = "version " + (*j)["version"].dump() + ", expected " + std::to_string(kVersion);
        } else if (store.Restore((*j)["progress"], why)) {
            written_ = (*j)["progress"].dump();
            return LoadResult::Restored;
        }
    }
    std::error_code ec;
    std::filesystem::rename(path_, path_ + ".damaged", ec);
    message = "gatekeeper: the save file " + path_ + " is damaged (" + why + "); starting afresh, the old file is kept as " +
              path_ + ".damaged";
    Write(store.Capture());
    return LoadResult::Replaced;
}

bool SaveFile::WriteIfChanged(const ProgressStore& store) {
    host::JsonValue progress = store.Capture();
    if (written_ && *written_ == progress.dump()) return false;
    return Write(progress);
}

bool SaveFile::Write(const host::JsonValue& progress) {
    host::JsonValue doc;
    doc["version"] = kVersion;
    doc["progress"] = progress;
    const std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out.flush()) {
            host::Log::Warning("save: cannot write " + tmp + "; progress is not saved");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path_, ec);
    if (ec) {
        host::Log::Warning("save: cannot replace " + path_ + ": " + ec.message() + "; progress is not saved");
        return false;
    }
    written_ = progress.dump();
    return true;
}
