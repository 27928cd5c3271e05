// The game's start-up loader of the converted tables and the other data files. The first byte picks
// the file, the rest replaces it beside the shipped ones; loading must either give a checked set or
// name the file of at least one problem, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/data/GameDataLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    static const char* const kFiles[] = {GameDataLoader::LevelFile,  GameDataLoader::MonsterFile,
                                         GameDataLoader::WeaponFile, GameDataLoader::SceneFile,
                                         GameDataLoader::PlayerFile, GameDataLoader::SpriteFile};
    constexpr size_t kCount = sizeof kFiles / sizeof kFiles[0];
    static const std::string dir = DataCopy();
    static const std::vector<std::string> shipped = [] {
        std::vector<std::string> texts;
        for (const char* f : kFiles) texts.push_back(ReadFile(dir + "/" + f));
        return texts;
    }();
    if (size == 0) return 0;
    const size_t pick = data[0] % kCount;
    for (size_t i = 0; i < kCount; ++i)
        WriteFile(dir + "/" + kFiles[i], i == pick ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)
                                                   : std::string_view(shipped[i]));
    std::vector<DataProblem> problems;
    auto set = GameDataLoader::Load(dir, problems);
    if (set && !problems.empty()) Broken("a loaded set came with problems");
    if (!set && problems.empty()) Broken("loading failed without naming a problem");
    for (const DataProblem& p : problems) {
        if (p.File.empty() || p.Problem.empty()) Broken("a problem names no file or says nothing: " + p.ToString());
        if (p.File.rfind(dir + "/", 0) != 0) Broken("a problem names no data file: " + p.ToString());
    }
    return 0;
}
