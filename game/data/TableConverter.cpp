#include "game/data/TableConverter.h"

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "game/data/GameDataLoader.h"
#include "game/data/RawTableCsv.h"
#include "game/data/TableConversionError.h"

namespace {

std::string Join(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

template <class Row>
std::string AtRow(const std::string& path, const RawCsv<Row>& csv, const TableConversionError& e) {
    const auto row = static_cast<std::size_t>(e.Row());
    const int line = row < csv.lines.size() ? csv.lines[row] : 0;
    const auto col = std::find(csv.columns.begin(), csv.columns.end(), e.Field());
    const auto column = col - csv.columns.begin() + 1;
    return path + ":" + std::to_string(line) + ": row " + std::to_string(row + 1) + ", column " +
           std::to_string(column) + " (" + e.Field() + "): " + e.Problem();
}

// Reads one raw table and runs its conversion; false (with the problem) when either fails.
template <class Row, class Read, class Convert>
bool ConvertOne(const std::string& path, Read read, Convert convert, std::vector<std::string>& problems) {
    std::string text;
    if (!game_data_detail::ReadText(path, text)) {
        problems.push_back(path + ": the file is missing or cannot be read");
        return false;
    }
    RawCsv<Row> csv;
    try {
        csv = read(text);
    } catch (const CsvError& e) {
        std::string where;
        if (e.Row() > 0) where += "row " + std::to_string(e.Row());
        if (e.Column() > 0)
            where += (where.empty() ? "" : ", ") + std::string("column ") + std::to_string(e.Column()) + " (" +
                     e.ColumnName() + ")";
        problems.push_back(path + ":" + std::to_string(e.Line()) + ": " + (where.empty() ? "" : where + ": ") +
                           e.Problem());
        return false;
    }
    try {
        convert(csv.rows);
    } catch (const TableConversionError& e) {
        problems.push_back(AtRow(path, csv, e));
        return false;
    }
    return true;
}

}  // namespace

std::optional<GameDataSet> TableConverter::Convert(const std::string& dataDir, std::vector<std::string>& problems) {
    GameDataSet data;
    RawLevelDataData rawLevels;
    RawMonsterData rawMonsters;
    RawWeaponData rawWeapons;
    bool ok = ConvertOne<RawLevelData>(
        Join(dataDir, LevelRaw), RawTableCsv::ReadLevels,
        [&](std::vector<RawLevelData>& rows) {
            rawLevels.rawLevelDatas = std::move(rows);
            data.LevelData.SetRawLevelData(&rawLevels);
            data.LevelData.UpdateData();
        },
        problems);
    ok = ConvertOne<RawMonster>(
             Join(dataDir, MonsterRaw), RawTableCsv::ReadMonsters,
             [&](std::vector<RawMonster>& rows) {
                 rawMonsters.rawMonsters = std::move(rows);
                 data.MonsterData.SetRawMonsterData(&rawMonsters);
                 data.MonsterData.UpdateMonster();
             },
             problems) &&
         ok;
    ok = ConvertOne<RawWeapon>(
             Join(dataDir, WeaponRaw), RawTableCsv::ReadWeapons,
             [&](std::vector<RawWeapon>& rows) {
                 rawWeapons.rawWeapons = std::move(rows);
                 data.WeaponData.SetRawWeaponData(&rawWeapons);
                 data.WeaponData.UpdateWeapon();
             },
             problems) &&
         ok;
    // The set outlives the raw rows; the references were only for the conversion.
    data.LevelData.SetRawLevelData(nullptr);
    data.MonsterData.SetRawMonsterData(nullptr);
    data.WeaponData.SetRawWeaponData(nullptr);

    std::vector<DataProblem> found;
    ok = GameDataLoader::ReadDataFile(Join(dataDir, GameDataLoader::SceneFile), data.SceneLayout, found) && ok;
    ok = GameDataLoader::ReadDataFile(Join(dataDir, GameDataLoader::PlayerFile), data.PlayerProfile, found) && ok;
    if (ok) {
        auto more = GameDataLoader::Validate(data, dataDir);
        found.insert(found.end(), more.begin(), more.end());
    }
    for (const auto& p : found) problems.push_back(p.ToString());
    if (!ok || !found.empty()) return std::nullopt;
    return data;
}

bool TableConverter::Write(const GameDataSet& data, const std::string& dataDir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(Join(dataDir, "tables"), ec);
    if (ec) {
        error = Join(dataDir, "tables") + ": cannot be created: " + ec.message();
        return false;
    }
    return host::Json::WriteFile(Join(dataDir, GameDataLoader::LevelFile), host::JsonValue(data.LevelData), true,
                                 &error) &&
           host::Json::WriteFile(Join(dataDir, GameDataLoader::MonsterFile), host::JsonValue(data.MonsterData), true,
                                 &error) &&
           host::Json::WriteFile(Join(dataDir, GameDataLoader::WeaponFile), host::JsonValue(data.WeaponData), true,
                                 &error);
}

std::vector<std::string> TableConverter::StaleTables(const GameDataSet& data, const std::string& dataDir) {
    std::vector<std::string> stale;
    std::vector<DataProblem> ignored;
    auto check = [&](const char* file, const auto& converted) {
        std::decay_t<decltype(converted)> onDisk;
        const std::string path = Join(dataDir, file);
        if (!GameDataLoader::ReadDataFile(path, onDisk, ignored) || !(onDisk == converted)) stale.push_back(path);
    };
    check(GameDataLoader::LevelFile, data.LevelData);
    check(GameDataLoader::MonsterFile, data.MonsterData);
    check(GameDataLoader::WeaponFile, data.WeaponData);
    return stale;
}

int TableConverter::Run(const std::string& dataDir, bool checkOnly, std::ostream& out, std::ostream& err) {
    std::vector<std::string> problems;
    auto data = Convert(dataDir, problems);
    for (const auto& p : problems) err << p << '\n';
    if (!data) {
        err << "convert_tables: " << problems.size() << " problem(s); "
            << (checkOnly ? "the raw rows do not convert" : "the tables were not written") << '\n';
        return 1;
    }
    if (checkOnly) {
        const auto stale = StaleTables(*data, dataDir);
        for (const auto& s : stale) err << s << ": out of date with the raw rows; run convert_tables\n";
        if (!stale.empty()) return 1;
        out << "convert_tables: the tables match the raw rows\n";
        return 0;
    }
    std::string error;
    if (!Write(*data, dataDir, error)) {
        err << error << '\n';
        return 2;
    }
    std::size_t waves = 0;
    for (const auto& l : data->LevelData.Level) waves += l.WaveInfors.size();
    out << "convert_tables: wrote " << data->LevelData.Level.size() << " levels (" << waves << " waves), "
        << data->MonsterData.Monster.size() << " monster types, " << data->WeaponData.Weapon.size()
        << " weapon types to " << Join(dataDir, "tables") << '\n';
    return 0;
}
