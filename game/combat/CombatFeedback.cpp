/*
 * Reads the feedback settings and turns them into objects in a built scene. The schema bounds the
 * values, the from_json overloads copy them into a CombatFeedback, and BuildCombatFeedback hands
 * them to the behaviours that shake the view, flash the gate, pulse its health bar and show bonus
 * icons and damage numbers. Icons, pluses and numbers are made up front, hidden, and handed to
 * their owners as pools. A missing or refused file ends the build before any object is made, while
 * a scene without an in-game screen still gets its shake and gate flash.
 */
#include "game/combat/CombatFeedback.h"

#include <filesystem>
#include <string>
#include <vector>

#include "game/combat/GateCastle.h"
#include "game/combat/ScreenShake.h"
#include "game/data/GameDataLoader.h"
#include "game/data/JsonFields.h"
#include "game/scene/SceneContext.h"
#include "game/scene/StageData.h"
#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/DropShadow.h"
#include "host/Image.h"
#include "host/TextLabel.h"
#include "host/UIRect.h"
#include "ui/BonusMarks.h"
#include "ui/DamageNumbers.h"
#include "ui/InGamePanel.h"
#include "ui/ParticleAttractor.h"
#include "ui/ScalePulse.h"

void from_json(const host::JsonValue& j, GateFeedback::Kick& v) {
    json_fields::ReadField(j, "Shake", v.Shake);
    json_fields::ReadField(j, "ShakeSeconds", v.ShakeSeconds);
    scene_json::ReadColor(j, "Flash", v.Flash);
    json_fields::ReadField(j, "FlashSeconds", v.FlashSeconds);
}

namespace {

// Reads through a list so that the length can be checked before the two elements are indexed:
// [160, 56] becomes the vector (160, 56), while [160] throws an error that carries the field's
// name with a dot in front, such as .Size.
void ReadVec2(const host::JsonValue& j, const char* name, host::Vec2& out) {
    std::vector<float> v;
    json_fields::ReadField(j, name, v);
    if (v.size() != 2)
        throw DataFormatError(std::string(".") + name, "expected [x, y], found " + std::to_string(v.size()) + " numbers");
    out = {v[0], v[1]};
}

// Makes a named child of parent with a rectangle of the given size. Callers go through Owner() on
// the result to add the behaviour or graphic that belongs on the same object.
host::UIRect& Element(host::Host& h, host::Transform& parent, const std::string& name, const host::Vec2& size) {
    host::UIRect& r = h.CreateObject(name, &parent).Add<host::UIRect>();
    r.SetSizeDelta(size);
    return r;
}

// A white number must read over a monster flashing white and over a bright swipe.
void Shadowed(host::SceneObject& o) {
    auto& shadow = o.Add<host::DropShadow>();
    shadow.effectColor = {0.0f, 0.0f, 0.0f, 0.75f};
    shadow.effectDistance = {2.0f, -2.0f};
}

}  // namespace

// The size and the two colours go through their own readers because they are not plain numbers in
// the file.
void from_json(const host::JsonValue& j, CombatFeedback::Numbers& v) {
    json_fields::ReadField(j, "Count", v.Count);
    json_fields::ReadField(j, "Life", v.Life);
    json_fields::ReadField(j, "Rise", v.Rise);
    json_fields::ReadField(j, "Pop", v.Pop);
    json_fields::ReadField(j, "FontSize", v.FontSize);
    ReadVec2(j, "Size", v.Size);
    scene_json::ReadColor(j, "Color", v.Color);
    scene_json::ReadColor(j, "KillColor", v.KillColor);
}

void from_json(const host::JsonValue& j, CombatFeedback::Bonus& v) {
    json_fields::ReadField(j, "Count", v.Count);
    json_fields::ReadField(j, "IconSize", v.IconSize);
    json_fields::ReadField(j, "Height", v.Height);
    json_fields::ReadField(j, "PlusCount", v.PlusCount);
    json_fields::ReadField(j, "PlusFontSize", v.PlusFontSize);
    json_fields::ReadField(j, "FlySeconds", v.FlySeconds);
    scene_json::ReadColor(j, "PlusColor", v.PlusColor);
    json_fields::ReadField(j, "FlyAmount", v.FlyAmount);
    json_fields::ReadField(j, "FlyScale", v.FlyScale);
    json_fields::ReadField(j, "FlySpread", v.FlySpread);
    json_fields::ReadField(j, "FlyScenario", v.FlyScenario);
}

// The schema is built on the first call and shared afterwards. A new setting needs a member in the
// header, an entry here and a line in the matching from_json.
const host::Schema& CombatFeedback::Schema() {
    using S = host::Schema;
    const S seconds = S::Number(0, 60);
    const S fontSize = S::Int(1, 1000);
    // GateHit and GateFall have the same shape, so this one description checks both.
    static const S kick = S::Object({
        S::Required("Shake", S::Number(0, 100)),
        S::Required("ShakeSeconds", seconds),
        S::Required("Flash", S::Color()),
        S::Required("FlashSeconds", seconds),
    });
    // At the upper limits the scene gets 256 numbers, 64 icons and 64 pluses, 384 pooled elements
    // in all; a count of 0 is accepted and leaves that pool empty. The setting-file fuzz target
    // repeats the limits on counts, FlyAmount and the FlyScenario length, so change them in both
    // places.
    static const S schema = S::Object({
        S::Required("ShakeFrequency", S::Number(0, 1000)),
        S::Required("GateHit", kick),
        S::Required("GateFall", kick),
        S::Required("BarPulseAmount", S::Number(0, 10)),
        S::Required("BarPulseSeconds", seconds),
        // Every number, icon and plus is a label or picture made when the scene is built.
        S::Required("DamageNumbers", S::Object({
                                         S::Required("Count", S::Int(0, 256)),
                                         S::Required("Life", seconds),
                                         S::Required("Rise", S::Number()),
                                         S::Required("Pop", S::Number(0, 10)),
                                         S::Required("FontSize", fontSize),
                                         S::Required("Size", S::Vec2()),
                                         S::Required("Color", S::Color()),
                                         S::Required("KillColor", S::Color()),
                                     })),
        S::Required("BonusMarks", S::Object({
                                      S::Required("Count", S::Int(0, 64)),
                                      S::Required("IconSize", S::Number(0, 4096)),
                                      S::Required("Height", S::Number()),
                                      S::Required("PlusCount", S::Int(0, 64)),
                                      S::Required("PlusFontSize", fontSize),
                                      S::Required("FlySeconds", seconds),
                                      S::Required("PlusColor", S::Color()),
                                      // Icons flying at each pick-up: each is an object of its own.
                                      S::Required("FlyAmount", S::Int(0, 100)),
                                      S::Required("FlyScale", S::Number(0, 100)),
                                      S::Required("FlySpread", S::Number(0, 10000)),
                                      S::Required("FlyScenario", S::List(ScenarioActionSchema(), 0, 64)),
                                  })),
    });
    return schema;
}

// The two kicks and the two nested groups are read by the overloads above, while the plain numbers
// are read directly.
void from_json(const host::JsonValue& j, CombatFeedback& v) {
    json_fields::ReadField(j, "ShakeFrequency", v.ShakeFrequency);
    json_fields::ReadField(j, "GateHit", v.GateHit);
    json_fields::ReadField(j, "GateFall", v.GateFall);
    json_fields::ReadField(j, "BarPulseAmount", v.BarPulseAmount);
    json_fields::ReadField(j, "BarPulseSeconds", v.BarPulseSeconds);
    json_fields::ReadField(j, "DamageNumbers", v.DamageNumbers);
    json_fields::ReadField(j, "BonusMarks", v.BonusMarks);
}

void BuildCombatFeedback(SceneContext& ctx) {
    host::Host& h = ctx.Host;
    // An empty DataDir falls back to the folder set at build time. This has to come before
    // dir.back() below, which must not be called on an empty string.
    const std::string dir = ctx.DataDir.empty() ? std::string(GK_DATA_DIR) : ctx.DataDir;
    // A slash is added only when the folder lacks one, so data and data/ both lead to
    // data/feedback.json.
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + CombatFeedback::FileName;
    CombatFeedback look;
    std::vector<DataProblem> problems;
    // With an error code, exists() returns false instead of throwing, so a path that cannot be
    // examined is treated like a missing file.
    std::error_code missing;
    if (!std::filesystem::exists(path, missing)) {
        // A data folder from before the feedback file existed still plays, only without it.
        host::Log::Info("Feedback: no " + path + ", so the game plays without shakes, flashes, damage numbers and bonus icons");
        return;
    }
    if (!GameDataLoader::ReadDataFile(path, look, problems)) {
        // A setting file: thrown away whole, in one line, and the game plays on without it.
        std::string all;
        // Joins the problems into one line, with a separator only between entries: two problems
        // read as first; second.
        for (const auto& p : problems) all += (all.empty() ? "" : "; ") + p.ToString();
        host::Log::Error(all + "; the game plays without shakes, flashes, damage numbers and bonus icons");
        return;
    }

    // Made before the gate is looked up because the gate's feedback keeps a pointer to it. It
    // stays in the scene even when no gate is found.
    auto& shake = h.CreateObject("ScreenShake", ctx.Managers).Add<ScreenShake>();
    shake.Frequency = look.ShakeFrequency;

    if (GateCastle* gate = h.FindObjectOfType<GateCastle>(true)) {
        auto& fb = gate->Owner().Add<GateFeedback>();
        fb.Hit = look.GateHit;
        fb.Fall = look.GateFall;
        fb.shake = &shake;
        // Every piece of the gate flashes: its wall, leaf and towers, all under the gate's root.
        host::Transform* root = gate->GetTransform().Parent();
        // A gate without a parent acts as its own root, and only the renderers found from it
        // downwards are collected.
        for (auto* r : (root ? root->Owner() : gate->Owner()).GetAllInChildren<host::MeshRenderer>(true))
            fb.renderers.emplace_back(r);
        // The gate gets its link only now, once the kicks, the shake and the renderers are all
        // filled in.
        gate->feedback = &fb;
    } else {
        host::Log::Error("Feedback: the scene has no castle gate to flash");
    }

    InGamePanel* panel = h.FindObjectOfType<InGamePanel>(true);
    // Returning here keeps the shake and the gate's flash, which are already in place; only the
    // parts that need the screen are dropped.
    if (!panel) {
        host::Log::Error("Feedback: the scene has no in-game screen for damage numbers and bonus icons");
        return;
    }
    if (panel->hp) {
        auto& pulse = panel->hp->Add<ScalePulse>();
        pulse.Amount = look.BarPulseAmount;
        pulse.Seconds = look.BarPulseSeconds;
    }

    // On the in-game screen, so they go with it; numbers over the icons, since they come and go faster.
    host::Transform& screen = panel->GetTransform();
    const auto& b = look.BonusMarks;
    // Every path from here must reach EndBatch at the bottom, so an early return must not be added
    // in between. The continue in the flights loop stays inside the batch.
    h.BeginBatch();  // each behaviour wakes with its values and elements set
    auto& marks = Element(h, screen, "BonusMarks", host::Vec2(0.0f)).Owner().Add<BonusMarks>();
    marks.Height = b.Height;
    marks.FlySeconds = b.FlySeconds;
    marks.PlusColor = b.PlusColor;
    marks.bar = panel->weaponGroup;
    // Each icon starts inactive and is kept in marks.icons for reuse. A Count of 6 makes
    // BonusIcon0 to BonusIcon5.
    for (int32_t i = 0; i < b.Count; ++i) {
        host::UIRect& r = Element(h, marks.GetTransform(), "BonusIcon" + std::to_string(i), host::Vec2(b.IconSize));
        auto& img = r.Owner().Add<host::Image>();
        img.raycastTarget = false;
        img.preserveAspect = true;
        r.Owner().SetActive(false);
        marks.icons.emplace_back(&img);
    }
    // The label's box is fixed here; the file sets only the font size and, through
    // marks.PlusColor, the colour.
    for (int32_t i = 0; i < b.PlusCount; ++i) {
        host::UIRect& r = Element(h, marks.GetTransform(), "BonusPlus" + std::to_string(i), {160.0f, 60.0f});
        auto& label = r.Owner().Add<host::TextLabel>();
        label.fontSize = b.PlusFontSize;
        Shadowed(r.Owner());
        r.Owner().SetActive(false);
        marks.pluses.emplace_back(&label);
    }
    // One attractor per weapon: an attractor keeps the picture it woke with. They hang from the canvas
    // root, which is always shown, as does the pool of flying pictures that the first of them makes.
    marks.flights.resize(panel->weaponGroup ? panel->weaponGroup->weaponItems.size() : 0);
    // Flights share their index with weaponItems, and entry 0 is left empty: with four items, only
    // entries 1 to 3 can be filled. Without a weapon group the list has size 0, so the loop body,
    // which dereferences the group, never runs.
    for (size_t i = 1; i < marks.flights.size(); ++i) {
        WeaponItem* item = panel->weaponGroup->weaponItems[i].Get();
        // A skipped weapon leaves its entry empty rather than shifting the later ones, so code
        // using flights has to check the entry first.
        if (!item || !item->icon || !ctx.CanvasRoot) continue;
        // Each attractor has a starting point of its own, so placing one weapon's flight does not
        // move another's.
        host::UIRect& source = Element(h, *ctx.CanvasRoot, "PickupSource" + std::to_string(i), host::Vec2(0.0f));
        auto& a = Element(h, *ctx.CanvasRoot, "PickupFlight" + std::to_string(i), host::Vec2(0.0f))
                      .Owner()
                      .Add<ParticleAttractor>();
        a.SpawnMode = ParticleAttractor::ParticleSpawnMode::SeveralFrames;
        a.SpawnImage = item->icon->sprite;
        a.SpawnAmount = b.FlyAmount;
        a.SpawnRange = b.FlySpread;
        a.Scale = b.FlyScale;
        a.ScenarioList = b.FlyScenario;
        a.SourceTransform = &source.GetTransform();
        // The target is the weapon item's own transform rather than a copied position.
        a.DestinationTransform = &item->GetTransform();
        marks.flights[i] = &a;
    }

    const auto& n = look.DamageNumbers;
    // Created after BonusMarks under the same screen, and that order is what puts the numbers over
    // the icons. Swapping the two blocks would reverse it.
    auto& numbers = Element(h, screen, "DamageNumbers", host::Vec2(0.0f)).Owner().Add<DamageNumbers>();
    numbers.Life = n.Life;
    numbers.Rise = n.Rise;
    numbers.Pop = n.Pop;
    numbers.Color = n.Color;
    numbers.KillColor = n.KillColor;
    // The labels get their font size and box here, while both colours, the lifetime and the motion
    // values stay on the DamageNumbers behaviour.
    for (int32_t i = 0; i < n.Count; ++i) {
        host::UIRect& r = Element(h, numbers.GetTransform(), "Number" + std::to_string(i), n.Size);
        auto& label = r.Owner().Add<host::TextLabel>();
        label.fontSize = n.FontSize;
        Shadowed(r.Owner());
        r.Owner().SetActive(false);
        numbers.labels.emplace_back(&label);
    }
    // Closes the batch only after every pool and flight is filled, so no behaviour wakes with a
    // partial list.
    h.EndBatch();
}
