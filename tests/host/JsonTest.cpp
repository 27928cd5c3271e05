/*
 * Checks that Json::Parse turns bad text, including numbers beyond double range, into an empty
 * result with a message.
 */
#include <gtest/gtest.h>

#include <string>

#include "host/Json.h"

TEST(JsonTest, ParseRefusesBadTextWithAMessageAndNeverThrows) {
    for (const char* text : {"{\"a\":", "79502e990", "{\"v\": 1e999}", "[1, 2,]", ""}) {
        std::string error;
        EXPECT_FALSE(host::Json::Parse(text, &error).has_value()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    EXPECT_TRUE(host::Json::Parse("{\"v\": 1e308}").has_value());
}
