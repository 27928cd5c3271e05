#include "app/ProfileProgress.h"

host::JsonValue ProfileProgress::Capture() const {
    const PlayerProfile* p = profile_();
    if (!p) return host::JsonValue::object();
    return {{"Level", p->Level}, {"Wave", p->Wave}, {"GuideSeen", p->GuideSeen}};
}

bool ProfileProgress::Restore(const host::JsonValue& saved, std::string& error) {
    auto whole = [&](const char* field, int32_t& out) {
        if (!saved.contains(field) || !saved[field].is_number_integer()) {
            error = std::string("'") + field + "' is missing or not a whole number";
            return false;
        }
        const auto v = saved[field].get<int64_t>();
        if (v < 0 || v > 1000000) {
            error = std::string("'") + field + "' is out of range";
            return false;
        }
        out = static_cast<int32_t>(v);
        return true;
    };
    if (!saved.is_object()) {
        error = "the progress is not an object";
        return false;
    }
    int32_t level = 0, wave = 0;
    if (!whole("Level", level) || !whole("Wave", wave)) return false;
    // Saves from before the guide have no flag: their players have not seen it.
    bool guideSeen = false;
    if (saved.contains("GuideSeen")) {
        if (!saved["GuideSeen"].is_boolean()) {
            error = "'GuideSeen' is not true or false";
            return false;
        }
        guideSeen = saved["GuideSeen"].get<bool>();
    }
    if (PlayerProfile* p = profile_()) {
        p->Level = level;
        p->Wave = wave;
        p->GuideSeen = guideSeen;
    }
    return true;
}
