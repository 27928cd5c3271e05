/*
 * Describes the expected shape of a JSON value as a tree of nodes and checks values against it.
 * The factory functions build the tree from the leaves up, and CheckInto walks it side by side
 * with the value, adding an issue with its path for what does not fit. Expected and Found word the
 * two halves of a mismatch message. ReadCheckedJson joins reading, parsing and checking, and gives
 * a value back only when no issue is an error; warnings alone do not hold it back.
 */
#include "host/JsonSchema.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>

#include "host/Log.h"

namespace host {

// One struct serves every kind, and a node uses only the members its kind needs. Nodes are
// constant once made, so several schemas can share one.
struct Schema::Node {
    Kind kind = Kind::Any;
    int64_t intMin = 0, intMax = 0;
    double numMin = 0, numMax = 0;
    std::vector<std::string> choices;  // texts, or map keys
    bool anyCase = false;
    std::string label;
    // For a list these bound its length. maxCount is also the longest text in bytes, and the most
    // entries of a map.
    std::size_t minCount = 0, maxCount = 0;
    std::vector<Field> fields;
    std::shared_ptr<const Node> element;  // list element or map value
};

namespace {

// Shortest form that reads back, without exponents for the values designers write (0.0001, not 1e-04).
std::string Num(double v) {
    char buf[64];
    // Very large or small values would become long rows of digits in fixed form, so they take the
    // shortest form: 1e20 reads 1e+20.
    const bool plain = v == 0 || (std::abs(v) >= 1e-6 && std::abs(v) < 1e15);
    auto res = plain ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed) : std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

const char* KindOf(const JsonValue& j) {
    switch (j.type()) {
        case JsonValue::value_t::null: return "null";
        case JsonValue::value_t::boolean: return "true/false";
        case JsonValue::value_t::string: return "a text";
        case JsonValue::value_t::array: return "a list";
        case JsonValue::value_t::object: return "an object";
        case JsonValue::value_t::number_float: return "a fractional number";
        case JsonValue::value_t::number_integer:
        case JsonValue::value_t::number_unsigned: return "a whole number";
        default: return "an unreadable value";
    }
}

std::string Found(const JsonValue& j) {
    if (j.is_number() || j.is_boolean()) return j.dump();
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        // Long texts are given by length only, which keeps the message to one readable line.
        return s.size() <= 40 ? "\"" + s + "\"" : "a text of " + std::to_string(s.size()) + " characters";
    }
    if (j.is_array()) return "a list of " + std::to_string(j.size());
    return KindOf(j);
}

std::string Join(const std::string& path, const std::string& key) { return path.empty() ? key : path + "." + key; }

// Counts the insertions, deletions and replacements that turn a into b, with letter case ignored:
// "sped" to "speed" is 1, "Speed" to "speed" is 0. Only one row of the usual table is kept.
std::size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the previous row's value here. It is saved before being
            // overwritten, because the next column needs it as its diagonal.
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

// The known name a misspelt key most likely meant, if any is close.
std::string Closest(const std::string& key, const std::vector<Schema::Field>& fields) {
    std::string best;
    // One above the largest distance accepted, as the test below is strict. A key of 4 letters may
    // be 2 edits away, one of 12 letters 3. On a tie the field listed first wins, and with nothing
    // near enough the result stays empty.
    std::size_t bestDistance = std::max<std::size_t>(2, key.size() / 4) + 1;
    for (const auto& f : fields) {
        const std::size_t d = EditDistance(key, f.name);
        if (d < bestDistance) {
            bestDistance = d;
            best = f.name;
        }
    }
    return best;
}

std::string ChoiceList(const std::vector<std::string>& choices) {
    std::string s;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        // The last separator differs: three choices read "a", "b" or "c".
        if (i) s += i + 1 == choices.size() ? " or " : ", ";
        s += "\"" + choices[i] + "\"";
    }
    return s;
}

std::string CountRange(std::size_t min, std::size_t max, const char* what) {
    // Equal bounds are tested first, so 3 and 3 give "3 values"; 0 and 8 give "at most 8 values",
    // and 2 and 8 give "2 to 8 values".
    if (min == max) return std::to_string(min) + " " + what;
    if (min == 0) return "at most " + std::to_string(max) + " " + what;
    return std::to_string(min) + " to " + std::to_string(max) + " " + what;
}

}  // namespace

Schema Schema::Make(Node node) { return Schema(std::make_shared<const Node>(std::move(node))); }

Schema Schema::Any() { return Make({}); }

Schema Schema::Bool() {
    Node n;
    n.kind = Kind::Bool;
    return Make(std::move(n));
}

Schema Schema::Int(int64_t min, int64_t max) {
    Node n;
    n.kind = Kind::Int;
    n.intMin = min;
    n.intMax = max;
    return Make(std::move(n));
}

Schema Schema::Number(double min, double max) {
    Node n;
    n.kind = Kind::Number;
    n.numMin = min;
    n.numMax = max;
    return Make(std::move(n));
}

Schema Schema::Text(std::vector<std::string> choices, std::size_t maxLength) {
    Node n;
    n.kind = Kind::Text;
    n.choices = std::move(choices);
    n.maxCount = maxLength;
    return Make(std::move(n));
}

Schema Schema::List(Schema element, std::size_t minCount, std::size_t maxCount) {
    Node n;
    n.kind = Kind::List;
    // The list keeps the node the element has now. Changing the element schema afterwards, with
    // Named for instance, does not reach this list.
    n.element = element.node_;
    n.minCount = minCount;
    n.maxCount = maxCount;
    return Make(std::move(n));
}

Schema Schema::Object(std::vector<Field> fields) {
    Node n;
    n.kind = Kind::Object;
    n.fields = std::move(fields);
    return Make(std::move(n));
}

Schema Schema::Map(Schema value, std::size_t maxCount) {
    Node n;
    n.kind = Kind::Map;
    n.element = value.node_;
    n.maxCount = maxCount;
    return Make(std::move(n));
}

Schema::Field Schema::Required(std::string name, Schema schema) { return {std::move(name), std::move(schema), true}; }
Schema::Field Schema::Optional(std::string name, Schema schema) { return {std::move(name), std::move(schema), false}; }

// Limits the keys of a map, using the same choices member that holds the allowed texts of a text
// schema. Like Named and IgnoringCase it changes a copy of the node and switches to that, so other
// schemas sharing the old node are unaffected.
Schema& Schema::KeysFrom(std::vector<std::string> names) {
    Node n = *node_;
    n.choices = std::move(names);
    node_ = std::make_shared<const Node>(std::move(n));
    return *this;
}

Schema& Schema::Named(std::string label) {
    Node n = *node_;
    n.label = std::move(label);
    node_ = std::make_shared<const Node>(std::move(n));
    return *this;
}

Schema& Schema::IgnoringCase() {
    Node n = *node_;
    n.anyCase = true;
    node_ = std::make_shared<const Node>(std::move(n));
    return *this;
}

bool Schema::Chosen(const std::string& text) const {
    const Node& n = *node_;
    // No choices means no restriction, for texts and map keys alike.
    if (n.choices.empty()) return true;
    return std::any_of(n.choices.begin(), n.choices.end(), [&](const std::string& c) {
        if (!n.anyCase) return c == text;
        // Sizes are compared first because std::equal reads as many characters from text as c has.
        // The casts matter too: tolower is undefined for negative char values, which bytes outside
        // ASCII can be.
        return c.size() == text.size() && std::equal(c.begin(), c.end(), text.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    });
}

const std::vector<Schema::Field>& Schema::Fields() const { return node_->fields; }

// Words what the schema wants, for use after "expected". A label replaces the generated wording
// completely.
std::string Schema::Expected() const {
    const Node& n = *node_;
    if (!n.label.empty()) return n.label;
    switch (n.kind) {
        case Kind::Any: return "any value";
        case Kind::Bool: return "true or false";
        case Kind::Int:
            // Bounds at the limits of a 32-bit int count as no bound and are left out of the
            // wording: 0 up to the largest int reads "a whole number from 0".
            if (n.intMin == std::numeric_limits<int32_t>::min() && n.intMax == std::numeric_limits<int32_t>::max())
                return "a whole number that fits a 32-bit int";
            if (n.intMin == std::numeric_limits<int32_t>::min()) return "a whole number up to " + std::to_string(n.intMax);
            if (n.intMax == std::numeric_limits<int32_t>::max()) return "a whole number from " + std::to_string(n.intMin);
            return "a whole number from " + std::to_string(n.intMin) + " to " + std::to_string(n.intMax);
        case Kind::Number:
            // The float limits play the same part here, so 0 up to the largest float reads "a
            // number not below 0".
            if (n.numMin <= -std::numeric_limits<float>::max() && n.numMax >= std::numeric_limits<float>::max())
                return "a number";
            if (n.numMax >= std::numeric_limits<float>::max()) return "a number not below " + Num(n.numMin);
            return "a number from " + Num(n.numMin) + " to " + Num(n.numMax);
        case Kind::Text: return n.choices.empty() ? "a text" : "one of " + ChoiceList(n.choices);
        case Kind::List: {
            const Schema element(n.element);
            return "a list of " + CountRange(n.minCount, n.maxCount, "values") + " (each " + element.Expected() + ")";
        }
        case Kind::Object: return "an object";
        case Kind::Map: return "an object of at most " + std::to_string(n.maxCount) + " entries";
    }
    return "?";
}

// Appends to out and carries on after a mismatch where it can, so one pass reports several
// problems. The path grows with each level, as in "waves[2].count", and is empty for the root.
void Schema::CheckInto(const JsonValue& j, const std::string& path, std::vector<SchemaIssue>& out) const {
    const Node& n = *node_;
    auto fail = [&](std::string problem) { out.push_back({path, std::move(problem), false}); };
    auto wrong = [&] { fail("expected " + Expected() + ", found " + Found(j)); };
    switch (n.kind) {
        case Kind::Any: return;
        case Kind::Bool:
            if (!j.is_boolean()) wrong();
            return;
        case Kind::Int: {
            // Must come before the signed test, which also accepts unsigned values. Read as
            // int64_t, 18446744073709551615 would turn into -1 and could pass a range that
            // includes -1.
            if (j.is_number_unsigned()) {
                const uint64_t v = j.get<uint64_t>();
                // A negative maximum is ruled out before the cast, which would turn it into a huge
                // number. Once v is known not to exceed intMax, the cast on the next line cannot
                // overflow.
                if (n.intMax < 0 || v > static_cast<uint64_t>(n.intMax)) wrong();
                else if (static_cast<int64_t>(v) < n.intMin) wrong();
            } else if (j.is_number_integer()) {
                const int64_t v = j.get<int64_t>();
                if (v < n.intMin || v > n.intMax) wrong();
            } else {
                // Numbers written with a fraction or exponent land here as well, so 3.0 is refused
                // although its value is whole.
                wrong();
            }
            return;
        }
        case Kind::Number: {
            if (!j.is_number()) return wrong();
            const double v = j.get<double>();
            // Tested before the schema's own range: NaN would pass both comparisons below, since
            // each is false for it. A value such as 1e39 fits a double but not a float, and gets
            // its own message.
            if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max())
                fail(j.dump() + " is not a finite 32-bit float");
            else if (v < n.numMin || v > n.numMax)
                wrong();
            return;
        }
        case Kind::Text: {
            if (!j.is_string()) return wrong();
            const auto& s = j.get_ref<const std::string&>();
            // Length is tested first, so an overlong text yields one issue and is not compared
            // with the choices.
            if (s.size() > n.maxCount)
                fail("a text of " + std::to_string(s.size()) + " characters, expected at most " + std::to_string(n.maxCount));
            else if (!Chosen(s))
                wrong();
            return;
        }
        case Kind::List: {
            if (!j.is_array()) return wrong();
            // A list that is too short is reported and its entries are still checked; one that is
            // too long stops after the report.
            if (j.size() < n.minCount || j.size() > n.maxCount) {
                // Labelled lists are the designers' points and colours.
                fail("expected " + (n.label.empty() ? CountRange(n.minCount, n.maxCount, "values") : n.label) + ", found " +
                     std::to_string(j.size()) + (n.label.empty() ? " values" : " numbers"));
                // Checking a million entries one by one would only bury the one line that matters.
                if (j.size() > n.maxCount) return;
            }
            const Schema element(n.element);
            for (std::size_t i = 0; i < j.size(); ++i) element.CheckInto(j[i], path + "[" + std::to_string(i) + "]", out);
            return;
        }
        case Kind::Object: {
            if (!j.is_object()) return wrong();
            // First pass, from the schema's side: finds missing and ill-formed fields. An absent
            // optional field is fine, but one present as null is checked like any other value.
            for (const auto& f : n.fields) {
                auto it = j.find(f.name);
                if (it == j.end()) {
                    if (f.required) out.push_back({Join(path, f.name), "is missing (expected " + f.schema.Expected() + ")"});
                    continue;
                }
                f.schema.CheckInto(*it, Join(path, f.name), out);
            }
            // Second pass, from the value's side: keys the schema does not know give only a
            // warning. With a field "speed", the key "sped" is ignored with the hint "speed"; if
            // that field is required, the first pass has reported it missing too.
            for (auto it = j.begin(); it != j.end(); ++it) {
                const bool known = std::any_of(n.fields.begin(), n.fields.end(),
                                               [&](const Field& f) { return f.name == it.key(); });
                if (known) continue;
                std::string problem = "unknown key \"" + it.key() + "\", ignored";
                if (const std::string near = Closest(it.key(), n.fields); !near.empty())
                    problem += " (did you mean \"" + near + "\"?)";
                out.push_back({Join(path, it.key()), std::move(problem), true});
            }
            return;
        }
        case Kind::Map: {
            if (!j.is_object()) return wrong();
            if (j.size() > n.maxCount) {
                fail("expected at most " + std::to_string(n.maxCount) + " entries, found " + std::to_string(j.size()));
                return;
            }
            const Schema value(n.element);
            for (auto it = j.begin(); it != j.end(); ++it) {
                // The value under an unknown key is still checked, so one entry can give issues
                // for both.
                if (!Chosen(it.key()))
                    out.push_back({Join(path, it.key()), "unknown key, expected one of " + ChoiceList(n.choices)});
                value.CheckInto(it.value(), Join(path, it.key()), out);
            }
            return;
        }
    }
}

std::vector<SchemaIssue> Schema::Check(const JsonValue& value) const {
    std::vector<SchemaIssue> out;
    CheckInto(value, "", out);
    return out;
}

bool Schema::HasErrors(const std::vector<SchemaIssue>& issues) {
    return std::any_of(issues.begin(), issues.end(), [](const SchemaIssue& i) { return !i.warning; });
}

// Adds to issues without clearing it, so a caller can gather the results of several files in one
// vector.
std::optional<JsonValue> ReadCheckedJson(const std::string& path, const Schema& schema,
                                         std::vector<SchemaIssue>& issues) {
    std::string text, error;
    if (!ReadTextFile(path, text, error)) {
        // The path is in the file half of the message already.
        issues.push_back({"", error.substr(std::min(error.size(), path.size() + 2))});
        return std::nullopt;
    }
    std::string parseError;
    auto j = Json::Parse(text, &parseError);
    if (!j) {
        issues.push_back({"", parseError});
        return std::nullopt;
    }
    // Checked into a vector of its own, so that errors already in issues from earlier calls do not
    // make this file fail.
    auto found = schema.Check(*j);
    const bool bad = Schema::HasErrors(found);
    issues.insert(issues.end(), found.begin(), found.end());
    if (bad) return std::nullopt;
    return j;
}

// Logs the warnings, whether or not the read succeeds, and joins the errors with "; " into one
// text. When given, error is overwritten on success too, with an empty text.
std::optional<JsonValue> ReadCheckedJson(const std::string& path, const Schema& schema, std::string* error) {
    std::vector<SchemaIssue> issues;
    auto j = ReadCheckedJson(path, schema, issues);
    std::string errors;
    for (const auto& i : issues) {
        if (i.warning)
            Log::Warning(Describe(path, i));
        else
            errors += (errors.empty() ? "" : "; ") + Describe(path, i);
    }
    if (error) *error = errors;
    return j;
}

std::string Describe(const std::string& file, const SchemaIssue& issue) {
    std::string s = file;
    // An issue about the whole file has no place to name, so it reads "file: problem" instead of
    // "file: where: problem".
    if (!issue.where.empty()) s += ": " + issue.where;
    return s + ": " + issue.problem;
}

void LogIssues(const std::string& file, const std::vector<SchemaIssue>& issues) {
    for (const auto& i : issues) Log::Write(i.warning ? LogLevel::Warning : LogLevel::Error, Describe(file, i));
}

}  // namespace host
