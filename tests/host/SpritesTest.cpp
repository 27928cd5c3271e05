#include <gtest/gtest.h>

#include <string>

#include "host/Sprites.h"

using namespace host;

namespace {

TEST(SpritesTest, ListsLoadWithPivotsAndNameTheirBadEntries) {
    Sprites::Clear();
    std::string error;
    EXPECT_FALSE(Sprites::LoadText(R"({"sprites": [
        {"name": "hand", "file": "hand.png", "width": 128, "height": 160, "pivot": [32, 150]},
        {"name": "coin", "width": 64, "height": 64},
        {"name": "broken", "width": 0, "height": 64}
    ]})", "test.json", &error));
    EXPECT_EQ(error, "test.json: sprites[2] (\"broken\"): width and height must be positive numbers");
    const Sprite* hand = Sprites::Find("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->file, "hand.png");
    EXPECT_EQ(hand->NormalizedPivot(), Vec2(0.25f, 150.0f / 160.0f));
    ASSERT_NE(Sprites::Find("coin"), nullptr);
    EXPECT_EQ(Sprites::Find("coin")->pivot, Vec2(32, 32));
    EXPECT_EQ(Sprites::Find("broken"), nullptr);

    EXPECT_TRUE(Sprites::LoadFile(std::string(GK_TEST_DIR) + "/../data/sprites.json", &error)) << error;
    EXPECT_NE(Sprites::Find("hand_up_1"), nullptr);
    Sprites::Clear();
}

}  // namespace
