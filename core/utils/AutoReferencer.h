#pragma once
#include "host/Behaviour.h"

namespace Kestrel::Core::Runtime::Utils {

// A behaviour base for classes that reference themselves by type; it adds nothing yet.
template <class T>
class AutoReferencer : public host::Behaviour {
protected:
    AutoReferencer() = default;
};

}  // namespace Kestrel::Core::Runtime::Utils
