#pragma once
// The converted monster table: per monster type, the stats of each level (position k is level k + 1).
#include <map>
#include <string_view>

#include "game/data/MonsterRecords.h"
#include "game/data/RawRows.h"
#include "host/Json.h"

class MonsterData {
public:
    static constexpr std::string_view DefaultName = "MonsterData";
    static constexpr std::string_view MenuPath = "GameData/MonsterData";

    std::map<MonsterType, MonsterInfor> Monster;

    void SetRawMonsterData(const ::RawMonsterData* raw) { RawMonsterData = raw; }
    const ::RawMonsterData* GetRawMonsterData() const { return RawMonsterData; }

    // Rebuilds Monster from the raw rows. Throws TableConversionError at a row naming no monster
    // type or attack type, or repeating a type whose group was already filed; Monster then holds
    // the groups filed before it.
    void UpdateMonster();

    // The stats of type at level (from 1), or null when the type has no rows. A level outside the
    // type's rows throws std::out_of_range.
    const MonsterIndie* GetMonster(MonsterType type, int32_t level) const;

    bool operator==(const MonsterData& o) const { return Monster == o.Monster; }

private:
    const ::RawMonsterData* RawMonsterData = nullptr;
};

void to_json(host::JsonValue& j, const MonsterData& v);
void from_json(const host::JsonValue& j, MonsterData& v);
