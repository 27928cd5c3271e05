/*
 * Checks the pair's default values and its trip to JSON text and back.
 */
#include "core/containers/PairIntLong.h"

#include <gtest/gtest.h>

#include "host/Json.h"

using Kestrel::Core::Runtime::Utils::Pair;
using Kestrel::Core::Runtime::Utils::PairIntLong;

TEST(PairTest, DefaultsAndDesignerDataRoundTrip) {
    const PairIntLong none;
    EXPECT_EQ(none.Key, 0);
    EXPECT_EQ(none.Value, 0);
    const Pair<std::string, int> named;
    EXPECT_EQ(named.Key, "");

    // 9000000000 doesn't fit in 32 bits, so a narrowing anywhere on the way to text and back would
    // change the value.
    const PairIntLong big(3, 9000000000LL);
    const std::string text = host::Json::ToJson(static_cast<const Pair<int32_t, int64_t>&>(big));
    EXPECT_EQ(text, R"({"_key":3,"_value":9000000000})");
    const auto back = host::Json::FromJson<Pair<int32_t, int64_t>>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Key, 3);
    EXPECT_EQ(back->Value, 9000000000LL);
}
