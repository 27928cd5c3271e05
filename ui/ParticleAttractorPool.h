#pragma once
// The shared store of flying-icon objects: every attractor of a scene takes its icons from the one
// Instance and gives them back. Two queues, both oldest first: idle icons and icons in flight.
// Icons are never destroyed; one destroyed from outside is dropped from the queues when reached.
#include <cstddef>
#include <deque>

#include "host/Behaviour.h"
#include "host/Math.h"
#include "host/Object.h"
#include "host/SceneObject.h"

class ParticleAttractorPool : public host::Behaviour {
    HOST_COMPONENT(ParticleAttractorPool)
public:
    using Queue = std::deque<host::Ref<host::SceneObject>>;

    ParticleAttractorPool() = default;
    // A copy starts empty: the icons belong to the original.
    ParticleAttractorPool(const ParticleAttractorPool& other) : host::Behaviour(other) {}

    static const host::Ref<ParticleAttractorPool>& Instance() { return _instance; }
    // Creates the UI object "UIParticleAttractor_Pool" under parent with the pool on it, and makes it
    // Instance at once, so attractors woken in the same batch find it before it wakes.
    static ParticleAttractorPool& CreateShared(host::Transform* parent, const host::Vec3& localPosition, float scale);

    void OnWake() override;
    void OnDestroyed() override;

    const Queue& GetPooledQueue() const { return _pooledObjects; }
    size_t GetPooledObjCount() const { return _pooledObjects.size(); }
    // The oldest idle icon, or null when none is idle.
    host::SceneObject* GetPooledObj();
    void AddObjToPooledQueue(host::SceneObject* obj);

    const Queue& GetActiveQueue() const { return _activeObjects; }
    size_t GetActiveObjCount() const { return _activeObjects.size(); }
    // The oldest icon in flight, or null when none is.
    host::SceneObject* GetActiveObj();
    void AddObjToActiveQueue(host::SceneObject* obj);

    // The oldest idle icon or a new one, scaled to nothing.
    host::SceneObject& CreateOrGetPooledObj();
    // A new inactive icon under the pool, named "ParticlePart_" and the number of icons queued now.
    host::SceneObject& CreateObj();

private:
    static host::SceneObject* Take(Queue& queue);

    Queue _pooledObjects;
    Queue _activeObjects;
    static inline host::Ref<ParticleAttractorPool> _instance;
};
