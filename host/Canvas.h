#pragma once
// A screen-space UI canvas drawn over the screen.
//
// The canvas's object is the root of its UI: its rectangle covers the pixel rectangle (the screen, or
// a size set for tests and off-screen use) divided by scaleFactor, and its transform is placed and
// scaled so that world units below it are screen pixels (y up, (0, 0) at the bottom-left). Canvases
// draw in ascending sortingOrder (then creation order), and within a canvas in hierarchy order: a
// later sibling is drawn over an earlier one and receives the pointer first.
#include <cstdint>
#include <optional>
#include <string>

#include "host/Component.h"
#include "host/Math.h"
#include "host/Rect.h"

namespace host {

class Host;
class UIRect;

class Canvas final : public Component {
    HOST_COMPONENT(Canvas)
public:
    float scaleFactor = 1.0f;
    int32_t sortingOrder = 0;

    Canvas() = default;
    Canvas(const Canvas&) = default;

    // A root object with a rectangle and a canvas.
    static Canvas& Create(Host& host, std::string name);

    // (0, 0, width, height) in pixels.
    Rect PixelRect() const;
    void SetPixelSize(const Vec2& pixels) { pixelSize_ = pixels; }
    void UseScreenSize() { pixelSize_.reset(); }

    // Places the root rectangle over the pixel rectangle and lays the whole tree out now. The UI
    // system places the root once a frame before rendering and lays out only what changed.
    void Refresh();

protected:
    void OnSceneEnable() override;
    void OnSceneDisable() override;

private:
    friend class UISystem;
    // Places the root rectangle over the pixel rectangle; a root that changed size tells the UI system.
    // Null when there is no root to place.
    UIRect* PlaceRoot();

    std::optional<Vec2> pixelSize_;
};

}  // namespace host
