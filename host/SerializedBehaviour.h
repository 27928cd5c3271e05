#pragma once
// A behaviour whose designer data needs the serialization package (dictionaries and other shapes
// beyond plain fields). Our serialisation stores such data as ordinary C++ members, so this is a
// marker base with no state of its own.
#include "host/Behaviour.h"

namespace host {

class SerializedBehaviour : public Behaviour {
protected:
    SerializedBehaviour() = default;
    SerializedBehaviour(const SerializedBehaviour&) = default;
};

}  // namespace host
