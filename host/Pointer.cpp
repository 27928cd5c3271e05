/*
 * Forwards each call to the current host's input system, looked up anew every time, so no pointer
 * state is kept here. With no current host the queries answer false or (0, 0) and fed events are
 * dropped.
 */
#include "host/Pointer.h"

#include "host/Host.h"
#include "host/InputSystem.h"

namespace host {

namespace {
// Null only when there is no current host.
InputSystem* Input() {
    Host* h = Host::CurrentOrNull();
    return h ? &h->GetSystem<InputSystem>() : nullptr;
}
}  // namespace

bool Pointer::Pressed() {
    auto* in = Input();
    return in && in->PointerPressed();
}
bool Pointer::Held() {
    auto* in = Input();
    return in && in->PointerHeld();
}
bool Pointer::Released() {
    auto* in = Input();
    return in && in->PointerReleased();
}
Vec2 Pointer::Position() {
    auto* in = Input();
    return in ? in->PointerPosition() : Vec2(0.0f);
}

void Pointer::FeedDown(const Vec2& p) {
    if (auto* in = Input()) in->FeedPointer(InputSystem::Kind::Down, p);
}
void Pointer::FeedMove(const Vec2& p) {
    if (auto* in = Input()) in->FeedPointer(InputSystem::Kind::Move, p);
}
void Pointer::FeedUp(const Vec2& p) {
    if (auto* in = Input()) in->FeedPointer(InputSystem::Kind::Up, p);
}

}  // namespace host
