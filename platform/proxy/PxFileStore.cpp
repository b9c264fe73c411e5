/*
 * Keeps a repository's objects in one SQLite file: a row per object (class, creation time,
 * edition, present flag), named attributes per object, and ordered member lists keyed by owner,
 * role and sequence number, some of whose entries own their member. Writes run inside a write
 * transaction that Begin opens with BEGIN IMMEDIATE and Commit or Rollback closes. Reads and
 * writes over many ids bind the ids as one JSON array read through json_each, so each is one
 * statement whatever the count. m_lastSeqs caches the last sequence number of each member list
 * touched in the current write transaction; AddMember and CreateObjects advance it, while Begin,
 * Commit, Rollback, RollbackQuietly, RollbackToSavepoint and a failed CreateObjects clear it.
 * Deleting keeps the object's row but clears its present flag and steps its edition, and the
 * deletion spreads through owning entries.
 */
#include "proxy/PxFileStore.h"

#include "proxy/PxException.h"
#include "win/Clock.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <tuple>
#include <unordered_set>

namespace {

// Written into px_meta when a repository is created; CheckFormat refuses any file whose stored
// value differs.
constexpr const char* kFormat = "vq-repository-1";
// CreateSchema makes one root object for each class named here and records its id under "root."
// plus the class name, which Root reads back.
constexpr const char* kRootClasses[] = {"PxVQEnterprise", "PxLSEEnterprise"};

// ":memory:" is SQLite's name for a private in-memory database, which starts empty and so always
// needs its schema built.
bool IsMemory(const std::string& path) { return path == ":memory:"; }

} // namespace

// An in-memory store gets a fresh schema and skips the format check; a file store waits up to 5000
// ms on a busy file, must pass CheckFormat, and only when writable switches to WAL with full sync.
PxFileStore::PxFileStore(const std::string& path, PxAccess access) : m_db(path, IsMemory(path), access)
{
    if (IsMemory(path)) {
        CreateSchema(m_db);
        return;
    }
    m_db.SetBusyTimeout(5000);
    CheckFormat();
    if (access == PxAccess::ReadOnly)
        return;
    // A read-only connection returns before this, so it never tries to change the journal mode of
    // a file it may not write.
    m_db.ExecuteAsItOpens("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", pxwhat::Read);
}

// Refuses an existing file rather than overwriting it; an in-memory path always goes ahead.
void PxFileStore::Create(const std::string& path)
{
    if (!IsMemory(path) && std::filesystem::exists(path))
        PX_THROW("Cannot create the repository %1: the file exists already.", path.c_str());
    PxDatabase db(path, true);
    // The journal mode is set before the schema is written, so the file is in WAL mode from its
    // first transaction.
    db.Execute("PRAGMA journal_mode=WAL;", pxwhat::Write);
    CreateSchema(db);
}

// Builds the four tables and the px_member index, then writes the format and the roots, all in one
// immediate transaction ended by the COMMIT below.
void PxFileStore::CreateSchema(PxDatabase& db)
{
    db.Execute("BEGIN IMMEDIATE;"
               "CREATE TABLE px_meta(key TEXT PRIMARY KEY, value) WITHOUT ROWID;"
               "CREATE TABLE px_object(oid INTEGER PRIMARY KEY, class TEXT NOT NULL, created INTEGER NOT NULL,"
               " edition INTEGER NOT NULL, present INTEGER NOT NULL);"
               "CREATE TABLE px_attribute(oid INTEGER NOT NULL, name TEXT NOT NULL, value,"
               " PRIMARY KEY(oid, name)) WITHOUT ROWID;"
               "CREATE TABLE px_member(owner INTEGER NOT NULL, role TEXT NOT NULL, seq INTEGER NOT NULL,"
               " member INTEGER NOT NULL, owning INTEGER NOT NULL, PRIMARY KEY(owner, role, seq)) WITHOUT ROWID;"
               "CREATE INDEX px_member_of ON px_member(member);",
               pxwhat::Write);
    {
        PxQuery format(db, "INSERT INTO px_meta(key, value) VALUES('format', ?1)", pxwhat::Write);
        format.Bind(1, kFormat).Run();
    }
    for (const char* className : kRootClasses) {
        PxQuery root(db, "INSERT INTO px_object(class, created, edition, present) VALUES(?1, ?2, 1, 1)",
                     pxwhat::Write);
        // No oid is bound, so SQLite assigns the row's INTEGER PRIMARY KEY; in a new file the
        // first root gets 1 and the second 2.
        root.Bind(1, className).Bind(2, _time64(nullptr)).Run();
        PxQuery meta(db, "INSERT INTO px_meta(key, value) VALUES('root.' || ?1, ?2)", pxwhat::Write);
        // LastInsertId is read right after the root's insert and before any other insert, so it is
        // that root's id.
        meta.Bind(1, className).Bind(2, db.LastInsertId()).Run();
    }
    db.Execute("COMMIT", pxwhat::Write);
}

// A SQLite file without px_meta, or with another format value, is reported as SQLITE_NOTADB, the
// same as a file that is not a database at all.
void PxFileStore::CheckFormat()
{
    PxQuery tables(m_db, "SELECT count(*) FROM sqlite_schema WHERE name = 'px_meta'", pxwhat::Open);
    if (!tables.Step() || tables.Int(0) == 0)
        m_db.Fail(SQLITE_NOTADB, pxwhat::Open);
    PxQuery format(m_db, "SELECT value FROM px_meta WHERE key = 'format'", pxwhat::Open);
    if (!format.Step() || format.Text(0) != kFormat)
        m_db.Fail(SQLITE_NOTADB, pxwhat::Open);
}

// The cached list ends are only valid inside one write transaction, so a new one starts without
// them; IMMEDIATE takes the write lock now instead of at the first write.
void PxFileStore::Begin()
{
    m_lastSeqs.clear();
    m_db.Execute("BEGIN IMMEDIATE", pxwhat::Write);
}

void PxFileStore::Commit(std::int64_t)
{
    m_lastSeqs.clear();
    m_db.Execute("COMMIT", pxwhat::Commit);
}

void PxFileStore::Rollback()
{
    m_lastSeqs.clear();
    m_db.Execute("ROLLBACK", pxwhat::Abort);
}

void PxFileStore::Savepoint() { m_db.Execute("SAVEPOINT px_step", pxwhat::Write); }

// Rows added after the savepoint are undone, so cached ends may point past the real last entry;
// the cache is dropped and read again on next use. The savepoint is released as well, as
// ReleaseSavepoint would have done.
void PxFileStore::RollbackToSavepoint()
{
    m_lastSeqs.clear();
    m_db.Execute("ROLLBACK TO px_step; RELEASE px_step", pxwhat::Write);
}

void PxFileStore::ReleaseSavepoint() { m_db.Execute("RELEASE px_step", pxwhat::Write); }

// Opens a read transaction only when none is under way; m_reading records that this call opened
// it, so EndReading commits only its own and never a transaction of the caller.
void PxFileStore::BeginReading()
{
    m_reading = !m_db.InTransaction();
    if (m_reading)
        m_db.Execute("BEGIN", pxwhat::Begin);
}

// Cannot throw: the commit's result is ignored, and m_reading is reset whatever happens.
void PxFileStore::EndReading() noexcept
{
    if (m_reading && m_db.InTransaction())
        sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    m_reading = false;
}

// Rolls back only an open transaction and ignores the result, so it can run on error paths without
// throwing.
void PxFileStore::RollbackQuietly() noexcept
{
    m_lastSeqs.clear();
    if (m_db.InTransaction())
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

std::int64_t PxFileStore::StoredEdition(std::int64_t oid)
{
    // A deletion steps the edition too; an object not stored yet has none (0).
    PxQuery query(m_db, "SELECT edition FROM px_object WHERE oid = ?1", pxwhat::Read);
    // A deleted object keeps its row, so its stepped edition is returned; only an id never stored
    // gives 0.
    return query.Bind(1, oid).Step() ? query.Int(0) : 0;
}

std::unordered_map<std::int64_t, std::int64_t> PxFileStore::StoredEditions(const std::vector<std::int64_t>& oids)
{
    // Ids without a row are missing from the map, not mapped to 0; deleted objects are included
    // with their edition.
    PxQuery query(m_db, "SELECT oid, edition FROM px_object WHERE oid IN (SELECT value FROM json_each(?1))",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(oids));
    std::unordered_map<std::int64_t, std::int64_t> editions;
    while (query.Step())
        editions.emplace(query.Int(0), query.Int(1));
    return editions;
}

std::optional<PxObjectRow> PxFileStore::Row(std::int64_t oid)
{
    // Returns deleted objects too, with present false; only an id never stored gives nothing.
    PxQuery query(m_db, "SELECT class, created, edition, present FROM px_object WHERE oid = ?1", pxwhat::Read);
    if (!query.Bind(1, oid).Step())
        return std::nullopt;
    return PxObjectRow{oid, query.Text(0), query.Int(1), query.Int(2), query.Int(3) != 0};
}

// One statement, in one read transaction of the file (none of its own inside a transaction of
// the session), whatever the number of objects.
std::vector<PxObjectRow> PxFileStore::Rows(const std::vector<std::int64_t>& oids)
{
    const PxStoreReading reading(*this);
    PxQuery query(m_db,
                  "SELECT oid, class, created, edition, present FROM px_object"
                  " WHERE oid IN (SELECT value FROM json_each(?1))",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(oids));
    std::vector<PxObjectRow> rows;
    while (query.Step())
        rows.push_back(PxObjectRow{query.Int(0), query.Text(1), query.Int(2), query.Int(3), query.Int(4) != 0});
    return rows;
}

bool PxFileStore::Present(std::int64_t oid)
{
    // NoteRead runs before the query, so the read is noted even when the object turns out absent.
    NoteRead(oid);
    PxQuery query(m_db, "SELECT present FROM px_object WHERE oid = ?1", pxwhat::Read);
    return query.Bind(1, oid).Step() && query.Int(0) != 0;
}

std::optional<std::int64_t> PxFileStore::Edition(std::int64_t oid)
{
    NoteRead(oid);
    // Missing and deleted objects both give nullopt.
    PxQuery query(m_db, "SELECT edition FROM px_object WHERE oid = ?1 AND present", pxwhat::Read);
    if (!query.Bind(1, oid).Step())
        return std::nullopt;
    return query.Int(0);
}

std::int64_t PxFileStore::Root(const char* className)
{
    PxQuery query(m_db, "SELECT value FROM px_meta WHERE key = 'root.' || ?1", pxwhat::Read);
    // A file without the named root is treated as not a repository and fails as SQLITE_NOTADB.
    if (!query.Bind(1, className).Step())
        m_db.Fail(SQLITE_NOTADB, pxwhat::Read);
    return query.Int(0);
}

std::int64_t PxFileStore::LastOid()
{
    // coalesce makes an empty table answer 0; deleted objects keep their rows, so their ids still
    // count toward the maximum.
    PxQuery query(m_db, "SELECT coalesce(max(oid), 0) FROM px_object", pxwhat::Read);
    query.Step();
    return query.Int(0);
}

bool PxFileStore::LoadAttributes(std::int64_t oid, PxAttributeBuffer& attributes)
{
    NoteRead(oid);
    // The LEFT JOIN gives a present object with no attributes one row whose name is NULL; that row
    // still makes the answer true while adding nothing. A missing or deleted object gives no rows
    // and false.
    PxQuery query(m_db,
                  "SELECT a.name, a.value FROM px_object o LEFT JOIN px_attribute a ON a.oid = o.oid"
                  " WHERE o.oid = ?1 AND o.present",
                  pxwhat::Read);
    query.Bind(1, oid);
    bool present = false;
    // Attributes are merged into the buffer: same names are overwritten, others already there
    // stay.
    while (query.Step()) {
        present = true;
        if (!query.IsNull(0))
            attributes[query.Text(0)] = query.Value(1);
    }
    return present;
}

std::unordered_map<std::int64_t, PxValue> PxFileStore::AttributeOfEach(const std::vector<std::int64_t>& oids,
                                                                        const std::string& name)
{
    const PxStoreReading reading(*this);
    // Driving the query from json_each gives every asked id a row, even one never stored, so each
    // gets NoteEdition. For ids [5, 9], with 5 present but lacking the attribute and 9 never
    // stored, the answer is {5: empty PxValue} and 9 is noted with edition 0.
    PxQuery query(m_db,
                  "SELECT j.value, o.edition, o.present, a.value FROM json_each(?1) j"
                  " LEFT JOIN px_object o ON o.oid = j.value"
                  " LEFT JOIN px_attribute a ON a.oid = o.oid AND a.name = ?2",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(oids)).Bind(2, name);
    std::unordered_map<std::int64_t, PxValue> values;
    while (query.Step()) {
        const std::int64_t oid = query.Int(0);
        // An object never stored has no edition.
        NoteEdition(oid, query.IsNull(1) ? 0 : query.Int(1));
        // Only present objects enter the map; a present object lacking the attribute maps to an
        // empty PxValue, which tells it apart from a deleted or missing one.
        if (!query.IsNull(2) && query.Int(2))
            values.emplace(oid, query.IsNull(3) ? PxValue() : query.Value(3));
    }
    return values;
}

std::vector<PxMemberRead> PxFileStore::AttributesOfEach(const std::vector<std::int64_t>& oids)
{
    // ORDER BY o.oid keeps each object's attribute rows together, which the loop relies on to open
    // one entry per object; the answer is in id order, not the order asked, and skips missing and
    // deleted objects.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition, a.name, a.value FROM px_object o"
                  " LEFT JOIN px_attribute a ON a.oid = o.oid"
                  " WHERE o.oid IN (SELECT value FROM json_each(?1)) AND o.present ORDER BY o.oid",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(oids));
    std::vector<PxMemberRead> read;
    while (query.Step()) {
        // A new entry starts when the id changes; a present object without attributes still gets
        // its entry from the NULL-name row of the LEFT JOIN.
        if (read.empty() || read.back().row.oid != query.Int(0))
            read.push_back({PxObjectRow{query.Int(0), query.Text(1), query.Int(2), query.Int(3), true}, {}});
        if (!query.IsNull(4))
            read.back().attributes[query.Text(4)] = query.Value(5);
    }
    return read;
}

void PxFileStore::WriteAttribute(std::int64_t oid, const std::string& name, const PxValue& value)
{
    // REPLACE on the (oid, name) primary key overwrites an existing value instead of failing.
    PxQuery query(m_db, "REPLACE INTO px_attribute(oid, name, value) VALUES(?1, ?2, ?3)", pxwhat::Write);
    query.Bind(1, oid).Bind(2, name).Bind(3, value).Run();
}

bool PxFileStore::DeleteAttribute(std::int64_t oid, const std::string& name)
{
    PxQuery query(m_db, "DELETE FROM px_attribute WHERE oid = ?1 AND name = ?2", pxwhat::Write);
    query.Bind(1, oid).Bind(2, name).Run();
    // Changes counts the rows this DELETE removed, so the answer is whether the attribute existed.
    return m_db.Changes() > 0;
}

std::optional<std::int64_t> PxFileStore::NextEdition(std::int64_t oid)
{
    // No RETURNING: it gathers its rows in a temporary table of their own at every run, which
    // costs a fill of a bundle more than its inserts do. The write transaction holds the row.
    if (StepEdition(oid, std::nullopt) == EditionStep::Gone)
        return std::nullopt;
    // Runs in the same write transaction as the step, so the value read is the one just written.
    PxQuery query(m_db, "SELECT edition FROM px_object WHERE oid = ?1", pxwhat::Write);
    query.Bind(1, oid).Step();
    return query.Int(0);
}

std::unordered_map<std::int64_t, std::int64_t> PxFileStore::NextEditions(const std::vector<std::int64_t>& oids)
{
    const std::string list = PxJsonList(oids);
    // Missing and deleted ids are neither stepped nor returned, since both statements require
    // present.
    PxQuery step(m_db,
                 "UPDATE px_object SET edition = edition + 1 WHERE oid IN (SELECT value FROM json_each(?1)) AND present",
                 pxwhat::Write);
    step.Bind(1, list).Run();
    PxQuery query(m_db, "SELECT oid, edition FROM px_object WHERE oid IN (SELECT value FROM json_each(?1)) AND present",
                  pxwhat::Write);
    query.Bind(1, list);
    std::unordered_map<std::int64_t, std::int64_t> editions;
    while (query.Step())
        editions.emplace(query.Int(0), query.Int(1));
    return editions;
}

PxStore::EditionStep PxFileStore::StepEdition(std::int64_t oid, std::optional<std::int64_t> expected)
{
    // With an expected edition the conditional step runs first; if the stored edition differs it
    // changes nothing and the plain step below runs instead. Edition 4 with expected 4 becomes 5
    // as SteppedFromExpected; with expected 3 the first UPDATE misses, the second makes 5, and the
    // answer is Stepped.
    if (expected) {
        PxQuery step(m_db, "UPDATE px_object SET edition = edition + 1 WHERE oid = ?1 AND present AND edition = ?2",
                     pxwhat::Write);
        step.Bind(1, oid).Bind(2, *expected).Run();
        if (m_db.Changes() > 0)
            return EditionStep::SteppedFromExpected;
    }
    PxQuery step(m_db, "UPDATE px_object SET edition = edition + 1 WHERE oid = ?1 AND present", pxwhat::Write);
    step.Bind(1, oid).Run();
    // Gone covers both an id never stored and a deleted object.
    return m_db.Changes() > 0 ? EditionStep::Stepped : EditionStep::Gone;
}

void PxFileStore::CreateObject(std::int64_t oid, const char* className, std::int64_t created)
{
    // The caller chooses the id; a new object starts at edition 1 and present.
    PxQuery query(m_db, "INSERT INTO px_object(oid, class, created, edition, present) VALUES(?1, ?2, ?3, 1, 1)",
                  pxwhat::Write);
    query.Bind(1, oid).Bind(2, className).Bind(3, created).Run();
}

void PxFileStore::AddMember(std::int64_t owner, const char* role, std::int64_t member, bool owning)
{
    // The write transaction holds the file, so a list this transaction added to ends where it
    // left it (or earlier, after a removal): a list filled in a loop asks for its end once.
    ListKey list{owner, role ? role : ""};
    auto last = m_lastSeqs.find(list);
    // On a miss the list's end is read once and cached; a list whose largest seq is 7 gets 8, and
    // the next AddMember to it gets 9 from the cache without a query.
    const std::int64_t seq = last != m_lastSeqs.end() ? last->second + 1 : LastSeq(owner, list.role) + 1;
    PxQuery query(m_db, "INSERT INTO px_member(owner, role, seq, member, owning) VALUES(?1, ?2, ?3, ?4, ?5)",
                  pxwhat::Write);
    query.Bind(1, owner).Bind(2, list.role).Bind(3, seq).Bind(4, member).Bind(5, owning ? 1 : 0).Run();
    if (last != m_lastSeqs.end())
        last->second = seq;
    else
        m_lastSeqs.emplace(std::move(list), seq);
}

namespace {

// A text that a JSON array carries as it is: plain ASCII without control characters.
bool IsPlainText(const std::string& text)
{
    // Only bytes 0x20 to 0x7e pass; whether char is signed or not, bytes of 0x80 and above fail
    // one of the two tests, so any non-ASCII text is refused.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

std::string JsonText(const std::string& text)
{
    // Only quote and backslash need escaping once IsPlainText has excluded control characters.
    std::string json = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            json += '\\';
        json += c;
    }
    return json + '"';
}

// An attribute's value as a JSON array carries it exactly; nothing for one it cannot.
std::optional<std::string> JsonValue(const PxValue& value)
{
    // Integers are written in decimal and come back from json_extract as SQLite integers; null
    // becomes SQL NULL. Other types, and text that is not plain, give nothing, and the caller
    // writes those values apart with bound parameters.
    switch (value.type) {
    case PxValue::Null:
        return "null";
    case PxValue::Int:
        return std::to_string(value.number);
    case PxValue::Text:
        if (IsPlainText(value.bytes))
            return JsonText(value.bytes);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Adds an element to a JSON array being written ("[" at first).
void AddElement(std::string& array, const std::string& element)
{
    // The array holds only "[" until its first element, so a comma goes only between elements: "["
    // then a gives "[a", then b gives "[a,b".
    if (array.size() > 1)
        array += ',';
    array += element;
}

} // namespace

// Inserts the objects, their owning entries and their attributes with three statements over JSON
// arrays, plus one statement per attribute that JSON cannot carry exactly.
void PxFileStore::CreateObjects(const std::vector<PxNewObject>& objects)
{
    std::unordered_set<std::int64_t> made;
    for (const PxNewObject& object : objects)
        made.insert(object.oid);
    std::vector<ListKey> unknown;
    std::unordered_set<ListKey, ListKeyHash> asked;
    for (const PxNewObject& object : objects)
        for (const auto& [owner, role] : object.owners) {
            ListKey list{owner, role};
            // A list owned by an object made in this call has no entries yet, so it starts at 0
            // without a query; emplace keeps an end already cached.
            if (made.count(owner))
                m_lastSeqs.emplace(list, 0);
            else if (!m_lastSeqs.count(list) && asked.insert(list).second)
                unknown.push_back(std::move(list));
        }
    ReadLastSeqs(unknown);
    std::string rows = "[", entries = "[", attributes = "[";
    std::vector<std::tuple<std::int64_t, std::string, PxValue>> apart;
    for (const PxNewObject& object : objects) {
        const std::string oid = std::to_string(object.oid);
        AddElement(rows, "[" + oid + "," + JsonText(object.className) + "," + std::to_string(object.created) + "]");
        for (const auto& [owner, role] : object.owners) {
            // Each entry takes the next number of its list: if list (3, "r") ends at 7, two new
            // objects owned by it get seqs 8 and 9.
            const std::int64_t seq = ++m_lastSeqs[ListKey{owner, role}];
            AddElement(entries, "[" + std::to_string(owner) + "," + JsonText(role) + "," + std::to_string(seq) + "," +
                                    oid + "]");
        }
        for (const auto& [name, value] : object.attributes) {
            // An attribute whose name or value a JSON array cannot carry exactly goes to the apart
            // list.
            const std::optional<std::string> json = IsPlainText(name) ? JsonValue(value) : std::nullopt;
            if (json)
                AddElement(attributes, "[" + oid + "," + JsonText(name) + "," + *json + "]");
            else
                apart.emplace_back(object.oid, name, value);
        }
    }
    // All or nothing: a statement the file refuses takes back only itself, and the transaction
    // may go on; what this call stored before it goes with it.
    m_db.Execute("SAVEPOINT px_made", pxwhat::Write);
    try {
        InsertEach("INSERT INTO px_object(oid, class, created, edition, present) SELECT json_extract(value, '$[0]'),"
                   " json_extract(value, '$[1]'), json_extract(value, '$[2]'), 1, 1 FROM json_each(?1)",
                   rows);
        // Every entry written here is owning, so deleting an owner later deletes these objects
        // too.
        InsertEach("INSERT INTO px_member(owner, role, seq, member, owning) SELECT json_extract(value, '$[0]'),"
                   " json_extract(value, '$[1]'), json_extract(value, '$[2]'), json_extract(value, '$[3]'), 1"
                   " FROM json_each(?1)",
                   entries);
        InsertEach("REPLACE INTO px_attribute(oid, name, value) SELECT json_extract(value, '$[0]'),"
                   " json_extract(value, '$[1]'), json_extract(value, '$[2]') FROM json_each(?1)",
                   attributes);
        for (const auto& [oid, name, value] : apart)
            WriteAttribute(oid, name, value);
        m_db.Execute("RELEASE px_made", pxwhat::Write);
    } catch (...) {
        // The cache was advanced for rows about to be undone, so it is dropped. The rollback runs
        // only while the transaction is still open, and its own failure is swallowed so the first
        // error is the one rethrown.
        m_lastSeqs.clear();
        if (m_db.InTransaction()) {
            try {
                m_db.Execute("ROLLBACK TO px_made; RELEASE px_made", pxwhat::Write);
            } catch (const PxException&) {
                // The refusal that came first is the one told.
            }
        }
        throw;
    }
}

void PxFileStore::InsertEach(const char* sql, const std::string& array)
{
    // An array that is still only "[" holds nothing, so no statement runs; otherwise the closing
    // bracket is added here.
    if (array.size() > 1)
        PxQuery(m_db, sql, pxwhat::Write).Bind(1, array + "]").Run();
}

void PxFileStore::ReadLastSeqs(const std::vector<ListKey>& lists)
{
    // Nothing to read for an empty list of keys, so no query runs.
    if (lists.empty())
        return;
    std::string keys = "[";
    for (const ListKey& list : lists)
        AddElement(keys, "[" + std::to_string(list.owner) + "," + JsonText(list.role) + "]");
    // The correlated subquery gives each (owner, role) its largest seq, or 0 when the list is
    // empty, and each answer is stored in the cache.
    PxQuery query(m_db,
                  "SELECT json_extract(j.value, '$[0]'), json_extract(j.value, '$[1]'),"
                  " (SELECT coalesce(max(m.seq), 0) FROM px_member m WHERE m.owner = json_extract(j.value, '$[0]')"
                  " AND m.role = json_extract(j.value, '$[1]')) FROM json_each(?1) j",
                  pxwhat::Write);
    query.Bind(1, keys + "]");
    while (query.Step())
        m_lastSeqs[ListKey{query.Int(0), query.Text(1)}] = query.Int(2);
}

std::int64_t PxFileStore::LastSeq(std::int64_t owner, const std::string& role)
{
    // An empty list gives 0, so its first member gets seq 1.
    PxQuery query(m_db, "SELECT coalesce(max(seq), 0) FROM px_member WHERE owner = ?1 AND role = ?2",
                  pxwhat::Write);
    query.Bind(1, owner).Bind(2, role).Step();
    return query.Int(0);
}

bool PxFileStore::RemoveMember(std::int64_t owner, const char* role, std::int64_t member)
{
    // Only non-owning entries are removed, so an owned object stays in its owner's list until it
    // is deleted; every non-owning entry of that member in the list goes, and the answer is
    // whether any did.
    PxQuery query(m_db, "DELETE FROM px_member WHERE owner = ?1 AND role = ?2 AND member = ?3 AND NOT owning",
                  pxwhat::Write);
    query.Bind(1, owner).Bind(2, role).Bind(3, member).Run();
    return m_db.Changes() > 0;
}

PxMembersRead PxFileStore::Members(std::int64_t owner, const char* role, bool withAttributes)
{
    NoteRead(owner);
    // With attributes the work goes to MembersWithAttributes, and the flag in the answer says
    // attributes were read.
    if (withAttributes)
        return {MembersWithAttributes(owner, role), true};
    // Deleted members are left out, and the list comes back in seq order.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition FROM px_member m JOIN px_object o ON o.oid = m.member"
                  " WHERE m.owner = ?1 AND m.role = ?2 AND o.present ORDER BY m.seq",
                  pxwhat::Read);
    query.Bind(1, owner).Bind(2, role);
    PxMembersRead read{{}, false};
    while (query.Step())
        read.members.push_back({{query.Int(0), query.Text(1), query.Int(2), query.Int(3)}, {}});
    return read;
}

std::vector<PxMemberRead> PxFileStore::MembersWithAttributes(std::int64_t owner, const char* role)
{
    // The LEFT JOIN gives one row per attribute, or one row with NULL name for a member without
    // attributes; seq is selected so rows are grouped by entry, not by object, and one object
    // listed twice gives two entries.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition, m.seq, a.name, a.value FROM px_member m"
                  " JOIN px_object o ON o.oid = m.member LEFT JOIN px_attribute a ON a.oid = o.oid"
                  " WHERE m.owner = ?1 AND m.role = ?2 AND o.present ORDER BY m.seq",
                  pxwhat::Read);
    query.Bind(1, owner).Bind(2, role);
    std::vector<PxMemberRead> reads;
    std::int64_t lastSeq = 0;
    while (query.Step()) {
        PxAttributeBuffer& attributes =
            EntryRead(reads, lastSeq, query.Int(4), [&] {
                return PxObjectRow{query.Int(0), query.Text(1), query.Int(2), query.Int(3)};
            });
        if (!query.IsNull(5))
            attributes[query.Text(5)] = query.Value(6);
    }
    return reads;
}

std::vector<std::vector<PxMemberRead>> PxFileStore::MembersOfOwners(const std::vector<std::int64_t>& owners,
                                                                     const char* role, bool withAttributes)
{
    const PxStoreReading reading(*this);
    NoteReads(owners);
    if (withAttributes)
        return ListsWithAttributes(owners, role);
    // j.key is each owner's place in the JSON array, so each row lands in the list of the owner at
    // that place, and an owner asked twice gets two lists; ORDER BY j.key, m.seq keeps each list
    // in its own order.
    PxQuery query(m_db,
                  "SELECT j.key, o.oid, o.class, o.created, o.edition FROM json_each(?1) j"
                  " JOIN px_member m ON m.owner = j.value AND m.role = ?2 JOIN px_object o ON o.oid = m.member"
                  " WHERE o.present ORDER BY j.key, m.seq",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(owners)).Bind(2, role);
    std::vector<std::vector<PxMemberRead>> lists(owners.size());
    while (query.Step())
        lists.at(static_cast<std::size_t>(query.Int(0)))
            .push_back({{query.Int(1), query.Text(2), query.Int(3), query.Int(4)}, {}});
    return lists;
}

std::vector<std::vector<PxMemberRead>> PxFileStore::MembersWithAttributesOf(const std::vector<std::int64_t>& owners,
                                                                             const char* role)
{
    const PxStoreReading reading(*this);
    return ListsWithAttributes(owners, role);
}

std::vector<std::vector<PxMemberRead>> PxFileStore::ListsWithAttributes(const std::vector<std::int64_t>& owners,
                                                                         const char* role)
{
    PxQuery query(m_db,
                  "SELECT j.key, o.oid, o.class, o.created, o.edition, m.seq, a.name, a.value FROM json_each(?1) j"
                  " JOIN px_member m ON m.owner = j.value AND m.role = ?2 JOIN px_object o ON o.oid = m.member"
                  " LEFT JOIN px_attribute a ON a.oid = o.oid WHERE o.present ORDER BY j.key, m.seq",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(owners)).Bind(2, role);
    std::vector<std::vector<PxMemberRead>> lists(owners.size());
    // owners.size() is a place no row has, so the first row always starts a new list.
    std::size_t listAt = owners.size();
    std::int64_t lastSeq = 0;
    while (query.Step()) {
        const auto at = static_cast<std::size_t>(query.Int(0));
        if (at != listAt) {
            listAt = at;
            // Sequence numbers are counted per list, so the seq last seen is forgotten when the
            // owner changes.
            lastSeq = 0;
        }
        PxAttributeBuffer& attributes = EntryRead(lists.at(at), lastSeq, query.Int(5), [&] {
            return PxObjectRow{query.Int(1), query.Text(2), query.Int(3), query.Int(4)};
        });
        if (!query.IsNull(6))
            attributes[query.Text(6)] = query.Value(7);
    }
    return lists;
}

int PxFileStore::CountMembers(std::int64_t owner, const char* role)
{
    NoteRead(owner);
    // Counts entries without joining px_object; deleting an object also removes the entries
    // pointing at it.
    PxQuery query(m_db, "SELECT count(*) FROM px_member WHERE owner = ?1 AND role = ?2", pxwhat::Read);
    query.Bind(1, owner).Bind(2, role).Step();
    return static_cast<int>(query.Int(0));
}

std::unordered_map<std::int64_t, int> PxFileStore::CountMembersOf(const std::vector<std::int64_t>& owners,
                                                                  const char* role)
{
    NoteReads(owners);
    // The inner join drops owners with no entries, so those are missing from the map, not mapped
    // to 0.
    PxQuery query(m_db,
                  "SELECT j.value, count(*) FROM json_each(?1) j JOIN px_member m ON m.owner = j.value AND m.role = ?2"
                  " GROUP BY j.value",
                  pxwhat::Read);
    query.Bind(1, PxJsonList(owners)).Bind(2, role);
    std::unordered_map<std::int64_t, int> counts;
    while (query.Step())
        counts.emplace(query.Int(0), static_cast<int>(query.Int(1)));
    return counts;
}

std::optional<PxObjectRow> PxFileStore::FindMember(std::int64_t owner, const char* role, const char* attribute,
                                               const char* text)
{
    // Which member matches hangs on the list and on every member's attributes.
    NoteRead(owner);
    // The match depends on every member's attribute, so while watching, every member of the list
    // is noted as read, not only the one found.
    if (Watching()) {
        PxQuery members(m_db, "SELECT member FROM px_member WHERE owner = ?1 AND role = ?2", pxwhat::Read);
        members.Bind(1, owner).Bind(2, role);
        while (members.Step())
            NoteRead(members.Int(0));
    }
    // The earliest entry by seq whose attribute equals the text wins; deleted members never match.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition FROM px_member m"
                  " JOIN px_attribute a ON a.oid = m.member AND a.name = ?3"
                  " JOIN px_object o ON o.oid = m.member"
                  " WHERE m.owner = ?1 AND m.role = ?2 AND a.value = ?4 AND o.present ORDER BY m.seq LIMIT 1",
                  pxwhat::Read);
    if (!query.Bind(1, owner).Bind(2, role).Bind(3, attribute).Bind(4, text).Step())
        return std::nullopt;
    return PxObjectRow{query.Int(0), query.Text(1), query.Int(2), query.Int(3)};
}

std::vector<std::optional<PxObjectRow>> PxFileStore::FindMembers(std::int64_t owner, const char* role,
                                                                  const char* attribute,
                                                                  const std::vector<std::string>& texts)
{
    NoteRead(owner);
    // Reads the whole list once, deleted members included with their present flag, and each
    // member's attribute; only text values are kept for matching, and FirstOfEachText picks the
    // answer for every asked text from this one read.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition, o.present, a.value FROM px_member m"
                  " JOIN px_object o ON o.oid = m.member LEFT JOIN px_attribute a ON a.oid = m.member AND a.name = ?3"
                  " WHERE m.owner = ?1 AND m.role = ?2 ORDER BY m.seq",
                  pxwhat::Read);
    query.Bind(1, owner).Bind(2, role).Bind(3, attribute);
    std::vector<MemberWithText> members;
    while (query.Step()) {
        // Which member matches hangs on the list and on every member's attribute.
        NoteEdition(query.Int(0), query.Int(3));
        MemberWithText member{{query.Int(0), query.Text(1), query.Int(2), query.Int(3), query.Int(4) != 0}, {}};
        if (const PxValue value = query.Value(5); value.type == PxValue::Text)
            member.text = value.bytes;
        members.push_back(std::move(member));
    }
    return FirstOfEachText(members, texts);
}

std::optional<PxObjectRow> PxFileStore::Owner(std::int64_t member)
{
    NoteRead(member);
    // Only an owning entry names the owner; the owner is returned even if deleted, with present
    // false.
    PxQuery query(m_db,
                  "SELECT o.oid, o.class, o.created, o.edition, o.present FROM px_member m"
                  " JOIN px_object o ON o.oid = m.owner WHERE m.member = ?1 AND m.owning LIMIT 1",
                  pxwhat::Read);
    if (!query.Bind(1, member).Step())
        return std::nullopt;
    return PxObjectRow{query.Int(0), query.Text(1), query.Int(2), query.Int(3), query.Int(4) != 0};
}

PxFileStore::Deletion PxFileStore::Delete(std::int64_t oid) { return DeleteAll({oid}); }

PxFileStore::Deletion PxFileStore::DeleteAll(const std::vector<std::int64_t>& oids)
{
    // All or nothing: a statement the file refuses takes back those before it.
    m_db.Execute("SAVEPOINT px_delete", pxwhat::Write);
    try {
        Deletion deletion = DeleteOwned(oids);
        m_db.Execute("RELEASE px_delete", pxwhat::Write);
        return deletion;
    } catch (...) {
        // sqlite3_exec is called directly and its result ignored, so undoing the savepoint cannot
        // throw over the error being rethrown.
        if (m_db.InTransaction())
            sqlite3_exec(m_db.Handle(), "ROLLBACK TO px_delete; RELEASE px_delete", nullptr, nullptr, nullptr);
        throw;
    }
}

PxFileStore::Deletion PxFileStore::DeleteOwned(const std::vector<std::int64_t>& oids)
{
    Deletion deletion;
    {
        // The recursive query follows owning entries down from the asked ids, and UNION drops
        // repeats, so each object is listed once and a cycle of owners still ends. If 10 owns 11
        // and 11 owns 12, deleting 10 gives [10, 11, 12].
        PxQuery owned(m_db,
                      "WITH RECURSIVE owned(oid) AS (SELECT value FROM json_each(?1) UNION SELECT m.member"
                      " FROM px_member m JOIN owned ON m.owner = owned.oid WHERE m.owning) SELECT oid FROM owned",
                      pxwhat::Write);
        owned.Bind(1, PxJsonList(oids));
        while (owned.Step())
            deletion.deleted.push_back(owned.Int(0));
    }
    const std::string gone = PxJsonList(deletion.deleted);
    {
        // Must run before the entries are deleted below: every owner with an entry pointing at a
        // deleted object, owning or not, has a list that changed, including owners deleted
        // themselves.
        PxQuery owners(m_db,
                       "SELECT DISTINCT owner FROM px_member WHERE member IN (SELECT value FROM json_each(?1))",
                       pxwhat::Write);
        owners.Bind(1, gone);
        while (owners.Step())
            deletion.listsChanged.push_back(owners.Int(0));
    }
    // Rows in px_object stay, with present cleared and the edition stepped, so editions still tell
    // a deletion apart; attributes, entries pointing at the deleted objects, and entries they own
    // go entirely.
    for (const char* statement :
         {"UPDATE px_object SET present = 0, edition = edition + 1 WHERE oid IN (SELECT value FROM json_each(?1))",
          "DELETE FROM px_attribute WHERE oid IN (SELECT value FROM json_each(?1))",
          "DELETE FROM px_member WHERE member IN (SELECT value FROM json_each(?1))",
          "DELETE FROM px_member WHERE owner IN (SELECT value FROM json_each(?1))"}) {
        PxQuery erase(m_db, statement, pxwhat::Write);
        erase.Bind(1, gone).Run();
    }
    Settle(deletion);
    return deletion;
}

PxStoreContents PxFileStore::ContentsOf(const std::vector<std::int64_t>& oids)
{
    const std::string list = PxJsonList(oids);
    PxStoreContents contents;
    // Deleted objects are included, since nothing filters on present; ORDER BY gives each object's
    // attributes in name order.
    PxQuery objects(m_db,
                    "SELECT o.oid, o.class, a.name, a.value FROM px_object o LEFT JOIN px_attribute a ON a.oid = o.oid"
                    " WHERE o.oid IN (SELECT value FROM json_each(?1)) ORDER BY o.oid, a.name",
                    pxwhat::Read);
    objects.Bind(1, list);
    while (objects.Step()) {
        PxObjectContents& object = contents[objects.Int(0)];
        object.className = objects.Text(1);
        if (!objects.IsNull(2))
            object.attributes.emplace_back(objects.Text(2), objects.Value(3));
    }
    // The join with w keeps only entries whose owner has a row; the LEFT JOIN keeps entries whose
    // member has none, shown with class "?".
    PxQuery entries(m_db,
                    "SELECT m.owner, m.role, m.member, m.owning, o.class FROM px_member m"
                    " LEFT JOIN px_object o ON o.oid = m.member JOIN px_object w ON w.oid = m.owner"
                    " WHERE m.owner IN (SELECT value FROM json_each(?1))"
                    " ORDER BY m.owner, m.role, m.seq",
                    pxwhat::Read);
    entries.Bind(1, list);
    while (entries.Step())
        contents[entries.Int(0)].entries.push_back({entries.Text(1), entries.Int(2), entries.Int(3) != 0,
                                                    entries.IsNull(4) ? "?" : entries.Text(4)});
    return contents;
}
