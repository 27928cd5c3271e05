#include "game/data/MonsterData.h"

#include <stdexcept>

#include "game/data/GroupedConversion.h"
#include "game/data/JsonFields.h"
#include "host/Log.h"

namespace {
template <NamedEnum T>
T RowEnum(const std::string& text, int row, const char* field) {
    try {
        return ToEnum<T>(text);
    } catch (const EnumParseError& e) {
        throw TableConversionError(row, field, e.what());
    }
}
}  // namespace

void MonsterData::UpdateMonster() {
    Monster = {};
    if (RawMonsterData == nullptr) {
        host::Log::Error("MonsterData: no raw monster rows are set, the monster table is left empty");
        return;
    }
    ConvertGroupedRows(
        RawMonsterData->rawMonsters, Monster,
        [](const RawMonster& row, int i) {
            ::MonsterIndie m;
            m.MonsterType = RowEnum<MonsterType>(row.Type, i, "Type");
            m.Level = row.Level;
            m.Speed = row.Speed;
            m.Hp = row.Hp;
            m.Range = row.Range;
            m.Damage = row.Damage;
            m.AttackType = RowEnum<AttackType>(row.AttackType, i, "AttackType");
            m.AttackSpeed = row.AttackSpeed;
            m.Gold = row.Gold;
            return m;
        },
        [](const ::MonsterIndie& r) { return r.MonsterType; },
        [](MonsterInfor& group, const ::MonsterIndie& m) { group.MonsterIndie.push_back(m); });
}

const MonsterIndie* MonsterData::GetMonster(MonsterType type, int32_t level) const {
    auto it = Monster.find(type);
    if (it == Monster.end()) return nullptr;
    const auto& list = it->second.MonsterIndie;
    if (level < 1 || static_cast<std::size_t>(level) > list.size())
        throw std::out_of_range("MonsterData: " + std::string(EnumName(type)) + " has no level " +
                                std::to_string(level) + " (it has " + std::to_string(list.size()) + ")");
    return &list[static_cast<std::size_t>(level) - 1];
}

void to_json(host::JsonValue& j, const MonsterData& v) {
    j = host::JsonValue::object();
    host::JsonValue map = host::JsonValue::object();
    for (const auto& [type, infor] : v.Monster) map[std::string(EnumName(type))] = infor;
    j["Monster"] = std::move(map);
}

void from_json(const host::JsonValue& j, MonsterData& v) { json_fields::ReadField(j, "Monster", v.Monster); }
