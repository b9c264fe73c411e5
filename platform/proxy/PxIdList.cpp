/*
 * Serves a list of int64 ids, bound to a statement as a pointer value, as the table-valued
 * function px_ids(?N), one row per place in the list. BestIndex accepts only a plan that equates
 * the hidden list column, which routes the bound value into Filter. Filter takes the span from it,
 * and Next, Eof, ColumnOf and Rowid walk it by the cursor's position. The ids are read where they
 * lie, so they must outlive the statement's run.
 */
#include "proxy/PxIdList.h"

#include <sqlite3.h>

#include <cstring>
#include <new>

namespace {

// Column numbers in the order the CREATE TABLE in Connect declares them.
enum Column { Key, Value, List };

struct IdListCursor {
    sqlite3_vtab_cursor base{};
    PxIdSpan list;
    std::size_t at = 0;
};

int Connect(sqlite3* db, void*, int, const char* const*, sqlite3_vtab** table, char**)
{
    // The hidden list column is the function argument: px_ids(?1) reads as list = ?1.
    const int rc = sqlite3_declare_vtab(db, "CREATE TABLE x(key INTEGER, value INTEGER, list HIDDEN)");
    if (rc != SQLITE_OK)
        return rc;
    // Marking the table innocuous lets schema code such as views and triggers use it even while
    // trusted_schema is off.
    sqlite3_vtab_config(db, SQLITE_VTAB_INNOCUOUS);
    *table = static_cast<sqlite3_vtab*>(sqlite3_malloc(sizeof(sqlite3_vtab)));
    if (*table == nullptr)
        return SQLITE_NOMEM;
    // Zeroing leaves zErrMsg and the other fields SQLite reads null.
    std::memset(*table, 0, sizeof(sqlite3_vtab));
    return SQLITE_OK;
}

int Disconnect(sqlite3_vtab* table)
{
    sqlite3_free(table);
    return SQLITE_OK;
}

// The list is the one way in; planned as json_each is, so that a statement keeps the plan it
// had when it read a JSON array.
int BestIndex(sqlite3_vtab*, sqlite3_index_info* info)
{
    for (int i = 0; i < info->nConstraint; ++i) {
        const sqlite3_index_info::sqlite3_index_constraint& constraint = info->aConstraint[i];
        if (constraint.iColumn == List && constraint.op == SQLITE_INDEX_CONSTRAINT_EQ && constraint.usable) {
            // argvIndex 1 delivers the list value as Filter's argv[0]. omit stops SQLite from
            // testing list = ? itself, a test that would fail because ColumnOf answers null for
            // the list.
            info->aConstraintUsage[i].argvIndex = 1;
            info->aConstraintUsage[i].omit = 1;
            info->estimatedCost = 1.0;
            return SQLITE_OK;
        }
    }
    // A plan without a usable list equality is refused, so SQLite tries another join order or
    // reports that no plan exists.
    return SQLITE_CONSTRAINT;
}

int Open(sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* opened = new (std::nothrow) IdListCursor;
    if (opened == nullptr)
        return SQLITE_NOMEM;
    *cursor = &opened->base;
    return SQLITE_OK;
}

IdListCursor& Of(sqlite3_vtab_cursor* cursor) { return *reinterpret_cast<IdListCursor*>(cursor); }

int Close(sqlite3_vtab_cursor* cursor)
{
    delete &Of(cursor);
    return SQLITE_OK;
}

int Filter(sqlite3_vtab_cursor* cursor, int, const char*, int, sqlite3_value** argv)
{
    IdListCursor& read = Of(cursor);
    // sqlite3_value_pointer answers null unless the value was bound as a pointer of type
    // kPxIdSpanType, so any other argument reads as an empty list with no rows.
    const auto* bound = static_cast<const PxIdSpan*>(sqlite3_value_pointer(argv[0], kPxIdSpanType));
    read.list = bound != nullptr ? *bound : PxIdSpan{};
    read.at = 0;
    return SQLITE_OK;
}

int Next(sqlite3_vtab_cursor* cursor)
{
    ++Of(cursor).at;
    return SQLITE_OK;
}

// An empty list is at its end at once, so ColumnOf is never asked for a row where at equals count.
int Eof(sqlite3_vtab_cursor* cursor) { return Of(cursor).at >= Of(cursor).list.count ? 1 : 0; }

int ColumnOf(sqlite3_vtab_cursor* cursor, sqlite3_context* context, int column)
{
    const IdListCursor& read = Of(cursor);
    if (column == Key)
        sqlite3_result_int64(context, static_cast<sqlite3_int64>(read.at));
    else if (column == Value)
        sqlite3_result_int64(context, read.list.ids[read.at]);
    else
        sqlite3_result_null(context);
    return SQLITE_OK;
}

int Rowid(sqlite3_vtab_cursor* cursor, sqlite3_int64* rowid)
{
    *rowid = static_cast<sqlite3_int64>(Of(cursor).at);
    return SQLITE_OK;
}

sqlite3_module MakeModule()
{
    sqlite3_module module{};
    module.xConnect = Connect; // no xCreate: the table is the function's own, never stored
    module.xBestIndex = BestIndex;
    module.xDisconnect = Disconnect;
    module.xOpen = Open;
    module.xClose = Close;
    module.xFilter = Filter;
    module.xNext = Next;
    module.xEof = Eof;
    module.xColumn = ColumnOf;
    module.xRowid = Rowid;
    return module;
}

const sqlite3_module g_idLists = MakeModule();

} // namespace

int PxRegisterIdLists(sqlite3* db) { return sqlite3_create_module(db, "px_ids", &g_idLists, nullptr); }
