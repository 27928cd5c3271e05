#include "game/combat/CombatFeedback.h"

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
#include "ui/InGamePanel.h"
#include "ui/ScalePulse.h"

void from_json(const host::JsonValue& j, GateFeedback::Kick& v) {
    json_fields::ReadField(j, "Shake", v.Shake);
    json_fields::ReadField(j, "ShakeSeconds", v.ShakeSeconds);
    scene_json::ReadColor(j, "Flash", v.Flash);
    json_fields::ReadField(j, "FlashSeconds", v.FlashSeconds);
}

void from_json(const host::JsonValue& j, CombatFeedback& v) {
    json_fields::ReadField(j, "ShakeFrequency", v.ShakeFrequency);
    json_fields::ReadField(j, "GateHit", v.GateHit);
    json_fields::ReadField(j, "GateFall", v.GateFall);
    json_fields::ReadField(j, "BarPulseAmount", v.BarPulseAmount);
    json_fields::ReadField(j, "BarPulseSeconds", v.BarPulseSeconds);
}

void BuildCombatFeedback(SceneContext& ctx) {
    host::Host& h = ctx.Host;
    const std::string dir = ctx.DataDir.empty() ? std::string(GK_DATA_DIR) : ctx.DataDir;
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + CombatFeedback::FileName;
    CombatFeedback look;
    std::vector<DataProblem> problems;
    if (!GameDataLoader::ReadDataFile(path, look, problems)) {
        for (const auto& p : problems) host::Log::Error(p.ToString());
        host::Log::Error("Feedback: the game plays without shakes and flashes until " + path + " is mended");
        return;
    }

    auto& shake = h.CreateObject("ScreenShake", ctx.Managers).Add<ScreenShake>();
    shake.Frequency = look.ShakeFrequency;

    if (GateCastle* gate = h.FindObjectOfType<GateCastle>(true)) {
        auto& fb = gate->Owner().Add<GateFeedback>();
        fb.Hit = look.GateHit;
        fb.Fall = look.GateFall;
        fb.shake = &shake;
        // Every piece of the gate flashes: its wall, leaf and towers, all under the gate's root.
        host::Transform* root = gate->GetTransform().Parent();
        for (auto* r : (root ? root->Owner() : gate->Owner()).GetAllInChildren<host::MeshRenderer>(true))
            fb.renderers.emplace_back(r);
        gate->feedback = &fb;
    } else {
        host::Log::Error("Feedback: the scene has no castle gate to flash");
    }

    if (InGamePanel* panel = h.FindObjectOfType<InGamePanel>(true); panel && panel->hp) {
        auto& pulse = panel->hp->Add<ScalePulse>();
        pulse.Amount = look.BarPulseAmount;
        pulse.Seconds = look.BarPulseSeconds;
    }
}
