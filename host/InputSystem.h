#pragma once
// Input of one host. The front-end (or a test) feeds pointer and finger events at any time; they are
// queued and applied in order at the start of the next frame, so that within a frame the pointer's
// pressed, held and released flags stay put, and a press and a release that both arrive between two
// frames are both seen in the next one. Finger-down and finger-up events are raised then, in the
// order they were fed, followed by one finger-update event for each finger still on the screen.
#include <cstdint>
#include <vector>

#include "host/Event.h"
#include "host/Finger.h"
#include "host/Math.h"
#include "host/System.h"

namespace host {

class InputSystem final : public System {
public:
    explicit InputSystem(Host& host) : System(host) {}
    int Order() const override { return -1000; }  // before anything else reads input
    void BeginFrame() override;

    enum class Kind : uint8_t { Down, Move, Up };
    void FeedPointer(Kind kind, const Vec2& position);
    void FeedFinger(Kind kind, int32_t index, const Vec2& position);

    // The pointer feed also drives finger 0 (a mouse acts as the first finger); on by default.
    bool pointerDrivesFinger = true;

    bool PointerPressed() const { return pressed_; }
    bool PointerHeld() const { return held_; }
    bool PointerReleased() const { return released_; }
    Vec2 PointerPosition() const { return position_; }

    const std::vector<Finger>& ActiveFingers() const { return fingers_; }
    Event<const Finger&> fingerDown;
    Event<const Finger&> fingerUp;
    Event<const Finger&> fingerUpdate;

private:
    struct Input {
        Kind kind;
        bool pointer;
        int32_t index;
        Vec2 position;
    };
    void Raise(Event<const Finger&>& e, const Finger& f);

    std::vector<Input> queue_;
    std::vector<Input> applying_;
    std::vector<Finger> fingers_;
    bool pressed_ = false, held_ = false, released_ = false;
    Vec2 position_{0.0f};
};

}  // namespace host
