#pragma once
// Designer values of the feedback that makes blows read (data/feedback.json): the view's shake and
// the gate's flash when it is struck and when it falls, and the pulse of the gate's health bar.
// None of it touches the tables' numbers or what happens in play.
#include <vector>

#include "game/combat/GateFeedback.h"
#include "host/Json.h"
#include "host/JsonSchema.h"
#include "ui/ScenarioAction.h"

struct SceneContext;

struct CombatFeedback {
    static constexpr const char* FileName = "feedback.json";
    // Checked whole before anything is read: counts are objects made up front, times are bounded.
    static const host::Schema& Schema();

    float ShakeFrequency = 24.0f;
    GateFeedback::Kick GateHit;
    GateFeedback::Kick GateFall;
    float BarPulseAmount = 0.15f;
    float BarPulseSeconds = 0.25f;

    struct Numbers {
        int32_t Count = 16;
        float Life = 0.7f;
        float Rise = 1.5f;
        float Pop = 0.4f;
        int32_t FontSize = 40;
        host::Vec2 Size{160.0f, 56.0f};
        host::Color Color{1, 1, 1, 1};
        host::Color KillColor{1, 0.8f, 0.2f, 1};
    } DamageNumbers;

    struct Bonus {
        int32_t Count = 6;            // icons over bonuses at once
        float IconSize = 64.0f;
        float Height = 2.2f;
        int32_t PlusCount = 4;
        int32_t PlusFontSize = 44;
        float FlySeconds = 0.55f;
        host::Color PlusColor{1, 0.95f, 0.4f, 1};
        int32_t FlyAmount = 3;        // icons flying to the button per pick-up
        float FlyScale = 0.6f;
        float FlySpread = 30.0f;
        std::vector<ScenarioAction> FlyScenario;
    } BonusMarks;
};

void from_json(const host::JsonValue& j, CombatFeedback& v);
void from_json(const host::JsonValue& j, GateFeedback::Kick& v);
void from_json(const host::JsonValue& j, CombatFeedback::Numbers& v);
void from_json(const host::JsonValue& j, CombatFeedback::Bonus& v);

// Adds the feedback objects to a built scene. A missing file is an info line and a file that fails its
// check one error line; either way the game plays without the feedback.
void BuildCombatFeedback(SceneContext& ctx);
