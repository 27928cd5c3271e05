/*
 * Turns an orthographic camera's size, aspect and position into a rectangle anchored at its
 * minimum corner; the overload without arguments looks up the main camera and hands it on.
 */
#include "core/utils/CameraTools.h"

#include "host/Camera.h"
#include "host/Log.h"
#include "host/SceneObject.h"

namespace Kestrel::Core::Runtime::Utils {

host::Rect CameraTools::GetScreenRect() {
    const host::Camera* main = host::Camera::Main();
    if (!main) {
        host::Log::Error("CameraTools.GetScreenRect: there is no main camera");
        return {};
    }
    return GetScreenRect(*main);
}

host::Rect CameraTools::GetScreenRect(const host::Camera& cam) {
    // orthographicSize is half the visible height: 5 at aspect 1.5 gives 10 high and 15 wide.
    const float height = 2.0f * cam.orthographicSize;
    const float width = height * cam.Aspect();
    const host::Vec3 p = cam.Owner().GetTransform().Position();
    return {p.x - width / 2.0f, p.y - height / 2.0f, width, height};
}

}  // namespace Kestrel::Core::Runtime::Utils
