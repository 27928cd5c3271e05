#pragma once
// A tappable UI element. The UI system delivers a tap to the topmost raycast target under the
// pointer; the button on that graphic's object or the nearest above it takes it, if it is live and
// interactable. Handlers run in subscription order.
#include "host/Component.h"
#include "host/Event.h"

namespace host {

class Button final : public Component {
    HOST_COMPONENT(Button)
public:
    Event<> onTap;
    bool interactable = true;

    Button() = default;
    Button(const Button&) = default;
};

}  // namespace host
