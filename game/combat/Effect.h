#pragma once
// A short-lived visual effect handed out by the pool; it returns itself after timeDestroy seconds.
#include "game/data/EffectType.h"
#include "host/Behaviour.h"

class Effect : public host::Behaviour {
    HOST_COMPONENT(Effect)
public:
    EffectType effectType = EffectType::Vetchem;
    float timeDestroy = 1.0f;
    bool startdestroy = true;

    Effect() = default;
    Effect(const Effect&) = default;

    // Runs each time the pool hands the effect out.
    void OnActivate() override;
    // 0 returns the effect now; any other value starts the expiry timer (which waits timeDestroy).
    void DestroyNow(float time);

private:
    host::Routine IDestroy();
    void ReturnToPool();
};
