#pragma once
// The resource folder: object templates registered by name and loadable at run time.
#include <string>
#include <string_view>
#include <vector>

#include "host/Object.h"

namespace host {

class SceneObject;

class Resources {
public:
    void Register(std::string name, SceneObject& objectTemplate);
    // The template of that name, or null.
    SceneObject* Load(std::string_view name) const;
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        std::string name;
        Ref<SceneObject> object;
    };
    std::vector<Entry> entries_;
};

}  // namespace host
