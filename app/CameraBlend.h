#pragma once
// The view the scene is drawn from. When the main camera changes (a shot is switched), the view glides
// from where it was to the new camera over a short blend instead of cutting; it follows the new camera
// live while it moves. A switch that would turn the view further than maxTurnDegrees cuts instead: a
// glide that turns the view round swings it sideways through whatever stands beside the path (the
// gate's towers, for the shot that looks back at the fallen gate). With no main camera the last view
// stays.
#include "host/Camera.h"
#include "host/Math.h"
#include "host/Object.h"

struct CameraPose {
    host::Vec3 position{0, 0, -10};
    host::Quat rotation{host::kIdentity};
    float fieldOfView = 60;
    float orthographicSize = 5;
    bool orthographic = false;
    float nearPlane = 0.3f, farPlane = 1000;
    host::Color background{0.2f, 0.3f, 0.45f, 1};

    static CameraPose Of(const host::Camera& camera);
    host::Mat4 View() const;
    host::Mat4 Projection(float aspect) const;
};

class CameraBlend {
public:
    // The pose for this frame; dt in real seconds.
    const CameraPose& Update(const host::Camera* main, float dt, float blendSeconds, float maxTurnDegrees = 180.0f);
    // The angle between two view directions' rotations, in degrees (0 to 180).
    static float TurnDegrees(const host::Quat& a, const host::Quat& b);
    const CameraPose& Pose() const { return pose_; }
    bool Blending() const { return blending_; }

private:
    host::Ref<host::Camera> current_;
    CameraPose pose_, from_;
    float elapsed_ = 0;
    bool blending_ = false, hasPose_ = false;
};
