#pragma once
// Text to enumeration for the table conversions: the value whose name the text spells, ignoring
// letter case. Anything else (no such name, an empty text) throws EnumParseError.
#include <string_view>

#include "game/data/EnumText.h"

class ConvertStringToEnum {
public:
    template <NamedEnum T>
    static T ToEnum(std::string_view value) {
        if (auto v = EnumFromName<T>(value, /*ignoreCase=*/true)) return *v;
        throw EnumParseError(std::string(value), EnumNames<T>::TypeName, enum_text_detail::JoinedNames<T>());
    }
};

template <NamedEnum T>
T ToEnum(std::string_view value) {
    return ConvertStringToEnum::ToEnum<T>(value);
}
