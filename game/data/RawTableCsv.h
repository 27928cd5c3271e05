#pragma once
// Reading the designers' raw rows from CSV text (data/raw/*.csv).
//
// The first line that is neither blank nor a '#' comment is the header and must name the row's
// fields in order. Cells may be quoted ("a, b" with "" for a quote). Ints must be whole 32-bit
// numbers and floats finite, so a typo never turns into a silent 0 or NaN in the tables.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/RawRows.h"

class CsvError : public std::runtime_error {
public:
    // row and column count from 1; column 0 means the whole line.
    CsvError(int line, int row, int column, std::string columnName, const std::string& problem);

    int Line() const { return line_; }
    int Row() const { return row_; }
    int Column() const { return column_; }
    const std::string& ColumnName() const { return columnName_; }
    const std::string& Problem() const { return problem_; }

private:
    int line_, row_, column_;
    std::string columnName_;
    std::string problem_;
};

template <class Row>
struct RawCsv {
    std::vector<Row> rows;
    std::vector<int> lines;            // the 1-based line each row came from
    std::vector<std::string> columns;  // the header, in order
};

class RawTableCsv {
public:
    static const std::vector<std::string>& LevelColumns();
    static const std::vector<std::string>& MonsterColumns();
    static const std::vector<std::string>& WeaponColumns();

    // Each throws CsvError naming the line, the row and the column of the first bad cell.
    static RawCsv<RawLevelData> ReadLevels(std::string_view text);
    static RawCsv<RawMonster> ReadMonsters(std::string_view text);
    static RawCsv<RawWeapon> ReadWeapons(std::string_view text);

    // Splits one CSV line into trimmed cells; throws std::invalid_argument on an unclosed quote.
    static std::vector<std::string> SplitLine(std::string_view line);
};
