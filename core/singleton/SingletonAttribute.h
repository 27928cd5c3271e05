#pragma once
// Class settings of a singleton: the resource-folder template its instance is cloned from when none
// is in the scene, and whether the instance found in the scene survives scene loads.
//
// A class carries the attribute by declaring
//     static const SingletonAttribute* GetSingletonAttribute() { static const SingletonAttribute a{"Name", true}; return &a; }
// Subclasses inherit it, as static members are inherited.
#include <string>

namespace Kestrel::Core::Runtime::Singleton {

struct SingletonAttribute {
    std::string Name;
    bool IsDontDestroy = false;
    SingletonAttribute(std::string _name, bool _isDontDestroy) : Name(std::move(_name)), IsDontDestroy(_isDontDestroy) {}
    explicit SingletonAttribute(std::string _name) : Name(std::move(_name)) {}
};

// A second marker of the same shape; nothing reads it.
struct PrefabAttribute {
    std::string Name;
    bool Persistent = false;
    PrefabAttribute(std::string name, bool persistent) : Name(std::move(name)), Persistent(persistent) {}
    explicit PrefabAttribute(std::string name) : Name(std::move(name)) {}
};

}  // namespace Kestrel::Core::Runtime::Singleton
