#pragma once
// The conversion shared by the monster and weapon tables: consecutive raw rows with the same Type
// text form one group, filed under the enumeration value that text names. A row's position in its
// group is its level, so a type's rows must be contiguous and in level order.
#include <map>
#include <string>
#include <vector>

#include "game/data/ConvertStringToEnum.h"
#include "game/data/TableConversionError.h"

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
