#pragma once
// Runs the play of the gameplay scene one wave at a time: prepares the wave the player's progress
// points at, releases its rows when play starts, counts the kills, ends the wave won or lost, shows
// the end screen three seconds later and moves the progress on request.
#include <array>
#include <vector>

#include "core/singleton/Singleton.h"
#include "game/combat/BonusItem.h"
#include "game/combat/Monster.h"
#include "game/data/LevelRecords.h"
#include "game/flow/GameState.h"
#include "game/flow/MapController.h"
#include "host/Routine.h"

class GameController : public Kestrel::Core::Runtime::Singleton::Singleton<GameController> {
    HOST_COMPONENT(GameController)
public:
    host::Ref<MapController> mapController;
    ::GameState GameState = ::GameState::Ready;
    std::vector<host::Ref<Monster>> monsters;
    std::vector<host::Ref<BonusItem>> bonusItems;
    WaveInfor waveInfor;
    int32_t level = 0;
    int32_t wave = 0;
    int32_t countMonster = 0;
    std::array<float, 7> zs{-1.0f, -0.7f, -0.3f, 0.0f, 0.3f, 0.7f, 1.0f};
    std::vector<std::vector<host::Ref<Monster>>> monsterstart;
    host::RoutineHandle espawnMonster;
    // The coins the last won wave added to the purse (0 until a win), for the win screen.
    int32_t lastWinCoins = 0;
    float lastWinGate = 1.0f;  // the share of the gate's hit points left at that win

    GameController() = default;
    GameController(const GameController&) = default;

    void Init() override {}
    void OnStart() override { ReadyPlay(); }

    void TapToPlay();
    void CreateMap();
    void RemoveMonster(Monster* monster);
    void CreateBonus(Monster* monster);
    void EndGame(bool isWin);
    void NextWave();
    void Retry();
    void Previous();
    void DestroyAllMonster();
    void DestroyAllBounus();
    // A picked-up bonus leaves the field's list, so preparing the next wave does not return it again.
    void RemoveBonus(BonusItem* bonus);

    void VisitReferences(host::ReferenceVisitor& visitor) override {
        visitor(mapController);
        visitor(monsters);
        visitor(bonusItems);
        for (auto& row : monsterstart) visitor(row);
    }

private:
    void ReadyPlay();
    // Adds the win's coins to the purse: more the more of the gate is left (data/upgrades.json).
    void PayWin();
    void CreateMonster();
    host::Routine ISpawnMonster();
    host::Routine IEndGame(bool isWin);
};
