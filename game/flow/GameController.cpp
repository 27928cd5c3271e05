/*
 * Drives a wave through shared members: ReadyPlay clears the field, CreateMap turns the stored
 * progress into level, wave and waveInfor, and CreateMonster fills monsters and monsterstart from
 * them. TapToPlay then starts the routine that releases monsterstart row by row. RemoveMonster
 * counts countMonster down and calls EndGame at zero; a loss enters through EndGame(false).
 * NextWave, Retry and Previous lead back to ReadyPlay, so CreateMap has to run before
 * CreateMonster on each round.
 */
#include "game/flow/GameController.h"

#include <algorithm>

#include "game/data/EnumText.h"
#include "game/data/MonsterType.h"
#include "game/data/WeaponType.h"
#include "game/flow/CameraController.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/Random.h"

#include "game/combat/weapons/WeaponController.h"
#include "ui/UIMainManager.h"

namespace {

void HideWeapon() {
    if (auto* weapons = WeaponController::Instance().Get()) weapons->HideAll();
}

// Logs the missing manager itself, so callers just test for null and give up their step.
GameManager* Manager() {
    GameManager* gm = GameManager::Instance().Get();
    if (!gm) host::Log::Error("GameController: there is no GameManager in the scene");
    return gm;
}

// C++'s % truncates like the flow expects (the remainder keeps the dividend's sign), but a negative
// progress value would then index before the table; such values never come from NextWave or
// PreviousWave, so only a start value set by hand can bring them.
int32_t Wrap(int32_t value, size_t count) {
    // count must not be 0, or the modulo divides by zero; CreateMap returns on an empty table
    // before calling. With 4 levels, progress 5 gives 1, and -1 gives remainder -1, raised to 3.
    const int32_t n = static_cast<int32_t>(count);
    int32_t r = value % n;
    if (r < 0) {
        host::Log::Warning("GameController: progress " + std::to_string(value) + " is negative; counting from the end");
        r += n;
    }
    return r;
}

}  // namespace

void GameController::ReadyPlay() {
    GameState = ::GameState::Ready;
    if (auto* ui = UIMainManager::Instance().Get()) {
        ui->HomePanel->Show();
        ui->InGamePanel->OnHide();
        ui->EndGamePanel->Hide();
    }
    if (auto* cams = CameraController::Instance().Get())
        cams->ChangeCam(CamState::Ready);
    else
        host::Log::Error("GameController: there is no CameraController in the scene");
    HideWeapon();
    // The spawn routine reads waveInfor and monsterstart afresh after each wait, so one left
    // running would release the new wave's rows on the old wave's timing.
    if (espawnMonster.IsValid()) StopRoutine(espawnMonster);
    // Both destroy calls work from the lists that CreateMap empties, so they must come first;
    // afterwards the old objects could no longer be reached from here.
    DestroyAllMonster();
    DestroyAllBounus();
    CreateMap();
    CreateMonster();
    if (GameEvents::Listening())
        GameEvents::Raise("wave_prepared", {{"level", level + 1},
                                            {"wave", wave + 1},
                                            {"max_enemy", waveInfor.MaxEnemy},
                                            {"hp_gate", waveInfor.HpGate}});
}

void GameController::TapToPlay() {
    if (auto* cams = CameraController::Instance().Get()) cams->ChangeCam(CamState::Ingame);
    if (auto* ui = UIMainManager::Instance().Get()) ui->InGamePanel->SetInfor();
    GameEvents::Raise("play_started");
    // Room for every routine the wave can run at once (a monster's attack, hurt and death), so the
    // scheduler does not grow in play.
    auto& routines = Owner().GetHost().Routines();
    // The 1 is the spawn routine started below. With 12 monsters this makes room for 37 routines
    // beyond those already running.
    routines.Reserve(routines.RunningCount() + 1 + 3 * monsters.size());
    espawnMonster = StartRoutine(ISpawnMonster());
}

void GameController::CreateMap() {
    // Ready therefore lasts only while ReadyPlay clears up: the phase is already Ingame while the
    // player has yet to tap.
    GameState = ::GameState::Ingame;
    GameManager* gm = Manager();
    if (!gm) return;
    const auto& levels = gm->LevelData.Level;
    if (levels.empty()) {
        host::Log::Error("GameController: the level table holds no level");
        return;
    }
    level = Wrap(gm->PlayerProfile.Level, levels.size());
    const auto& waves = levels[static_cast<size_t>(level)].WaveInfors;
    if (waves.empty()) {
        host::Log::Error("GameController: level index " + std::to_string(level) + " holds no wave");
        return;
    }
    wave = Wrap(gm->PlayerProfile.Wave, waves.size());
    // Copied out of the table, so the wave plays from its own values.
    waveInfor = waves[static_cast<size_t>(wave)];
    // Counts down from the table's MaxEnemy, not from the number of monsters created, so the win
    // depends on that figure matching what the rows put out.
    countMonster = waveInfor.MaxEnemy;
    monsters = {};
    bonusItems = {};
    if (auto* map = mapController.Get(); map && map->GateCastle)
        map->GateCastle->SetInfor(waveInfor.HpGate);
    else
        host::Log::Error("GameController: the map or its gate is missing");
}

void GameController::CreateMonster() {
    monsterstart = {};
    GameManager* gm = Manager();
    MapController* map = mapController.Get();
    if (!gm || !map) return;
    for (size_t i = 0; i < waveInfor.WaveIndi.size(); ++i) {
        const ::WaveIndi& row = waveInfor.WaveIndi[i];
        std::vector<host::Ref<Monster>> rowList;
        for (int32_t j = 0; j < row.EnemyCount; ++j) {
            // Range's upper bound has to be exclusive here, as zs has seven entries, 0 to 6.
            const float z = zs[static_cast<size_t>(host::Random::Range(0, 7))];
            const MonsterIndie* stats = nullptr;
            // A type without rows gives null and a level outside its rows throws; both end as null
            // stats, so one bad entry is logged and skipped instead of stopping the wave.
            try {
                stats = gm->MonsterData.GetMonster(row.MonsterType, waveInfor.Level);
            } catch (const std::out_of_range&) {
            }
            if (!stats) {
                host::Log::Error("GameController: no stats for " + std::string(EnumName(row.MonsterType)) +
                                 " at level " + std::to_string(waveInfor.Level));
                continue;
            }
            if (static_cast<size_t>(j) >= map->lane.size() || !map->lane[static_cast<size_t>(j)]) {
                host::Log::Error("GameController: spawn row " + std::to_string(i) + " has more monsters than lanes");
                continue;
            }
            const host::Vec3 lanePos = map->lane[static_cast<size_t>(j)]->Position();
            // Rows stand 5 units apart along x, and the same z shifts both axes: in row 2 with z =
            // 0.3 a monster stands at its lane's start plus (10.3, 0, 0.3).
            Monster* monster =
                gm->Pool.InstantiateMonster(row.MonsterType, lanePos + host::Vec3(5.0f * static_cast<float>(i) + z, 0.0f, z));
            if (!monster) continue;
            monster->GetTransform().SetEulerDegrees({0.0f, -90.0f, 0.0f});
            monster->SetInfor(*stats);
            monsters.emplace_back(monster);
            rowList.emplace_back(monster);
        }
        // Pushed even when all its monsters were skipped, so index i here stays the index of the
        // same row in WaveIndi.
        monsterstart.push_back(std::move(rowList));
    }
}

// Time is the wait after the row before, not a moment in the wave: rows with times 0, 3 and 4
// leave 2, 5 and 9 seconds after the start.
host::Routine GameController::ISpawnMonster() {
    co_await host::WaitForSeconds{2.0f};
    for (size_t i = 0; i < waveInfor.WaveIndi.size(); ++i) {
        co_await host::WaitForSeconds{waveInfor.WaveIndi[i].Time};
        int32_t released = 0;
        // monsterstart stays empty when CreateMonster finds no manager or map; the row is then
        // still reported, with count 0.
        if (i < monsterstart.size()) {
            for (auto& m : monsterstart[i]) {
                if (auto* monster = m.Get()) {
                    monster->Move(1.0f);
                    ++released;
                }
            }
        }
        if (GameEvents::Listening())
            GameEvents::Raise("row_released", {{"row", static_cast<int32_t>(i)}, {"count", released}});
    }
}

// A null monster still counts as a kill but raises no event. The wave is won when the count runs
// out, whatever monsters still holds.
void GameController::RemoveMonster(Monster* monster) {
    countMonster = countMonster - 1;
    if (monster && GameEvents::Listening())
        GameEvents::Raise("monster_killed", {{"type", std::string(EnumName(monster->monsterIndie.MonsterType))}});
    if (countMonster <= 0) EndGame(true);
    auto it = std::find_if(monsters.begin(), monsters.end(), [&](const host::Ref<Monster>& m) { return m == monster; });
    if (it != monsters.end()) monsters.erase(it);
}

void GameController::CreateBonus(Monster* monster) {
    // Both numbers are drawn before any return, so a call uses up two random draws whether or not
    // a bonus drops. Chances 0 to 9 out of 0 to 99 pass, about one kill in ten.
    const int32_t chance = host::Random::Range(0, 100);
    const int32_t kind = host::Random::Range(1, 4);
    if (chance > 9) return;
    if (!monster) return;
    GameManager* gm = Manager();
    if (!gm) return;
    BonusItem* bonus = gm->Pool.InstantiateBonus(static_cast<BonusType>(kind), monster->GetTransform().Position());
    if (!bonus) return;
    bonus->SetInfor();
    bonusItems.emplace_back(bonus);
    if (GameEvents::Listening())
        GameEvents::Raise("bonus_dropped", {{"type", std::string(EnumName(static_cast<BonusType>(kind)))}});
}

void GameController::EndGame(bool isWin) {
    GameState = ::GameState::End;
    HideWeapon();
    // Paid before the event and the end screen, so whoever reacts to wave_won finds lastWinCoins
    // and the purse up to date.
    if (isWin) PayWin();
    GameEvents::Raise(isWin ? "wave_won" : "wave_lost");
    if (!isWin) {
        if (auto* cams = CameraController::Instance().Get()) cams->ChangeCam(CamState::EndFail);
        for (auto& m : monsters)
            if (auto* monster = m.Get()) monster->Move(2.0f);
    }
    StartRoutine(IEndGame(isWin));
}

void GameController::PayWin() {
    GameManager* gm = Manager();
    if (!gm) return;
    // A missing gate, or one whose HpMax is 0, counts as untouched, which also avoids dividing by
    // zero. The casts keep the fraction: 30 of 120 points gives 0.25, where integer division would
    // give 0.
    float gateLeft = 1.0f;
    if (auto* map = mapController.Get(); map && map->GateCastle && map->GateCastle->HpMax > 0)
        gateLeft = static_cast<float>(map->GateCastle->Hp) / static_cast<float>(map->GateCastle->HpMax);
    lastWinGate = std::clamp(gateLeft, 0.0f, 1.0f);
    lastWinCoins = gm->Upgrades.WinCoins(gateLeft);
    gm->PlayerProfile.Earn(lastWinCoins);
}

host::Routine GameController::IEndGame(bool isWin) {
    co_await host::WaitForSeconds{3.0f};
    if (GameEvents::Listening()) GameEvents::Raise("end_screen", {{"win", isWin}});
    if (auto* ui = UIMainManager::Instance().Get()) ui->EndGamePanel->EndGame(isWin);
}

void GameController::NextWave() {
    GameManager* gm = Manager();
    if (!gm) return;
    const auto& levels = gm->LevelData.Level;
    // Uses the wrapped level index, since the profile's own Level may run past the table. An index
    // outside the table counts as a level of one wave.
    const int32_t count =
        static_cast<size_t>(level) < levels.size() ? static_cast<int32_t>(levels[static_cast<size_t>(level)].WaveInfors.size()) : 1;
    gm->PlayerProfile.NextWave(count);
    ReadyPlay();
}

// Progress is left alone, so the same wave is built again, with fresh random offsets.
void GameController::Retry() { ReadyPlay(); }

void GameController::Previous() {
    // Without a manager the step back is skipped, yet the field is still prepared again.
    if (GameManager* gm = Manager()) gm->PlayerProfile.PreviousWave();
    ReadyPlay();
}

// Leaves the list itself filled; CreateMap empties it. Destroy must not alter monsters while this
// loop walks it.
void GameController::DestroyAllMonster() {
    for (auto& m : monsters)
        if (auto* monster = m.Get()) monster->Destroy();
}

void GameController::DestroyAllBounus() {
    for (auto& b : bonusItems)
        if (auto* bonus = b.Get()) bonus->Destroy();
}

void GameController::RemoveBonus(BonusItem* bonus) {
    auto it = std::find_if(bonusItems.begin(), bonusItems.end(), [&](const host::Ref<BonusItem>& b) { return b == bonus; });
    // A bonus that is not in the list is simply ignored.
    if (it != bonusItems.end()) bonusItems.erase(it);
}
