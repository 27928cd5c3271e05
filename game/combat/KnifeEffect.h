#pragma once
// The knife's slash mark: shown opaque, then fading out over a second while its expiry runs.
#include "game/combat/Effect.h"
#include "host/SpriteRenderer.h"

class KnifeEffect : public Effect {
    HOST_COMPONENT(KnifeEffect)
public:
    host::Ref<host::SpriteRenderer> vetchem;

    KnifeEffect() { startdestroy = true; }
    KnifeEffect(const KnifeEffect&) = default;

    void OnActivate() override;
    void VisitReferences(host::ReferenceVisitor& visitor) override { visitor(vetchem); }
};
