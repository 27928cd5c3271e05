#pragma once
// What FadeInProcess and FadeOutProcess share: reading a UI graphic's alpha when a fade is made, and
// writing the fade's alpha to it on each tick.
#include <string_view>

#include "host/Graphic.h"

namespace Kestrel::Core::Runtime::Process::detail {

// The graphic's alpha, or fallback with an error line (naming who asked) when it is gone.
float GraphicAlpha(const host::Ref<host::Graphic>& graphic, float fallback, std::string_view who);
// Writes alpha, keeping red, green and blue. Returns false, with an error line, when it is gone.
bool WriteGraphicAlpha(const host::Ref<host::Graphic>& graphic, float alpha, std::string_view who);

}  // namespace Kestrel::Core::Runtime::Process::detail
