/*
 * Brings a pooled effect back to its pool, at once or after a wait; both ways end in ReturnToPool.
 * With startdestroy false, the effect stays out until DestroyNow is called.
 */
#include "game/combat/Effect.h"

#include "game/flow/GameManager.h"
#include "host/Log.h"
#include "host/SceneObject.h"

void Effect::OnActivate() {
    if (startdestroy) StartRoutine(IDestroy());
}

void Effect::DestroyNow(float time) {
    if (time == 0.0f)
        ReturnToPool();
    else
        StartRoutine(IDestroy());
}

host::Routine Effect::IDestroy() {
    co_await host::WaitForSeconds{timeDestroy};
    ReturnToPool();
}

void Effect::ReturnToPool() {
    if (auto* gm = GameManager::Instance().Get())
        gm->Pool.DestroyEffect(effectType, &Owner());
    else
        host::Log::Error("Effect: there is no GameManager to return " + Owner().Name() + " to");
}
