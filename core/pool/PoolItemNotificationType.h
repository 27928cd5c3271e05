#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::Pool {

// How a pool tells an object that it was taken out ("OnFastInstantiate") or put back ("OnFastDestroy").
enum class PoolItemNotificationType : int32_t {
    None = 0,              // nothing is delivered
    Interface = 1,         // every IFastPoolItem component of the object itself
    SendMessage = 2,       // the named message to the behaviours of the object itself
    BroadcastMessage = 3,  // the named message to the behaviours of the object and its descendants
};

}  // namespace Kestrel::Core::Runtime::Pool
