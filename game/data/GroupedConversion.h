#pragma once
// What the table conversions share: reading an enumeration from a raw row's text, and the grouping of
// the monster and weapon tables, where consecutive raw rows with the same Type text form one group,
// filed under the enumeration value that text names. A row's position in its group is its level, so
// a type's rows must be contiguous and in level order.
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConvertStringToEnum.h"
#include "game/data/TableConversionError.h"

// The enumeration value a raw row's text field names; a text naming none throws
// TableConversionError at that row and field.
template <NamedEnum T>
T RowEnum(const std::string& text, int row, const char* field) {
    try {
        return ToEnum<T>(text);
    } catch (const EnumParseError& e) {
        throw TableConversionError(row, field, e.what());
    }
}

template <NamedEnum Key, class Group, class Row, class MakeRecord, class KeyOf, class Append>
void ConvertGroupedRows(const std::vector<Row>& rows, std::map<Key, Group>& table, MakeRecord makeRecord,
                        KeyOf keyOf, Append append) {
    Group open{};
    std::size_t groupStart = 0;
    std::map<Key, std::size_t> closedAt;  // where each filed group began, for the message
    auto file = [&](Key key, std::size_t lastRow) {
        if (table.contains(key)) {
            const std::size_t earlier = closedAt[key];
            // Rows are counted from 1 in the message, as designers see them.
            throw TableConversionError(static_cast<int>(groupStart), "Type",
                                       "the rows of " + std::string(EnumName(key)) + " are not contiguous: rows " +
                                           std::to_string(groupStart + 1) + "-" + std::to_string(lastRow + 1) + " ('" +
                                           rows[groupStart].Type + "') repeat the group that began at row " +
                                           std::to_string(earlier + 1) + " ('" + rows[earlier].Type + "')");
        }
        table.emplace(key, std::move(open));
        closedAt[key] = groupStart;
        open = Group{};
        groupStart = lastRow + 1;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto record = makeRecord(rows[i], static_cast<int>(i));
        append(open, record);
        const Key key = keyOf(record);
        if (i + 1 == rows.size()) {
            file(key, i);
            return;
        }
        // Compared as text, exactly: "Bat" followed by "bat" closes the group, and the second
        // spelling then meets the first as a duplicate.
        if (rows[i].Type != rows[i + 1].Type) file(key, i);
    }
}

// The record of key at level (from 1) in a grouped table, where records is the group's list; null
// when key has no group. A level outside the group throws std::out_of_range, naming the table.
template <NamedEnum Key, class Group, class Record>
const Record* GroupedLevel(const std::map<Key, Group>& table, std::vector<Record> Group::*records, Key key,
                           int32_t level, std::string_view tableName) {
    auto it = table.find(key);
    if (it == table.end()) return nullptr;
    const auto& list = it->second.*records;
    if (level < 1 || static_cast<std::size_t>(level) > list.size())
        throw std::out_of_range(std::string(tableName) + ": " + std::string(EnumName(key)) + " has no level " +
                                std::to_string(level) + " (it has " + std::to_string(list.size()) + ")");
    return &list[static_cast<std::size_t>(level) - 1];
}
