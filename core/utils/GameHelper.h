#pragma once
// List helpers: JSON round trips of whole lists, in-place shuffles with the shared random
// generator, random prefix-suffix pairs, range remapping and suffix trimming.
//
// JSON: a list is written as an object with one member "Items" holding the array, because the
// serialiser's readers expect an object at the top. Choices where the behaviour was ours to settle:
// text that cannot be read as such an object logs an error naming the problem and gives an empty
// list; an object without "Items" (or with a null one) reads as an empty list.
//
// Shuffles swap each position, in order, with any position drawn uniformly (so not every
// permutation is equally likely); a draw is made before each bound check, so a list of n elements
// consumes n + 1 draws of the host's generator (one for an empty list). Main thread only, like the
// generator.
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/Json.h"
#include "host/Log.h"
#include "host/Random.h"

namespace Kestrel::Core::Runtime::Utils {

class GameHelper {
    template <class T>
    struct Wrapper {
        std::vector<T> Items;

        friend void to_json(host::JsonValue& j, const Wrapper& w) {
            j = host::JsonValue::object();
            j["Items"] = w.Items;
        }
        friend void from_json(const host::JsonValue& j, Wrapper& w) {
            if (!j.is_object()) throw std::invalid_argument("the text is not a JSON object");
            const auto it = j.find("Items");
            if (it == j.end() || it->is_null()) return;
            it->get_to(w.Items);
        }
    };

public:
    GameHelper() = delete;

    template <class T>
    static std::vector<T> FromJson(std::string_view json) {
        if (json.empty()) return {};
        std::string error;
        auto wrapper = host::Json::FromJson<Wrapper<T>>(json, &error);
        if (!wrapper) {
            host::Log::Error("GameHelper.FromJson: " + error);
            return {};
        }
        return std::move(wrapper->Items);
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& array, bool prettyPrint = false) {
        return host::Json::ToJson(Wrapper<T>{array}, prettyPrint);
    }

    template <class T>
    static std::vector<T>& MixElementList(std::vector<T>& param) {
        const auto count = static_cast<int32_t>(param.size());
        int32_t i = 0;
        int32_t j = host::Random::Range(0, count);
        while (i < count) {
            std::swap(param[static_cast<size_t>(i)], param[static_cast<size_t>(j)]);
            ++i;
            j = host::Random::Range(0, count);
        }
        return param;
    }

    static std::vector<std::string>& MixStringList(std::vector<std::string>& strList);

    // Shuffles both lists in place and pairs them: prefix[i] + " " + suffixes[i] for every prefix.
    // With fewer suffixes than prefixes it logs an error, leaves both lists alone and returns an
    // empty list.
    static std::vector<std::string> MixTwoListString(std::vector<std::string>& prefix,
                                                     std::vector<std::string>& suffixes);

    // _value moved from [_from1, _to1] to [_from2, _to2]; not clamped, so outside values extrapolate.
    static float Remap(float _value, float _from1, float _to1, float _from2, float _to2);

    // source without a trailing value; source unchanged when it does not end with value.
    static std::string TrimEnd(std::string_view source, std::string_view value);
};

}  // namespace Kestrel::Core::Runtime::Utils
