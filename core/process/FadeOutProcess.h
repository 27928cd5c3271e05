#pragma once
// Fades a UI graphic's alpha over a duration, by default from 0 to 1 (the constructors and what a
// gone graphic does are described in GraphicFadeProcess.h).
// Pass alphas as floats: an integer literal matches the bool and the float overloads alike.
#include "core/process/GraphicFadeProcess.h"

namespace Kestrel::Core::Runtime::Process {

struct FadeOutDirection {
    static constexpr float start = 0.0f;
    static constexpr float end = 1.0f;
    static constexpr const char* name = "FadeOutProcess";
};

class FadeOutProcess : public GraphicFadeProcess<FadeOutDirection> {
public:
    using GraphicFadeProcess::GraphicFadeProcess;
};

}  // namespace Kestrel::Core::Runtime::Process
