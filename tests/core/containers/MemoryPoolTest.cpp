#include "core/containers/MemoryPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

#include "host/Log.h"

using Kestrel::Core::Runtime::Pool::IPoolable;
using Kestrel::Core::Runtime::Pool::MemoryPool;

namespace {

struct Item : IPoolable {
    static inline std::atomic<int> made{0};
    Item() { ++made; }
    void Reset() override {
        ++resets;
        value = 0;
        holder = -1;
    }
    int resets = 0;
    int value = 0;
    int holder = -1;
};

// An item that owns a child from the same pool and hands it back when it is reset itself.
struct Node : IPoolable {
    MemoryPool<Node>* pool = nullptr;
    std::unique_ptr<Node> child;
    int resets = 0;
    void Reset() override {
        ++resets;
        if (child) pool->Free(std::move(child));
    }
};

}  // namespace

// Free runs Reset under the pool's lock; a reset that frees into the same pool re-enters it on the
// same thread. The test passing at all is the point: a plain lock would never return.
TEST(MemoryPoolTest, AResetThatFreesItsChildrenIntoTheSamePoolReturns) {
    MemoryPool<Node> pool(0);
    auto root = pool.Get();
    Node* raw[3] = {root.get(), nullptr, nullptr};
    Node* at = root.get();
    for (int depth = 1; depth < 3; ++depth) {
        at->pool = &pool;
        at->child = pool.Get();
        at = at->child.get();
        raw[depth] = at;
    }
    pool.Free(std::move(root));
    ASSERT_EQ(pool.Count(), 3u);
    for (Node* n : raw) EXPECT_EQ(n->resets, 1);
    // Each child went back before its parent, so the root comes out first.
    EXPECT_EQ(pool.Get().get(), raw[0]);
    EXPECT_EQ(pool.Get().get(), raw[1]);
    EXPECT_EQ(pool.Get().get(), raw[2]);
}

TEST(MemoryPoolTest, GetBeyondTheMadeObjectsMakesOneAndEveryFreeResetsOnce) {
    Item::made = 0;
    MemoryPool<Item> pool(2);
    EXPECT_EQ(Item::made, 2);
    EXPECT_EQ(pool.Count(), 2u);

    auto a = pool.Get();
    auto b = pool.Get();
    EXPECT_EQ(Item::made, 2);
    auto c = pool.Get();
    EXPECT_EQ(Item::made, 3);
    EXPECT_EQ(pool.Count(), 0u);
    const std::set<Item*> distinct{a.get(), b.get(), c.get()};
    EXPECT_EQ(distinct.size(), 3u);

    a->value = 7;
    Item* raw[] = {a.get(), b.get(), c.get()};
    pool.Free(std::move(a));
    pool.Free(std::move(b));
    pool.Free(std::move(c));
    EXPECT_EQ(pool.Count(), 3u);
    for (Item* item : raw) {
        EXPECT_EQ(item->resets, 1);
        EXPECT_EQ(item->value, 0);
    }
}

TEST(MemoryPoolTest, LastReturnedIsFirstHandedOut) {
    MemoryPool<Item> pool(2);
    auto a = pool.Get();
    auto b = pool.Get();
    Item* first = a.get();
    Item* second = b.get();
    pool.Free(std::move(a));
    pool.Free(std::move(b));
    EXPECT_EQ(pool.Get().get(), second);
    EXPECT_EQ(pool.Get().get(), first);
}

TEST(MemoryPoolTest, NonPositiveCountMakesNothingUpFront) {
    for (int count : {0, -3}) {
        Item::made = 0;
        MemoryPool<Item> pool(count);
        EXPECT_EQ(pool.Count(), 0u) << count;
        EXPECT_EQ(Item::made, 0) << count;
        EXPECT_NE(pool.Get(), nullptr) << count;
    }
}

TEST(MemoryPoolTest, FreeOfAnEmptyItemLogsAndKeepsThePool) {
    MemoryPool<Item> pool(1);
    host::LogCapture log;
    pool.Free(nullptr);
    EXPECT_EQ(pool.Count(), 1u);
    EXPECT_EQ(log.Count(host::LogLevel::Error), 1u);
}

// Two threads holding the same object at once would overwrite each other's mark; the sanitizers and
// the final count catch a lost or doubled object.
TEST(MemoryPoolTest, SharedBetweenThreadsEveryObjectHasOneHolderAtATime) {
    constexpr int kThreads = 8;
    constexpr int kCycles = 5000;
    MemoryPool<Item> pool(4);
    std::atomic<int> clashes{0};
    std::atomic<int> resets{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCycles; ++i) {
                auto item = pool.Get();
                if (item->holder != -1) ++clashes;
                item->holder = t;
                item->value += i;
                if (item->holder != t) ++clashes;
                pool.Free(std::move(item));
                ++resets;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(clashes, 0);
    EXPECT_EQ(resets, kThreads * kCycles);
    // Every object made, up front or on demand, came back.
    EXPECT_GE(pool.Count(), 4u);
    EXPECT_LE(pool.Count(), static_cast<size_t>(4 + kThreads));
    int totalResets = 0;
    std::vector<std::unique_ptr<Item>> drained;
    while (pool.Count() > 0) drained.push_back(pool.Get());
    for (auto& item : drained) {
        totalResets += item->resets;
        EXPECT_EQ(item->holder, -1);
    }
    EXPECT_EQ(totalResets, kThreads * kCycles);
}
