/*
 * Checks the vector helpers and the shared colour constants against values worked out by other
 * means. The vector test uses numbers whose results are exact in floating point, so a wrong
 * formula cannot hide behind rounding. The colour test walks one table, scales each component by
 * 255 and compares it with the expected byte. The tests keep no state between them and need no
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/utils/ColorUtils.h"
#include "core/utils/Vector2Utils.h"
#include "core/utils/Vector3Utils.h"

using namespace Kestrel::Core::Runtime::Utils;

namespace {

// The points differ by (3, 4, 12), and 9 + 16 + 144 = 169, so the distance is 13 with no rounding.
// Both argument orders are tried because the differences change sign and only their squares may
// count.
TEST(Vector3Utils, FastDistanceAndUnclampedLerp) {
    const host::Vec3 a{1, 2, 3}, b{4, 6, 15};
    EXPECT_FLOAT_EQ(Vector3Utils::FastDistance(a, b), 13.0f);
    EXPECT_FLOAT_EQ(Vector3Utils::FastDistance(b, a), 13.0f);
    host::Vec3 r{};
    // Halfway gives 1 + 3 * 0.5 = 2.5, 2 + 4 * 0.5 = 4 and 3 + 12 * 0.5 = 9.
    Vector3Utils::FastLerp(a, b, 0.5f, r);
    EXPECT_EQ(r, host::Vec3(2.5f, 4, 9));
    // A factor above 1 must run past b: 1 + 3 * 2 = 7, 2 + 4 * 2 = 10, 3 + 12 * 2 = 27. A clamped
    // version would stop at b.
    Vector3Utils::FastLerp(a, b, 2.0f, r);
    EXPECT_EQ(r, host::Vec3(7, 10, 27));
    // The result may be one of the inputs.
    host::Vec3 s = a;
    // With s as both start and result, a component written too early would spoil a later read; at
    // factor 1 the outcome must be b in all three.
    Vector3Utils::FastLerp(s, b, 1.0f, s);
    EXPECT_EQ(s, b);
    EXPECT_EQ(Vector2Utils::Zero, host::Vec2(0, 0));
}

// Where a colour's components are whole multiples of 1/255, its 8-bit form is known independently
// of the decimals: a mistyped decimal shows up as a wrong byte.
TEST(ColorUtils, DecimalsMatchTheir8BitValues) {
    // The bytes are in the order r, g, b, a. UIBg shows how a row is read: an alpha of 0.8 times
    // 255 is 204.
    const struct {
        const char* name;
        const host::Color* color;
        int bytes[4];
    } cases[] = {
        {"Yellow", &ColorUtils::Yellow, {255, 235, 4, 255}},
        {"Red", &ColorUtils::Red, {255, 0, 0, 255}},
        {"Faded", &ColorUtils::Faded, {255, 255, 255, 0}},
        {"Shown", &ColorUtils::Shown, {255, 255, 255, 255}},
        {"UIBg", &ColorUtils::UIBg, {0, 0, 0, 204}},
        {"TextLightBlue", &ColorUtils::TextLightBlue, {102, 173, 255, 255}},
        {"TextBlue", &ColorUtils::TextBlue, {65, 199, 255, 255}},
        {"TextUpgrade", &ColorUtils::TextUpgrade, {191, 114, 0, 255}},
        {"TextReset", &ColorUtils::TextReset, {70, 150, 41, 255}},
        {"ColorGreenLevelUp", &ColorUtils::ColorGreenLevelUp, {131, 221, 37, 255}},
        {"ColorPurpleVip", &ColorUtils::ColorPurpleVip, {203, 92, 254, 255}},
        {"ColorOrange", &ColorUtils::ColorOrange, {253, 169, 25, 255}},
        {"ColorRainStart", &ColorUtils::ColorRainStart, {45, 193, 179, 78}},
        {"ColorRainEnd", &ColorUtils::ColorRainEnd, {37, 173, 221, 78}},
        {"TextPink", &ColorUtils::TextPink, {180, 30, 127, 255}},
        {"NormalLeague", &ColorUtils::NormalLeague, {32, 161, 56, 255}},
        {"BronzeLeague", &ColorUtils::BronzeLeague, {32, 126, 191, 255}},
        {"SilverLeague", &ColorUtils::SilverLeague, {153, 75, 194, 255}},
        {"GoldLeague", &ColorUtils::GoldLeague, {223, 130, 64, 255}},
        {"CloudLock", &ColorUtils::CloudLock, {228, 241, 248, 255}},
        {"CloudHalloween", &ColorUtils::CloudHalloween, {247, 235, 255, 255}},
        {"CloudMorning", &ColorUtils::CloudMorning, {82, 210, 211, 255}},
        {"CloudNight", &ColorUtils::CloudNight, {81, 113, 186, 255}},
        {"CloudButFloor", &ColorUtils::CloudButFloor, {228, 241, 248, 255}},
        {"BannerBottomWin", &ColorUtils::BannerBottomWin, {157, 17, 36, 255}},
        {"BannerTopWin", &ColorUtils::BannerTopWin, {217, 28, 64, 255}},
        {"BarSpinWin", &ColorUtils::BarSpinWin, {247, 218, 139, 255}},
        {"XGoldWin", &ColorUtils::XGoldWin, {203, 176, 103, 255}},
        {"BannerBottomLose", &ColorUtils::BannerBottomLose, {60, 60, 60, 255}},
        {"BannerTopLose", &ColorUtils::BannerTopLose, {60, 60, 60, 255}},
        {"BarSpinLose", &ColorUtils::BarSpinLose, {144, 144, 144, 255}},
        {"XGoldLose", &ColorUtils::XGoldLose, {117, 117, 117, 255}},
        {"DailyClose", &ColorUtils::DailyClose, {117, 117, 117, 255}},
        {"Daily", &ColorUtils::Daily, {67, 100, 177, 255}},
        {"Slot", &ColorUtils::Slot, {108, 93, 64, 255}},
        {"YellowLucky", &ColorUtils::YellowLucky, {255, 204, 0, 255}},
        {"OrangeLucky", &ColorUtils::OrangeLucky, {255, 140, 2, 255}},
        {"RedLucky", &ColorUtils::RedLucky, {255, 0, 0, 255}},
        {"WinXGoldItem", &ColorUtils::WinXGoldItem, {251, 244, 166, 255}},
        {"LoseXGoldItem", &ColorUtils::LoseXGoldItem, {163, 163, 160, 255}},
        {"BgLoseXGoldItem", &ColorUtils::BgLoseXGoldItem, {86, 92, 107, 255}},
    };
    for (const auto& c : cases) {
        const float got[] = {c.color->r, c.color->g, c.color->b, c.color->a};
        // The tolerance is in byte units. A neighbouring byte is 1.0 away, so 0.002 lets float
        // rounding through but still catches a decimal that is off by about 0.00001.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i] * 255.0f, c.bytes[i], 2e-3f) << c.name << " component " << i;
    }
}

}  // namespace
