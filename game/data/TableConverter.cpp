/*
 * Turns three raw CSV tables into a checked GameDataSet, then writes the converted JSON tables or
 * compares them with those on disk. Run calls Convert first and goes on to Write or StaleTables
 * only if it gets a set back. Convert passes the CSV files through ConvertOne, reads the scene,
 * player and sprite files, and validates the whole. Problems are gathered as text lines in one
 * vector, so a single run can report faults from several files. RawRowOf traces a converted value
 * back to its CSV row, which is why the raw rows stay alive until the problems are worded.
 */
#include "game/data/TableConverter.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "game/data/GameDataLoader.h"
#include "game/data/RawTableCsv.h"
#include "game/data/TableConversionError.h"
#include "host/Files.h"

namespace {

// An empty dir yields the bare file name, not "/file", which would point at the root.
std::string Join(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

// Words a conversion error as a CSV position. The error's row is a 0-based index into csv.lines,
// while the printed row and column count from 1: Row() 4 with the third header field prints "row
// 5, column 3" after that row's line number.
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
bool ConvertOne(const std::string& path, Read read, Convert convert, std::vector<std::string>& problems,
                std::vector<int>& lines) {
    std::string text, why;
    if (!game_data_detail::ReadText(path, text, why)) {
        problems.push_back(path + ": " + why);
        return false;
    }
    RawCsv<Row> csv;
    try {
        csv = read(text);
    } catch (const CsvError& e) {
        std::string where;
        // Row or column 0 means the error has no such position, so that part is dropped: an error
        // for a whole line prints just path, line and problem.
        if (e.Row() > 0) where += "row " + std::to_string(e.Row());
        if (e.Column() > 0)
            where += (where.empty() ? "" : ", ") + std::string("column ") + std::to_string(e.Column()) + " (" +
                     e.ColumnName() + ")";
        problems.push_back(path + ":" + std::to_string(e.Line()) + ": " + (where.empty() ? "" : where + ": ") +
                           e.Problem());
        return false;
    }
    // Copied, not moved: AtRow still looks the line up in csv if the conversion throws.
    lines = csv.lines;
    try {
        // The callbacks move the rows out of csv, so after this call just its lines and columns
        // may be used.
        convert(csv.rows);
    } catch (const TableConversionError& e) {
        problems.push_back(AtRow(path, csv, e));
        return false;
    }
    return true;
}

// The raw row (0-based) a converted value came from, -1 when the path names none: the conversion
// keeps row order, so spawn rows can be counted back, and a type's k-th entry is its k-th row.
int RawRowOf(const GameDataSet& d, const RawMonsterData& monsters, const RawWeaponData& weapons,
             const DataProblem& p) {
    unsigned a = 0, b = 0, c = 0;
    char name[32] = {};
    int used = 0;
    // %n sets used only once the closing bracket has matched, so used > 0 rules out a cut-off
    // path, and it marks where the rest begins.
    if (std::sscanf(p.Where.c_str(), "Level[%u].WaveInfors[%u]%n", &a, &b, &used) == 2 && used > 0) {
        // A path that stops at the wave itself is traced to that wave's first spawn row.
        if (std::sscanf(p.Where.c_str() + used, ".WaveIndi[%u]", &c) != 1) c = 0;
        const auto& levels = d.LevelData.Level;
        if (a >= levels.size() || b >= levels[a].WaveInfors.size()) return -1;
        // Adds up the spawn rows of the waves before the named one. If level 0 has waves of 2 and
        // 3 rows, Level[1].WaveInfors[0].WaveIndi[1] gives 2 + 3 + 1 = 6, the seventh raw row.
        int row = 0;
        for (unsigned i = 0; i <= a; ++i)
            for (unsigned j = 0; j < levels[i].WaveInfors.size() && (i < a || j < b); ++j)
                row += static_cast<int>(levels[i].WaveInfors[j].WaveIndi.size());
        return row + static_cast<int>(c);
    }
    // Finds the c-th raw row of the named type. The formats read at most 31 characters into name,
    // which leaves room for the terminator.
    auto grouped = [&](const auto& rows, const char* format, auto keyOf) {
        if (std::sscanf(p.Where.c_str(), format, name, &c) != 2) return -1;
        unsigned seen = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // The order of the tests matters: seen goes up just for rows of the named type. For
            // types A, B, A and entry 1 of A, row 0 counts as entry 0, row 1 is skipped and row 2
            // is returned.
            const auto key = keyOf(rows[i].Type);
            if (key && EnumName(*key) == name && seen++ == c) return static_cast<int>(i);
        }
        return -1;
    };
    if (p.Where.starts_with("Monster."))
        return grouped(monsters.rawMonsters, "Monster.%31[^.].MonsterIndie[%u]",
                       [](const std::string& t) { return EnumFromName<MonsterType>(t, true); });
    if (p.Where.starts_with("Weapon."))
        return grouped(weapons.rawWeapons, "Weapon.%31[^.].WeaponIndis[%u]",
                       [](const std::string& t) { return EnumFromName<WeaponType>(t, true); });
    return -1;
}

}  // namespace

// Each step runs even after an earlier one failed, except Validate, which needs the whole set.
std::optional<GameDataSet> TableConverter::Convert(const std::string& dataDir, std::vector<std::string>& problems) {
    GameDataSet data;
    RawLevelDataData rawLevels;
    RawMonsterData rawMonsters;
    RawWeaponData rawWeapons;
    std::vector<int> levelLines, monsterLines, weaponLines;
    bool ok = ConvertOne<RawLevelData>(
        Join(dataDir, LevelRaw), RawTableCsv::ReadLevels,
        [&](std::vector<RawLevelData>& rows) {
            // The table is given a pointer, so the rows move into a local that lasts until the end
            // of Convert, not into one that ends with this callback.
            rawLevels.rawLevelDatas = std::move(rows);
            data.LevelData.SetRawLevelData(&rawLevels);
            data.LevelData.UpdateData();
        },
        problems, levelLines);
    // The call stands before "&& ok" because && skips its right side: the other way round, a bad
    // level table would hide the problems of the monsters and weapons.
    ok = ConvertOne<RawMonster>(
             Join(dataDir, MonsterRaw), RawTableCsv::ReadMonsters,
             [&](std::vector<RawMonster>& rows) {
                 rawMonsters.rawMonsters = std::move(rows);
                 data.MonsterData.SetRawMonsterData(&rawMonsters);
                 data.MonsterData.UpdateMonster();
             },
             problems, monsterLines) &&
         ok;
    ok = ConvertOne<RawWeapon>(
             Join(dataDir, WeaponRaw), RawTableCsv::ReadWeapons,
             [&](std::vector<RawWeapon>& rows) {
                 rawWeapons.rawWeapons = std::move(rows);
                 data.WeaponData.SetRawWeaponData(&rawWeapons);
                 data.WeaponData.UpdateWeapon();
             },
             problems, weaponLines) &&
         ok;
    // The set outlives the raw rows; the references were only for the conversion.
    data.LevelData.SetRawLevelData(nullptr);
    data.MonsterData.SetRawMonsterData(nullptr);
    data.WeaponData.SetRawWeaponData(nullptr);

    std::vector<DataProblem> found;
    ok = GameDataLoader::ReadDataFile(Join(dataDir, GameDataLoader::SceneFile), data.SceneLayout, found) && ok;
    ok = GameDataLoader::ReadDataFile(Join(dataDir, GameDataLoader::PlayerFile), data.PlayerProfile, found) && ok;
    ok = GameDataLoader::ReadDataFile(Join(dataDir, GameDataLoader::SpriteFile), data.SpriteCollections, found) &&
         ok;
    // After a failed read some tables are empty or partly filled, and checking those would report
    // faults that merely follow from the first.
    if (ok) {
        auto more = GameDataLoader::Validate(data, dataDir);
        found.insert(found.end(), more.begin(), more.end());
    }
    for (const auto& p : found) {
        // Designers edit the raw rows, so point at the row behind the converted value too.
        const int row = RawRowOf(data, rawMonsters, rawWeapons, p);
        std::string line = p.ToString();
        const std::string levelFile = Join(dataDir, GameDataLoader::LevelFile);
        const std::string monsterFile = Join(dataDir, GameDataLoader::MonsterFile);
        const std::string weaponFile = Join(dataDir, GameDataLoader::WeaponFile);
        // Problems in the scene, player or sprite file match no converted table; lines is then
        // null and they get no raw position.
        const auto* lines = p.File == levelFile     ? &levelLines
                            : p.File == monsterFile ? &monsterLines
                            : p.File == weaponFile  ? &weaponLines
                                                    : nullptr;
        // The last choice also catches the other files, but raw is read only when lines is set.
        const char* raw = p.File == levelFile ? LevelRaw : p.File == monsterFile ? MonsterRaw : WeaponRaw;
        if (lines && row >= 0 && static_cast<std::size_t>(row) < lines->size())
            line += " (" + Join(dataDir, raw) + ":" + std::to_string((*lines)[static_cast<std::size_t>(row)]) +
                    ", row " + std::to_string(row + 1) + ")";
        problems.push_back(line);
    }
    // Both tests are needed: what Validate finds goes into found and leaves ok true.
    if (!ok || !found.empty()) return std::nullopt;
    return data;
}

bool TableConverter::Write(const GameDataSet& data, const std::string& dataDir, std::string& error) {
    std::error_code ec;
    // The result is judged by ec, since the return value is also false when the directory already
    // exists.
    std::filesystem::create_directories(Join(dataDir, "tables"), ec);
    if (ec) {
        error = Join(dataDir, "tables") + ": cannot be created: " + ec.message();
        return false;
    }
    // One set: a failure on any table leaves every old table in place, never a mix of old and new.
    const auto text = [](const host::JsonValue& j) { return j.dump(4) + '\n'; };
    return host::Files::ReplaceTogether({{Join(dataDir, GameDataLoader::LevelFile), text(host::JsonValue(data.LevelData))},
                                         {Join(dataDir, GameDataLoader::MonsterFile), text(host::JsonValue(data.MonsterData))},
                                         {Join(dataDir, GameDataLoader::WeaponFile), text(host::JsonValue(data.WeaponData))}},
                                        error);
}

// Compares parsed tables, not text, so a difference in layout alone is not stale. A table that
// cannot be read counts as stale, and the reason is dropped.
std::vector<std::string> TableConverter::StaleTables(const GameDataSet& data, const std::string& dataDir) {
    std::vector<std::string> stale;
    std::vector<DataProblem> ignored;
    auto check = [&](const char* file, const auto& converted) {
        // decay_t strips the const reference, giving an empty table of the same type to read into.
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
    // This comes before the checkOnly branch, so raw rows that do not convert give exit code 1 in
    // both modes and no table is compared.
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
