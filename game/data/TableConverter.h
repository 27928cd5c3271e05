#pragma once
// The designers' conversion: raw rows (data/raw/*.csv) to the converted tables (data/tables/*.json),
// through LevelData::UpdateData, MonsterData::UpdateMonster and WeaponData::UpdateWeapon. The
// converted set is checked with the scene layout, the player profile and the materials exactly as the game checks
// it at start-up, and nothing is written unless all of it is sound, so a bad row never replaces
// good tables.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GameDataSet.h"

class TableConverter {
public:
    static constexpr const char* LevelRaw = "raw/levels.csv";
    static constexpr const char* MonsterRaw = "raw/monsters.csv";
    static constexpr const char* WeaponRaw = "raw/weapons.csv";

    // Reads and converts the raw rows under dataDir, reads the other data files
    // beside them and checks the whole set. Empty when anything is wrong; every problem found is
    // appended as one line naming the file, line, row and column (or the path in a JSON file).
    static std::optional<GameDataSet> Convert(const std::string& dataDir, std::vector<std::string>& problems);

    // Writes the three converted tables under dataDir/tables, all or none; false with a message on failure.
    static bool Write(const GameDataSet& data, const std::string& dataDir, std::string& error);

    // Names of the converted table files that differ from what the raw rows convert to.
    static std::vector<std::string> StaleTables(const GameDataSet& data, const std::string& dataDir);

    // The command: convert and write, or with checkOnly report stale tables without writing.
    // Returns the process exit code: 0 done, 1 bad data or stale tables, 2 cannot write.
    static int Run(const std::string& dataDir, bool checkOnly, std::ostream& out, std::ostream& err);
};
