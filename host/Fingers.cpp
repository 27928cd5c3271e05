/*
 * Static calls forwarded to the InputSystem of the host current on this thread, looked up afresh
 * each time, so a subscription belongs to whichever host was current when it was made.
 */
#include "host/Fingers.h"

#include "host/Host.h"
#include "host/InputSystem.h"

namespace host {

namespace {
// GetSystem makes the system on first use; Current() throws when the thread has no host.
InputSystem& Input() { return Host::Current().GetSystem<InputSystem>(); }
}  // namespace

Event<const Finger&>& Fingers::FingerDown() { return Input().fingerDown; }
Event<const Finger&>& Fingers::FingerUp() { return Input().fingerUp; }
Event<const Finger&>& Fingers::FingerUpdate() { return Input().fingerUpdate; }
const std::vector<Finger>& Fingers::Active() { return Input().ActiveFingers(); }

void Fingers::FeedDown(int32_t index, const Vec2& p) { Input().FeedFinger(InputSystem::Kind::Down, index, p); }
void Fingers::FeedMove(int32_t index, const Vec2& p) { Input().FeedFinger(InputSystem::Kind::Move, index, p); }
void Fingers::FeedUp(int32_t index, const Vec2& p) { Input().FeedFinger(InputSystem::Kind::Up, index, p); }

}  // namespace host
