/*
 * Runs a table of byte strings through DecodeUtf8 and compares the code points that come back, for
 * well-formed and malformed input.
 */
#include <gtest/gtest.h>

#include "app/TextRenderer.h"

TEST(TextTest, DecodesUtf8AndReplacesMalformedSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A sequence cut short costs one U+FFFD per byte left, so E2 88 gives two.
    const Case cases[] = {
        {"ab", U"ab"},
        {"\xE2\x88\x9E", U"\u221E"},             // the knife's infinite power
        {"2\xC3\x97", U"2\u00D7"},
        {"\xF0\x9F\x97\xA1", U"\U0001F5E1"},
        {"a\xE2\x88", U"a\uFFFD\uFFFD"},        // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80x", U"\uFFFD\uFFFD\uFFFDx"},  // a surrogate
        {"\xFFz", U"\uFFFDz"},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}
