// The designers' conversion from raw CSV rows to tables. The first byte picks the raw table, the
// rest replaces it beside the shipped ones; the conversion must either produce a set that passes the
// game's own start-up checks or name at least one problem, and never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "game/data/GameDataLoader.h"
#include "game/data/TableConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzz_support;
    static const char* const kRaw[] = {TableConverter::LevelRaw, TableConverter::MonsterRaw, TableConverter::WeaponRaw};
    static const std::string dir = DataCopy();
    static const std::vector<std::string> shipped = [] {
        std::vector<std::string> texts;
        for (const char* raw : kRaw) texts.push_back(ReadFile(dir + "/" + raw));
        return texts;
    }();
    if (size == 0) return 0;
    const size_t pick = data[0] % 3;
    for (size_t i = 0; i < 3; ++i)
        WriteFile(dir + "/" + kRaw[i], i == pick ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)
                                                 : std::string_view(shipped[i]));
    std::vector<std::string> problems;
    auto set = TableConverter::Convert(dir, problems);
    if (set && !problems.empty()) Broken("a converted set came with problems");
    if (!set && problems.empty()) Broken("the conversion failed without naming a problem");
    if (set && !GameDataLoader::Validate(*set).empty()) Broken("a converted set fails the start-up checks");
    for (const std::string& p : problems)
        if (p.rfind(dir + "/", 0) != 0) Broken("a problem names no file: " + p);
    return 0;
}
