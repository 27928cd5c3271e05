#pragma once
// Strict reading and writing of the game's data records as JSON.
//
// nlohmann's own conversions would accept 2.5 for an int, wrap 3000000000 and report a wrong value
// without saying where it is. Records read their fields through ReadField instead, which checks
// each value and throws DataFormatError naming the path to it, so a designer can find the bad row.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/data/DataFormatError.h"
#include "game/data/EnumText.h"
#include "host/Json.h"
#include "host/JsonSchema.h"

namespace json_fields {

template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};
template <class T>
struct IsEnumMap : std::false_type {};
template <NamedEnum K, class V>
struct IsEnumMap<std::map<K, V>> : std::true_type {};

// A float as JSON: the shortest decimal that reads back as the same float, so 0.7f is written
// as 0.7 rather than 0.699999988079071.
inline host::JsonValue Float(float value) {
    if (!std::isfinite(value)) return nullptr;
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

const char* KindOf(const host::JsonValue& j);

template <class T>
void ReadValue(const host::JsonValue& j, T& out) {
    if constexpr (std::is_same_v<T, int32_t>) {
        if (j.is_number_unsigned()) {
            if (j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                throw DataFormatError("", j.dump() + " does not fit a 32-bit int");
            out = static_cast<int32_t>(j.get<uint64_t>());
        } else if (j.is_number_integer()) {
            const int64_t v = j.get<int64_t>();
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                throw DataFormatError("", j.dump() + " does not fit a 32-bit int");
            out = static_cast<int32_t>(v);
        } else {
            throw DataFormatError("", std::string("expected a whole number, found ") + KindOf(j));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        if (!j.is_number()) throw DataFormatError("", std::string("expected a number, found ") + KindOf(j));
        // Range first: narrowing a double beyond float range is not a defined conversion.
        const double d = j.get<double>();
        if (!(std::abs(d) <= std::numeric_limits<float>::max()))
            throw DataFormatError("", j.dump() + " is not a finite 32-bit float");
        out = static_cast<float>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) throw DataFormatError("", std::string("expected a text, found ") + KindOf(j));
        out = j.get<std::string>();
    } else if constexpr (NamedEnum<T>) {
        if (!j.is_string())
            throw DataFormatError("", std::string("expected a ") + std::string(EnumNames<T>::TypeName) +
                                          " name, found " + KindOf(j));
        try {
            out = ParseEnumName<T>(j.get_ref<const std::string&>());
        } catch (const EnumParseError& e) {
            throw DataFormatError("", e.what());
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) throw DataFormatError("", std::string("expected a list, found ") + KindOf(j));
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                ReadValue(j[i], out[i]);
            } catch (const DataFormatError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
    } else if constexpr (IsEnumMap<T>::value) {
        using K = typename T::key_type;
        if (!j.is_object()) throw DataFormatError("", std::string("expected an object, found ") + KindOf(j));
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            K key{};
            try {
                key = ParseEnumName<K>(it.key());
            } catch (const EnumParseError& e) {
                throw DataFormatError(it.key(), std::string("key ") + e.what());
            }
            try {
                ReadValue(it.value(), out[key]);
            } catch (const DataFormatError& e) {
                throw e.Within(it.key());
            }
        }
    } else {
        if (!j.is_object()) throw DataFormatError("", std::string("expected an object, found ") + KindOf(j));
        from_json(j, out);
    }
}

template <class T>
void ReadField(const host::JsonValue& j, std::string_view name, T& out) {
    auto it = j.find(name);
    if (it == j.end()) throw DataFormatError(std::string(name), "is missing");
    try {
        ReadValue(*it, out);
    } catch (const DataFormatError& e) {
        throw e.Within(std::string(".") + std::string(name));
    }
}

// A record's fields are listed once, as a callable list(record, field) that calls field(name, member)
// for each member in the order they are written; WriteFields and ReadFields run that one list both
// ways, so the names written and the names read cannot drift apart. Floats are written as Float.
template <class Record, class List>
void WriteFields(host::JsonValue& j, const Record& v, List list) {
    j = host::JsonValue::object();
    list(v, [&j](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, float>)
            j[name] = Float(value);
        else
            j[name] = value;
    });
}

template <class Record, class List>
void ReadFields(const host::JsonValue& j, Record& v, List list) {
    list(v, [&j](const char* name, auto& value) { ReadField(j, name, value); });
}

// A map keyed by an enumeration as a JSON object keyed by the values' names, in key order.
template <NamedEnum K, class V>
host::JsonValue EnumKeyedObject(const std::map<K, V>& map) {
    host::JsonValue out = host::JsonValue::object();
    for (const auto& [key, value] : map) out[std::string(EnumName(key))] = value;
    return out;
}

// The schema of a field holding one of an enumeration's names (read in any case, as ReadValue does).
template <NamedEnum E>
host::Schema EnumSchema() {
    std::vector<std::string> names(EnumNames<E>::Names.begin(), EnumNames<E>::Names.end());
    return host::Schema::Text(std::move(names)).IgnoringCase();
}

// Reads a whole value of type T (a record, list or map) or throws DataFormatError.
template <class T>
T Read(const host::JsonValue& j) {
    T out{};
    ReadValue(j, out);
    return out;
}

}  // namespace json_fields
