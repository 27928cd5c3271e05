#pragma once
// Designer values of the feedback that makes blows read (data/feedback.json): the view's shake and
// the gate's flash when it is struck and when it falls, and the pulse of the gate's health bar.
// None of it touches the tables' numbers or what happens in play.
#include "game/combat/GateFeedback.h"
#include "host/Json.h"

struct SceneContext;

struct CombatFeedback {
    static constexpr const char* FileName = "feedback.json";

    float ShakeFrequency = 24.0f;
    GateFeedback::Kick GateHit;
    GateFeedback::Kick GateFall;
    float BarPulseAmount = 0.15f;
    float BarPulseSeconds = 0.25f;
};

void from_json(const host::JsonValue& j, CombatFeedback& v);
void from_json(const host::JsonValue& j, GateFeedback::Kick& v);

// Adds the feedback objects to a built scene: a missing or damaged file is logged and the game plays
// without them.
void BuildCombatFeedback(SceneContext& ctx);
