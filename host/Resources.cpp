/*
 * Finds templates by a linear search over their names, which stay unique because registering a
 * name again replaces its object.
 */
#include "host/Resources.h"

#include "host/SceneObject.h"

namespace host {

void Resources::Register(std::string name, SceneObject& objectTemplate) {
    for (auto& e : entries_)
        if (e.name == name) {
            e.object = &objectTemplate;
            return;
        }
    entries_.push_back({std::move(name), &objectTemplate});
}

// Names must match exactly, case included.
SceneObject* Resources::Load(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return e.object.Get();
    return nullptr;
}

}  // namespace host
