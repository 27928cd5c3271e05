#pragma once
// Host objects and host object equality.
//
// Every scene object and component is a host::Object with a slot in a process-wide registry. A
// destroyed object's slot changes generation at once, so every host::Ref<T> that points at it
// compares equal to null from that moment, although the memory itself is freed later at a safe point
// (see Host.h). Dereferencing a dead or empty Ref throws DeadReferenceError; the frame loop catches it
// and logs it with the name of the object whose handler was running, and the game goes on.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace host {

class DeadReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Readable name of a C++ type ("GameController", "Kestrel::Core::Runtime::Tick::TickManager").
std::string TypeName(const std::type_info& type);
template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

namespace detail {
struct Registry {
    static uint32_t Acquire();               // returns a slot
    static void Release(uint32_t slot);      // bumps the slot's generation and frees it for reuse
    // Read straight from the table's storage: every reference checks it, most of them every frame.
    // Only slots that have been handed out are read, so the storage is there by then.
    static uint32_t Generation(uint32_t slot) { return data_[slot]; }
    static std::vector<uint32_t>& generations();
    inline static const uint32_t* data_ = nullptr;  // generations().data(), kept as the table grows
};
[[noreturn]] void ThrowDead(const std::type_info& type, bool wasEmpty);
}  // namespace detail

class Object {
public:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    int32_t InstanceId() const { return instanceId_; }
    bool IsAlive() const { return alive_; }
    uint32_t Slot() const { return slot_; }
    uint32_t Generation() const { return generation_; }

protected:
    // Ends the object's identity: every Ref to it now compares equal to null.
    void MarkDead();

private:
    uint32_t slot_;
    uint32_t generation_;
    int32_t instanceId_;
    bool alive_ = true;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.Raw()), slot_(other.SlotId()), gen_(other.Gen()) {}

    void Reset(T* p = nullptr) {
        ptr_ = p;
        if (p) {
            slot_ = static_cast<const Object*>(p)->Slot();
            gen_ = static_cast<const Object*>(p)->Generation();
        } else {
            slot_ = gen_ = 0;
        }
    }

    bool Alive() const { return ptr_ && detail::Registry::Generation(slot_) == gen_; }
    explicit operator bool() const { return Alive(); }
    T* Get() const { return Alive() ? ptr_ : nullptr; }
    T* operator->() const {
        if (!Alive()) detail::ThrowDead(typeid(T), ptr_ == nullptr);
        return ptr_;
    }
    T& operator*() const { return *operator->(); }

    // The pointer as stored, alive or not; used when remapping clones. Never dereference it.
    T* Raw() const { return ptr_; }
    uint32_t SlotId() const { return slot_; }
    uint32_t Gen() const { return gen_; }

    friend bool operator==(const Ref& a, std::nullptr_t) { return !a.Alive(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Cloning a hierarchy hands each component's declared references to a visitor, which points those
// that refer inside the cloned hierarchy at their copies. References outside stay as they are.
class ReferenceVisitor {
public:
    virtual ~ReferenceVisitor() = default;
    virtual Object* Map(Object* original) = 0;

    template <class T>
    void operator()(Ref<T>& ref) {
        if (!ref.Raw()) return;
        Object* mapped = Map(static_cast<Object*>(ref.Raw()));
        if (mapped != static_cast<Object*>(ref.Raw())) ref.Reset(dynamic_cast<T*>(mapped));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }
    template <class T, size_t N>
    void operator()(Ref<T> (&refs)[N]) {
        for (auto& r : refs) (*this)(r);
    }
};

}  // namespace host
