#pragma once
// EventDelegate<T>: a subscriber's callback for events of class T, with an identity of its own.
//
// Two delegates are equal when they call the same method on the same target object, or the same free
// function. A delegate made from any other callable (a lambda, a functor) gets a fresh identity when
// it is made; its copies share it, so the copy that AddListener returns is the token to remove it by.
//
// EventDelegate<> (T = GameEvent) is the bus's own wrapper type: the subscriber's delegate viewed as
// taking any GameEvent. The layout does not depend on T, so wrapping copies a few words and invoking
// a wrapper costs one indirect call; the stored call casts the event back to T, which is sound because
// the bus only hands a wrapper events of exactly that class.
//
// When the target is a host object, the delegate remembers its identity: an event raised after the
// object was destroyed is not delivered to it, and an error line says so.
#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/events/GameEvent.h"
#include "host/Log.h"
#include "host/Object.h"

namespace Kestrel::Core::Runtime::EventManager {

class EventManager;
template <class T = GameEvent>
class EventDelegate;

namespace detail {

class DelegateCore {
public:
    using Call = void (*)(const DelegateCore&, const GameEvent&);

    // An empty delegate has nothing to call; the bus refuses it.
    bool Empty() const { return call_ == nullptr; }

    friend bool operator==(const DelegateCore& a, const DelegateCore& b) {
        return a.call_ == b.call_ && a.target_ == b.target_ && std::memcmp(a.method_, b.method_, kMethodSize) == 0;
    }

    size_t Hash() const {
        uint64_t m[2];
        std::memcpy(m, method_, sizeof m);
        uint64_t h = reinterpret_cast<uintptr_t>(call_) * 0x9E3779B97F4A7C15ULL;
        h ^= reinterpret_cast<uintptr_t>(target_) + 0x7F4A7C159E3779B9ULL + (h << 6) + (h >> 2);
        h ^= m[0] + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        h ^= m[1] + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }

protected:
    // Room for a member-function pointer of a single- or multiple-inheritance class.
    static constexpr size_t kMethodSize = 16;

    template <class M>
    void StoreMethod(M method) {
        static_assert(sizeof(M) <= kMethodSize, "member-function pointer too large for an EventDelegate");
        std::memcpy(method_, &method, sizeof(M));
    }
    template <class M>
    M LoadMethod() const {
        M method;
        std::memcpy(&method, method_, sizeof(M));
        return method;
    }
    void RememberHostObject(const host::Object* object) {
        hostObject_ = true;
        slot_ = object->Slot();
        generation_ = object->Generation();
    }
    bool HostObjectGone() const {
        return hostObject_ && host::detail::Registry::Generation(slot_) != generation_;
    }

    Call call_ = nullptr;
    void* target_ = nullptr;
    alignas(uint64_t) unsigned char method_[kMethodSize] = {};
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool hostObject_ = false;
    std::shared_ptr<void> owned_;  // keeps a callable alive while any copy of its delegate exists

    friend class Kestrel::Core::Runtime::EventManager::EventManager;
};

void ReportDestroyedListener();

}  // namespace detail

template <class T>
class EventDelegate : public detail::DelegateCore {
    static_assert(std::is_base_of_v<GameEvent, T>, "events derive from GameEvent");

public:
    EventDelegate() = default;
    EventDelegate(std::nullptr_t) {}

    // The same method on the same object is the same delegate, however often it is made.
    template <class Obj, class C>
        requires std::is_convertible_v<Obj*, C*>
    EventDelegate(Obj* target, void (C::*method)(const T&)) {
        BindMember<Obj, C, decltype(method)>(target, method);
    }
    template <class Obj, class C>
        requires std::is_convertible_v<const Obj*, const C*>
    EventDelegate(const Obj* target, void (C::*method)(const T&) const) {
        BindMember<const Obj, const C, decltype(method)>(target, method);
    }

    EventDelegate(void (*function)(const T&)) {
        if (!function) return;
        StoreMethod(function);
        call_ = &CallFunction;
    }

    // Any other callable: a new identity, shared by the copies of this delegate.
    template <class F>
        requires(!std::is_base_of_v<detail::DelegateCore, std::decay_t<F>> &&
                 !std::is_pointer_v<std::decay_t<F>> && !std::is_function_v<std::remove_reference_t<F>> &&
                 std::invocable<std::decay_t<F>&, const T&>)
    EventDelegate(F&& callable) {
        using Fn = std::decay_t<F>;
        auto held = std::make_shared<Fn>(std::forward<F>(callable));
        target_ = held.get();
        owned_ = std::move(held);
        call_ = &CallCallable<Fn>;
    }

    void operator()(const T& e) const {
        if (call_) call_(*this, e);
    }

private:
    // Only the bus makes wrappers, and it hands each one only events of the wrapped delegate's class.
    friend class Kestrel::Core::Runtime::EventManager::EventManager;
    explicit EventDelegate(const detail::DelegateCore& wrapped) : DelegateCore(wrapped) {}

    template <class Obj, class C, class M>
    void BindMember(Obj* target, M method) {
        if (!target || !method) return;
        C* base = target;
        target_ = const_cast<void*>(static_cast<const void*>(base));
        StoreMethod(method);
        if constexpr (std::is_base_of_v<host::Object, std::remove_const_t<Obj>>) {
            RememberHostObject(static_cast<const host::Object*>(target));
            call_ = &CallMember<C, M, true>;
        } else {
            call_ = &CallMember<C, M, false>;
        }
    }

    template <class C, class M, bool CheckHostObject>
    static void CallMember(const DelegateCore& core, const GameEvent& e) {
        const auto& self = static_cast<const EventDelegate&>(core);
        if constexpr (CheckHostObject) {
            if (self.HostObjectGone()) {
                detail::ReportDestroyedListener();
                return;
            }
        }
        C* target = static_cast<C*>(self.target_);
        (target->*self.template LoadMethod<M>())(static_cast<const T&>(e));
    }

    static void CallFunction(const DelegateCore& core, const GameEvent& e) {
        const auto& self = static_cast<const EventDelegate&>(core);
        self.template LoadMethod<void (*)(const T&)>()(static_cast<const T&>(e));
    }

    template <class Fn>
    static void CallCallable(const DelegateCore& core, const GameEvent& e) {
        (*static_cast<Fn*>(static_cast<const EventDelegate&>(core).target_))(static_cast<const T&>(e));
    }
};

}  // namespace Kestrel::Core::Runtime::EventManager

template <class T>
struct std::hash<Kestrel::Core::Runtime::EventManager::EventDelegate<T>> {
    size_t operator()(const Kestrel::Core::Runtime::EventManager::EventDelegate<T>& d) const { return d.Hash(); }
};
