#pragma once
// Switches between the three camera shots by activating exactly one of their objects (the active
// camera tagged "MainCamera" is the main camera).
#include "core/singleton/Singleton.h"
#include "game/flow/CamState.h"
#include "host/SceneObject.h"

class CameraController : public Kestrel::Core::Runtime::Singleton::Singleton<CameraController> {
    HOST_COMPONENT(CameraController)
public:
    host::Ref<host::Transform> trans;
    host::Ref<host::SceneObject> camready;
    host::Ref<host::SceneObject> camingame;
    host::Ref<host::SceneObject> camendfail;

    CameraController() = default;
    CameraController(const CameraController&) = default;

    void Init() override {}
    void ChangeCam(CamState camState);

    void VisitReferences(host::ReferenceVisitor& visitor) override {
        visitor(trans);
        visitor(camready);
        visitor(camingame);
        visitor(camendfail);
    }
};
