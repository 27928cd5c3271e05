#pragma once
// Text on a UI canvas, in UTF-8 (so "∞" is kept as it is), laid out in its rectangle. Labels let the
// pointer through by default, so a label on a button does not take the button's taps.
#include <cstdint>
#include <string>

#include "host/Graphic.h"

namespace host {

enum class TextAlignment : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class TextLabel final : public Graphic {
    HOST_COMPONENT(TextLabel)
public:
    std::string text;
    int32_t fontSize = 24;
    TextAlignment alignment = TextAlignment::MiddleCenter;

    TextLabel() { raycastTarget = false; }
    TextLabel(const TextLabel&) = default;
};

}  // namespace host
