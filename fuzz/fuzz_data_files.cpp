// The whole start-up of the gameplay scene over a data folder with one file replaced: the first byte
// picks the file, the rest is its new content (whole-file mutations: run with -len_control=0 from
// the shipped files as seeds). The scene must either load or refuse with an error naming the file,
// and never crash, hang or try to allocate what a data file cannot ask for.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/scene/GameplayScene.h"
#include "host/Host.h"
#include "host/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    static const char* const kFiles[] = {"stage.json", "monsters_look.json", "weapons.json", "ui.json",
                                         "coins.json", "hand.json",          "scene.json",   "feedback.json"};
    constexpr size_t kCount = sizeof kFiles / sizeof kFiles[0];
    static const std::string dir = DataCopy();
    static const std::vector<std::string> shipped = [] {
        std::vector<std::string> texts;
        for (const char* f : kFiles) texts.push_back(ReadFile(dir + "/" + f));
        return texts;
    }();
    if (size == 0) return 0;
    const size_t pick = data[0] % kCount;
    for (size_t i = 0; i < kCount; ++i)
        WriteFile(dir + "/" + kFiles[i], i == pick ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)
                                                   : std::string_view(shipped[i]));
    host::LogCapture log;
    bool loaded = false;
    {
        host::Host h;
        loaded = LoadGameplayScene(h, dir);
        // A few frames of the built scene: a value that passed the check must also be playable.
        if (loaded)
            for (int i = 0; i < 3; ++i) h.RunFrame(1.0f / 60.0f);
    }
    if (!loaded) {
        bool named = false;
        for (const auto& l : log.Lines())
            named |= l.level == host::LogLevel::Error && l.text.rfind(dir + "/", 0) == 0;
        if (!named) Broken("the scene refused to load without naming a data file");
    }
    return 0;
}
