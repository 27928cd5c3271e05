/*
 * Collects fed input in one vector and, once a frame, swaps it into a second one and replays it in
 * order. Each replayed entry updates either the pointer state or the finger list, and finger
 * changes go out through Raise.
 */
#include "host/InputSystem.h"

#include <algorithm>

#include "host/Host.h"

namespace host {

void InputSystem::FeedPointer(Kind kind, const Vec2& position) {
    queue_.push_back({kind, true, 0, position});
    if (pointerDrivesFinger) queue_.push_back({kind, false, 0, position});
}

void InputSystem::FeedFinger(Kind kind, int32_t index, const Vec2& position) {
    queue_.push_back({kind, false, index, position});
}

void InputSystem::Raise(Event<const Finger&>& e, const Finger& f) {
    // A copy: a handler may feed more input or subscribe, which must not disturb what it was given.
    const Finger copy = f;
    // An exception that gets out of a handler is reported here and not passed on, so the inputs
    // still waiting in the same frame are applied.
    try {
        e.Raise(copy);
    } catch (...) {
        Host::ReportException(nullptr, std::current_exception());
    }
}

void InputSystem::BeginFrame() {
    pressed_ = released_ = false;
    // Taken before any input is applied, so moves from 10 to 12 to 15 in one frame leave 10 here
    // and 15 as the current position.
    for (Finger& f : fingers_) f.lastScreenPosition = f.screenPosition;
    applying_.clear();
    // Handlers that feed input append to queue_, never to the vector being looped over.
    applying_.swap(queue_);
    for (const Input& in : applying_) {
        if (in.pointer) {
            position_ = in.position;
            if (in.kind == Kind::Down && !held_) {
                held_ = true;
                pressed_ = true;
            } else if (in.kind == Kind::Up && held_) {
                held_ = false;
                released_ = true;
            }
            continue;
        }
        auto it = std::find_if(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.index == in.index; });
        switch (in.kind) {
            case Kind::Down:
                // A repeated Down only moves the finger; no second fingerDown is raised.
                if (it != fingers_.end()) {
                    it->screenPosition = in.position;
                    break;
                }
                fingers_.push_back({in.index, in.position, in.position, in.position});
                Raise(fingerDown, fingers_.back());
                break;
            case Kind::Move:
                if (it != fingers_.end()) it->screenPosition = in.position;
                break;
            case Kind::Up:
                if (it == fingers_.end()) break;
                it->screenPosition = in.position;
                {
                    const Finger lifted = *it;
                    fingers_.erase(it);
                    Raise(fingerUp, lifted);
                }
                break;
        }
    }
    // Index loop over a copy: handlers may feed input, which only queues for the next frame.
    const std::vector<Finger> down = fingers_;
    for (const Finger& f : down) Raise(fingerUpdate, f);
}

}  // namespace host
