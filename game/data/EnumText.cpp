/*
 * Builds the parse error's message, with separate wording for empty text so that no bare quotes
 * appear, and compares names without regard to letter case.
 */
#include "game/data/EnumText.h"

#include <cctype>

EnumParseError::EnumParseError(std::string text, std::string_view typeName, std::string validNames)
    : std::invalid_argument(text.empty() ? "empty text names no " + std::string(typeName) + " (" + validNames + ")"
                                         : "'" + text + "' names no " + std::string(typeName) + " (" +
                                               validNames + ")"),
      text_(std::move(text)) {}

namespace enum_text_detail {
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which a plain char may hold, hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}
}  // namespace enum_text_detail
