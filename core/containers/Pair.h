#pragma once
// Pair<T1, T2>: a designer-editable key/value pair. It is stored in designer data under the names
// "_key" and "_value".
#include <utility>

#include <nlohmann/json.hpp>

namespace Kestrel::Core::Runtime::Utils {

template <class T1, class T2>
class Pair {
public:
    Pair() = default;
    Pair(T1 _key, T2 _value) : Key(std::move(_key)), Value(std::move(_value)) {}

    T1 Key{};
    T2 Value{};

    friend bool operator==(const Pair&, const Pair&) = default;
};

template <class Json, class T1, class T2>
void to_json(Json& j, const Pair<T1, T2>& pair) {
    j = Json{{"_key", pair.Key}, {"_value", pair.Value}};
}

template <class Json, class T1, class T2>
void from_json(const Json& j, Pair<T1, T2>& pair) {
    j.at("_key").get_to(pair.Key);
    j.at("_value").get_to(pair.Value);
}

}  // namespace Kestrel::Core::Runtime::Utils
