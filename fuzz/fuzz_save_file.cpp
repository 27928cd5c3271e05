// The player's save file. Whatever bytes are on disk, loading never crashes: it restores sane
// progress, or reports the damage and replaces the file with one that loads back cleanly (or, for a
// save from a newer build, leaves it alone).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/ProfileProgress.h"
#include "app/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    static const std::string path = ScratchDir() + "/progress.json";
    WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size));
    PlayerProfile profile;
    ProfileProgress store([&profile] { return &profile; });
    std::string message;
    SaveFile::LoadResult result;
    {
        SaveFile save(path);
        result = save.Load(store, message);
    }
    switch (result) {
        case SaveFile::LoadResult::Fresh: Broken("a file that is there loaded as fresh");
        case SaveFile::LoadResult::Restored:
            if (!message.empty()) Broken("a restored save came with a message: " + message);
            if (profile.Level < 0 || profile.Wave < 0) Broken("restored progress below 0");
            break;
        case SaveFile::LoadResult::Refused:
            // Only a save from a newer build is left alone; this one was a regular, readable file.
            if (message.find("comes from a newer Gatekeeper") == std::string::npos) Broken("refused: " + message);
            break;
        case SaveFile::LoadResult::Replaced: {
            if (message.find(path) == std::string::npos) Broken("the damage report names no file: " + message);
            PlayerProfile again;
            ProfileProgress againStore([&again] { return &again; });
            SaveFile reread(path);
            if (reread.Load(againStore, message) != SaveFile::LoadResult::Restored)
                Broken("the replacement save does not load back: " + message);
            break;
        }
    }
    return 0;
}
