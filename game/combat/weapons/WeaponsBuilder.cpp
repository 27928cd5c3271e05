#include "game/combat/weapons/WeaponsBuilder.h"

#include <string>
#include <vector>

#include "game/combat/KnifeEffect.h"
#include "game/combat/weapons/Knife.h"
#include "game/combat/weapons/SlashTrail.h"
#include "game/combat/weapons/WeaponController.h"
#include "game/combat/weapons/WeaponObjects.h"
#include "game/combat/weapons/WeaponVisuals.h"
#include "game/flow/GameManager.h"
#include "game/scene/SceneContext.h"
#include "game/combat/weapons/WeaponPowerWatch.h"
#include "host/Log.h"
#include "host/SpriteRenderer.h"

namespace {

// The slash mark: at scale 1 its trail runs from the origin along the forward axis for Deltx units,
// so the knife stretches it by scaling that axis alone.
KnifeEffect& BuildSlashTemplate(host::Host& h, const WeaponVisuals::Slash& slash) {
    host::SceneObject& root = h.CreateTemplate("Fx_Vetchem_Slash");
    host::SceneObject& mark = h.CreateObject("Slash", &root.GetTransform());
    mark.GetTransform().SetLocalPosition({0.0f, 0.02f, slash.Deltx * 0.5f});
    mark.GetTransform().SetLocalEulerDegrees({90.0f, 0.0f, 0.0f});  // flat on the field, facing up
    auto& sprite = mark.Add<host::SpriteRenderer>();
    sprite.sprite = slash.Sprite;
    sprite.color = slash.Color;
    sprite.size = {slash.Width, slash.Deltx};
    // The marks keep the stroke's straight segments for play; what the player sees is the knife's
    // trail, which follows every point of the swipe, diagonals included (a diagonal swipe turns at
    // nearly every step, and its short segments are removed at once).
    sprite.SetEnabled(false);
    auto& effect = root.Add<KnifeEffect>();
    effect.vetchem = &sprite;
    effect.effectType = EffectType::Vetchem;
    effect.timeDestroy = slash.TimeDestroy;
    return effect;
}

SlashTrail& BuildSlashTrail(host::Host& h, const WeaponVisuals::TrailLook& look, host::Transform* parent) {
    auto& trail = h.CreateObject("SlashTrail", parent).Add<SlashTrail>();
    trail.Life = look.Life;
    trail.Width = look.Width;
    trail.CoreWidth = look.CoreWidth;
    trail.Color = look.Color;
    trail.CoreColor = look.CoreColor;
    trail.Lift = look.Lift;
    trail.MaxPoints = look.MaxPoints;
    return trail;
}

}  // namespace

void BuildWeapons(SceneContext& ctx) {
    host::Host& h = ctx.Host;
    const WeaponVisuals& visuals = ctx.Weapons;
    WeaponController& controller = BuildWeaponObjects(h, visuals, ctx.WeaponRoot, ctx.Managers, ctx.WeaponStart);
    controller.Owner().Add<WeaponPowerWatch>();
    if (auto* knife = dynamic_cast<Knife*>(controller.weapons[static_cast<size_t>(WeaponType::Army_Knife)].Get()))
        knife->trail = &BuildSlashTrail(h, visuals.Knife.Trail, ctx.WeaponRoot);

    if (GameManager* gm = ctx.gameManager) {
        auto& effects = gm->Pool.effects;
        const auto slot = static_cast<size_t>(EffectType::Vetchem);
        if (effects.size() <= slot) effects.resize(slot + 1);
        effects[slot] = &BuildSlashTemplate(h, visuals.Knife);
    } else {
        host::Log::Error("Weapons: the scene has no game manager for the slash mark's template");
    }
}
