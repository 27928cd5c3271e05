// The setting files: render.json, sounds.json, sprites.json and the game's feedback.json. The first
// byte picks the file, the rest is its content. A file that fails its check is thrown away whole (the
// built-in look, no sound, no sprites, no hit feedback) with an error naming it; none may crash or
// exhaust memory, and one that passes asks for no more objects than the check allows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/RenderData.h"
#include "app/SoundPlayer.h"
#include "game/combat/CombatFeedback.h"
#include "game/data/GameDataLoader.h"
#include "host/Log.h"
#include "host/Sprites.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    if (size == 0) return 0;
    const std::string path = ScratchDir() + "/settings.json";
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    WriteFile(path, text);
    host::LogCapture log;
    switch (data[0] % 4) {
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
        case 3: {
            CombatFeedback look;
            std::vector<DataProblem> problems;
            if (!GameDataLoader::ReadDataFile(path, look, problems)) {
                if (problems.empty()) Broken("a refused feedback file said nothing");
                for (const auto& p : problems)
                    if (p.File != path) Broken("a refused feedback file is not named: " + p.ToString());
            } else if (look.DamageNumbers.Count > 256 || look.BonusMarks.Count > 64 || look.BonusMarks.PlusCount > 64 ||
                       look.BonusMarks.FlyAmount > 100 || look.BonusMarks.FlyScenario.size() > 64) {
                Broken("a checked feedback file asks for more objects than its check allows");
            }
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
