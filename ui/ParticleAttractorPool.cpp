/*
 * Keeps the two queues that icons travel between: an attractor takes an icon with
 * CreateOrGetPooledObj, adds it to the active queue itself, and returns it to the idle queue when
 * a flight ends. Taking removes the icon from its queue, so until the caller queues it again the
 * pool has no track of it.
 */
#include "ui/ParticleAttractorPool.h"

#include <string>

#include "host/Host.h"
#include "host/UIRect.h"

ParticleAttractorPool& ParticleAttractorPool::CreateShared(host::Transform* parent, const host::Vec3& localPosition,
                                                           float scale) {
    host::Host& h = host::Host::Current();
    host::SceneObject& o = h.CreateObject("UIParticleAttractor_Pool", parent);
    o.Add<host::UIRect>();
    o.GetTransform().SetLocalScale(host::Vec3(scale));
    o.GetTransform().SetLocalPosition(localPosition);
    ParticleAttractorPool& pool = o.Add<ParticleAttractorPool>();
    _instance.Reset(&pool);
    return pool;
}

void ParticleAttractorPool::OnWake() { _instance.Reset(this); }

void ParticleAttractorPool::OnDestroyed() {
    // A newer pool may have taken over Instance; this check keeps the old one's end from clearing
    // it.
    if (_instance.Raw() == this) _instance.Reset();
}

// Dead references are dropped only here, so the queue counts may include destroyed icons until
// then.
host::SceneObject* ParticleAttractorPool::Take(Queue& queue) {
    while (!queue.empty()) {
        host::Ref<host::SceneObject> front = queue.front();
        queue.pop_front();
        if (front) return front.Get();
    }
    return nullptr;
}

host::SceneObject* ParticleAttractorPool::GetPooledObj() { return Take(_pooledObjects); }
host::SceneObject* ParticleAttractorPool::GetActiveObj() { return Take(_activeObjects); }

void ParticleAttractorPool::AddObjToPooledQueue(host::SceneObject* obj) {
    if (obj) _pooledObjects.emplace_back(obj);
}

void ParticleAttractorPool::AddObjToActiveQueue(host::SceneObject* obj) {
    if (obj) _activeObjects.emplace_back(obj);
}

host::SceneObject& ParticleAttractorPool::CreateOrGetPooledObj() {
    host::SceneObject* obj = GetPooledObj();
    if (!obj) obj = &CreateObj();
    obj->GetTransform().SetLocalScale(host::Vec3(0.0f));
    return *obj;
}

host::SceneObject& ParticleAttractorPool::CreateObj() {
    // With 3 icons idle and 2 in flight the name is ParticlePart_5.
    const std::string name = "ParticlePart_" + std::to_string(GetPooledObjCount() + GetActiveObjCount());
    host::SceneObject& o = Owner().GetHost().CreateObject(name, &GetTransform());
    o.SetActive(false);
    o.Add<host::UIRect>();
    return o;
}
