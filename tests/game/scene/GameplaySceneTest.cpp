// The gameplay scene as built from data/: what the other parts rely on, and refusing bad data.
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "game/combat/GateCastle.h"
#include "game/combat/PathHit.h"
#include "game/flow/CameraController.h"
#include "game/scene/PlayFixture.h"
#include "host/Camera.h"
#include "host/Physics.h"

namespace fs = std::filesystem;

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class GameplaySceneTest : public PlayFixture {};

TEST_F(GameplaySceneTest, MonsterTemplatesCarryWhatPlayNeeds) {
    Load();
    const ObjectPool& pool = Manager().Pool;
    ASSERT_EQ(pool.monster.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        // Puts the slot number into the failure messages below, which do not name it themselves.
        SCOPED_TRACE(i);
        const Monster* m = pool.monster[i].Get();
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->animator && m->tran && m->meshrender && m->rig && m->fxDie);
        // Slot and type must agree, so that taking slot i yields the monster whose enum value is
        // i.
        EXPECT_EQ(static_cast<size_t>(m->monsterIndie.MonsterType), i);
        // An empty list would let the loop below pass without checking anything.
        ASSERT_FALSE(m->pathhits.empty());
        for (const auto& ph : m->pathhits) {
            EXPECT_EQ(ph->Owner().Layer(), 10);
            EXPECT_EQ(ph->Owner().Tag(), "Monster");
            // Each hit part must point back to the monster that lists it, since a hit on the part
            // has to lead to its owner.
            EXPECT_TRUE(ph->monster == m);
            EXPECT_TRUE(ph->collider);
        }
        // Several primitives, so each type has a silhouette of its own.
        EXPECT_GE(m->Owner().GetAllInChildren<host::MeshRenderer>(true).size(), 6u);
    }
    for (size_t i = 0; i < 6; ++i) EXPECT_TRUE(pool.effects[i]) << i;
    // Bonus slots follow the enum value too, but start at 1. Slot 0 stays empty, which is why the
    // loop skips it before dereferencing.
    EXPECT_FALSE(pool.bonus[0]);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(static_cast<size_t>(pool.bonus[i]->bonusType), i);
}

TEST_F(GameplaySceneTest, TheFieldTheGateAndTheShots) {
    Load();
    auto* gate = Controller().mapController->GateCastle.Get();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Owner().Tag(), "Castle");
    EXPECT_EQ(gate->Owner().Layer(), 11);
    EXPECT_TRUE(gate->collider->isTrigger);
    EXPECT_EQ(host_->FindObject("HitPlane")->Layer(), 12);
    EXPECT_EQ(host_->FindObject("Ground")->Layer(), 14);
    // A ray through the middle of the screen lands on the hit plane, in front of the gate.
    host::RaycastHit hit;
    // Pixel (640, 360) is the middle only because SetUp fixes the screen at 1280 by 720.
    const host::Ray ray = host::Camera::Main()->ScreenPointToRay(host::Vec2(640, 360));
    // The mask holds just bit 12, the layer of HitPlane checked above, so neither the gate on
    // layer 11 nor the ground on layer 14 can take the ray.
    ASSERT_TRUE(host::Physics::Raycast(ray, hit, 100.0f, 1u << 12));
    EXPECT_GT(hit.point.x, 0.0f);
    // The ready and in-game shots look down the lanes; the fail shot looks back at the gate.
    auto* cams = CameraController::Instance().Get();
    // World +x runs from the gate down the lanes, so the sign of x is enough to tell which way a
    // shot looks, and exact camera angles can change without touching the test.
    EXPECT_GT(cams->camready->GetTransform().Forward().x, 0.0f);
    EXPECT_GT(cams->camingame->GetTransform().Forward().x, 0.0f);
    EXPECT_LT(cams->camendfail->GetTransform().Forward().x, 0.0f);
    EXPECT_LT(cams->camready->GetTransform().Forward().y, 0.0f);
    // The lanes stand in front of the gate, so monsters walk into its trigger.
    for (auto& lane : Controller().mapController->lane) EXPECT_GT(lane->Position().x, gate->GetTransform().Position().x);
}

TEST_F(GameplaySceneTest, RefusesToStartOnBadSceneData) {
    const fs::path dir = fs::temp_directory_path() / "gk_flow_bad_data";
    // The folder name is the same in every run, and copying onto leftover files would throw.
    fs::remove_all(dir);
    fs::copy(GK_DATA_DIR, dir, fs::copy_options::recursive);
    {
        std::ifstream in(dir / "stage.json");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // The match is on raw text, spacing included. If stage.json stops spelling it this way,
        // find returns npos and replace throws, so the test fails instead of loading unedited
        // data.
        const std::string from = "\"Type\": \"HitGround\"";
        text.replace(text.find(from), from.size(), "\"Type\": \"HitZombie\"");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the scene is loaded.
        std::ofstream(dir / "stage.json") << text;
    }
    host::LogCapture log;
    // The test uses its own host and never calls Load(), which asserts that loading succeeds. The
    // fixture's host stays null, and TearDown copes with that.
    host::Host h;
    EXPECT_FALSE(LoadGameplayScene(h, dir.string()));
    bool named = false;
    // One line must hold both words; the file in one line and the effect type in another would not
    // do.
    for (const auto& l : log.Lines()) named |= l.text.find("stage.json") != std::string::npos &&
                                               l.text.find("HitGround") != std::string::npos;
    EXPECT_TRUE(named);
    // The single replaced word is expected to count as two problems, so the total is not the
    // number of edits.
    EXPECT_TRUE(log.Contains(host::LogLevel::Error, "The game data in " + dir.string() +
                                                        " has 2 problem(s); the game cannot start"));
    EXPECT_EQ(h.FindObjectOfType<GameController>(true), nullptr);
    fs::remove_all(dir);
}

// Works one step below LoadGameplayScene, calling the load and the validation directly. That gives
// problems with separate file, field and text to compare, in place of log lines.
TEST(SceneFilesTest, BadStageValuesAreNamedByFileAndField) {
    struct Case {
        const char* name;
        void (*edit)(host::JsonValue&);
        const char* where;
        const char* says;
    };
    // Several values sit right on a limit: 0 for sizes and times, and 180 for the angle, which is
    // itself refused. 1e39 is an ordinary double but exceeds the float maximum of about 3.4e38, so
    // it turns infinite once stored as a float.
    const Case cases[] = {
        {"NaNWrittenAsNull", [](host::JsonValue& j) { j["TimeTakeDamage"] = nullptr; }, "TimeTakeDamage", "expected a number"},
        {"Infinite", [](host::JsonValue& j) { j["Ready"]["FieldOfView"] = 1e39; }, "Ready.FieldOfView", "not a finite"},
        {"NegativePool", [](host::JsonValue& j) { j["Pools"]["Monster"] = -1; }, "Pools", "must not be negative"},
        {"NegativeBurst", [](host::JsonValue& j) { j["Effects"][1]["Count"] = -4; }, "Effects[1].Count", "fewer than 0"},
        {"ZeroBonusAmount", [](host::JsonValue& j) { j["Bonuses"][0]["Amount"] = 0; }, "Bonuses[0].Amount", "at least 1"},
        {"FlatBonus", [](host::JsonValue& j) { j["Bonuses"][2]["Size"] = 0; }, "Bonuses[2].Size", "above 0"},
        {"StraightAngle", [](host::JsonValue& j) { j["Ingame"]["FieldOfView"] = 180; }, "Ingame.FieldOfView", "between 0 and 180"},
        {"FlatGateTrigger", [](host::JsonValue& j) { j["Gate"]["TriggerSize"][2] = 0; }, "Gate.TriggerSize", "above 0"},
        {"ZeroDamageTime", [](host::JsonValue& j) { j["TimeTakeDamage"] = 0; }, "TimeTakeDamage", "above 0"},
    };
    const fs::path dir = fs::temp_directory_path() / ("gk_stage_values_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(GK_DATA_DIR, dir, fs::copy_options::recursive);
    const auto shipped = host::Json::ReadFile((dir / StageData::FileName).string());
    ASSERT_TRUE(shipped);
    for (const Case& c : cases) {
        // Each case edits its own copy of the shipped values, so edits do not pile up although all
        // cases write to the same file.
        host::JsonValue j = *shipped;
        c.edit(j);
        ASSERT_TRUE(host::Json::WriteFile((dir / StageData::FileName).string(), j));
        SceneFiles files;
        std::vector<DataProblem> problems;
        // Problems can come from either step. When loading fails, its own list is kept; when it
        // succeeds, the validation's list takes its place.
        if (LoadSceneFiles(dir.string(), files, problems)) problems = ValidateSceneFiles(files, dir.string());
        bool named = false;
        // File and field must match exactly, while the problem text only has to contain the
        // expected words. Other problems may appear beside the expected one.
        for (const auto& p : problems)
            named |= p.File == (dir / StageData::FileName).string() && p.Where == c.where &&
                     p.Problem.find(c.says) != std::string::npos;
        std::string all;
        for (const auto& p : problems) all += p.ToString() + "\n";
        EXPECT_TRUE(named) << c.name << ":\n" << all;
    }
    fs::remove_all(dir);
}
