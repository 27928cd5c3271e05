/*
 * Times an object's return to its pool. Being started or taken out launches the timer and watcher
 * routines; whichever finishes first goes through Despawn, which stops the others and hands the
 * object to the pool's FastDestroy. OnFastDestroy stops the routines again when an object is put
 * back by other means.
 */
#include "core/pool/FPUniversalDespawner.h"

#include "core/pool/FastPoolManager.h"
#include "host/Log.h"
#include "host/SceneObject.h"

namespace Kestrel::Core::Runtime::Pool {

void FPUniversalDespawner::OnStart() {
    if (DespawnDelayed) StartRoutine(Despawn(Delay));
    if (DespawnOnAudioSourceStop) {
        aSource = Owner().GetInChildren<host::SoundSource>();
        needCheck = true;
    }
    if (DespawnOnParticlesDead) {
        pSystem = Owner().GetInChildren<host::ParticleSystem>();
        needCheck = true;
    }
    if (needCheck) StartRoutine(CheckAlive());
}

void FPUniversalDespawner::OnFastInstantiate() {
    if (DespawnDelayed) StartRoutine(Despawn(Delay));
    // needCheck and the two references were settled by OnStart and are reused for each later
    // take-out, with no new search.
    if (needCheck) StartRoutine(CheckAlive());
    if (DespawnOnParticlesDead && pSystem && ResetParticleSystem) pSystem->Play(true);
}

void FPUniversalDespawner::OnFastDestroy() {
    StopAllRoutines();
    if (DespawnOnParticlesDead && pSystem && ResetParticleSystem) pSystem->Clear(true);
}

void FPUniversalDespawner::VisitReferences(host::ReferenceVisitor& visitor) {
    visitor(aSource);
    visitor(pSystem);
}

host::Routine FPUniversalDespawner::Despawn(float despawn_delay) {
    co_await host::WaitForSeconds{despawn_delay};
    // Any other pending return (a second timer, the watcher) is void once this one fires.
    StopAllRoutines();
    host::SceneObject& self = Owner();
    if (FastPoolManager::Instance()) {
        if (auto pool = FastPoolManager::GetPool(TargetPoolID, &self, false)) pool->FastDestroy(&self);
    } else {
        host::Log::Error(
            "FastPoolManager is not present in the scene or being disabled! AutoDespawn will not working on "
            "GameObject " +
            self.Name());
    }
}

host::Routine FPUniversalDespawner::CheckAlive() {
    while (true) {
        co_await host::WaitForSeconds{1.0f};
        // A sound source that was not found or is gone never counts as stopped; the particle check
        // below treats its system the same way.
        if (DespawnOnAudioSourceStop && aSource && !aSource->IsPlaying()) {
            // Going through Despawn also cancels a running timer. With Delay 5 and a sound ending
            // at 2.4 seconds, the check at about 3 seconds starts the return and the 5-second
            // timer is dropped.
            StartRoutine(Despawn(0.0f));
            co_return;
        }
        if (DespawnOnParticlesDead && pSystem && !pSystem->IsAlive(true)) {
            StartRoutine(Despawn(0.0f));
            co_return;
        }
    }
}

}  // namespace Kestrel::Core::Runtime::Pool
