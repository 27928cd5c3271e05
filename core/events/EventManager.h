#pragma once
// EventManager: a process-wide publish/subscribe bus keyed by event class.
//
// Listeners subscribe a delegate typed on one event class and receive every raised event whose
// run-time class is exactly that class (not a class derived from it). Listeners of a class are called
// in subscription order; adding a delegate that is already subscribed does nothing, and one removal
// unsubscribes it. A listener that throws stops delivery to those behind it and the exception reaches
// the caller of Raise. Subscribers remove their delegates before they go away.
//
//     bus.AddListener<Hit>({this, &Gate::OnHit});          // removed by the same method and object
//     auto token = bus.AddListener<Hit>([](const Hit&) {}); // removed by the returned delegate
//     bus.RemoveListener<Hit>(token);
//
// Choices:
// - Events are delivered as const references; Raise takes any event, temporaries included.
// - Subscribing or unsubscribing from inside a listener is safe and takes effect from the next raise:
//   the raise in progress goes on over the listeners it started with.
// - An empty delegate (no function, or a method without an object) is refused with an error line.
// - Instance() is the bus everyone shares; a bus made directly works the same and is a bus of its own.
//
// Main thread only: neither the lazy creation of the shared bus nor its maps are guarded.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <unordered_set>
#include <vector>

#include "core/events/EventDelegate.h"
#include "core/events/GameEvent.h"

namespace Kestrel::Core::Runtime::EventManager {

namespace detail {
// A dense number per event class, so a raise finds its listeners by index instead of by hashing.
uint32_t RegisterEventClass(const std::type_info& type);
bool FindEventClass(const std::type_info& type, uint32_t& id);
template <class T>
uint32_t EventClassId() {
    static const uint32_t id = RegisterEventClass(typeid(T));
    return id;
}
}  // namespace detail

class EventManager {
public:
    template <class T>
    using EventDelegate = Kestrel::Core::Runtime::EventManager::EventDelegate<T>;

    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    static EventManager& Instance();

    // Returns the delegate as subscribed: for a lambda, the token to remove it by.
    template <class T>
    EventDelegate<T> AddListener(EventDelegate<T> del) {
        static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");
        Add(detail::EventClassId<T>(), Kestrel::Core::Runtime::EventManager::EventDelegate<>(del));
        return del;
    }
    template <class T, class Obj, class C>
    EventDelegate<T> AddListener(Obj* target, void (C::*method)(const T&)) {
        return AddListener<T>(EventDelegate<T>(target, method));
    }

    template <class T>
    void RemoveListener(const EventDelegate<T>& del) {
        Remove(detail::EventClassId<T>(), Kestrel::Core::Runtime::EventManager::EventDelegate<>(del));
    }
    template <class T, class Obj, class C>
    void RemoveListener(Obj* target, void (C::*method)(const T&)) {
        RemoveListener<T>(EventDelegate<T>(target, method));
    }

    // Delivers e to the listeners of its run-time class.
    template <class E>
    void Raise(const E& e) {
        static_assert(std::is_base_of_v<GameEvent, E>, "events derive from GameEvent");
        if constexpr (!std::is_final_v<E>) {
            // Seen through a base class: find the listeners of the class it really is.
            if (typeid(e) != typeid(E)) {
                RaiseAs(typeid(e), e);
                return;
            }
        }
        const uint32_t id = detail::EventClassId<E>();
        if (id < delegates.size()) {
            if (DelegateList* list = delegates[id].get()) Invoke(*list, e);
        }
    }

    // Subscriptions currently held.
    int32_t DelegateLookupCount() const { return static_cast<int32_t>(delegateLookup.size()); }
    // Event classes that have at least one listener.
    int32_t DelegateClassCount() const { return classCount; }

private:
    using Wrapper = Kestrel::Core::Runtime::EventManager::EventDelegate<>;

    struct DelegateList {
        std::vector<Wrapper> items;
        uint32_t raising = 0;
        // Lists replaced while a raise was walking them; freed when the outermost raise ends.
        std::vector<std::vector<Wrapper>> retired;
    };

    struct RaiseScope {
        explicit RaiseScope(DelegateList& l) : list(l) { ++list.raising; }
        ~RaiseScope() {
            if (--list.raising == 0 && !list.retired.empty()) list.retired.clear();
        }
        DelegateList& list;
    };

    static void Invoke(DelegateList& list, const GameEvent& e) {
        if (list.items.empty()) return;
        RaiseScope scope(list);
        const Wrapper* items = list.items.data();
        const size_t count = list.items.size();
        for (size_t i = 0; i < count; ++i) items[i].call_(items[i], e);
    }

    void RaiseAs(const std::type_info& type, const GameEvent& e);
    void Add(uint32_t classId, const Wrapper& wrapper);
    void Remove(uint32_t classId, const Wrapper& wrapper);
    // The list of a class, ready to be changed without disturbing a raise that is walking it.
    std::vector<Wrapper>& Editable(DelegateList& list);

    // By event class id. A list is never freed, only emptied, so a raise can hold on to it while
    // listeners come and go; a class whose list is empty has no entry.
    std::vector<std::unique_ptr<DelegateList>> delegates;
    // The subscribed delegates. A wrapper is its delegate viewed as taking a GameEvent, with the same
    // identity, so the lookup needs no separate value to find it again on removal.
    std::unordered_set<Wrapper> delegateLookup;
    int32_t classCount = 0;
};

}  // namespace Kestrel::Core::Runtime::EventManager
