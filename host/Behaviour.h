#pragma once
// Behaviours: the components the host calls back.
//
// Callbacks and their order (see Host.h for the frame as a whole):
// - OnWake: once, when the object is created or loaded active, or first activated. It runs even
//   when the behaviour itself is disabled.
// - OnActivate / OnDeactivate: each time the behaviour starts or stops being live (object active in
//   the hierarchy and behaviour enabled). Deactivating the object also ends its routines.
// - OnStart: once, before the behaviour's first physics-step or per-frame call.
// - OnPhysicsStep, OnUpdate, OnLateUpdate: per fixed step, per frame, late in the frame; live and
//   started behaviours only, ordered by ExecutionOrder() (lower first), then by creation.
// - OnContactBegin: a trigger contact began between one of this object's colliders (or those of the
//   rigid body it carries) and another collider.
// - OnDestroyed: when the object is destroyed, if the behaviour was woken.
// - OnMessage: a message sent to the object by name (SceneObject::SendMessage / BroadcastMessage).
// An exception escaping a callback is logged with the object's name and the frame goes on.
#include <string_view>

#include "host/Component.h"
#include "host/Routine.h"

namespace host {

class Collider;

class Behaviour : public Component {
public:
    virtual void OnWake() {}
    virtual void OnActivate() {}
    virtual void OnStart() {}
    virtual void OnPhysicsStep() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnContactBegin(Collider& /*other*/) {}
    virtual void OnDeactivate() {}
    virtual void OnDestroyed() {}
    virtual void OnMessage(std::string_view /*message*/) {}

    // Lower runs earlier; the same for every object of a class.
    virtual int ExecutionOrder() const { return 0; }

    // Starts a routine owned by this behaviour. On an object that is not active, nothing starts: a
    // warning is logged and the handle returned is not valid.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    bool Woken() const { return woken_; }
    bool Started() const { return started_; }

protected:
    Behaviour() { isBehaviour_ = true; }
    Behaviour(const Behaviour& other);

    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class Host;
    friend class RoutineScheduler;
    bool woken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    int order_ = 0;
    unsigned phases_ = 0;  // PhaseMask() when it became live
    uint64_t sequence_ = 0;
    uint32_t firstRoutine_ = 0;
};

// The component as a behaviour, or null when it is an engine component.
inline Behaviour* AsBehaviour(Component* c) { return c && c->IsBehaviour() ? static_cast<Behaviour*>(c) : nullptr; }
inline const Behaviour* AsBehaviour(const Component* c) {
    return c && c->IsBehaviour() ? static_cast<const Behaviour*>(c) : nullptr;
}

}  // namespace host
