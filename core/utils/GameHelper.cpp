/*
 * Implements the string pairing, remapping and trimming helpers; both string shuffles go through
 * the MixElementList template, so they share its random draws.
 */
#include "core/utils/GameHelper.h"

namespace Kestrel::Core::Runtime::Utils {

std::vector<std::string>& GameHelper::MixStringList(std::vector<std::string>& strList) {
    return MixElementList(strList);
}

std::vector<std::string> GameHelper::MixTwoListString(std::vector<std::string>& prefix,
                                                      std::vector<std::string>& suffixes) {
    const size_t n = prefix.size();
    // Checked before shuffling, so a refused call consumes no random draws.
    if (suffixes.size() < n) {
        host::Log::Error("GameHelper.MixTwoListString: " + std::to_string(n) + " prefixes but only " +
                         std::to_string(suffixes.size()) + " suffixes");
        return {};
    }
    MixStringList(prefix);
    // All suffixes are shuffled, so when there are more than n, which ones get used is random too.
    MixStringList(suffixes);
    std::vector<std::string> result;
    result.reserve(n);
    for (size_t i = 0; i < n; ++i) result.push_back(prefix[i] + " " + suffixes[i]);
    return result;
}

float GameHelper::Remap(float _value, float _from1, float _to1, float _from2, float _to2) {
    // 5 from [0, 10] to [100, 200] gives 5 * 100 / 10 + 100 = 150. _from1 and _to1 must differ, as
    // their difference is the divisor.
    return (_value - _from1) * (_to2 - _from2) / (_to1 - _from1) + _from2;
}

std::string GameHelper::TrimEnd(std::string_view source, std::string_view value) {
    if (!source.ends_with(value)) return std::string(source);
    // The last occurrence is the one at the end, so just one is cut: "abb" without "b" is "ab".
    return std::string(source.substr(0, source.rfind(value)));
}

}  // namespace Kestrel::Core::Runtime::Utils
