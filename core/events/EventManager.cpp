#include "core/events/EventManager.h"

#include <algorithm>
#include <typeindex>
#include <unordered_map>

#include "host/Log.h"

namespace Kestrel::Core::Runtime::EventManager {

namespace detail {
namespace {
std::unordered_map<std::type_index, uint32_t>& EventClasses() {
    static std::unordered_map<std::type_index, uint32_t> classes;
    return classes;
}
}  // namespace

uint32_t RegisterEventClass(const std::type_info& type) {
    auto& classes = EventClasses();
    return classes.try_emplace(std::type_index(type), static_cast<uint32_t>(classes.size())).first->second;
}

bool FindEventClass(const std::type_info& type, uint32_t& id) {
    // Hashing a type_index hashes the class's name; the address of its type information is almost
    // always the same object for the same class, so look that up first.
    static std::unordered_map<const std::type_info*, uint32_t> byAddress;
    if (const auto hit = byAddress.find(&type); hit != byAddress.end()) {
        id = hit->second;
        return true;
    }
    const auto& classes = EventClasses();
    const auto it = classes.find(std::type_index(type));
    if (it == classes.end()) return false;
    id = it->second;
    byAddress.emplace(&type, id);
    return true;
}

void ReportDestroyedListener() {
    host::Log::Error("An event listener's object was destroyed without removing its listener; the event was not "
                     "delivered to it");
}
}  // namespace detail

EventManager& EventManager::Instance() {
    static EventManager* instance = new EventManager();  // lives to the end of the process
    return *instance;
}

void EventManager::RaiseAs(const std::type_info& type, const GameEvent& e) {
    uint32_t id = 0;
    // A class nobody ever subscribed to has no number yet, and so no listeners.
    if (!detail::FindEventClass(type, id) || id >= delegates.size()) return;
    if (DelegateList* list = delegates[id].get()) Invoke(*list, e);
}

std::vector<EventManager::Wrapper>& EventManager::Editable(DelegateList& list) {
    if (list.raising > 0) {
        // Keep the walked buffer where it is and give the list a copy to change.
        list.retired.push_back(std::move(list.items));
        list.items = list.retired.back();
    }
    return list.items;
}

void EventManager::Add(uint32_t classId, const Wrapper& wrapper) {
    if (wrapper.Empty()) {
        host::Log::Error("EventManager.AddListener was given an empty callback; nothing was subscribed");
        return;
    }
    if (!delegateLookup.insert(wrapper).second) return;
    if (classId >= delegates.size()) delegates.resize(classId + 1);
    if (!delegates[classId]) delegates[classId] = std::make_unique<DelegateList>();
    DelegateList& list = *delegates[classId];
    if (list.items.empty()) ++classCount;
    Editable(list).push_back(wrapper);
}

void EventManager::Remove(uint32_t classId, const Wrapper& wrapper) {
    const auto found = delegateLookup.find(wrapper);
    if (found == delegateLookup.end()) return;
    if (classId < delegates.size() && delegates[classId]) {
        DelegateList& list = *delegates[classId];
        auto& items = Editable(list);
        const auto it = std::find(items.begin(), items.end(), wrapper);
        if (it != items.end()) {
            items.erase(it);
            if (items.empty()) --classCount;
        }
    }
    delegateLookup.erase(found);
}

}  // namespace Kestrel::Core::Runtime::EventManager
