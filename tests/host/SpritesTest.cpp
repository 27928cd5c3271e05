/*
 * Loads sprite lists from JSON text and from a file, and checks the registered sprites and the
 * error messages. The sprites sit in a registry reached through static functions, so the test
 * clears it first and last to keep its entries apart from other tests. A load either registers its
 * sprites or fails with a message naming the source and the entry.
 */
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
    EXPECT_EQ(error, "test.json: sprites[2].width: expected a number from 0.001 to 65536, found 0");
    // A file with a bad entry is thrown away whole: none of its sprites is registered.
    EXPECT_TRUE(Sprites::All().empty());
    ASSERT_TRUE(Sprites::LoadText(R"({"sprites": [
        {"name": "hand", "file": "hand.png", "width": 128, "height": 160, "pivot": [32, 150]},
        {"name": "coin", "width": 64, "height": 64}
    ]})", "test.json", &error)) << error;
    const Sprite* hand = Sprites::Find("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->file, "hand.png");
    // The pivot is divided by the sprite's size: 32 / 128 is 0.25.
    EXPECT_EQ(hand->NormalizedPivot(), Vec2(0.25f, 150.0f / 160.0f));
    ASSERT_NE(Sprites::Find("coin"), nullptr);
    // Without a pivot the centre is taken, half of 64 on both axes.
    EXPECT_EQ(Sprites::Find("coin")->pivot, Vec2(32, 32));
    EXPECT_EQ(Sprites::Find("broken"), nullptr);

    // 1e39 fits a double but exceeds the largest 32-bit float, about 3.4e38.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"name": "huge", "width": 1e39, "height": 64})", "sprites[0].width: 1e+39 is not a finite 32-bit float"},
        {R"({"name": "far", "width": 8, "height": 8, "pivot": [1e39, 0]})", "sprites[0].pivot[0]: 1e+39 is not a finite 32-bit float"},
        {R"({"name": "numbered", "file": 3, "width": 8, "height": 8})", "sprites[0].file: expected a text, found 3"},
        {R"({"width": 8, "height": 8})", "sprites[0].name: is missing"},
    };
    for (auto [entry, says] : bad) {
        EXPECT_FALSE(Sprites::LoadText(std::string(R"({"sprites": [)") + entry + "]}", "s.json", &error)) << entry;
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix and lets the message go on after it.
        EXPECT_EQ(error.rfind(std::string("s.json: ") + says, 0), 0u) << error;
    }
    EXPECT_TRUE(Sprites::LoadFile(std::string(GK_TEST_DIR) + "/../data/sprites.json", &error)) << error;
    EXPECT_NE(Sprites::Find("hand_up_1"), nullptr);
    Sprites::Clear();
}

}  // namespace
