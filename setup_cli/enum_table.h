// What quenlor-setup prints for the values of an enum, in one table an enum: a row a value, each
// row naming its value, in the enum's order, so that a value's row is found by its number.
// table_of() checks a table where it is made: every value has its row, in its place.
#pragma once

#include <cstddef>

// A row of a table that gives each value its name in JSON alone, where the text for a person is
// made with the value's details.
template <typename Enum> struct JsonName {
    Enum value;
    const char *json;
};

// True when `rows` holds a row for each value of the enum from 0 to `last`, in order.
template <typename Row, std::size_t N, typename Enum>
constexpr bool table_of(const Row (&rows)[N], Enum last) {
    if (N != static_cast<std::size_t>(last) + 1)
        return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].value) != i)
            return false;
    return true;
}

// The row of `value` in a table that table_of() accepted.
template <typename Row, std::size_t N, typename Enum>
constexpr const Row &row_of(const Row (&rows)[N], Enum value) {
    return rows[static_cast<std::size_t>(value)];
}
