#include "core/tick/TickManager.h"

#include <algorithm>
#include <exception>

#include "core/tick/TickableBehaviour.h"
#include "host/Host.h"

namespace Kestrel::Core::Runtime::TickManager {

void TickManager::Init() {
    // Sized up front so registration does not reallocate in normal use.
    keyList = std::vector<int32_t>();
    keyList.reserve(1000);
    _tickableDict = TickableGroups();
    _tickableDict.reserve(1000);
    _tickableList = std::vector<ITickable*>();
    _tickableList.reserve(1000);
    // Tickables activated before this manager (earlier in the same scene load) join now.
    TickableBehaviour::RegisterWaiting(*this);
}

void TickManager::AddTickable(ITickable* tickable) {
    if (!tickable) return;
    const int32_t key = tickable->GetId();
    auto it = _tickableDict.find(key);
    if (it == _tickableDict.end()) {
        it = _tickableDict.emplace(key, std::vector<ITickable*>()).first;
        it->second.reserve(500);
        keyList.push_back(key);
    }
    it->second.push_back(tickable);
    tickable->SetListIndex(static_cast<int32_t>(it->second.size()) - 1);
}

namespace {
bool EraseFirst(std::vector<ITickable*>& list, ITickable* tickable) {
    auto at = std::find(list.begin(), list.end(), tickable);
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}
}  // namespace

void TickManager::RemoveTickable(ITickable* tickable) {
    if (!tickable) return;
    auto it = _tickableDict.find(tickable->GetId());
    if (it != _tickableDict.end() && EraseFirst(it->second, tickable)) return;
    // Its key changed since it registered: still find it, or the manager would keep a pointer to an
    // object that is about to go away.
    for (int32_t key : keyList)
        if (EraseFirst(_tickableDict.find(key)->second, tickable)) return;
}

void TickManager::OnUpdate() {
    host::Host& h = Owner().GetHost();
    for (size_t i = 0; i < keyList.size(); ++i) {
        // Map nodes stay put when the map grows, so the reference survives registrations of new groups.
        std::vector<ITickable*>& list = _tickableDict.find(keyList[i])->second;
        if (list.empty()) continue;
        for (size_t j = 0; j < list.size(); ++j) {
            ITickable* t = list[j];
            try {
                t->OnTickableUpdated(h.DeltaTime());
            } catch (...) {
                host::Host::ReportException(dynamic_cast<const host::Component*>(t), std::current_exception());
            }
        }
    }
}

}  // namespace Kestrel::Core::Runtime::TickManager
