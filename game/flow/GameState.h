#pragma once
#include <cstdint>

// The phase marker of the game flow controller.
enum class GameState : uint8_t { Ready = 0, Ingame = 1, End = 2 };
