#pragma once
// A shadow under the graphic on the same object: a copy of it in effectColor, shifted by
// effectDistance (canvas units). Drawn by the front-end while the component is enabled.
#include "host/Component.h"
#include "host/Math.h"

namespace host {

class DropShadow final : public Component {
    HOST_COMPONENT(DropShadow)
public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
    // The shadow's alpha is multiplied by the graphic's.
    bool useGraphicAlpha = true;

    DropShadow() = default;
    DropShadow(const DropShadow&) = default;
};

}  // namespace host
