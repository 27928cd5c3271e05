#pragma once
// MemoryPool<T>: a lock-protected free list of plain objects, reset on return.
//
// Objects are made up front and handed out as std::unique_ptr, so an object keeps its identity while
// it travels between pool and user, and a warm pool allocates nothing (the free list's capacity is
// reserved for maxCount). The last object returned is the first handed out. Get and Free each hold
// the pool's lock for their whole body, Reset included, so one pool may be shared between threads.
// The lock is recursive: an item's Reset may hand its own children back to the same pool (or take
// one out) on the thread that already holds it.
//
// Choices: an empty item given to Free is ignored with an error line instead of failing; the free
// list has no upper bound, so it grows past maxCount when more objects come back than were made.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "core/containers/IPoolable.h"
#include "host/Log.h"

namespace Kestrel::Core::Runtime::Pool {

template <class T>
class MemoryPool {
    static_assert(std::is_base_of_v<IPoolable, T>, "MemoryPool<T> needs T to implement IPoolable");
    static_assert(std::is_default_constructible_v<T>, "MemoryPool<T> needs T to be made with no arguments");

public:
    explicit MemoryPool(int32_t maxCount) {
        if (maxCount <= 0) return;
        _items.reserve(static_cast<size_t>(maxCount));
        for (int32_t i = 0; i < maxCount; ++i) _items.push_back(std::make_unique<T>());
    }
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    std::unique_ptr<T> Get() {
        std::lock_guard<std::recursive_mutex> lock(_sync);
        if (_items.empty()) return std::make_unique<T>();
        std::unique_ptr<T> item = std::move(_items.back());
        _items.pop_back();
        return item;
    }

    void Free(std::unique_ptr<T> item) {
        if (!item) {
            host::Log::Error("MemoryPool.Free was given an empty item; nothing was returned to the pool");
            return;
        }
        std::lock_guard<std::recursive_mutex> lock(_sync);
        item->Reset();
        _items.push_back(std::move(item));
    }

    // Objects waiting in the free list.
    size_t Count() const {
        std::lock_guard<std::recursive_mutex> lock(_sync);
        return _items.size();
    }

private:
    std::vector<std::unique_ptr<T>> _items;
    mutable std::recursive_mutex _sync;
};

}  // namespace Kestrel::Core::Runtime::Pool
