#pragma once
// Loads the converted tables, the scene layout and the player's starting profile from data/ and
// checks them against each other, so the game refuses to start on data that would break in play
// (a wave naming a monster level that has no stats, more monsters in a row than lanes, a zero
// attack speed...) and says which file, row and field is wrong.
#include <concepts>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GameDataSet.h"
#include "game/data/JsonFields.h"
#include "host/JsonSchema.h"

struct DataProblem {
    std::string File;     // as given to the loader, e.g. "data/tables/LevelData.json"
    std::string Where;    // path inside the file, e.g. "Level[0].WaveInfors[2].WaveIndi[1].EnemyCount"
    std::string Problem;

    std::string ToString() const;
};

class GameDataLoader {
public:
    static constexpr const char* LevelFile = "tables/LevelData.json";
    static constexpr const char* MonsterFile = "tables/MonsterData.json";
    static constexpr const char* WeaponFile = "tables/WeaponData.json";
    static constexpr const char* SceneFile = "scene.json";
    static constexpr const char* PlayerFile = "player.json";
    static constexpr const char* SpriteFile = "SpriteCollection.json";

    // Reads every file under dataDir and checks the whole set. Returns empty when anything is wrong,
    // with every problem found appended to problems.
    static std::optional<GameDataSet> Load(const std::string& dataDir, std::vector<DataProblem>& problems);

    // Load, writing each problem to the host log as an error, then one line saying the game cannot start.
    static std::optional<GameDataSet> LoadOrLog(const std::string& dataDir);

    // The checks of a set already in memory (file names are dataDir-relative).
    static std::vector<DataProblem> Validate(const GameDataSet& data, const std::string& dataDir = "data");

    // Reads one data file into a record (a table, the scene layout or the player profile); on failure
    // appends the problem, naming the file and the path to the bad value, and returns false.
    template <class T>
    static bool ReadDataFile(const std::string& path, T& out, std::vector<DataProblem>& problems);

    // Parses JSON text, refusing a key repeated within one object (nlohmann would keep only the last,
    // silently dropping e.g. one monster type's rows). On failure returns empty and sets where/problem.
    static std::optional<host::JsonValue> ParseStrict(const std::string& text, std::string& where,
                                                      std::string& problem);
};

namespace game_data_detail {
// False with why set when the file is missing, not a regular file or too big.
bool ReadText(const std::string& path, std::string& text, std::string& why);
// Unknown keys become warnings in the log; errors are appended to problems. True when none is an error.
bool KeepIssues(const std::string& path, const std::vector<host::SchemaIssue>& issues,
                std::vector<DataProblem>& problems);

// A record that describes its file: static const host::Schema& Schema().
template <class T>
concept HasSchema = requires {
    { T::Schema() } -> std::convertible_to<const host::Schema&>;
};
}  // namespace game_data_detail

template <class T>
bool GameDataLoader::ReadDataFile(const std::string& path, T& out, std::vector<DataProblem>& problems) {
    std::string text, why;
    if (!game_data_detail::ReadText(path, text, why)) {
        problems.push_back({path, "", why});
        return false;
    }
    std::string where, problem;
    auto json = ParseStrict(text, where, problem);
    if (!json) {
        problems.push_back({path, where, problem});
        return false;
    }
    // The whole file is checked before any of it is read into the record, so every problem is
    // reported at once and the record's own readers only ever see values of the right shape.
    if constexpr (game_data_detail::HasSchema<T>) {
        if (!game_data_detail::KeepIssues(path, T::Schema().Check(*json), problems)) return false;
    }
    try {
        out = json_fields::Read<T>(*json);
    } catch (const DataFormatError& e) {
        problems.push_back({path, e.Path(), e.Problem()});
        return false;
    } catch (const std::exception& e) {
        // Readers of the screens' own files throw plain errors that start with the field's name.
        problems.push_back({path, "", e.what()});
        return false;
    }
    return true;
}
