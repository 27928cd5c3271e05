/*
 * Converts between JSON text, files and values, and reports failure by an empty or false result
 * plus an optional message. ReadFile parses through Parse, so both refuse the same texts.
 */
#include "host/Json.h"

#include "host/JsonSchema.h"

#include <fstream>
#include <sstream>

#include "host/Files.h"

namespace host {

std::optional<JsonValue> Json::Parse(std::string_view text, std::string* error) {
    try {
        return JsonValue::parse(text.begin(), text.end());
    } catch (const JsonValue::exception& e) {
        // Not only syntax errors: a number too large for a double ("1e999") is refused here too.
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::optional<JsonValue> Json::ReadFile(const std::string& path, std::string* error) {
    std::string text, readError;
    if (!ReadTextFile(path, text, readError)) {
        if (error) *error = readError;
        return std::nullopt;
    }
    std::string inner;
    auto j = Parse(text, &inner);
    // The parser knows only the position in the text, so the path is added here. A read failure
    // above is passed on unchanged.
    if (!j && error) *error = path + ": " + inner;
    return j;
}

bool Json::WriteFile(const std::string& path, const JsonValue& value, bool prettyPrint, std::string* error) {
    std::string why;
    if (Files::WriteAtomic(path, (prettyPrint ? value.dump(4) : value.dump()) + '\n', why)) return true;
    if (error) *error = why;
    return false;
}

}  // namespace host
