#pragma once
// Fades a UI graphic's alpha over a duration, by default from 1 to 0 (the constructors and what a
// gone graphic does are described in GraphicFadeProcess.h).
// Pass alphas as floats: an integer literal matches the bool and the float overloads alike.
#include "core/process/GraphicFadeProcess.h"

namespace Kestrel::Core::Runtime::Process {

struct FadeInDirection {
    static constexpr float start = 1.0f;
    static constexpr float end = 0.0f;
    static constexpr const char* name = "FadeInProcess";
};

class FadeInProcess : public GraphicFadeProcess<FadeInDirection> {
public:
    using GraphicFadeProcess::GraphicFadeProcess;
};

}  // namespace Kestrel::Core::Runtime::Process
