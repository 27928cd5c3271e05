#pragma once
// FPUniversalDespawner: returns its own object to the pool of TargetPoolID after Delay seconds, or
// once its sound has stopped or its particles have died (checked once a second, the first check a
// second after it starts or is taken out).
//
// It arms itself when the host starts it and each time its pool hands it out, through the interface
// or a message, whichever the pool uses (with no notification it arms only at its start). Being put
// back disarms it. When no pool has TargetPoolID, returning creates one under that id with this very
// object as its template. The sound source and particle system watched are the first ones on the
// object or its active descendants when it starts.
#include <cstdint>
#include <string_view>

#include "core/pool/IFastPoolItem.h"
#include "host/Behaviour.h"
#include "host/ParticleSystem.h"
#include "host/Routine.h"
#include "host/SoundSource.h"

namespace Kestrel::Core::Runtime::Pool {

class FPUniversalDespawner : public host::Behaviour, public IFastPoolItem {
    HOST_COMPONENT(FPUniversalDespawner)
public:
    // --- designer data --------------------------------------------------------------------------
    int32_t TargetPoolID = 0;
    bool DespawnDelayed = false;
    float Delay = 0.0f;  // seconds
    bool DespawnOnParticlesDead = false;
    bool ResetParticleSystem = false;  // with DespawnOnParticlesDead: play when taken out, clear when put back
    bool DespawnOnAudioSourceStop = false;

    void OnStart() override;
    void OnFastInstantiate() override;
    void OnFastDestroy() override;
    void OnMessage(std::string_view message) override { DispatchPoolMessage(*this, message); }
    void VisitReferences(host::ReferenceVisitor& visitor) override;

private:
    host::Routine Despawn(float despawn_delay);
    host::Routine CheckAlive();

    bool needCheck = false;
    host::Ref<host::SoundSource> aSource;
    host::Ref<host::ParticleSystem> pSystem;
};

}  // namespace Kestrel::Core::Runtime::Pool
