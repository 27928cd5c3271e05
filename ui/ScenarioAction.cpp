/*
 * Reads one scenario step from JSON and describes the same fields as a schema. The reader walks
 * the keys that are present, so an absent field keeps the value the struct already had. It stops
 * at the first bad field and names it in the error.
 */
#include "ui/ScenarioAction.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// N is deduced from the array passed in, so float f[3] demands exactly three numbers; on another
// count nothing is written to out.
template <size_t N>
void ReadFloats(const host::JsonValue& value, const std::string& field, float (&out)[N]) {
    const auto v = value.get<std::vector<float>>();
    if (v.size() != N) throw std::runtime_error(field + ": expected " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < N; ++i) out[i] = v[i];
}

}  // namespace

void from_json(const host::JsonValue& j, ScenarioAction& v) {
    if (!j.is_object()) throw std::runtime_error("a scenario step is an object");
    for (const auto& [key, value] : j.items()) {
        try {
            if (key == "ActionID") {
                v.ActionID = value.get<int32_t>();
            } else if (key == "TweenEase") {
                const int32_t e = value.get<int32_t>();
                // Checked before the cast, so a number outside the list never becomes an Ease
                // value.
                if (e < 0 || e > static_cast<int32_t>(host::Ease::InOutBounce))
                    throw std::runtime_error("no ease numbered " + std::to_string(e));
                v.TweenEase = static_cast<host::Ease>(e);
            } else if (key == "VectorParam_1" || key == "VectorParam_2") {
                float f[3];
                ReadFloats(value, key, f);
                (key == "VectorParam_1" ? v.VectorParam_1 : v.VectorParam_2) = {f[0], f[1], f[2]};
            } else if (key == "FloatParam") {
                v.FloatParam = value.get<float>();
            } else if (key == "BoolParam") {
                v.BoolParam = value.get<bool>();
            } else if (key == "DurationFloatParam") {
                v.DurationFloatParam = value.get<float>();
            } else if (key == "RangeFloatParam") {
                float f[2];
                ReadFloats(value, key, f);
                v.RangeFloatParam = {f[0], f[1]};
            } else {
                throw std::runtime_error("unknown field");
            }
        } catch (const std::exception& e) {
            // Type errors from get and the throws above all pass through here to gain their key,
            // as in "TweenEase: no ease numbered -1".
            throw std::runtime_error(key + ": " + e.what());
        }
    }
}

const host::Schema& ScenarioActionSchema() {
    using S = host::Schema;
    // ActionID is the one required field here, while from_json leaves it as it was when absent.
    static const S step = S::Object({
        S::Required("ActionID", S::Int(0, 100)),
        S::Optional("TweenEase", S::Int(0, static_cast<int64_t>(host::Ease::InOutBounce))),
        S::Optional("VectorParam_1", S::Vec3()),
        S::Optional("VectorParam_2", S::Vec3()),
        S::Optional("FloatParam", S::Number()),
        S::Optional("BoolParam", S::Bool()),
        S::Optional("DurationFloatParam", S::Number(0)),
        S::Optional("RangeFloatParam", S::Vec2()),
    });
    return step;
}
