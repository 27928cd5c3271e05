/*
 * Builds one sample schema, checks small JSON texts against it and compares the reported issues by
 * path, wording and severity. Errors mean the value is refused; warnings, such as those for
 * unknown keys, leave it acceptable. Every test goes through Schema::Check, which returns a list
 * of issues instead of stopping at the first, and an empty list means that nothing was wrong.
 */
#include "host/JsonSchema.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

using host::JsonValue;
using host::Schema;
using host::SchemaIssue;

namespace {

// Built on first use and shared by the tests, which only read it. Position is the only required
// field, so a case about another field has to supply a valid Position or it would gain an
// unrelated error.
const Schema& Shot() {
    static const Schema s = Schema::Object({
        Schema::Required("Position", Schema::Vec3()),
        Schema::Optional("FieldOfView", Schema::Number(1, 179)),
        Schema::Optional("Count", Schema::Int(0, 100)),
        Schema::Optional("Shape", Schema::Text({"Box", "Sphere"})),
        Schema::Optional("Loop", Schema::Bool()),
        Schema::Optional("Parts", Schema::List(Schema::Int(), 0, 3)),
    });
    return s;
}

std::string All(const std::vector<SchemaIssue>& issues) {
    std::string s;
    for (const auto& i : issues) s += (i.warning ? "warning " : "error ") + i.where + ": " + i.problem + "\n";
    return s;
}

}  // namespace

TEST(JsonSchemaTest, RefusesEachWrongValueNamingPathAndExpectation) {
    struct Case {
        const char* json;
        const char* where;
        const char* says;
    };
    const Case cases[] = {
        {R"({"Position": [0, 0]})", "Position", "expected [x, y, z], found 2 numbers"},
        {R"({"Position": [0, "x", 0]})", "Position[1]", "expected a number, found \"x\""},
        {R"({"Position": [0, 0, 1e300]})", "Position[2]", "1e+300 is not a finite 32-bit float"},
        {R"({"Position": [0, 0, 0], "FieldOfView": "wide"})", "FieldOfView", "expected a number from 1 to 179"},
        {R"({"Position": [0, 0, 0], "FieldOfView": 200})", "FieldOfView", "from 1 to 179, found 200"},
        {R"({"Position": [0, 0, 0], "Count": 2.5})", "Count", "expected a whole number from 0 to 100"},
        {R"({"Position": [0, 0, 0], "Count": -1})", "Count", "found -1"},
        {R"({"Position": [0, 0, 0], "Count": 18446744073709551615})", "Count", "found 18446744073709551615"},
        {R"({"Position": [0, 0, 0], "Count": true})", "Count", "found true"},
        {R"({"Position": [0, 0, 0], "Shape": "Cube"})", "Shape", "one of \"Box\" or \"Sphere\", found \"Cube\""},
        {R"({"Position": [0, 0, 0], "Loop": 1})", "Loop", "expected true or false"},
        {R"({"Position": [0, 0, 0], "Parts": [1, 2, 3, 4]})", "Parts", "at most 3 values, found 4"},
        {R"({})", "Position", "is missing"},
        {R"([1, 2])", "", "expected an object, found a list of 2"},
    };
    for (const Case& c : cases) {
        const auto issues = Shot().Check(JsonValue::parse(c.json));
        ASSERT_TRUE(Schema::HasErrors(issues)) << c.json;
        bool named = false;
        // One matching error is enough, so a case still passes if the value raises further issues.
        // The text is matched as a fragment, which leaves the rest of the message free to change.
        for (const auto& i : issues) named |= !i.warning && i.where == c.where && i.problem.find(c.says) != std::string::npos;
        EXPECT_TRUE(named) << c.json << "\n" << All(issues);
    }
}

TEST(JsonSchemaTest, ReportsEveryProblemNotJustTheFirst) {
    // The four are Position[1], Position[2], Count above 100 and Shape not being text; a bad
    // element does not hide the one after it.
    const auto issues = Shot().Check(JsonValue::parse(R"({"Position": [0, "a", "b"], "Count": 500, "Shape": 3})"));
    EXPECT_EQ(issues.size(), 4u) << All(issues);
}

TEST(JsonSchemaTest, UnknownKeysWarnNamingTheKeyAndTheLikelyMeaning) {
    const auto issues = Shot().Check(JsonValue::parse(R"({"Position": [0, 0, 0], "FieldOfVeiw": 60, "Colour": 1})"));
    EXPECT_FALSE(Schema::HasErrors(issues));
    ASSERT_EQ(issues.size(), 2u) << All(issues);
    EXPECT_TRUE(issues[0].warning);
    EXPECT_EQ(issues[0].where, "FieldOfVeiw");
    EXPECT_NE(issues[0].problem.find("did you mean \"FieldOfView\""), std::string::npos) << issues[0].problem;
    EXPECT_EQ(issues[1].problem, "unknown key \"Colour\", ignored");
}

TEST(JsonSchemaTest, OptionalFieldsMayBeLeftOutAndMapsCapTheirEntries) {
    EXPECT_TRUE(Shot().Check(JsonValue::parse(R"({"Position": [1, 2, 3]})")).empty());
    Schema names = Schema::Map(Schema::Int(), 2);
    // Keys must come from this list, but case is ignored, so "zombie" passes as "Zombie" while
    // "Wolf" is refused.
    names.KeysFrom({"Zombie", "Bat"}).IgnoringCase();
    EXPECT_TRUE(names.Check(JsonValue::parse(R"({"zombie": 1, "Bat": 2})")).empty());
    EXPECT_TRUE(Schema::HasErrors(names.Check(JsonValue::parse(R"({"Wolf": 1})"))));
    // Three entries against a cap of two, though two of the keys differ only in case.
    EXPECT_TRUE(Schema::HasErrors(names.Check(JsonValue::parse(R"({"Zombie": 1, "Bat": 2, "zombie": 3})"))));
}
