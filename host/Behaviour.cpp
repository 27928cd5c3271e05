/*
 * Ties a behaviour to its host: going live or leaving updates the host's live list first and then
 * runs the callback through Guard, and routine calls pass to the host's scheduler.
 */
#include "host/Behaviour.h"

#include "host/Host.h"
#include "host/Log.h"

namespace host {

Behaviour::Behaviour(const Behaviour& other) : Component(other) { isBehaviour_ = true; }

void Behaviour::OnSceneEnable() {
    Host& h = Owner().GetHost();
    h.AddLive(*this);
    h.Guard(this, [&] { OnActivate(); });
}

void Behaviour::OnSceneDisable() {
    Host& h = Owner().GetHost();
    // Removed before the callback, so OnDeactivate runs with the behaviour already off the list.
    h.RemoveLive(*this);
    h.Guard(this, [&] { OnDeactivate(); });
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!IsAlive() || !Owner().ActiveInHierarchy()) {
        Log::Warning("Routine not started: \"" + Owner().Name() + "\" is not active");
        return {};
    }
    return Owner().GetHost().Routines().Start(*this, std::move(routine));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    // The host is reached through the owner, so a detached behaviour has nothing to stop.
    if (Attached()) Owner().GetHost().Routines().Stop(handle);
}

void Behaviour::StopAllRoutines() {
    if (Attached()) Owner().GetHost().Routines().StopAll(*this);
}

}  // namespace host
