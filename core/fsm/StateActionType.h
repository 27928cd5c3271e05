#pragma once
#include <cstdint>

namespace Kestrel::Core::Runtime::FSM {

// Which hook a pass over a state's actions calls. Internal to the machine; there is no value 0.
enum class StateActionType : uint8_t { OnEnter = 1, OnExit = 2, OnUpdate = 3, OnDestroy = 4 };

}  // namespace Kestrel::Core::Runtime::FSM
