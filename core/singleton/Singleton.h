#pragma once
// Singleton<T>: the base of every manager of which one object may live at a time.
//
// When the host wakes the behaviour, the base settles which object is the instance, removes duplicates
// and calls the class's own Init once on the surviving object. Instance() is a plain read with no
// lookup: it is empty until an object of T has woken, and turns empty (compares equal to null) when
// that object is destroyed, until the next object of T wakes.
#include <string>
#include <vector>

#include "core/singleton/SingletonAttribute.h"
#include "host/Host.h"
#include "host/Log.h"
#include "host/SerializedBehaviour.h"

namespace Kestrel::Core::Runtime::Singleton {

namespace detail {

// Lets tests run the lookup by itself, as the wake-up handler does.
struct SingletonAccess;

template <class T, class Base>
class SingletonCore : public Base {
public:
    static const host::Ref<T>& Instance() { return _instance; }

    // The attribute of classes that declare none.
    static const SingletonAttribute* GetSingletonAttribute() { return nullptr; }

    virtual void Init() = 0;

    void OnWake() final {
        host::Host& h = this->Owner().GetHost();
        T* self = static_cast<T*>(this);
        const std::vector<T*> found = h.template FindObjectsOfType<T>();
        if (found.size() >= 2) {
            GetInstance();
            if (_instance.Get() == self) {
                self->Init();
            } else if (this->IsAlive()) {
                h.DestroyAtEndOfFrame(this->Owner());
            }
            return;
        }
        GetInstance();
        self->Init();
    }

protected:
    SingletonCore() = default;
    SingletonCore(const SingletonCore&) = default;

private:
    friend struct SingletonAccess;
    static void SetInstance(T* value) { _instance.Reset(value); }

    static void GetInstance() {
        if (_instance) return;
        const SingletonAttribute* attribute = T::GetSingletonAttribute();
        host::Host& h = host::Host::Current();
        const std::string typeName = host::TypeName<T>();
        const std::vector<T*> found = h.template FindObjectsOfType<T>();
        if (!found.empty()) {
            SetInstance(found.front());
            if (found.size() >= 2) {
                host::Log::Warning("There is more than one instance of Singleton of type \"" + typeName +
                                   "\". Keeping the first. Destroying the others.");
                for (size_t i = 1; i < found.size(); ++i)
                    if (found[i]->IsAlive()) h.Destroy(found[i]->Owner());
            }
            if (attribute && attribute->IsDontDestroy) h.KeepAcrossSceneLoads(found.front()->Owner());
            return;
        }
        if (!attribute) {
            host::Log::Error(typeName + "class does not have SingletonAttribute ! Please add SingletonAttribute for " +
                             typeName);
        } else if (attribute->Name.empty()) {
            host::Log::Error("Cannot find prefab of " + typeName);
        } else if (host::SceneObject* prefab = h.GetResources().Load(attribute->Name)) {
            // The clone wakes only once it is the instance, so its own wake-up finds the lookup
            // settled and runs Init without marking it to survive scene loads.
            h.BeginBatch();
            host::SceneObject& clone = h.Instantiate(*prefab);
            SetInstance(clone.Get<T>());
            clone.SetName(typeName);
            h.EndBatch();
            return;
        } else {
            host::Log::Error("Cannot find prefab of " + typeName + "! Put prefab of" + typeName +
                             " into Resources folder");
        }
        SetInstance(nullptr);
    }

    static inline host::Ref<T> _instance;
};

}  // namespace detail

template <class T>
class Singleton : public detail::SingletonCore<T, host::Behaviour> {
protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;
};

template <class T>
class SerializedSingleton : public detail::SingletonCore<T, host::SerializedBehaviour> {
protected:
    SerializedSingleton() = default;
    SerializedSingleton(const SerializedSingleton&) = default;
};

}  // namespace Kestrel::Core::Runtime::Singleton
