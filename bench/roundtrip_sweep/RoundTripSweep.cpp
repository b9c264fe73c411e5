// Plays each row on the base repository and on the repository of each large size, and prints
// the table: each row's counts at the base and at each large size, and its verdict, "flat" or
// the sizes it grows with. The sweep fails for a row that grows and is not known to.
#include "RoundTripSweep.h"

#include "proxy/PxPostgres.h"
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

constexpr UINT kLockProgressDialog = 105;

StoreCounts CountsNow()
{
    return {PxPgConnection::RoundTrips(), PxPgConnection::StatementsSent() + PxDatabase::StatementsRun()};
}

// A count as the table shows it: a server's round trips and statements, a file's statements.
std::string Cell(Store store, const StoreCounts& counts)
{
    if (store == Store::File)
        return std::to_string(counts.statements);
    return std::to_string(counts.trips) + "/" + std::to_string(counts.statements);
}

const KnownGrowth* Known(const std::string& row, Beside beside, Store store)
{
    for (const KnownGrowth& known : KnownGrowths())
        if (row == known.row && known.beside == beside && known.store == store)
            return &known;
    return nullptr;
}

} // namespace

void StoreTally::Start()
{
    m_start = CountsNow();
    m_running = true;
}

void StoreTally::Stop()
{
    if (!m_running)
        return;
    const StoreCounts now = CountsNow();
    m_counts = {now.trips - m_start.trips, now.statements - m_start.statements};
    m_running = false;
}

bool Grows(const StoreCounts& small, const StoreCounts& large)
{
    const auto beyond = [](std::int64_t before, std::int64_t after) {
        return after > before + std::max<std::int64_t>(4, before / 10);
    };
    return beyond(small.trips, large.trips) || beyond(small.statements, large.statements);
}

void RoundTripSweep::SetUp()
{
    SysViewTest::SetUp();
    app.CloseSession();
}

std::function<void()> RoundTripSweep::Shown()
{
    return [this] {
        if (m_tally)
            m_tally->Stop();
    };
}

void RoundTripSweep::CountedDialog(vqtest::ScriptedUiDriver& user, UINT templateId)
{
    user.ExpectDialog(templateId).Run(Shown()).Cancel();
}

void RoundTripSweep::CountedWizard(vqtest::ScriptedUiDriver& user) { user.ExpectWizard().Run(Shown()).Cancel(); }

VqsHostListFrame* RoundTripSweep::HostFrame()
{
    if (!m_hostFrame) {
        m_hostFrame = OpenHostFrame();
        vqwin::PumpPending();
    }
    return m_hostFrame;
}

VqsKeshPackView* RoundTripSweep::Packs() { return dynamic_cast<VqsKeshPackView*>(HostFrame()->GetNextPane(nullptr)); }

VqsHostView* RoundTripSweep::Hosts() { return dynamic_cast<VqsHostView*>(HostFrame()->GetNextPane(Packs())); }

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

void RoundTripSweep::Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

void RoundTripSweep::CloseHostFrame()
{
    if (hostWindow && hostWindow->m_hWnd)
        hostWindow->DestroyWindow();
    hostWindow.reset();
    m_hostFrame = nullptr;
}

StoreCounts RoundTripSweep::Run(const SweepRow& row, const std::string& repository)
{
    SCOPED_TRACE(row.name);
    // Each row starts from the settings a new user has (what an earlier row hid stays shown).
    std::filesystem::remove(ini);
    vqtest::ScriptedUiDriver user;
    // Each session opens the lock-progress dialog, minimised until a lock is waited for.
    user.WheneverDialog(kLockProgressDialog);
    if (!app.OpenSession(repository.c_str(), "ABC", nullptr)) {
        ADD_FAILURE() << "no session on " << repository;
        return {};
    }
    row.ready(*this);
    StoreTally tally;
    m_tally = &tally;
    tally.Start();
    row.step(*this, user);
    tally.Stop();
    m_tally = nullptr;
    user.Verify();
    CloseHostFrame();
    CloseFrame();
    app.CloseSession();
    return tally.Counts();
}

const std::vector<KnownGrowth>& KnownGrowths()
{
    // A Refresh read-locks every object under the systems, as the subtree lock means to
    // (src/model/README.md); a server takes their lock rows in batches of ids.
    static const char kSubtreeLock[] =
        "the Refresh's subtree lock read-locks every object of every system, a batch of lock rows a statement";
    static const std::vector<KnownGrowth> known = {
        {"DirectoryRefresh", Beside::GenerateSets, Store::Server, kSubtreeLock},
        {"DirectoryRefresh", Beside::Systems, Store::Server, kSubtreeLock},
        {"DirectoryRefreshSegment", Beside::GenerateSets, Store::Server, kSubtreeLock},
        {"DirectoryRefreshSegment", Beside::Systems, Store::Server, kSubtreeLock},
    };
    return known;
}

// The smoke run of the test suite (VQ_SWEEP_SMOKE set) plays each row once, on the base
// repository: its scripts still meet the dialogs they expect.
TEST_P(RoundTripSweep, EveryStepCostsTheSameBesideMoreGenerateSetsHostsPacksAndSystems)
{
    const Store store = GetParam();
    std::vector<SweepRow> rows = ViewRows();
    for (const SweepRow& row : DialogRows())
        rows.push_back(row);
    std::map<std::string, StoreCounts> base;
    const std::string baseRepository = SweepRepository(store, dir, nullptr);
    for (const SweepRow& row : rows)
        base[row.name] = Run(row, baseRepository);
    if (std::getenv("VQ_SWEEP_SMOKE"))
        return;
    std::map<Beside, std::map<std::string, StoreCounts>> large;
    for (Beside beside : kBesides) {
        const std::string repository = SweepRepository(store, dir, &beside);
        for (const SweepRow& row : rows)
            large[beside][row.name] = Run(row, repository);
    }

    std::ostringstream table;
    table << "\nRound-trip sweep, " << StoreName(store)
          << (store == Store::File ? ": statements run" : ": round trips/statements") << " of each step\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-29s %11s", "row", "base");
    table << line;
    for (Beside beside : kBesides) {
        std::snprintf(line, sizeof line, " %5d %-11s", LargeSize(beside), BesideName(beside));
        table << line;
    }
    table << "  verdict\n";
    std::string unexplained;
    std::string reasons;
    for (const SweepRow& row : rows) {
        std::snprintf(line, sizeof line, "%-29s %11s", row.name, Cell(store, base[row.name]).c_str());
        table << line;
        std::string grows;
        for (Beside beside : kBesides) {
            const StoreCounts& counts = large[beside][row.name];
            std::snprintf(line, sizeof line, " %17s", Cell(store, counts).c_str());
            table << line;
            if (!Grows(base[row.name], counts))
                continue;
            const std::string what =
                std::string(BesideName(beside)) + (row.shows & static_cast<unsigned>(beside) ? " (shown)" : "");
            const KnownGrowth* known = Known(row.name, beside, store);
            grows += (grows.empty() ? "" : ", ") + what + (known ? " [known]" : "");
            if (known)
                reasons += std::string(row.name) + " with " + what + ": " + known->reason + "\n";
            else
                unexplained += std::string(row.name) + " grows with " + what + "\n";
        }
        table << "  " << (grows.empty() ? "flat" : "grows with " + grows) << "\n";
    }
    if (!reasons.empty())
        table << "Known growth:\n" << reasons;
    std::cout << table.str() << std::flush;
    EXPECT_EQ(unexplained, "") << "rows that grow with a size and are not known to";
}

INSTANTIATE_TEST_SUITE_P(Stores, RoundTripSweep, ::testing::Values(Store::File, Store::Server),
                         [](const ::testing::TestParamInfo<Store>& info) { return StoreName(info.param); });
