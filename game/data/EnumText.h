#pragma once
// Names of the game's enumerations as text, both ways, and their JSON form.
//
// Each enumeration specialises EnumNames<E> with its names in value order (values are 0, 1, 2, ...),
// which gives it EnumName/EnumFromName and makes nlohmann read and write it as its name rather
// than as a number, so the tables stay readable and a renumbering cannot silently remap them.
#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

template <class E>
struct EnumNames;  // specialised next to each enumeration: static constexpr TypeName, Names

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::TypeName;
    EnumNames<E>::Names;
};

// Thrown when a text names no value of an enumeration (or is empty).
class EnumParseError : public std::invalid_argument {
public:
    EnumParseError(std::string text, std::string_view typeName, std::string validNames);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

namespace enum_text_detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
template <NamedEnum E>
std::string JoinedNames() {
    std::string out;
    for (auto n : EnumNames<E>::Names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}
}  // namespace enum_text_detail

template <NamedEnum E>
constexpr std::size_t EnumCount() {
    return EnumNames<E>::Names.size();
}

// The name of a value; values outside the enumeration give an empty text.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<std::size_t>(value);
    return i < EnumNames<E>::Names.size() ? EnumNames<E>::Names[i] : std::string_view{};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view text, bool ignoreCase = false) {
    const auto& names = EnumNames<E>::Names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (ignoreCase ? enum_text_detail::EqualsIgnoreCase(names[i], text) : names[i] == text)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// The exact-name form, throwing EnumParseError; used for machine-written data.
template <NamedEnum E>
E ParseEnumName(std::string_view text) {
    if (auto v = EnumFromName<E>(text)) return *v;
    throw EnumParseError(std::string(text), EnumNames<E>::TypeName, enum_text_detail::JoinedNames<E>());
}

namespace nlohmann {
template <NamedEnum E>
struct adl_serializer<E, void> {
    template <class BasicJson>
    static void to_json(BasicJson& j, E value) {
        j = std::string(EnumName(value));
    }
    template <class BasicJson>
    static void from_json(const BasicJson& j, E& value) {
        if (!j.is_string())
            throw EnumParseError(j.dump(), EnumNames<E>::TypeName, enum_text_detail::JoinedNames<E>());
        value = ParseEnumName<E>(j.template get_ref<const std::string&>());
    }
};
}  // namespace nlohmann
