#pragma once
namespace Kestrel::Core::Runtime::EventManager {

// The base of every event raised on the bus. It carries nothing; it is polymorphic only so that the
// bus can tell an event's run-time class from the class it is seen through.
class GameEvent {
public:
    virtual ~GameEvent() = default;
};

}  // namespace Kestrel::Core::Runtime::EventManager
