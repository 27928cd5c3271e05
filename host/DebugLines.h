#pragma once
// An immediate-mode line layer for debugging aids. Anything may add lines while a frame runs, in screen
// pixels (y up, (0, 0) at the bottom-left, as the pointer counts) or in world units; the front-end
// draws them over the scene when its debug flag is on. The layer is emptied at the end of every frame,
// after rendering, so a line shows in the frame it was added in and has to be added again to stay.
// Lines added between frames (before the first one, or by a test) are drawn by the next render.
#include <vector>

#include "host/Math.h"
#include "host/System.h"

namespace host {

struct DebugLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color{};
    float width = 1.0f;  // pixels
};

class DebugLines final : public System {
public:
    explicit DebugLines(Host& host) : System(host) {}
    void EndFrame() override { Clear(); }
    void OnSceneUnloaded() override { Clear(); }

    // On the current host.
    static void AddScreen(const Vec2& from, const Vec2& to, const Color& color, float width = 1.0f);
    static void AddWorld(const Vec3& from, const Vec3& to, const Color& color, float width = 1.0f);

    const std::vector<DebugLine>& ScreenLines() const { return screen_; }
    const std::vector<DebugLine>& WorldLines() const { return world_; }
    // Keeps the storage, so a steady stream of lines allocates nothing once warm.
    void Clear() {
        screen_.clear();
        world_.clear();
    }

private:
    std::vector<DebugLine> screen_;
    std::vector<DebugLine> world_;
};

}  // namespace host
