#pragma once
// Keeps its rectangle over the screen's safe area (host::Screen::SafeArea), so whatever is laid out
// inside it stays clear of notches, rounded corners and system bars. The element stretches over its
// parent (the canvas's full rectangle); its edges are pulled in by the insets, in canvas units.
#include "host/Behaviour.h"
#include "host/Math.h"

namespace host {
class UIRect;
}

class SafeAreaFrame : public host::Behaviour {
    HOST_COMPONENT(SafeAreaFrame)
public:
    SafeAreaFrame() = default;
    SafeAreaFrame(const SafeAreaFrame&) = default;

    // Moves the edges to the current insets; the frame does this every frame, and the builder once
    // at the start so the first frame is laid out right.
    void Fit();

    void OnActivate() override { Fit(); }
    void OnLateUpdate() override { Fit(); }
};
