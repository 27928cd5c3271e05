#pragma once
// The host's JSON serialiser for plain records, over nlohmann-json.
//
// A record type serialises by providing to_json/from_json (nlohmann's ADL hooks) or through the
// NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE macro. Reading never throws: a failure returns empty and leaves
// a message saying what was wrong and where.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace host {

using JsonValue = nlohmann::ordered_json;

class Json {
public:
    template <class T>
    static std::string ToJson(const T& value, bool prettyPrint = false) {
        JsonValue j = value;
        return prettyPrint ? j.dump(4) : j.dump();
    }

    // Parses text; on failure returns empty and sets error (when given) to a message with the position.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

    template <class T>
    static std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
        auto j = Parse(text, error);
        if (!j) return std::nullopt;
        try {
            return j->template get<T>();
        } catch (const std::exception& e) {
            if (error) *error = e.what();
            return std::nullopt;
        }
    }

    // Reads a whole file; empty with a message naming the file when it cannot be read or parsed.
    static std::optional<JsonValue> ReadFile(const std::string& path, std::string* error = nullptr);
    static bool WriteFile(const std::string& path, const JsonValue& value, bool prettyPrint = true,
                          std::string* error = nullptr);
};

}  // namespace host
