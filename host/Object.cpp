#include "host/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace host {
namespace detail {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
}  // namespace

std::vector<uint32_t>& Registry::generations() {
    // Slot 0 is never handed out, so an empty Ref (slot 0, generation 0) can never match it.
    static std::vector<uint32_t> gens{1u};
    data_ = gens.data();
    return gens;
}

uint32_t Registry::Acquire() {
    auto& free = FreeSlots();
    if (!free.empty()) {
        uint32_t s = free.back();
        free.pop_back();
        return s;
    }
    auto& gens = generations();
    gens.push_back(1);
    data_ = gens.data();
    // The free list never holds more slots than there are: with this room, releasing allocates nothing.
    free.reserve(gens.capacity());
    return static_cast<uint32_t>(gens.size() - 1);
}

void Registry::Release(uint32_t slot) {
    // The bump must come before reuse: a Ref made at generation 1 fails to match once this is 2,
    // even after a new object takes the slot.
    ++generations()[slot];
    FreeSlots().push_back(slot);
}

void ThrowDead(const std::type_info& type, bool wasEmpty) {
    throw DeadReferenceError(std::string(wasEmpty ? "empty reference to " : "reference to a destroyed ") +
                             TypeName(type));
}
}  // namespace detail

std::string TypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

namespace {
int32_t NextInstanceId() {
    static int32_t next = 0;
    return ++next;
}
}  // namespace

Object::Object()
    : slot_(detail::Registry::Acquire()),
      generation_(detail::Registry::Generation(slot_)),
      instanceId_(NextInstanceId()) {}

// Delegating to the default constructor keeps two objects from sharing, and later both releasing,
// one slot.
Object::Object(const Object&) : Object() {}

Object::~Object() { MarkDead(); }

void Object::MarkDead() {
    // The destructor calls this again after an early MarkDead; without the guard the slot would be
    // freed twice and handed to two objects.
    if (!alive_) return;
    alive_ = false;
    detail::Registry::Release(slot_);
}

}  // namespace host
