#pragma once
#include <cstdint>

// The camera shots of the gameplay scene.
enum class CamState : int32_t { Ready = 0, Ingame = 1, EndFail = 2 };
