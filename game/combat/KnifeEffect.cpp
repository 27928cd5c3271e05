/*
 * Makes the mark opaque white again, because a reused effect ended its last run faded, then starts
 * fade and expiry.
 */
#include "game/combat/KnifeEffect.h"

#include "host/Log.h"
#include "host/SceneObject.h"
#include "host/Tweens.h"

void KnifeEffect::OnActivate() {
    if (auto* mark = vetchem.Get()) {
        mark->color = host::Color(1, 1, 1, 1);
        host::Tweens::Fade(*mark, 0.0f, 1.0f);
    } else {
        host::Log::Error("KnifeEffect: " + Owner().Name() + " has no slash mark");
    }
    Effect::OnActivate();
}
