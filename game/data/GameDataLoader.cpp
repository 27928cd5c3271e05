/*
 * Reads the game's JSON files into one GameDataSet and refuses the set when a part of it is wrong.
 * Load passes each file through ReadDataFile, which uses ReadText, ParseStrict and, for records
 * with a schema, KeepIssues before it fills the record. Only when the reads have succeeded does
 * Validate run the Check functions, which also compare records with one another. Failures gather
 * in one vector instead of stopping at the first bad file, and an empty optional tells the caller
 * to look there.
 */
#include "game/data/GameDataLoader.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/data/JsonFields.h"
#include "host/Log.h"

namespace {

// "data" and "data/" give the same path; an empty dir leaves the file relative to the working
// directory.
std::string Join(const std::string& dir, const char* file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

std::string Idx(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

// to_chars writes the shortest text that reads back as the same float, so 0.1f shows as 0.1. The
// buffer has room for any float in that form, which is why the result's error code is not looked
// at.
std::string Num(float v) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Collects the problems of one file. It holds a reference to the caller's vector, so the copies
// passed by value to the Check functions append to the same list, and the vector must outlive
// them.
class Checker {
public:
    Checker(std::vector<DataProblem>& out, std::string file) : out_(out), file_(std::move(file)) {}
    void Fail(std::string where, std::string problem) { out_.push_back({file_, std::move(where), std::move(problem)}); }
    void AtLeast(const std::string& where, int64_t value, int64_t min, const char* why) {
        if (value < min) Fail(where, std::to_string(value) + " is below " + std::to_string(min) + ": " + why);
    }
    void Above0(const std::string& where, float value, const char* why) {
        // Written as a negated comparison so that NaN, which compares false with everything, fails
        // as well.
        if (!(value > 0)) Fail(where, Num(value) + " must be above 0: " + why);
    }
    void NotNegative(const std::string& where, float value) {
        if (value < 0) Fail(where, Num(value) + " must not be negative");
    }

private:
    std::vector<DataProblem>& out_;
    std::string file_;
};

// A type missing from the table counts as 0 rows. Since CheckMonsters demands levels 1, 2, 3...
// without gaps, the row count is also the highest level that has stats.
std::size_t EntryCount(const MonsterData& table, MonsterType type) {
    auto it = table.Monster.find(type);
    return it == table.Monster.end() ? 0 : it->second.MonsterIndie.size();
}

void CheckLevels(const GameDataSet& d, Checker c) {
    const auto& levels = d.LevelData.Level;
    if (levels.empty()) c.Fail("Level", "the table holds no level");
    const std::size_t lanes = d.SceneLayout.Lanes.size();
    // Maps a level number to the index where it was first seen, so that a repeat can name the
    // earlier entry.
    std::map<int32_t, std::size_t> levelNumbers;
    for (std::size_t li = 0; li < levels.size(); ++li) {
        const std::string lp = Idx("Level", li);
        const auto& waves = levels[li].WaveInfors;
        if (waves.empty()) {
            c.Fail(lp + ".WaveInfors", "the level holds no wave");
            // The rest of the loop body takes the level's number from its first wave, so an empty
            // list must not get that far.
            continue;
        }
        const int32_t number = waves.front().Level;
        // emplace leaves an existing entry alone, so it->second is still the first index: with
        // levels numbered 1, 2, 1 the report is on Level[2] and points back to Level[0].
        if (auto [it, fresh] = levelNumbers.emplace(number, li); !fresh)
            c.Fail(lp, "level " + std::to_string(number) + " appears again after Level[" + std::to_string(it->second) +
                           "]: a level's rows must be contiguous");
        // Created anew for each level, because wave numbers have to be unique only inside their
        // level.
        std::map<int32_t, std::size_t> waveNumbers;
        for (std::size_t wi = 0; wi < waves.size(); ++wi) {
            const auto& w = waves[wi];
            const std::string wp = Idx(lp + ".WaveInfors", wi);
            if (w.Level != number)
                c.Fail(wp + ".Level", "the wave says level " + std::to_string(w.Level) + " inside level " +
                                          std::to_string(number));
            if (auto [it, fresh] = waveNumbers.emplace(w.Wave, wi); !fresh)
                c.Fail(wp + ".Wave", "wave " + std::to_string(w.Wave) + " appears again after WaveInfors[" +
                                         std::to_string(it->second) + "]: a wave's rows must be contiguous");
            c.AtLeast(wp + ".Level", w.Level, 1, "the wave's level number picks the monsters' stats, from 1");
            c.AtLeast(wp + ".HpGate", w.HpGate, 1, "the gate would fall at the first blow");
            if (w.WaveIndi.empty()) c.Fail(wp + ".WaveIndi", "the wave has no spawn row");
            // 64 bits wide, so adding up 32-bit row counts cannot overflow before the comparison
            // with MaxEnemy.
            int64_t sum = 0;
            for (std::size_t ri = 0; ri < w.WaveIndi.size(); ++ri) {
                const auto& row = w.WaveIndi[ri];
                const std::string rp = Idx(wp + ".WaveIndi", ri);
                sum += row.EnemyCount;
                // The negative case has to come first: cast to size_t, -1 would turn into a huge
                // number and be reported as too many monsters for the lanes.
                if (row.EnemyCount < 0)
                    c.Fail(rp + ".EnemyCount", std::to_string(row.EnemyCount) + " must not be negative");
                else if (static_cast<std::size_t>(row.EnemyCount) > lanes)
                    c.Fail(rp + ".EnemyCount", std::to_string(row.EnemyCount) + " monsters in one row but the scene has " +
                                                   std::to_string(lanes) + " lanes");
                c.NotNegative(rp + ".Time", row.Time);
                const std::size_t have = EntryCount(d.MonsterData, row.MonsterType);
                // A level below 1 has been reported above, and a negative one would wrap in the
                // cast, so it is left out here. With 2 stat rows, levels 1 and 2 pass and level 3
                // fails.
                if (w.Level >= 1 && static_cast<std::size_t>(w.Level) > have)
                    c.Fail(rp + ".MonsterType",
                           have == 0 ? "the monster table has no " + std::string(EnumName(row.MonsterType))
                                     : "the monster table has no " + std::string(EnumName(row.MonsterType)) +
                                           " stats for level " + std::to_string(w.Level) + " (it has " +
                                           std::to_string(have) + ")");
            }
            // Rows of 3 and 4 monsters need a MaxEnemy of exactly 7. The second branch catches
            // totals that agree but are below 1; a wave without rows is left out there because it
            // already has its own problem.
            if (sum != w.MaxEnemy)
                c.Fail(wp + ".MaxEnemy",
                       std::to_string(w.MaxEnemy) + " but the wave's rows hold " + std::to_string(sum) + " monsters");
            else if (!w.WaveIndi.empty() && w.MaxEnemy < 1)
                c.Fail(wp + ".MaxEnemy", "the wave holds no monster, so it could never be won");
        }
    }
}

// Checks each type's rows on their own; whether the waves ask for levels that exist is settled in
// CheckLevels.
void CheckMonsters(const GameDataSet& d, Checker c) {
    for (const auto& [type, infor] : d.MonsterData.Monster) {
        const std::string gp = "Monster." + std::string(EnumName(type)) + ".MonsterIndie";
        if (infor.MonsterIndie.empty()) c.Fail(gp, "the type has no rows");
        for (std::size_t k = 0; k < infor.MonsterIndie.size(); ++k) {
            const auto& m = infor.MonsterIndie[k];
            const std::string p = Idx(gp, k);
            if (m.MonsterType != type)
                c.Fail(p + ".MonsterType", std::string(EnumName(m.MonsterType)) + " inside the " +
                                               std::string(EnumName(type)) + " group");
            // Row k has to hold level k + 1, so the first row is level 1. A missing level 2 shows
            // up as "level 3 at position 2", and the rows after it are reported too.
            if (m.Level != static_cast<int32_t>(k) + 1)
                c.Fail(p + ".Level", "level " + std::to_string(m.Level) + " at position " + std::to_string(k + 1) +
                                         ": a type's rows must run from level 1 in order without gaps");
            c.AtLeast(p + ".Hp", m.Hp, 1, "the monster would be born dead");
            c.Above0(p + ".Speed", m.Speed, "the monster would never reach the gate");
            c.NotNegative(p + ".Range", m.Range);
            c.AtLeast(p + ".Damage", m.Damage, 0, "a blow would heal the gate");
            // Zero would make the interval a division by zero; a value of 2 means a strike every
            // half second.
            c.Above0(p + ".AttackSpeed", m.AttackSpeed, "the monster strikes every 1 / AttackSpeed seconds");
            c.AtLeast(p + ".Gold", m.Gold, 0, "gold is never taken away");
        }
    }
}

void CheckWeapons(const GameDataSet& d, Checker c) {
    // Walks the enumeration rather than the table, since a type that is absent from the map would
    // never come up in the loop below.
    for (std::size_t t = 0; t < EnumCount<WeaponType>(); ++t) {
        const auto type = static_cast<WeaponType>(t);
        if (!d.WeaponData.Weapon.contains(type))
            c.Fail("Weapon", "no rows for " + std::string(EnumName(type)) + ": every weapon of the bar needs stats");
    }
    for (const auto& [type, infor] : d.WeaponData.Weapon) {
        const std::string gp = "Weapon." + std::string(EnumName(type)) + ".WeaponIndis";
        if (infor.WeaponIndis.empty()) c.Fail(gp, "the type has no rows");
        for (std::size_t k = 0; k < infor.WeaponIndis.size(); ++k) {
            const auto& w = infor.WeaponIndis[k];
            const std::string p = Idx(gp, k);
            if (w.Type != type)
                c.Fail(p + ".Type", std::string(EnumName(w.Type)) + " inside the " + std::string(EnumName(type)) +
                                        " group");
            if (w.Level != static_cast<int32_t>(k) + 1)
                c.Fail(p + ".Level", "level " + std::to_string(w.Level) + " at position " + std::to_string(k + 1) +
                                         ": a type's rows must run from level 1 in order without gaps");
            c.AtLeast(p + ".Damage", w.Damage, 1, "a hit would take no hit points");
            c.Above0(p + ".IntervalAttack", w.IntervalAttack, "the weapon waits this long between attacks");
        }
    }
}

// Checks the starting profile against the weapon table as well as on its own, so a change to the
// weapon rows can make an untouched player file fail.
void CheckPlayer(const GameDataSet& d, Checker c) {
    const auto& p = d.PlayerProfile;
    // Level and Wave are indexes here and may be 0, unlike the level numbers in the tables, which
    // start at 1.
    c.AtLeast("Level", p.Level, 0, "the level index counts from 0");
    c.AtLeast("Wave", p.Wave, 0, "the wave index counts from 0");
    c.AtLeast("Coins", p.Coins, 0, "the purse holds no debt");
    const auto& profiles = p.WeaponProfiles;
    if (profiles.size() != EnumCount<WeaponType>())
        c.Fail("WeaponProfiles", std::to_string(profiles.size()) + " profiles but the weapon bar has " +
                                     std::to_string(EnumCount<WeaponType>()) + " buttons, one per weapon");
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const auto& w = profiles[i];
        const std::string pp = Idx("WeaponProfiles", i);
        // Position i must hold the weapon whose enum value is i. Profiles beyond the last weapon
        // have no button to compare with; the size check above has already reported them.
        if (i < EnumCount<WeaponType>() && w.WeaponType != static_cast<WeaponType>(i))
            c.Fail(pp + ".WeaponType", std::string(EnumName(w.WeaponType)) + " on the bar's button for " +
                                           std::string(EnumName(static_cast<WeaponType>(i))) +
                                           ": profiles go in weapon order");
        auto it = d.WeaponData.Weapon.find(w.WeaponType);
        // A weapon without rows gives 0, so every level then fails the test below, and the message
        // says the table has 0.
        const std::size_t have = it == d.WeaponData.Weapon.end() ? 0 : it->second.WeaponIndis.size();
        if (w.Level < 1 || static_cast<std::size_t>(w.Level) > have)
            c.Fail(pp + ".Level", "the weapon table has no " + std::string(EnumName(w.WeaponType)) +
                                      " stats for level " + std::to_string(w.Level) + " (it has " +
                                      std::to_string(have) + ")");
        // The knife must start with at least 1 power, while the other weapons may start at 0.
        if (w.WeaponType == WeaponType::Army_Knife)
            c.AtLeast(pp + ".Power", w.Power, 1, "the knife's button can only be tapped with power above 0");
        else
            c.AtLeast(pp + ".Power", w.Power, 0, "power counts attacks left");
    }
}

void CheckScene(const GameDataSet& d, Checker c) {
    if (d.SceneLayout.Lanes.empty()) c.Fail("Lanes", "the scene has no lane for monsters to stand on");
}

void CheckSprites(const GameDataSet& d, Checker c) {
    if (d.SpriteCollections.mat_monster.size() < 2)
        c.Fail("mat_monster", std::to_string(d.SpriteCollections.mat_monster.size()) +
                                  " materials: monsters need two, the living and the dead");
}

}  // namespace

namespace game_data_detail {
bool ReadText(const std::string& path, std::string& text, std::string& why) {
    std::string error;
    if (host::ReadTextFile(path, text, error)) return true;
    // The message starts with the path; the problem carries the file separately.
    why = error.rfind(path + ": ", 0) == 0 ? error.substr(path.size() + 2) : error;
    return false;
}

// Goes through the whole list instead of returning at the first error, so one run shows all the
// mistakes in a file. Warnings go straight to the log and do not change the result.
bool KeepIssues(const std::string& path, const std::vector<host::SchemaIssue>& issues,
                std::vector<DataProblem>& problems) {
    bool ok = true;
    for (const auto& i : issues) {
        if (i.warning) {
            host::Log::Warning(host::Describe(path, i));
        } else {
            problems.push_back({path, i.where, i.problem});
            ok = false;
        }
    }
    return ok;
}
}  // namespace game_data_detail

// Gives "data/player.json: Coins: -5 is below 0: ..."; without a Where, as for an unreadable file,
// the middle part is dropped.
std::string DataProblem::ToString() const {
    std::string s = File;
    if (!Where.empty()) s += ": " + Where;
    return s + ": " + Problem;
}

// Repeated keys can be seen only while parsing, since the finished value keeps one of them. The
// parser callback therefore follows the open objects and lists on a stack of its own, which also
// supplies the path for the message.
std::optional<host::JsonValue> GameDataLoader::ParseStrict(const std::string& text, std::string& where,
                                                           std::string& problem) {
    // One open object or list. Objects use keys, the names seen so far, and key, the one whose
    // value is being read; lists use only count.
    struct Frame {
        bool object;
        std::set<std::string> keys;
        std::string key;
        std::size_t count = 0;  // elements begun, for lists
    };
    std::vector<Frame> stack;
    bool duplicate = false;
    // Builds the path to a key of the innermost object. Outer objects add the key being read and
    // outer lists the index of the current element: a second "Hp" in the second element of list
    // "A" gives "A[1].Hp". The key comes in as an argument because the innermost frame still holds
    // the previous one.
    auto path = [&](const std::string& lastKey) {
        std::string p;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            const auto& f = stack[i];
            const bool last = i + 1 == stack.size();
            if (f.object) {
                const std::string& k = last ? lastKey : f.key;
                if (!p.empty()) p += '.';
                p += k;
            } else if (!last) {
                // The count went up when the current element began, so its index is one less.
                p += "[" + std::to_string(f.count - 1) + "]";
            }
        }
        return p;
    };
    // Has to run before a new frame is pushed, so that a nested object or list counts as an
    // element of the list around it and not of itself. Values inside objects are not counted.
    auto beginElement = [&] {
        if (!stack.empty() && !stack.back().object) ++stack.back().count;
    };
    using Event = host::JsonValue::parse_event_t;
    host::JsonValue::parser_callback_t cb = [&](int, Event e, host::JsonValue& parsed) {
        // Keeps the first duplicate's path and message while the parser runs on to the end. A
        // syntax error later in the text still replaces them in the catch below.
        if (duplicate) return true;
        switch (e) {
            case Event::object_start: beginElement(); stack.push_back({true, {}, {}, 0}); break;
            case Event::array_start: beginElement(); stack.push_back({false, {}, {}, 0}); break;
            case Event::object_end:
            case Event::array_end: if (!stack.empty()) stack.pop_back(); break;
            case Event::key: {
                const std::string k = parsed.get<std::string>();
                // Only an object can produce a key event, so the top frame is the object that owns
                // this key.
                if (!stack.back().keys.insert(k).second) {
                    duplicate = true;
                    where = path(k);
                    problem = "the key \"" + k + "\" appears twice in one object (only one would be kept)";
                }
                // Stored so that path can name this key once its value opens a deeper object or
                // list.
                stack.back().key = k;
                break;
            }
            case Event::value: beginElement(); break;
        }
        // True tells the parser to keep the value; the callback only watches and filters nothing
        // out.
        return true;
    };
    try {
        auto j = host::JsonValue::parse(text, cb);
        // The parse itself succeeded, but its result has already lost one of the two values, so it
        // is dropped.
        if (duplicate) return std::nullopt;
        return j;
    } catch (const host::JsonValue::exception& e) {
        where.clear();
        // The library's message gives the position in the text, which stands in for the path.
        problem = e.what();
        return std::nullopt;
    }
}

// Each check gets a Checker carrying the file it reports on, and they all append to the same
// vector. An empty result means the set passed.
std::vector<DataProblem> GameDataLoader::Validate(const GameDataSet& data, const std::string& dataDir) {
    std::vector<DataProblem> problems;
    CheckLevels(data, Checker(problems, Join(dataDir, LevelFile)));
    CheckMonsters(data, Checker(problems, Join(dataDir, MonsterFile)));
    CheckWeapons(data, Checker(problems, Join(dataDir, WeaponFile)));
    CheckPlayer(data, Checker(problems, Join(dataDir, PlayerFile)));
    CheckScene(data, Checker(problems, Join(dataDir, SceneFile)));
    CheckSprites(data, Checker(problems, Join(dataDir, SpriteFile)));
    return problems;
}

std::optional<GameDataSet> GameDataLoader::Load(const std::string& dataDir, std::vector<DataProblem>& problems) {
    GameDataSet data;
    bool ok = ReadDataFile(Join(dataDir, LevelFile), data.LevelData, problems);
    // The read stands to the left of && so that it runs even after an earlier file has failed;
    // with ok first, later files would be skipped and their problems not reported.
    ok = ReadDataFile(Join(dataDir, MonsterFile), data.MonsterData, problems) && ok;
    ok = ReadDataFile(Join(dataDir, WeaponFile), data.WeaponData, problems) && ok;
    ok = ReadDataFile(Join(dataDir, PlayerFile), data.PlayerProfile, problems) && ok;
    ok = ReadDataFile(Join(dataDir, SceneFile), data.SceneLayout, problems) && ok;
    ok = ReadDataFile(Join(dataDir, SpriteFile), data.SpriteCollections, problems) && ok;
    // A folder from before the purse pays the default coins and sells no level.
    if (const std::string upgrades = Join(dataDir, UpgradeData::FileName); std::filesystem::exists(upgrades))
        ok = ReadDataFile(upgrades, data.Upgrades, problems) && ok;
    // Cross checks on a half-read set would only repeat the reading errors in other words.
    if (!ok) return std::nullopt;
    // Success is judged by this fresh list and not by problems, which may already hold entries
    // from the caller.
    auto found = Validate(data, dataDir);
    if (!found.empty()) {
        problems.insert(problems.end(), found.begin(), found.end());
        return std::nullopt;
    }
    return data;
}

// Each problem gets its own log line, followed by a summary with their number. Unknown-key
// warnings are not in that number, as KeepIssues logs them without adding them to the list.
std::optional<GameDataSet> GameDataLoader::LoadOrLog(const std::string& dataDir) {
    std::vector<DataProblem> problems;
    auto data = Load(dataDir, problems);
    for (const auto& p : problems) host::Log::Error(p.ToString());
    if (!data)
        host::Log::Error("The game data in " + dataDir + " has " + std::to_string(problems.size()) +
                         " problem(s); the game cannot start");
    return data;
}
