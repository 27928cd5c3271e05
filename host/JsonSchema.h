#pragma once
// One declarative description of a JSON data file and one checker for all of them.
//
// A file's schema lists its fields with their types, ranges, counts and whether they may be left out
// (an optional field that is absent keeps the record's default, so a file written before the field
// existed still loads). Check walks the whole value and reports every problem with its path and what
// was expected, not just the first; a key the schema does not know is reported as a warning naming
// it, since a misspelt key would otherwise silently fall back to its default. Loaders build only from
// a value that passed, so they never meet a text where a number belongs or a count of a million.
//
//   static const Schema kShot = Schema::Object({
//       Schema::Required("Position", Schema::Vec3()),
//       Schema::Optional("FieldOfView", Schema::Number(1, 179)),
//   });
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Files.h"
#include "host/Json.h"

namespace host {

struct SchemaIssue {
    std::string where;  // path inside the file, e.g. "Gate.Towers[2]"; empty for the whole file
    std::string problem;
    bool warning = false;  // an unknown key: reported, does not fail the check
};

class Schema {
public:
    struct Field;

    // Counts every list and map may hold unless its schema says otherwise: far above anything a
    // designer writes, far below what would exhaust memory once each entry is built into objects.
    static constexpr std::size_t kDefaultMaxCount = 10000;
    static constexpr std::size_t kDefaultMaxText = 4096;

    static Schema Any();
    static Schema Bool();
    // A whole number (2.0 is refused) within [min, max]; the bounds default to a 32-bit int's.
    static Schema Int(int64_t min = std::numeric_limits<int32_t>::min(),
                      int64_t max = std::numeric_limits<int32_t>::max());
    // A finite number within [min, max] that fits a 32-bit float.
    static Schema Number(double min = -static_cast<double>(std::numeric_limits<float>::max()),
                         double max = static_cast<double>(std::numeric_limits<float>::max()));
    // A text, one of choices when they are given.
    static Schema Text(std::vector<std::string> choices = {}, std::size_t maxLength = kDefaultMaxText);
    static Schema List(Schema element, std::size_t minCount = 0, std::size_t maxCount = kDefaultMaxCount);
    static Schema Object(std::vector<Field> fields);
    // An object whose keys are the designer's own names (sounds by name, monsters by type...).
    static Schema Map(Schema value, std::size_t maxCount = kDefaultMaxCount);

    // Shapes the data files use everywhere.
    static Schema Vec2() { return List(Number(), 2, 2).Named("[x, y]"); }
    static Schema Vec3() { return List(Number(), 3, 3).Named("[x, y, z]"); }
    static Schema Color() { return List(Number(), 3, 4).Named("[r, g, b] or [r, g, b, a]"); }
    static Schema Rgba() { return List(Number(), 4, 4).Named("[r, g, b, a]"); }

    static Field Required(std::string name, Schema schema);
    static Field Optional(std::string name, Schema schema);

    // Map keys must be one of these (e.g. an enumeration's names).
    Schema& KeysFrom(std::vector<std::string> names);
    // Texts and map keys match their choices in any case, as the enumeration readers do.
    Schema& IgnoringCase();
    // What a designer calls the shape ("[x, y, z]"), said instead of the list's counts.
    Schema& Named(std::string label);

    // Every problem in value, paths relative to it. Errors first met first; warnings mixed in order.
    std::vector<SchemaIssue> Check(const JsonValue& value) const;
    static bool HasErrors(const std::vector<SchemaIssue>& issues);

    // What the schema accepts, as the "expected ..." half of a message.
    std::string Expected() const;

    // The object's fields, so a file's schema can be extended by another (empty for other kinds).
    const std::vector<Field>& Fields() const;

private:
    enum class Kind { Any, Bool, Int, Number, Text, List, Object, Map };
    struct Node;
    explicit Schema(std::shared_ptr<const Node> node) : node_(std::move(node)) {}
    static Schema Make(Node node);
    bool Chosen(const std::string& text) const;
    void CheckInto(const JsonValue& value, const std::string& path, std::vector<SchemaIssue>& out) const;

    std::shared_ptr<const Node> node_;
};

struct Schema::Field {
    std::string name;
    Schema schema;
    bool required = true;
};

// Reads (through ReadTextFile), parses and checks a file against schema. Empty when the file is
// unreadable, is not JSON or has an error; issues gets every problem and every warning (paths inside
// the file).
std::optional<JsonValue> ReadCheckedJson(const std::string& path, const Schema& schema,
                                         std::vector<SchemaIssue>& issues);

// The same for loaders that report one text: warnings go to the log, error gets every error of the
// file joined, each naming the file.
std::optional<JsonValue> ReadCheckedJson(const std::string& path, const Schema& schema, std::string* error);

// "file: where: problem", for the log.
std::string Describe(const std::string& file, const SchemaIssue& issue);
// Logs each issue (warnings as warnings, errors as errors) prefixed with file.
void LogIssues(const std::string& file, const std::vector<SchemaIssue>& issues);

}  // namespace host
