#pragma once
namespace Kestrel::Core::Runtime::EventManager {

// An object that manages its own subscriptions, typically subscribing when it becomes active and
// unsubscribing when it becomes inactive. The bus never calls these itself.
class IEventHandler {
public:
    virtual ~IEventHandler() = default;
    virtual void SubscribeEvents() = 0;
    virtual void UnsubscribeEvents() = 0;
};

}  // namespace Kestrel::Core::Runtime::EventManager
