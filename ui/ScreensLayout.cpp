/*
 * Reads the UI layout from a data file into a ScreensLayout. Load passes the file to the data
 * loader, the from_json functions fill in boxes, weapon looks and settings, and Schema describes
 * the same keys. Fields that are absent and optional keep the value already in the struct, while
 * unusable values throw a DataFormatError that names the key. Reader and schema are separate
 * lists, so a new key has to go into both. LimitingScale stands apart from the loading and works
 * out a UI scale from two sizes.
 */
#include "ui/ScreensLayout.h"

#include <limits>

#include <algorithm>
#include <array>
#include <string_view>

#include "game/data/JsonFields.h"
#include "game/data/WeaponType.h"

namespace {

// Reads into a vector first, so that a wrong count can be reported together with the number found.
host::Vec2 ReadVec2(const host::JsonValue& j, std::string_view name) {
    std::vector<float> v;
    json_fields::ReadField(j, name, v);
    if (v.size() != 2)
        throw DataFormatError(std::string(name), "expected [x, y], found " + std::to_string(v.size()) + " numbers");
    return {v[0], v[1]};
}

host::Color ReadColor(const host::JsonValue& j, std::string_view name) {
    std::vector<float> v;
    json_fields::ReadField(j, name, v);
    if (v.size() != 3 && v.size() != 4)
        throw DataFormatError(std::string(name),
                              "expected [r, g, b] or [r, g, b, a], found " + std::to_string(v.size()) + " numbers");
    // Checks every channel given, alpha included, so 255-based colours are refused.
    for (float c : v)
        if (c < 0.0f || c > 1.0f) throw DataFormatError(std::string(name), "colour channels run from 0 to 1");
    // Three channels mean an opaque colour: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

// Throws at the first key missing from the list, so a misspelt "Colour" is refused instead of
// leaving the default in place unnoticed. The comparison is exact, including case. Only the UiBox
// reader uses it.
void RejectUnknownKeys(const host::JsonValue& j, std::initializer_list<std::string_view> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool found = false;
        for (auto k : known) found = found || it.key() == k;
        if (!found) throw DataFormatError(it.key(), "is not a known key");
    }
}

}  // namespace

// Takes the tighter of the two axes, so the reference area fits in both: 800 x 900 pixels against
// 1000 x 1000 gives min(0.8, 0.9) = 0.8.
float LimitingScale(const host::Vec2& pixels, const host::Vec2& reference) {
    // Written as a negated comparison so that NaN is caught too. The 0 returned lies below the
    // floor of 0.2, so it cannot be confused with a real scale.
    if (!(reference.x > 0) || !(reference.y > 0)) return 0;
    // A floor keeps a tiny window's text at a size the glyph cache can still draw.
    return std::max(0.2f, std::min(pixels.x / reference.x, pixels.y / reference.y));
}

void from_json(const host::JsonValue& j, UiBox& v) {
    RejectUnknownKeys(j, {"Anchor", "AnchorMin", "AnchorMax", "Pivot", "Position", "Size", "Color", "TextColor",
                          "Text", "FontSize", "Alignment", "Sprite"});
    // Anchor sets both corners and must come before the two specific keys, which may then override
    // one of them: Anchor [0, 1] with AnchorMax [1, 1] gives a minimum of (0, 1) and a maximum of
    // (1, 1).
    if (j.contains("Anchor")) v.AnchorMin = v.AnchorMax = ReadVec2(j, "Anchor");
    if (j.contains("AnchorMin")) v.AnchorMin = ReadVec2(j, "AnchorMin");
    if (j.contains("AnchorMax")) v.AnchorMax = ReadVec2(j, "AnchorMax");
    if (j.contains("Pivot")) v.Pivot = ReadVec2(j, "Pivot");
    if (j.contains("Position")) v.Position = ReadVec2(j, "Position");
    if (j.contains("Size")) v.Size = ReadVec2(j, "Size");
    // Colours go through ReadColor, so a box with a bad channel count or range fails here with the
    // key's name.
    if (j.contains("Color")) v.Color = ReadColor(j, "Color");
    if (j.contains("TextColor")) v.TextColor = ReadColor(j, "TextColor");
    if (j.contains("Text")) json_fields::ReadField(j, "Text", v.Text);
    if (j.contains("FontSize")) {
        json_fields::ReadField(j, "FontSize", v.FontSize);
        // Zero and negative sizes pass the schema on purpose and are refused here, with this
        // message.
        if (v.FontSize <= 0) throw DataFormatError("FontSize", "must be above 0");
    }
    if (j.contains("Alignment")) {
        static constexpr std::array<std::string_view, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                               "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                               "LowerLeft",  "LowerCenter",  "LowerRight"};
        std::string name;
        json_fields::ReadField(j, "Alignment", name);
        auto it = std::find(names.begin(), names.end(), name);
        if (it == names.end()) throw DataFormatError("Alignment", "\"" + name + "\" is not a text alignment");
        // The position in names becomes the enum value, so the array must keep the enum's order;
        // "MiddleCenter", for example, is number 4.
        v.Alignment = static_cast<host::TextAlignment>(it - names.begin());
    }
    if (j.contains("Sprite")) json_fields::ReadField(j, "Sprite", v.Sprite);
}

// Name and Color are read without a contains test and Sprite only when present, in line with the
// schema's required and optional fields.
void from_json(const host::JsonValue& j, WeaponLook& v) {
    json_fields::ReadField(j, "Name", v.Name);
    if (j.contains("Sprite")) json_fields::ReadField(j, "Sprite", v.Sprite);
    v.Color = ReadColor(j, "Color");
}

// Plain ReadField calls are for keys the schema requires; the optional helper and the contains
// tests are for those it does not. Moving a key from one group to the other means changing the
// schema as well.
void from_json(const host::JsonValue& j, ScreensLayout& v) {
    json_fields::ReadField(j, "Backdrop", v.Backdrop);
    json_fields::ReadField(j, "HomeScreen", v.HomeScreen);
    json_fields::ReadField(j, "HomeTitle", v.HomeTitle);
    json_fields::ReadField(j, "HomePrompt", v.HomePrompt);
    // Added after the first layouts: a file without them keeps the built-in look.
    auto optional = [&j](std::string_view key, auto& out) {
        if (j.contains(key)) json_fields::ReadField(j, key, out);
    };
    optional("HomeWave", v.HomeWave);
    // Pairs each key with the box it fills. The first entry spells out its pair type, which lets
    // the others be written as bare braces.
    for (auto [key, box] : {std::pair<std::string_view, UiBox*>{"HomePurse", &v.HomePurse},
                            {"HomePurseIcon", &v.HomePurseIcon},
                            {"UpgradePanel", &v.UpgradePanel},
                            {"UpgradeCard", &v.UpgradeCard},
                            {"UpgradeIcon", &v.UpgradeIcon},
                            {"UpgradeLevel", &v.UpgradeLevel},
                            {"UpgradeBuy", &v.UpgradeBuy},
                            {"UpgradeShort", &v.UpgradeShort},
                            {"UpgradeTop", &v.UpgradeTop},
                            {"UpgradeNote", &v.UpgradeNote},
                            {"UpgradeBought", &v.UpgradeBought}})
        optional(key, *box);
    optional("UpgradeSpacing", v.UpgradeSpacing);
    json_fields::ReadField(j, "WeaponBar", v.WeaponBar);
    json_fields::ReadField(j, "WeaponButton", v.WeaponButton);
    json_fields::ReadField(j, "WeaponHighlight", v.WeaponHighlight);
    json_fields::ReadField(j, "WeaponIcon", v.WeaponIcon);
    json_fields::ReadField(j, "WeaponName", v.WeaponName);
    json_fields::ReadField(j, "WeaponPower", v.WeaponPower);
    json_fields::ReadField(j, "WeaponSpacing", v.WeaponSpacing);
    json_fields::ReadField(j, "Weapons", v.Weapons);
    // Button i stands for weapon type i: the bar needs exactly one look per type.
    if (v.Weapons.size() != EnumNames<WeaponType>::Names.size())
        throw DataFormatError("Weapons", "expected " + std::to_string(EnumNames<WeaponType>::Names.size()) +
                                             " weapons (one per weapon type, in weapon order), found " +
                                             std::to_string(v.Weapons.size()));
    optional("WeaponEmpty", v.WeaponEmpty);
    // Does not use the optional helper, because a bare colour needs ReadColor's checks on count
    // and range.
    if (j.contains("WeaponEmptyIcon")) v.WeaponEmptyIcon = ReadColor(j, "WeaponEmptyIcon");
    json_fields::ReadField(j, "HealthBar", v.HealthBar);
    json_fields::ReadField(j, "HealthFill", v.HealthFill);
    json_fields::ReadField(j, "HealthTitle", v.HealthTitle);
    json_fields::ReadField(j, "PauseButton", v.PauseButton);
    json_fields::ReadField(j, "PausedBanner", v.PausedBanner);
    json_fields::ReadField(j, "SpeedButton", v.SpeedButton);
    json_fields::ReadField(j, "MuteButton", v.MuteButton);
    json_fields::ReadField(j, "MutedText", v.MutedText);
    json_fields::ReadField(j, "WaveInfo", v.WaveInfo);
    json_fields::ReadField(j, "MonstersInfo", v.MonstersInfo);
    json_fields::ReadField(j, "ResumeText", v.ResumeText);
    json_fields::ReadField(j, "FastText", v.FastText);
    json_fields::ReadField(j, "FastTimeScale", v.FastTimeScale);
    // The schema is stricter, with a range from 0.01 to 100; this test holds for any caller that
    // reads the JSON without it.
    if (v.FastTimeScale <= 0.0f) throw DataFormatError("FastTimeScale", "must be above 0");
    json_fields::ReadField(j, "EndScreen", v.EndScreen);
    json_fields::ReadField(j, "WinPanel", v.WinPanel);
    json_fields::ReadField(j, "WinTitle", v.WinTitle);
    json_fields::ReadField(j, "NextButton", v.NextButton);
    json_fields::ReadField(j, "LosePanel", v.LosePanel);
    json_fields::ReadField(j, "LoseTitle", v.LoseTitle);
    json_fields::ReadField(j, "RetryButton", v.RetryButton);
    optional("GuideMask", v.GuideMask);
    optional("GuideField", v.GuideField);
    optional("GuideSwipe", v.GuideSwipe);
    optional("GuideTap", v.GuideTap);
    optional("GuideSwipeDistance", v.GuideSwipeDistance);
    // Runs whether or not the key was present, so the built-in distance must be above 0 as well.
    if (v.GuideSwipeDistance <= 0.0f) throw DataFormatError("GuideSwipeDistance", "must be above 0");
}

const host::Schema& ScreensLayout::Schema() {
    using S = host::Schema;
    // One box schema is shared by every box entry below. Being static, it is built once and can be
    // used inside the lambda without a capture.
    static const S box = S::Object({
        S::Optional("Anchor", S::Vec2()),
        S::Optional("AnchorMin", S::Vec2()),
        S::Optional("AnchorMax", S::Vec2()),
        S::Optional("Pivot", S::Vec2()),
        S::Optional("Position", S::Vec2()),
        S::Optional("Size", S::Vec2()),
        S::Optional("Color", S::Color()),
        S::Optional("TextColor", S::Color()),
        S::Optional("Text", S::Text()),
        // Below 1 is refused by the reader, which says so.
        S::Optional("FontSize", S::Int(std::numeric_limits<int32_t>::min(), 1000)),
        S::Optional("Alignment", S::Text({"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                          "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"})),
        S::Optional("Sprite", S::Text()),
    });
    // The lambda is called on the spot, so the field list can be put together with loops and still
    // be built just once, on the first call.
    static const S schema = [] {
        std::vector<S::Field> fields;
        for (const char* name : {"Backdrop", "HomeScreen", "HomeTitle", "HomePrompt", "WeaponBar", "WeaponButton",
                                 "WeaponHighlight", "WeaponIcon", "WeaponName", "WeaponPower", "HealthBar",
                                 "HealthFill", "HealthTitle", "PauseButton", "PausedBanner", "SpeedButton",
                                 "MuteButton", "WaveInfo", "MonstersInfo", "EndScreen", "WinPanel", "WinTitle",
                                 "NextButton", "LosePanel", "LoseTitle", "RetryButton"})
            fields.push_back(S::Required(name, box));
        // Later additions: a folder written before them still loads.
        for (const char* name : {"HomeWave", "WeaponEmpty", "GuideMask", "GuideField", "GuideSwipe", "GuideTap",
                                 "HomePurse", "HomePurseIcon", "UpgradePanel", "UpgradeCard", "UpgradeIcon",
                                 "UpgradeLevel", "UpgradeBuy", "UpgradeShort", "UpgradeTop", "UpgradeNote",
                                 "UpgradeBought"})
            fields.push_back(S::Optional(name, box));
        fields.push_back(S::Optional("WeaponEmptyIcon", S::Color()));
        // A distance of exactly 0 is within this range but is refused by the reader.
        fields.push_back(S::Optional("GuideSwipeDistance", S::Number(0, 100000)));
        fields.push_back(S::Optional("UpgradeSpacing", S::Number()));
        // These texts stand alone, without a box, because they are alternative wordings for
        // buttons that have their own.
        for (const char* name : {"MutedText", "ResumeText", "FastText"}) fields.push_back(S::Required(name, S::Text()));
        fields.push_back(S::Required("WeaponSpacing", S::Number()));
        fields.push_back(S::Required("FastTimeScale", S::Number(0.01, 100)));
        // The count (one per weapon type) is the reader's to check, with its own message.
        fields.push_back(S::Required("Weapons", S::List(S::Object({S::Required("Name", S::Text()),
                                                                   S::Optional("Sprite", S::Text()),
                                                                   S::Required("Color", S::Color())}),
                                                        0, 64)));
        return S::Object(std::move(fields));
    }();
    return schema;
}

std::optional<ScreensLayout> ScreensLayout::Load(const std::string& dataDir, std::vector<DataProblem>& problems) {
    ScreensLayout layout;
    // On failure the layout, which may be partly filled, is dropped and the caller gets nullopt;
    // problems is handed to the loader so that it can report what went wrong.
    if (!GameDataLoader::ReadDataFile(dataDir + "/" + FileName, layout, problems)) return std::nullopt;
    return layout;
}
