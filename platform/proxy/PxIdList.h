// Internal: a list of object ids handed to a statement whole. Bound by PxQuery::BindIds (the
// ids themselves, not a copy: they stay where they are until the query ends), the statement
// reads it as the table `px_ids(?N)`, one row a place in the list: `key` (the place, from 0)
// and `value` (the id). Reading it costs a statement about what reading a column does, where a
// JSON array read by json_each costs more to parse than the lock rows it finds cost to reach.
#pragma once

#include <cstddef>
#include <cstdint>

struct sqlite3;

// What PxQuery::BindIds binds: the list where it is.
struct PxIdSpan {
    const std::int64_t* ids = nullptr;
    std::size_t count = 0;
};
// The type a PxIdSpan is bound as (sqlite3_bind_pointer).
inline constexpr const char* kPxIdSpanType = "px_ids";

// Makes `px_ids` known to the connection; answers SQLite's result code.
int PxRegisterIdLists(sqlite3* db);
