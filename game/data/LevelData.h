#pragma once
// The converted level table: levels in the order they first appear in the raw rows, each a list
// of waves. Built from the raw rows by UpdateData when designers convert; only read in play.
#include <string_view>
#include <vector>

#include "game/data/LevelRecords.h"
#include "game/data/RawRows.h"
#include "host/Json.h"

class LevelData {
public:
    static constexpr std::string_view DefaultName = "LevelData";
    static constexpr std::string_view MenuPath = "GameData/LevelData";

    std::vector<LevelInfor> Level;  // indexed from 0 by the game

    // The raw rows UpdateData converts; not owned, and not part of the converted file.
    void SetRawLevelData(const RawLevelDataData* raw) { RawLevelData = raw; }
    const RawLevelDataData* GetRawLevelData() const { return RawLevelData; }

    // Rebuilds Level from the raw rows: a wave is a run of consecutive rows with the same Wave,
    // a level a run with the same Level. Throws TableConversionError at a row that names no
    // monster or bonus; Level then holds the levels closed before that row.
    void UpdateData();

    bool operator==(const LevelData& o) const { return Level == o.Level; }

private:
    const RawLevelDataData* RawLevelData = nullptr;
};

void to_json(host::JsonValue& j, const LevelData& v);
void from_json(const host::JsonValue& j, LevelData& v);
