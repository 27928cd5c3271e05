/*
 * Gives the fades their access to a graphic's alpha, testing the reference on each call because
 * the graphic may go away between ticks.
 */
#include "core/process/GraphicFade.h"

#include <string>

#include "host/Log.h"

namespace Kestrel::Core::Runtime::Process::detail {

float GraphicAlpha(const host::Ref<host::Graphic>& graphic, float fallback, std::string_view who) {
    if (graphic) return graphic->color.a;
    host::Log::Error(std::string(who) + ": the UI graphic is gone; fading from its default alpha");
    return fallback;
}

bool WriteGraphicAlpha(const host::Ref<host::Graphic>& graphic, float alpha, std::string_view who) {
    if (!graphic) {
        host::Log::Error(std::string(who) + ": the UI graphic is gone; the fade is cancelled");
        return false;
    }
    // The colour is read again for each write, so a tint set by other code during the fade
    // survives.
    host::Color c = graphic->color;
    c.a = alpha;
    graphic->color = c;
    return true;
}

}  // namespace Kestrel::Core::Runtime::Process::detail
