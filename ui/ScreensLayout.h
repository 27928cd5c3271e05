#pragma once
// How the screens look (data/ui.json): where each element sits, its colours, its texts and font
// sizes, in canvas units (the front-end scales the canvas to the screen). The front-end draws the
// canvas as the builder lays it out from these values.
#include <optional>
#include <string>
#include <vector>

#include "game/data/GameDataLoader.h"
#include "host/Json.h"
#include "host/JsonSchema.h"
#include "host/Math.h"
#include "host/TextLabel.h"

// One element: a rectangle in its parent, what fills it and the caption it carries. Every key is
// optional in the file; "Anchor" sets both anchors at once.
struct UiBox {
    host::Vec2 AnchorMin{0.5f, 0.5f};
    host::Vec2 AnchorMax{0.5f, 0.5f};
    host::Vec2 Pivot{0.5f, 0.5f};
    host::Vec2 Position{0.0f, 0.0f};
    host::Vec2 Size{0.0f, 0.0f};
    host::Color Color{1.0f, 1.0f, 1.0f, 0.0f};
    host::Color TextColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::string Text;
    int32_t FontSize = 32;
    host::TextAlignment Alignment = host::TextAlignment::MiddleCenter;
    std::string Sprite;
};

// The look of one weapon bar button.
struct WeaponLook {
    std::string Name;    // caption under the icon
    std::string Sprite;  // the icon picture; none draws the icon as a plain square of its colour
    host::Color Color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct ScreensLayout {
    static constexpr const char* FileName = "ui.json";
    static const host::Schema& Schema();

    UiBox Backdrop;

    UiBox HomeScreen, HomeTitle, HomePrompt;
    // The level and wave the tap starts ("{level}", "{wave}" in its text); no text, no label.
    UiBox HomeWave;
    // The purse ("{coins}" in its text; no text, no purse), with its coin icon inside it.
    UiBox HomePurse, HomePurseIcon;
    // The weapon upgrades between waves (no UpgradePanel size, no upgrades): one card per weapon
    // along the panel, UpgradeSpacing apart, with the weapon's icon and "{name}"/"{level}" line, and
    // a buy strip with "{price}" (its Color when affordable), UpgradeShort's colour when the purse
    // is short, UpgradeTop's text and colour once nothing more can be bought; UpgradeNote says what a
    // tap did, UpgradeBought's text ("{name}", "{level}") after a purchase.
    UiBox UpgradePanel, UpgradeCard, UpgradeIcon, UpgradeLevel, UpgradeBuy, UpgradeShort, UpgradeTop, UpgradeNote,
        UpgradeBought;
    float UpgradeSpacing = 0.0f;

    UiBox WeaponBar, WeaponButton, WeaponHighlight, WeaponIcon, WeaponName, WeaponPower;
    float WeaponSpacing = 0.0f;      // between two buttons, along the bar
    std::vector<WeaponLook> Weapons;  // in weapon order, one per button
    // A weapon out of power: its button's fill (Color), the caption in place of the count (Text,
    // TextColor, FontSize) and the tint over its icon.
    UiBox WeaponEmpty;
    host::Color WeaponEmptyIcon{0.45f, 0.45f, 0.45f, 0.6f};
    UiBox HealthBar, HealthFill, HealthTitle;
    UiBox PauseButton, PausedBanner, SpeedButton, MuteButton, WaveInfo, MonstersInfo;
    std::string ResumeText;  // the pause button's caption while paused
    std::string FastText;    // the speed button's caption at the fast speed
    std::string MutedText;   // the mute button's caption while muted
    float FastTimeScale = 2.0f;

    UiBox EndScreen, WinPanel, WinTitle, NextButton, LosePanel, LoseTitle, RetryButton;

    // The first-play guide: the cover's colour, the field it opens first (in the in-game screen's
    // safe frame) with its caption, the caption over the weapon bar, and how far (canvas units) a
    // press must travel to count as a swipe rather than a tap.
    UiBox GuideMask, GuideField, GuideSwipe, GuideTap;
    float GuideSwipeDistance = 60.0f;

    // Reads dataDir/ui.json; empty with the problem appended (file, path, what is wrong).
    static std::optional<ScreensLayout> Load(const std::string& dataDir, std::vector<DataProblem>& problems);
};

// The canvas scale that gives a screen of pixels at least reference canvas units each way: the smaller
// of the two ratios, so a layout made to fit the reference fits every aspect (0 without a reference).
float LimitingScale(const host::Vec2& pixels, const host::Vec2& reference);

void from_json(const host::JsonValue& j, UiBox& v);
void from_json(const host::JsonValue& j, WeaponLook& v);
void from_json(const host::JsonValue& j, ScreensLayout& v);
