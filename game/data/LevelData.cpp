/*
 * Cuts the flat level rows into levels and waves in one pass: each row joins the open wave, then a
 * look at the next row decides whether that wave, and with it the level, is closed and moved into
 * the table. SetRawLevelData has to come before UpdateData, which otherwise leaves Level empty.
 * JSON carries only Level, so reading a file leaves the raw row pointer as it was.
 */
#include "game/data/LevelData.h"

#include <limits>

#include "game/data/GroupedConversion.h"
#include "game/data/JsonFields.h"
#include "host/Log.h"

void LevelData::UpdateData() {
    Level = {};
    if (RawLevelData == nullptr) {
        host::Log::Error("LevelData: no raw level rows are set, the level table is left empty");
        return;
    }
    const auto& rows = RawLevelData->rawLevelDatas;
    LevelInfor openLevel;
    WaveInfor openWave;
    // 64 bits wide, so adding one more 32-bit count cannot overflow before the range check sees
    // it.
    int64_t sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ::RawLevelData& row = rows[i];
        const int rowIndex = static_cast<int>(i);
        ::WaveIndi indi;
        indi.MonsterType = RowEnum<MonsterType>(row.Monster, rowIndex, "Monster");
        indi.Lv_Monster = row.LevelMonster;
        indi.Time = row.Time;
        indi.Lane = row.Lane;
        indi.BonusType = RowEnum<BonusType>(row.BonusItem, rowIndex, "BonusItem");
        indi.EnemyCount = row.EnemyCount;

        // Every row overwrites these, so a wave keeps its last row's values.
        openWave.Level = row.Level;
        openWave.Wave = row.Wave;
        openWave.HpGate = row.HpGate;
        openWave.WaveIndi.push_back(indi);
        sum += row.EnemyCount;
        if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min())
            throw TableConversionError(rowIndex, "EnemyCount", "the wave's monster count overflows a 32-bit int");

        // The last row has no successor to compare with, so it closes both the wave and the level.
        if (i + 1 == rows.size()) {
            openWave.MaxEnemy = static_cast<int32_t>(sum);
            openLevel.WaveInfors.push_back(std::move(openWave));
            Level.push_back(std::move(openLevel));
            return;
        }
        const ::RawLevelData& next = rows[i + 1];
        const bool levelEnds = row.Level != next.Level;
        // A wave never runs on into the next level, even when both are numbered alike (each
        // level's first wave is usually wave 1, so a one-wave level is followed by a wave 1).
        if (row.Wave != next.Wave || levelEnds) {
            openWave.MaxEnemy = static_cast<int32_t>(sum);
            openLevel.WaveInfors.push_back(std::move(openWave));
            openWave = WaveInfor{};
            sum = 0;
        }
        // Runs after the wave step, so openLevel already holds its last wave when it is moved.
        if (levelEnds) {
            Level.push_back(std::move(openLevel));
            openLevel = LevelInfor{};
        }
    }
}

void to_json(host::JsonValue& j, const LevelData& v) {
    j = host::JsonValue::object();
    j["Level"] = v.Level;
}

void from_json(const host::JsonValue& j, LevelData& v) { json_fields::ReadField(j, "Level", v.Level); }
