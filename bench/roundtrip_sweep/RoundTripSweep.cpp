// Plays each row on the base repository and on the repository of each large size, and prints
// the table: each row's counts at the base and at each large size, and its verdict, "flat" or
// the sizes it grows with. The sweep fails for a row that grows and is not known to.
#include "RoundTripSweep.h"

#include "proxy/PxPostgres.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxSqlite.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>

namespace {

// Run registers this template with WheneverDialog for every session, so the lock-progress dialog
// that each session opens is accepted whenever it appears instead of failing the script as an
// unexpected window.
constexpr UINT kLockProgressDialog = 105;
constexpr UINT ID_HIDE_ALL_FOLDERS = 32844;

// The counters are cumulative for the process, so only the differences that StoreTally takes mean
// anything. The statements figure adds the server connection's sent statements to the local
// database's run statements, so one tally serves either store.
StoreCounts CountsNow()
{
    return {PxPgConnection::RoundTrips(), PxPgConnection::StatementsSent() + PxDatabase::StatementsRun()};
}

// A count as the table shows it: a server's round trips and statements, a file's statements.
std::string Cell(Store store, const StoreCounts& counts)
{
    // A file row shows its statements alone, e.g. "37"; a server row shows trips, then statements,
    // e.g. "3/12".
    if (store == Store::File)
        return std::to_string(counts.statements);
    return std::to_string(counts.trips) + "/" + std::to_string(counts.statements);
}

// This is a linear search of KnownGrowths for an exact match of row name, size and store. It
// returns null when nothing matches. The pointer it returns points into the static vector, so it
// stays valid for the whole run.
const KnownGrowth* Known(const std::string& row, Beside beside, Store store)
{
    for (const KnownGrowth& known : KnownGrowths())
        if (row == known.row && known.beside == beside && known.store == store)
            return &known;
    return nullptr;
}

} // namespace

// Only the SYS1 node is selected in a freshly opened frame.
void Sys1Selected(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.Select({"Sample system 1"});
}

void FirstGenerateSet(RoundTripSweep& sweep)
{
    sweep.OpenFrame();
    sweep.SelectFirstGenerateSet("Sample system 1");
}

// Hiding folders first puts SALES's entries directly under the segment, so RowOf plus `below`
// counts list rows without folder rows in between. When `below` is nonzero, the named entry is
// expanded so its children are listed. For example, SalesEntry(sweep, "MONTHEND", 2) selects the
// row two under MONTHEND's.
void SalesEntry(RoundTripSweep& sweep, const std::string& name, int below)
{
    sweep.OpenFrame();
    sweep.Command(ID_HIDE_ALL_FOLDERS);
    sweep.Expand("Sample system 1");
    sweep.Expand("SALES business segment");
    sweep.frame->SetCurrentOptionSet(sweep.System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
    if (below)
        sweep.Expand(name);
    CListCtrl& list = sweep.view->GetListCtrl();
    // An index of -1 applies the state to every item, so any earlier selection is cleared and the
    // next line leaves exactly one row selected.
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(sweep.RowOf(name) + below, LVIS_SELECTED, LVIS_SELECTED);
    // Pending messages are pumped so the selection change reaches the frame before the step runs.
    // The step is the only counted part.
    vqwin::PumpPending();
}

void StoreTally::Start()
{
    m_start = CountsNow();
    m_running = true;
}

// Only the first Stop after a Start records anything. When Shown has already stopped the tally at
// a dialog's showing, Run's own Stop after the step returns early and keeps that count. For
// example, a start at 100/400 and a dialog shown at 103/412 give 3/12, whatever the Cancel costs
// afterwards.
void StoreTally::Stop()
{
    if (!m_running)
        return;
    const StoreCounts now = CountsNow();
    m_counts = {now.trips - m_start.trips, now.statements - m_start.statements};
    m_running = false;
}

// The allowance is the larger of 4 and a tenth of the small count. A small count of 30 grows only
// past 34, and one of 200 only past 220. Growth of either trips or statements is enough.
bool Grows(const StoreCounts& small, const StoreCounts& large)
{
    const auto beyond = [](std::int64_t before, std::int64_t after) {
        return after > before + std::max<std::int64_t>(4, before / 10);
    };
    return beyond(small.trips, large.trips) || beyond(small.statements, large.statements);
}

// The session left open by the base setup is closed, so each Run opens its own session on the
// repository it plays.
void RoundTripSweep::SetUp()
{
    SysViewTest::SetUp();
    app.CloseSession();
}

// The callback stops the tally only while Run has one set in m_tally. A dialog shown outside a
// counted step does nothing.
std::function<void()> RoundTripSweep::Shown()
{
    return [this] {
        if (m_tally)
            m_tally->Stop();
    };
}

// Run(Shown()) ends the count when the dialog shows, and Cancel then dismisses the dialog without
// applying anything.
void RoundTripSweep::CountedDialog(vqtest::ScriptedUiDriver& user, UINT templateId)
{
    user.ExpectDialog(templateId).Run(Shown()).Cancel();
}

void RoundTripSweep::CountedWizard(vqtest::ScriptedUiDriver& user) { user.ExpectWizard().Run(Shown()).Cancel(); }

// The frame is opened once and cached until CloseHostFrame. A row whose ready calls HostFrame
// therefore opens it outside the count, and the step's later calls get the same frame. Pumping
// lets the panes fill before a list is read.
VqsHostListFrame* RoundTripSweep::HostFrame()
{
    if (!m_hostFrame) {
        m_hostFrame = OpenHostFrame();
        vqwin::PumpPending();
    }
    return m_hostFrame;
}

// Packs is the frame's first pane, and Hosts is the pane after it. A pane of another type gives
// null from dynamic_cast.
VqsKeshPackView* RoundTripSweep::Packs() { return dynamic_cast<VqsKeshPackView*>(HostFrame()->GetNextPane(nullptr)); }

VqsHostView* RoundTripSweep::Hosts() { return dynamic_cast<VqsHostView*>(HostFrame()->GetNextPane(Packs())); }

// Only the first column is compared, and the comparison is exact. When no row matches, a failure
// is recorded and nothing is selected, but the row goes on running.
void RoundTripSweep::Click(VqsListView* listView, const std::string& name)
{
    CListCtrl& list = listView->GetListCtrl();
    for (int row = 0; row < list.GetItemCount(); ++row)
        if (std::string(list.GetItemText(row, 0)) == name) {
            vqui::user::SelectIndex(listView->m_hWnd, row);
            vqwin::PumpPending();
            return;
        }
    ADD_FAILURE() << "no row " << name;
}

// SendMessage handles the command synchronously. The pump then delivers whatever that handling
// posted.
void RoundTripSweep::Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

// The window is destroyed only if it still has a handle. The cache is cleared so the next row's
// HostFrame opens a new frame on its own session.
void RoundTripSweep::CloseHostFrame()
{
    if (hostWindow && hostWindow->m_hWnd)
        hostWindow->DestroyWindow();
    hostWindow.reset();
    m_hostFrame = nullptr;
}

// A session that fails to open gives 0/0 counts, and the failure is recorded.
StoreCounts RoundTripSweep::Run(const SweepRow& row, const std::string& repository)
{
    SCOPED_TRACE(row.name);
    // Each row starts from the settings a new user has (what an earlier row hid stays shown).
    std::filesystem::remove(ini);
    vqtest::ScriptedUiDriver user;
    // Each session opens the lock-progress dialog, minimised until a lock is waited for.
    user.WheneverDialog(kLockProgressDialog);
    // A writing row changes only its own copy, so later rows still see the unchanged base or large
    // repository.
    const std::string played = row.writes ? SweepCopy(GetParam(), dir, repository) : repository;
    if (!app.OpenSession(played.c_str(), "ABC", nullptr)) {
        ADD_FAILURE() << "no session on " << played;
        return {};
    }
    // Preparing the views happens before the tally starts, so ready costs nothing in the table.
    row.ready(*this);
    StoreTally tally;
    // m_tally must be set before the step so that Shown can stop the count at a dialog. It is
    // cleared right after, before the local tally goes out of scope.
    m_tally = &tally;
    tally.Start();
    row.step(*this, user);
    // This call does nothing when Shown already stopped the count at a dialog's showing.
    tally.Stop();
    m_tally = nullptr;
    // Verify checks that every expected dialog and message box was met, then the host frame, the
    // frame and the session are closed in that order.
    user.Verify();
    CloseHostFrame();
    CloseFrame();
    app.CloseSession();
    return tally.Counts();
}

// Entries are matched on row name, size and store. The entries marked true allow statements alone
// to grow, because their reasons send every chunk in one round trip. AddRow treats growing trips
// for those entries as unexplained.
const std::vector<KnownGrowth>& KnownGrowths()
{
    // A lock call of more objects than kPxLockBatch (5,000) goes to the lock store a batch at a
    // time, each batch in a lock-table transaction of its own so that other sessions' calls go
    // between (PxLocking.h): a subtree lock of every system grows with them by a transaction a
    // batch, to take and to give back.
    static const char kSubtreeLock[] =
        "the Refresh's subtree lock read-locks every object of every system, as the subtree lock means to (a "
        "read of each system's branch under it): the lock call and its give-back go in batches of 5,000 ids "
        "(kPxLockBatch), each a lock-table transaction of its own so that other sessions' calls go between; on a "
        "server a round trip and 5 statements a batch (PxServerLockStore::Lock, Unlock)";
    static const char kFileSubtreeLock[] =
        "the Refresh's subtree lock read-locks every object of every system, as the subtree lock means to: the "
        "lock call and its give-back go in batches of 5,000 ids (kPxLockBatch), each a lock-table transaction of "
        "its own so that other sessions' calls go between; on the file 4 statements a batch to take "
        "(PxFileLockStore::LookAround, GrantUpTo) and 5 to give back (ReleaseHoldOfEach, keyed by the batch's ids)";
    // What a step shows of the packs (their images) or reads again of them under its locks is
    // worked out a chunk of pack data at a time, so that what is held at once stays a chunk.
    static const char kPackDataChunks[] =
        "the pack list's images (whether an association of a pack on some host holds data) and the association "
        "nodes read again under the step's locks are worked out a chunk of at most 512 host-pack data at a time "
        "(kDataAtOnce: PacksHaveAssociationData and AssociationsBelowPacks in VqsModelNodeHost.cpp), so that "
        "what is held at once stays a chunk whatever the hosts and packs; the server reads each chunk's branch "
        "(its data and their four associations) with a statement of its own, every chunk sent in one round trip "
        "(PxServerStore::AskBranchesAhead)";
    static const char kFilePackDataChunks[] =
        "the pack list's images (whether an association of a pack on some host holds data) are worked out a chunk "
        "of at most 512 host-pack data at a time (kDataAtOnce: PacksHaveAssociationData in VqsModelNodeHost.cpp), "
        "so that what is held at once stays a chunk whatever the hosts and packs; on the file each chunk is five "
        "indexed list reads of its own (the chunk's data lists, then their NT, Unix, Tarsk and A associations: "
        "PxFileStore::MembersOfOwners), each in a read transaction, in the process";
    static const char kHostDeleteLocks[] =
        "the Delete of a host write-locks every pack's data on every host (each pack's associations name the "
        "host's data) and deletes the host's data of every pack, what it writes: the lock calls and the deletes "
        "go in batches of 5,000 ids, a statement a batch, and the pack list's images after it are worked out a "
        "chunk of 512 data at a time (kDataAtOnce), a statement a chunk in one round trip";
    static const char kFileHostDeleteLocks[] =
        "the Delete of a host write-locks every pack's data on every host and deletes the host's data of every "
        "pack, what it writes: the lock calls go in batches of 5,000 ids (kPxLockBatch), a lock-table transaction "
        "a batch, and the pack list's images after it are worked out a chunk of 512 data at a time (kDataAtOnce), "
        "five indexed list reads a chunk, in the process";
    // The running generation check of a Delete asks the lock store who claims every generate set of
    // the system in one read (PxLockStore::LockHolders): what grows with the sets is the subtree.
    static const char kSystemSubtreeLocked[] =
        "the Delete of a system read-locks its subtree to read it and write-locks what it deletes, its generate "
        "sets with their records among it, as the subtree lock means to (VqsModelNode::LockSubtrees, "
        "VqsLockBag::LockObjects): beside 400 sets each lock call and its give-back pass 5,000 ids (5,616 read, "
        "5,630 written) and go in batches (kPxLockBatch), each a lock-table transaction of its own; on a server a "
        "round trip and 5 statements a batch to take (PxServerLockStore::Lock), 5 statements a batch to give "
        "back, every batch sent in one round trip (PxServerLockStore::SendUnlocks)";
    static const char kSystemsLocked[] =
        "the Delete of a system read-locks the subtree of every other system (each shares the sample's "
        "segments), as the subtree lock means to: the lock call and its give-back go in batches of 5,000 ids "
        "(kPxLockBatch), each a lock-table transaction of its own";
    static const char kSegmentUsersLocked[] =
        "the Prepare reads the segment's links in every system under read locks of their subtrees, as the "
        "subtree lock means to: the lock call and its give-back go in batches of 5,000 ids (kPxLockBatch), each "
        "a lock-table transaction of its own";
    static const char kSegmentRecordsLocked[] =
        "the Delete of a segment link write-locks its records in every generate set, what it deletes: beside 400 "
        "sets the lock call and its give-back pass 5,000 ids and go in batches (kPxLockBatch), each a lock-table "
        "transaction of its own";
    // Each row grows only for the pairs of size and store listed here. For example,
    // DirectoryRefresh on the file store is listed beside systems but not beside generate sets.
    static const std::vector<KnownGrowth> known = {
        {"HostFrameOpen", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"HostFrameOpen", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"HostFrameRefresh", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"HostFrameRefresh", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"HostFrameRefreshAssociations", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"HostFrameRefreshAssociations", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"HostFrameOpen", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"HostFrameOpen", Beside::Packs, Store::File, kFilePackDataChunks},
        {"HostFrameRefresh", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"HostFrameRefresh", Beside::Packs, Store::File, kFilePackDataChunks},
        {"HostFrameRefreshAssociations", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"HostFrameRefreshAssociations", Beside::Packs, Store::File, kFilePackDataChunks},
        {"PackOptions", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"PackOptions", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"PackOptions", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"PackOptions", Beside::Packs, Store::File, kFilePackDataChunks},
        {"AssociationOptions", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"AssociationOptions", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"AssociationOptions", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"AssociationOptions", Beside::Packs, Store::File, kFilePackDataChunks},
        {"AddPack", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"AddPack", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"AddPack", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"AddPack", Beside::Packs, Store::File, kFilePackDataChunks},
        {"AddPackOK", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"AddPackOK", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"AddPackOK", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"AddPackOK", Beside::Packs, Store::File, kFilePackDataChunks},
        {"PackOptionsOK", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"PackOptionsOK", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"PackOptionsOK", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"PackOptionsOK", Beside::Packs, Store::File, kFilePackDataChunks},
        {"AddHostFinish", Beside::Hosts, Store::Server, kPackDataChunks, true},
        {"AddHostFinish", Beside::Packs, Store::Server, kPackDataChunks, true},
        {"AddHostFinish", Beside::Hosts, Store::File, kFilePackDataChunks},
        {"AddHostFinish", Beside::Packs, Store::File, kFilePackDataChunks},
        {"DirectoryRefresh", Beside::GenerateSets, Store::Server, kSubtreeLock},
        {"DirectoryRefresh", Beside::Systems, Store::Server, kSubtreeLock},
        {"DirectoryRefreshSegment", Beside::GenerateSets, Store::Server, kSubtreeLock},
        {"DirectoryRefreshSegment", Beside::Systems, Store::Server, kSubtreeLock},
        {"DirectoryRefresh", Beside::Systems, Store::File, kFileSubtreeLock},
        {"DirectoryRefreshSegment", Beside::Systems, Store::File, kFileSubtreeLock},
        {"DeleteSystem", Beside::GenerateSets, Store::Server, kSystemSubtreeLocked},
        {"DeleteSystem", Beside::Systems, Store::Server, kSystemsLocked},
        {"DeleteSystem", Beside::Systems, Store::File, kSystemsLocked},
        {"HostPrepare", Beside::Systems, Store::Server, kSegmentUsersLocked},
        {"HostPrepare", Beside::Systems, Store::File, kSegmentUsersLocked},
        {"DeleteSegmentLink", Beside::GenerateSets, Store::Server, kSegmentRecordsLocked},
        {"DeleteSegmentLink", Beside::GenerateSets, Store::File, kSegmentRecordsLocked},
        {"DeleteHost", Beside::Hosts, Store::Server, kHostDeleteLocks},
        {"DeleteHost", Beside::Packs, Store::Server, kHostDeleteLocks},
        {"DeleteHost", Beside::Hosts, Store::File, kFileHostDeleteLocks},
        {"DeleteHost", Beside::Packs, Store::File, kFileHostDeleteLocks},
    };
    // The vector is static, so the pointers that Known returns stay valid.
    return known;
}

namespace {

// Each row's counts on the base repository, and on the repository of each large size.
struct SweepCounts {
    // Both maps are keyed by row name. Large holds one map per size, each filled from that size's
    // own repository.
    std::map<std::string, StoreCounts> base;
    std::map<Beside, std::map<std::string, StoreCounts>> large;
};

// The table as printed, the reasons of the known growth it shows, and the growth not known.
struct SweepTable {
    // Text collects the whole printed table, reasons lists the known growth it shows, and
    // unexplained lists each growth that fails the test.
    std::ostringstream text;
    std::string reasons;
    std::string unexplained;
};

// The widths match AddRow. Name and base take 29 + 1 + 11 characters, and each size column " %5d
// %-11s" is 1 + 5 + 1 + 11 = 18 wide, the same as AddRow's " %17s".
void AddHeading(SweepTable& table, Store store)
{
    table.text << "\nRound-trip sweep, " << StoreName(store)
               << (store == Store::File ? ": statements run" : ": round trips/statements") << " of each step\n";
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-29s %11s", "row", "base");
    table.text << cell;
    for (Beside beside : kBesides) {
        std::snprintf(cell, sizeof cell, " %5d %-11s", LargeSize(beside), BesideName(beside));
        table.text << cell;
    }
    table.text << "  verdict\n";
}

// Each size is checked independently, and a row can be known for one size and unexplained for
// another.
void AddRow(SweepTable& table, Store store, const SweepRow& row, const SweepCounts& counts)
{
    const StoreCounts& base = counts.base.at(row.name);
    char cell[64];
    std::snprintf(cell, sizeof cell, "%-29s %11s", row.name, Cell(store, base).c_str());
    table.text << cell;
    std::string grows;
    for (Beside beside : kBesides) {
        const StoreCounts& large = counts.large.at(beside).at(row.name);
        std::snprintf(cell, sizeof cell, " %17s", Cell(store, large).c_str());
        table.text << cell;
        if (!Grows(base, large))
            continue;
        // "(shown)" marks a size whose items the step itself displays, according to the row's
        // shows bits.
        const std::string what =
            std::string(BesideName(beside)) + (row.shows & static_cast<unsigned>(beside) ? " (shown)" : "");
        const KnownGrowth* found = Known(row.name, beside, store);
        // Statements are zeroed so only trips are compared. For example, with statementsAlone, a
        // base of 3/40 against a large count of 9/400 has trips grow, since 9 > 3 + 4. The growth
        // then falls outside its reason and is reported as unexplained.
        const bool tripsGrow = Grows({base.trips, 0}, {large.trips, 0});
        const KnownGrowth* known = found && !(found->statementsAlone && tripsGrow) ? found : nullptr;
        grows += (grows.empty() ? "" : ", ") + what + (known ? " [known]" : "");
        if (known)
            table.reasons += std::string(row.name) + " with " + what + ": " + known->reason + "\n";
        else
            table.unexplained += std::string(row.name) + " grows with " + what + "\n";
    }
    // "flat" means no size passed Grows. Otherwise the verdict lists every growing size, each
    // tagged known or not.
    table.text << "  " << (grows.empty() ? "flat" : "grows with " + grows) << "\n";
}

// Every row, or those VQ_SWEEP_ROWS names (separated by commas).
std::vector<SweepRow> ChosenRows()
{
    // Rows are gathered in a fixed order: view rows, dialog rows, step rows and entry step rows.
    // The table prints them in that order.
    std::vector<SweepRow> rows = ViewRows();
    for (const SweepRow& row : DialogRows())
        rows.push_back(row);
    for (const SweepRow& row : StepRows())
        rows.push_back(row);
    for (const SweepRow& row : EntryStepRows())
        rows.push_back(row);
    const char* chosen = std::getenv("VQ_SWEEP_ROWS");
    if (!chosen)
        return rows;
    // Commas are added on both ends so each name matches whole. With
    // VQ_SWEEP_ROWS="FindOK,DeleteHost", the search string is ",FindOK,DeleteHost,", and a row
    // named "Delete" is not kept.
    const std::string names = std::string(",") + chosen + ",";
    std::erase_if(rows,
                  [&](const SweepRow& row) { return names.find(std::string(",") + row.name + ",") == std::string::npos; });
    return rows;
}

} // namespace

// The smoke run of the test suite (VQ_SWEEP_SMOKE set) plays each row once, on the base
// repository: its scripts still meet the dialogs they expect.
TEST_P(RoundTripSweep, EveryStepCostsTheSameBesideMoreGenerateSetsHostsPacksAndSystems)
{
    const Store store = GetParam();
    const std::vector<SweepRow> rows = ChosenRows();
    // An empty list here means VQ_SWEEP_ROWS named no existing row.
    ASSERT_FALSE(rows.empty()) << "no row of that name";
    SweepCounts counts;
    // A null size builds the base repository, with everything at its small size.
    const std::string base = SweepRepository(store, dir, nullptr);
    for (const SweepRow& row : rows)
        counts.base[row.name] = Run(row, base);
    // The smoke run stops after the base pass, so nothing is compared and no table is printed.
    if (std::getenv("VQ_SWEEP_SMOKE"))
        return;
    // Each size gets a repository of its own with only that size large, and every chosen row is
    // played on it again.
    for (Beside beside : kBesides) {
        const std::string large = SweepRepository(store, dir, &beside);
        for (const SweepRow& row : rows)
            counts.large[beside][row.name] = Run(row, large);
    }

    SweepTable table;
    AddHeading(table, store);
    for (const SweepRow& row : rows)
        AddRow(table, store, row, counts);
    // The reasons follow the table only when some known growth was shown.
    if (!table.reasons.empty())
        table.text << "Known growth:\n" << table.reasons;
    std::cout << table.text.str() << std::flush;
    // The test fails with one line per unexplained growth, after the table has been printed.
    EXPECT_EQ(table.unexplained, "") << "rows that grow with a size and are not known to";
}

// The suite is instantiated once per store, each instance named after its store.
INSTANTIATE_TEST_SUITE_P(Stores, RoundTripSweep, ::testing::Values(Store::File, Store::Server),
                         [](const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); });
