// The scene's aim points, taken at their word: a finger put where they say presses the button and
// hits the monster, as the browser test relies on.
#include "game/runner/ScenePoints.h"

#include "game/scene/PlayFixture.h"
#include "host/Pointer.h"

namespace {

class ScenePointsTest : public PlayFixture {
protected:
    // A frame runs after each edge, so the press and the release reach the game in different
    // frames.
    void Tap(const host::Vec2& at) {
        host::Pointer::FeedDown(at);
        Frame();
        host::Pointer::FeedUp(at);
        Frame();
    }
    // The point is half the size in from x and y: x 10 and w 40 give 30.
    static host::Vec2 Middle(const host::JsonValue& r) {
        return {r["x"].get<float>() + r["w"].get<float>() / 2, r["y"].get<float>() + r["h"].get<float>() / 2};
    }
    // The field is looked for before it is read, so an event of that name without it is passed
    // over.
    bool Has(const std::string& event, const std::string& field, const host::JsonValue& value) const {
        for (const auto& e : Named(event))
            if (e.fields.contains(field) && e.fields[field] == value) return true;
        return false;
    }
};

}  // namespace

TEST_F(ScenePointsTest, AFingerWhereTheySayPressesTheButtonsAndHitsTheMonster) {
    // Capturing starts before Load, so an error logged while loading counts at the end too.
    host::LogCapture log;
    Load();
    const host::JsonValue home = ScenePoints(*host_);
    ASSERT_TRUE(home["buttons"].contains("play")) << home.dump();
    // Only what is shown: the weapon bar belongs to the wave.
    EXPECT_FALSE(home["buttons"].contains("pistol")) << home.dump();
    Tap(Middle(home["buttons"]["play"]));
    ASSERT_NE(First("play_started"), nullptr);

    // The points are asked for afresh on each check, because a result already taken does not
    // follow the scene.
    ASSERT_TRUE(RunUntil([&] { return !ScenePoints(*host_)["monsters"].empty(); }, 30.0));
    const host::JsonValue wave = ScenePoints(*host_);
    EXPECT_GT(wave["frame"].get<int64_t>(), home["frame"].get<int64_t>());
    EXPECT_GT(wave["time"].get<double>(), home["time"].get<double>());
    ASSERT_TRUE(wave["buttons"].contains("pistol")) << wave.dump();
    Tap(Middle(wave["buttons"]["pistol"]));
    ASSERT_TRUE(Has("weapon_equipped", "weapon", "Colt"));

    // Taken again rather than from wave: the tap on the pistol has run two frames since, and a
    // monster may have moved.
    const host::JsonValue m = ScenePoints(*host_)["monsters"][0];
    const host::Vec2 at{m["x"].get<float>(), m["y"].get<float>()};
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 1280.0f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LE(at.y, 720.0f);
    Tap(at);
    EXPECT_TRUE(Has("shot", "hit", true)) << "shot at " << at.x << "," << at.y;
    EXPECT_EQ(log.Count(host::LogLevel::Error), 0u);
}
