/*
 * Parses the designers' CSV text into raw rows, with one reader shared by the three tables and
 * steered by a column schema for each. A line is split into cells, the first line with content
 * must match the schema's names in order, and later ones are stored through the schema's setters.
 * Blank lines and lines starting with # are skipped but still counted. Problems found on the way
 * are rethrown as CsvError with their place, and the first one ends the read without a result.
 */
#include "game/data/RawTableCsv.h"

#include <charconv>
#include <cmath>
#include <functional>

namespace {

std::string Describe(int line, int row, int column, const std::string& name, const std::string& problem) {
    std::string where = "line " + std::to_string(line);
    if (row > 0) where += ", row " + std::to_string(row);
    if (column > 0) where += ", column " + std::to_string(column) + " (" + name + ")";
    return where + ": " + problem;
}

// Returns a view into the caller's text, so the result must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A cell that cannot be read; the caller adds where it is.
struct CellError {
    std::string problem;
};

// The whole cell has to be used up: "2.5" stops at the point after reading 2 and is refused, and
// so is "12a".
int32_t ParseInt(std::string_view cell) {
    if (cell.empty()) throw CellError{"is empty, expected a whole number"};
    int32_t v = 0;
    const char* first = cell.data();
    // from_chars accepts a leading minus but not a plus. A lone "+" leaves nothing to parse and is
    // refused below.
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, cell.data() + cell.size(), v);
    // Tested before the general failure so that 3000000000 is reported as too large rather than as
    // no number.
    if (ec == std::errc::result_out_of_range) throw CellError{"'" + std::string(cell) + "' does not fit a 32-bit int"};
    if (ec != std::errc() || ptr != cell.data() + cell.size())
        throw CellError{"'" + std::string(cell) + "' is not a whole number"};
    return v;
}

float ParseFloat(std::string_view cell) {
    if (cell.empty()) throw CellError{"is empty, expected a number"};
    float v = 0;
    const char* first = cell.data();
    if (*first == '+') ++first;
    auto [ptr, ec] = std::from_chars(first, cell.data() + cell.size(), v);
    if (ec == std::errc::result_out_of_range)
        throw CellError{"'" + std::string(cell) + "' does not fit a 32-bit float"};
    if (ec != std::errc() || ptr != cell.data() + cell.size())
        throw CellError{"'" + std::string(cell) + "' is not a number"};
    // from_chars also reads "inf" and "nan", which pass the checks above.
    if (!std::isfinite(v)) throw CellError{"'" + std::string(cell) + "' is not a finite number"};
    return v;
}

template <class Row>
struct Column {
    std::string name;
    // Converts the cell and stores it in the row; throws CellError when the text does not fit the
    // field.
    std::function<void(Row&, std::string_view)> set;
};

template <class Row>
Column<Row> IntColumn(std::string name, int32_t Row::*field) {
    return {std::move(name), [field](Row& r, std::string_view c) { r.*field = ParseInt(c); }};
}
template <class Row>
Column<Row> FloatColumn(std::string name, float Row::*field) {
    return {std::move(name), [field](Row& r, std::string_view c) { r.*field = ParseFloat(c); }};
}
template <class Row>
Column<Row> TextColumn(std::string name, std::string Row::*field) {
    // Any text passes, even an empty cell; names are checked only when the table is converted.
    return {std::move(name), [field](Row& r, std::string_view c) { r.*field = std::string(c); }};
}

const std::vector<Column<RawLevelData>>& LevelSchema() {
    using R = RawLevelData;
    // Built on the first call and kept. The order here is the column order the file's header must
    // follow.
    static const std::vector<Column<R>> s{
        IntColumn<R>("Level", &R::Level),           IntColumn<R>("Wave", &R::Wave),
        IntColumn<R>("EnemyCount", &R::EnemyCount), TextColumn<R>("Monster", &R::Monster),
        IntColumn<R>("LevelMonster", &R::LevelMonster), FloatColumn<R>("Time", &R::Time),
        IntColumn<R>("Lane", &R::Lane),             TextColumn<R>("BonusItem", &R::BonusItem),
        IntColumn<R>("HpGate", &R::HpGate)};
    return s;
}

const std::vector<Column<RawMonster>>& MonsterSchema() {
    using R = RawMonster;
    static const std::vector<Column<R>> s{
        TextColumn<R>("Type", &R::Type),          IntColumn<R>("Level", &R::Level),
        IntColumn<R>("Hp", &R::Hp),               FloatColumn<R>("Speed", &R::Speed),
        FloatColumn<R>("Range", &R::Range),       IntColumn<R>("Damage", &R::Damage),
        TextColumn<R>("AttackType", &R::AttackType), FloatColumn<R>("AttackSpeed", &R::AttackSpeed),
        IntColumn<R>("Gold", &R::Gold)};
    return s;
}

const std::vector<Column<RawWeapon>>& WeaponSchema() {
    using R = RawWeapon;
    static const std::vector<Column<R>> s{
        TextColumn<R>("Type", &R::Type), IntColumn<R>("Level", &R::Level), IntColumn<R>("AttackType", &R::AttackType),
        IntColumn<R>("Damage", &R::Damage), FloatColumn<R>("IntervalAttack", &R::IntervalAttack)};
    return s;
}

template <class Row>
std::vector<std::string> Names(const std::vector<Column<Row>>& schema) {
    std::vector<std::string> out;
    for (const auto& c : schema) out.push_back(c.name);
    return out;
}

template <class Row>
RawCsv<Row> Read(std::string_view text, const std::vector<Column<Row>>& schema) {
    RawCsv<Row> out;
    // Left in place, the three bytes would stick to the first header name and make it mismatch.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // spreadsheets like to add a BOM
    bool haveHeader = false;
    int lineNo = 0;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is still read; emptying text then ends the loop.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        ++lineNo;
        // Files with CRLF line ends keep the carriage return after the split at the newline.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (Trim(line).empty() || Trim(line).front() == '#') continue;

        // Counts data rows from 1, unlike lineNo, which also counts the header, comments and blank
        // lines.
        const int rowNo = static_cast<int>(out.rows.size()) + 1;
        std::vector<std::string> cells;
        try {
            cells = RawTableCsv::SplitLine(line);
        } catch (const std::invalid_argument& e) {
            // Before the header is read there is no row to name, so 0 drops it from the message.
            throw CsvError(lineNo, haveHeader ? rowNo : 0, 0, "", e.what());
        }
        if (!haveHeader) {
            for (std::size_t c = 0; c < schema.size(); ++c) {
                // A header that is too short compares as empty text here and is reported at its
                // first absent column. Names must match exactly, including case.
                const std::string found = c < cells.size() ? cells[c] : std::string();
                if (found != schema[c].name)
                    throw CsvError(lineNo, 0, static_cast<int>(c) + 1, schema[c].name,
                                   "the header has '" + found + "' here, expected '" + schema[c].name + "'");
            }
            if (cells.size() > schema.size())
                throw CsvError(lineNo, 0, static_cast<int>(schema.size()) + 1, cells[schema.size()],
                               "the header has more columns than the table's " + std::to_string(schema.size()));
            out.columns = Names(schema);
            haveHeader = true;
            continue;
        }
        // A trailing comma counts as one more, empty cell, so a full nine-cell level row ending in
        // a comma has ten and is refused.
        if (cells.size() > schema.size())
            throw CsvError(lineNo, rowNo, static_cast<int>(schema.size()) + 1, "",
                           "the row has " + std::to_string(cells.size()) + " cells, the header " +
                               std::to_string(schema.size()));
        Row row{};
        for (std::size_t c = 0; c < schema.size(); ++c) {
            if (c >= cells.size())
                throw CsvError(lineNo, rowNo, static_cast<int>(c) + 1, schema[c].name, "the cell is missing");
            try {
                schema[c].set(row, cells[c]);
            } catch (const CellError& e) {
                throw CsvError(lineNo, rowNo, static_cast<int>(c) + 1, schema[c].name, e.problem);
            }
        }
        // Reached only when every cell was read, so rows holds no half-filled row. lines grows in
        // step: lines[k] is the file line of rows[k].
        out.rows.push_back(std::move(row));
        out.lines.push_back(lineNo);
    }
    // A file with a header and no rows is accepted and gives an empty list.
    if (!haveHeader) throw CsvError(lineNo, 0, 0, "", "there is no header line");
    return out;
}

}  // namespace

// The base class is initialised before the members, so Describe reads columnName before it is
// moved from.
CsvError::CsvError(int line, int row, int column, std::string columnName, const std::string& problem)
    : std::runtime_error(Describe(line, row, column, columnName, problem)),
      line_(line),
      row_(row),
      column_(column),
      columnName_(std::move(columnName)),
      problem_(problem) {}

const std::vector<std::string>& RawTableCsv::LevelColumns() {
    // Copied from the schema once, so the returned reference stays valid between calls.
    static const auto names = Names(LevelSchema());
    return names;
}
const std::vector<std::string>& RawTableCsv::MonsterColumns() {
    static const auto names = Names(MonsterSchema());
    return names;
}
const std::vector<std::string>& RawTableCsv::WeaponColumns() {
    static const auto names = Names(WeaponSchema());
    return names;
}

RawCsv<RawLevelData> RawTableCsv::ReadLevels(std::string_view text) { return Read(text, LevelSchema()); }
RawCsv<RawMonster> RawTableCsv::ReadMonsters(std::string_view text) { return Read(text, MonsterSchema()); }
RawCsv<RawWeapon> RawTableCsv::ReadWeapons(std::string_view text) { return Read(text, WeaponSchema()); }

// Splits one line at its commas; the caller has already cut the text at newlines, so a quoted cell
// cannot span lines. Spaces and tabs around a cell are dropped, while those inside quotes are
// kept. An empty line gives one empty cell.
std::vector<std::string> RawTableCsv::SplitLine(std::string_view line) {
    std::vector<std::string> cells;
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::string cell;
        if (i < line.size() && line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    // A doubled quote inside a quoted cell stands for one quote character: "a""b"
                    // reads as a"b.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                cell += line[i++];
            }
            if (!closed) throw std::invalid_argument("a quoted cell is not closed");
            while (i < line.size() && line[i] != ',') {
                if (line[i] != ' ' && line[i] != '\t') throw std::invalid_argument("text after a closing quote");
                ++i;
            }
        } else {
            // Quotes are special only at the start of a cell; later ones, as in 5" gun, are kept
            // as they are.
            const auto comma = line.find(',', i);
            const auto end = comma == std::string_view::npos ? line.size() : comma;
            cell = std::string(Trim(line.substr(i, end - i)));
            i = end;
        }
        cells.push_back(std::move(cell));
        // Tested before stepping over the comma, so "a," goes round once more and yields "a" and
        // an empty cell.
        if (i >= line.size()) break;
        ++i;  // the comma
    }
    return cells;
}
