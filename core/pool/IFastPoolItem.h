#pragma once
#include <string_view>

namespace Kestrel::Core::Runtime::Pool {

// Implemented by pooled components that want the interface notification of their pool.
class IFastPoolItem {
public:
    virtual ~IFastPoolItem() = default;
    // After the object has been taken out of the cache and activated.
    virtual void OnFastInstantiate() = 0;
    // After the object has been pushed into the cache, before it is deactivated.
    virtual void OnFastDestroy() = 0;
};

// For a behaviour that is an IFastPoolItem and may sit in pools that notify by message: call from its
// OnMessage so the pool's message reaches the same operations. True when the message was one of them.
inline bool DispatchPoolMessage(IFastPoolItem& item, std::string_view message) {
    if (message == "OnFastInstantiate") {
        item.OnFastInstantiate();
        return true;
    }
    if (message == "OnFastDestroy") {
        item.OnFastDestroy();
        return true;
    }
    return false;
}

}  // namespace Kestrel::Core::Runtime::Pool
