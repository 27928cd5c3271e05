// The front-end's setting files: render.json, sounds.json and sprites.json. The first byte picks the
// file, the rest is its content. A file that fails its check is thrown away whole (the built-in look,
// no sound, no sprites) with an error naming it; none may crash or exhaust memory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/RenderData.h"
#include "app/SoundPlayer.h"
#include "host/Log.h"
#include "host/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    if (size == 0) return 0;
    const std::string path = ScratchDir() + "/settings.json";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    WriteFile(path, text);
    host::LogCapture log;
    switch (data[0] % 3) {
        case 0: {
            RenderData look;
            const RenderData builtIn;
            std::string error;
            if (!LoadRenderData(path, look, error)) {
                if (error.rfind(path, 0) != 0) Broken("a refused render file is not named: " + error);
                if (look.segments != builtIn.segments || look.fogEnd != builtIn.fogEnd)
                    Broken("a refused render file changed the look");
            } else if (look.segments < 6 || look.segments > 128) {
                Broken("a checked render file gave " + std::to_string(look.segments) + " segments");
            }
            break;
        }
        case 1: {
            SoundPlayer player;
            if (!player.Load(path) && log.Count(host::LogLevel::Error) == 0) Broken("a refused sound file said nothing");
            break;
        }
        default: {
            host::Sprites::Clear();
            std::string error;
            if (!host::Sprites::LoadText(text, path, &error) && !host::Sprites::All().empty())
                Broken("a refused sprite file registered sprites");
            host::Sprites::Clear();
            break;
        }
    }
    return 0;
}
