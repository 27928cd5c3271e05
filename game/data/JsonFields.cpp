/*
 * Words a JSON value's type for the "found ..." part of ReadValue's errors, so each string carries
 * its own article where it needs one.
 */
#include "game/data/JsonFields.h"

namespace json_fields {

const char* KindOf(const host::JsonValue& j) {
    switch (j.type()) {
        case host::JsonValue::value_t::null: return "null";
        case host::JsonValue::value_t::boolean: return "a true/false value";
        case host::JsonValue::value_t::string: return "a text";
        case host::JsonValue::value_t::array: return "a list";
        case host::JsonValue::value_t::object: return "an object";
        case host::JsonValue::value_t::number_float: return "a fractional number";
        // Both integer kinds read alike, while 2.5 is worded apart because int fields reject it.
        case host::JsonValue::value_t::number_integer:
        case host::JsonValue::value_t::number_unsigned: return "a number";
        default: return "an unreadable value";
    }
}

}  // namespace json_fields
