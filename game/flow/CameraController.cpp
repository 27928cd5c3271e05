/*
 * Turns each of the three shot objects on or off by comparing its own state with the requested
 * one, so one request settles all three.
 */
#include "game/flow/CameraController.h"

#include "host/Log.h"

namespace {

// A missing shot is logged and the others still switch.
void Switch(const host::Ref<host::SceneObject>& shot, bool on, const char* name) {
    if (auto* o = shot.Get())
        o->SetActive(on);
    else
        host::Log::Error(std::string("CameraController: the ") + name + " shot is missing");
}

}  // namespace

void CameraController::ChangeCam(CamState camState) {
    Switch(camready, camState == CamState::Ready, "ready");
    Switch(camingame, camState == CamState::Ingame, "in-game");
    Switch(camendfail, camState == CamState::EndFail, "fail");
}
