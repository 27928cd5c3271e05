#pragma once
// A raw row that a table conversion cannot take: which row (Row() is 0-based, in stored order; the
// message counts from 1), which field, and why. The conversion stops at that row; the table keeps
// what was filed before it.
#include <stdexcept>
#include <string>

class TableConversionError : public std::runtime_error {
public:
    TableConversionError(int row, std::string field, const std::string& problem)
        : std::runtime_error("raw row " + std::to_string(row + 1) + ", " + field + ": " + problem),
          row_(row),
          field_(std::move(field)),
          problem_(problem) {}

    int Row() const { return row_; }
    const std::string& Field() const { return field_; }
    const std::string& Problem() const { return problem_; }

private:
    int row_;
    std::string field_;
    std::string problem_;
};
