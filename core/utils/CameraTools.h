#pragma once
// The world-space rectangle an orthographic camera looking along z sees, in its x-y plane.
#include "host/Rect.h"

namespace host {
class Camera;
}

namespace Kestrel::Core::Runtime::Utils {

class CameraTools {
public:
    CameraTools() = delete;
    // Of the host's main camera; with none, an error "CameraTools.GetScreenRect: there is no main
    // camera" and an empty rectangle.
    static host::Rect GetScreenRect();
    static host::Rect GetScreenRect(const host::Camera& cam);
};

}  // namespace Kestrel::Core::Runtime::Utils
