#pragma once
namespace Kestrel::Core::Runtime::Pool {

// An object that a MemoryPool hands out again after putting it back into its initial state.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void Reset() = 0;
};

}  // namespace Kestrel::Core::Runtime::Pool
