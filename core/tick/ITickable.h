#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::TickManager {

// An object the tick manager updates once a frame. Objects of one group key are updated together,
// groups in the order their keys were first registered.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual int32_t GetId() = 0;
    virtual void OnTickableEnabled() = 0;
    virtual void OnTickableDisabled() = 0;
    virtual void OnTickableUpdated(float dt) = 0;
    virtual void SetListIndex(int32_t index) = 0;
    virtual int32_t GetListIndex() = 0;
};

}  // namespace Kestrel::Core::Runtime::TickManager
