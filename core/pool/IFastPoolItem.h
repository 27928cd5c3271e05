#pragma once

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

}  // namespace Kestrel::Core::Runtime::Pool
