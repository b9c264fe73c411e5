// Every interactive step of the module against another live session that holds, for write, an
// object on the step's lock path, on a repository file and on a server. The path is found by
// an uncontended run of the step, whose session's grants the raise check tells us; then, for
// each lock rank of each of the user's actions (on a server only each action's deepest), the
// step runs again on a fresh copy with the other session holding the last object of that rank
// it locked: the step waits with the lock-progress box, never in line below a lock it holds
// (the raise check reports that), and once the other session lets go it ends as it did
// uncontended. On a file the other session also takes, just before the action the script
// marks, the first object that action locks that the step does not hold already; the box of
// its wait is cancelled: nothing is made, and the dialog or wizard stays open for the script
// to leave. A host's step inside its pending transaction declines waits: that object refuses it
// at once, with its box. Either way the run ends holding nothing.
#include "LockPathSweep.h"

#include "proxy/PxLockRaiseCheck.h"
#include "proxy/PxRepositoryDump.h"
#include "proxy/PxTesting.h"
#include "repo/RepoFile.h"
#include "repo/RepoSample.h"
#include "support/PgTestServer.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <cstdlib>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace {

constexpr UINT kLockProgressDialog = 105;
// The rank of the objects outside the lock order (the recovery sessions): the steps that lock
// them pass over one in use instead of waiting for it.
constexpr int kUnorderedRank = 14;

// The repository as text, the identifiers made at random for each new object
// aside.
std::string Dump(const std::string& repository)
{
    std::ostringstream out;
    PxRepositoryDump::WriteFile(repository, out);
    static const std::regex guid("((?:guid|GUID)\\w* = )x'[0-9a-f]*'");
    return std::regex_replace(out.str(), guid, "$1x'?'");
}

// Whether the object carries a persistent lock (a generation's hold), which keeps every other
// session off it.
bool UnderPersistentLock(const std::string& repository, std::int64_t oid)
{
    PxVQLink probe;
    probe.AttachSession(repository.c_str(), "probe/dev", nullptr);
    const PxVQObjectPtr object(PxTesting::ObjectOf(probe, oid));
    return object && object->GetPersistentLock();
}

// The lines of one dump the other lacks, each way.
std::string Difference(const std::string& expected, const std::string& actual)
{
    auto lines = [](const std::string& text) {
        std::multiset<std::string> all;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            all.insert(line);
        return all;
    };
    const std::multiset<std::string> was = lines(expected);
    const std::multiset<std::string> is = lines(actual);
    std::string text;
    for (const std::string& line : was)
        if (!is.count(line))
            text += "- " + line + "\n";
    for (const std::string& line : is)
        if (!was.count(line))
            text += "+ " + line + "\n";
    return text;
}

// The ids of the objects a dump shows.
std::set<std::int64_t> Objects(const std::string& dump)
{
    std::set<std::int64_t> oids;
    for (std::size_t at = dump.find('#'); at != std::string::npos; at = dump.find('#', at + 1))
        oids.insert(std::strtoll(dump.c_str() + at + 1, nullptr, 10));
    return oids;
}

} // namespace

vqui::UiAction SweepUser::NextAction(const vqui::UiEvent& event)
{
    const bool progress = event.kind == vqui::EventKind::Dialog && event.templateId == kLockProgressDialog;
    // Each showing of the box is cancelled once (it starts minimised, and a cancel minimises
    // it), then waited out until it goes.
    if (progress && cancelsWait) {
        std::lock_guard lock(m_progressMutex);
        const bool shown = ::IsWindowVisible(event.window) && !::IsIconic(event.window);
        int& cancelledShowing = m_progressCancelled[event.window];
        if (!shown)
            cancelledShowing = 0;
        if (!shown || cancelledShowing++ > 0)
            return vqui::UiAction::Wait();
        ++cancels;
        return vqui::UiAction::Press(IDCANCEL);
    }
    const vqui::UiAction action = ScriptedUiDriver::NextAction(event);
    if (!progress)
        ++actions;
    return action;
}

void SweepUser::Opened(const vqui::UiEvent& event)
{
    if (event.kind == vqui::EventKind::Dialog && event.templateId == kLockProgressDialog) {
        std::lock_guard lock(m_progressMutex);
        m_progressCancelled[event.window] = 0;
    }
    ScriptedUiDriver::Opened(event);
}

void LockPathSweepTest::SetUp()
{
    SysViewTest::SetUp();
    app.CloseSession();
}

void LockPathSweepTest::TearDown()
{
    PxLockRaiseCheck::WatchGrants(nullptr);
    RetryGate::step = nullptr;
    SysViewTest::TearDown();
}

std::string LockPathSweepTest::NewRepository()
{
    const std::string repository = GetParam().store == Store::Server
        ? vqtest::PgTestServer::Instance().NewDatabase()
        : dir.File("copy" + std::to_string(++m_copies) + ".vqr");
    vqrepo::CreateRepositoryFile(repository, vqrepo::SampleDescription());
    if (!app.OpenSession(repository.c_str(), "ABC", nullptr))
        throw std::runtime_error("no session on the copy");
    PrepareCopy();
    app.CloseSession();
    return repository;
}

// NEWSYS without links, and no Unix or QSR host, so that the creating wizards
// offer to make one.
void LockPathSweepTest::PrepareCopy()
{
    {
        VqsModel model;
        PxVQSystemPtr created;
        if (!model.CreateSystem(created, "New system", "NEWSYS", "No links yet", "RT9", 0, 0))
            throw std::runtime_error("NEWSYS not made");
    }
    PxVQLink* link = app.GetLink();
    link->BeginTransaction();
    link->GetLVQEnterprise()->GetHostInformation("UNIXHOST")->RecursiveDeleteObject();
    link->GetLVQEnterprise()->GetHostInformation("QSRHOST")->RecursiveDeleteObject();
    if (GetParam().row.prepare)
        GetParam().row.prepare(*link);
    link->CommitTransaction();
}

VqsHostListFrame* LockPathSweepTest::HostFrame()
{
    if (!m_hostFrame) {
        m_hostFrame = OpenHostFrame();
        vqwin::PumpPending();
    }
    return m_hostFrame;
}

VqsKeshPackView* LockPathSweepTest::Packs()
{
    return dynamic_cast<VqsKeshPackView*>(HostFrame()->GetNextPane(nullptr));
}

VqsHostView* LockPathSweepTest::Hosts() { return dynamic_cast<VqsHostView*>(HostFrame()->GetNextPane(Packs())); }

void LockPathSweepTest::Click(VqsListView* listView, const std::string& name)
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

void LockPathSweepTest::CloseHostFrame()
{
    if (hostWindow && hostWindow->m_hWnd)
        hostWindow->DestroyWindow();
    hostWindow.reset();
    m_hostFrame = nullptr;
}

LockPathSweepTest::Outcome LockPathSweepTest::Play(Mode mode, std::int64_t held)
{
    Outcome outcome;
    const std::string repository = NewRepository();
    if (mode == Mode::Wait && UnderPersistentLock(repository, held)) {
        outcome.underPersistentLock = true;
        return outcome;
    }
    std::unique_ptr<vqtest::ChildProcess> other;
    if (mode != Mode::Free) {
        auto link = std::make_shared<std::unique_ptr<PxVQLink>>();
        auto object = [link, held] { return PxVQObjectPtr(PxTesting::ObjectOf(**link, held)); };
        auto lock = [object] {
            if (!object() || !object()->WriteLock(0))
                throw std::runtime_error("not locked");
        };
        const std::string path = repository;
        std::vector<std::function<void()>> steps{[link, path] {
            *link = std::make_unique<PxVQLink>();
            (*link)->AttachSession(path.c_str(), "other/dev", nullptr);
        }};
        // A cancelled wait's object is held from just before the last action on.
        if (mode == Mode::Wait)
            steps.front() = [first = steps.front(), lock] { first(), lock(); };
        else
            steps.push_back(lock);
        steps.push_back([object] { object()->UnLock(); });
        other = std::make_unique<vqtest::ChildProcess>(steps);
        if (!other->WaitReady())
            throw std::runtime_error("the other session holds nothing");
    }
    vqclock::ManualClock clock;
    // A generation's start pauses for its client.
    clock.SetSleepMovesClock(true);
    vqclock::ScopedClock scopedClock{clock};
    SweepUser user;
    user.cancelsWait = mode == Mode::Cancel;
    if (mode == Mode::Cancel)
        user.WheneverDialog(kLockProgressDialog);
    else
        user.WheneverDialog(kLockProgressDialog).Wait().Wait().Wait().Wait();
    std::set<std::int64_t> holding;
    m_holdLate = [&] {
        if (mode == Mode::Free) {
            outcome.heldAtLateHold = holding;
            outcome.grantsBeforeLateHold = outcome.grants.size();
        } else if (mode == Mode::Cancel && !outcome.heldLate)
            outcome.heldLate = other->RunNextStep();
    };
    StartGatedSession(repository, [&] {
        if (mode == Mode::Free || outcome.waited || !ProgressShown())
            return;
        outcome.waited = true;
        if (mode == Mode::Wait)
            outcome.letGo = other->RunNextStep();
    });
    GetParam().row.open(*this);
    outcome.before = Dump(repository) + LeftHeld();
    PxLockRaiseCheck::WatchGrants([&](std::int64_t oid, const PxLockPlace& place, int kind) {
        if (kind == 0) {
            holding.erase(oid);
            return;
        }
        holding.insert(oid);
        if (mode == Mode::Free)
            outcome.grants.push_back({oid, place, user.actions.load()});
    });
    GetParam().row.play(*this, user, mode == Mode::Cancel);
    PxLockRaiseCheck::WatchGrants(nullptr);
    outcome.heldAfter = holding;
    m_holdLate = nullptr;
    user.Verify();
    outcome.cancels = user.cancels;
    outcome.after = Dump(repository) + LeftHeld();
    CloseHostFrame();
    CloseFrame();
    app.CloseSession();
    RetryGate::step = nullptr;
    return outcome;
}

std::string LockPathSweepTest::LeftHeld()
{
    return GetParam().row.leftHeld ? GetParam().row.leftHeld(*app.GetLink()) : std::string();
}

std::function<void()> LockPathSweepTest::HoldLate()
{
    return [this] {
        if (m_holdLate)
            m_holdLate();
    };
}

std::vector<LockPathSweepTest::Grant> LockPathSweepTest::HeldInTurn(const Outcome& free, bool deepestOnly)
{
    const std::set<std::int64_t> before = Objects(free.before);
    std::map<std::pair<int, int>, Grant> chosen;
    std::set<std::int64_t> seen;
    for (const Grant& grant : free.grants)
        if (seen.insert(grant.oid).second && before.count(grant.oid) && grant.place.rank < kUnorderedRank) {
            // The last of a rank: the step holds the most while it waits for that one.
            Grant& kept = chosen.try_emplace({grant.action, deepestOnly ? 0 : grant.place.rank}, grant).first->second;
            if (kept.place.rank <= grant.place.rank)
                kept = grant;
        }
    std::vector<Grant> held;
    for (const auto& [key, grant] : chosen)
        held.push_back(grant);
    return held;
}

std::optional<LockPathSweepTest::Grant> LockPathSweepTest::LockedAfterLateHold(const Outcome& free)
{
    const std::set<std::int64_t> before = Objects(free.before);
    for (std::size_t index = free.grantsBeforeLateHold; index < free.grants.size(); ++index) {
        const Grant& grant = free.grants[index];
        if (before.count(grant.oid) && !free.heldAtLateHold.count(grant.oid))
            return grant;
    }
    return std::nullopt;
}

TEST_P(LockPathSweepTest, EachObjectOfTheLockPathHeldByAnotherSessionIsWaitedForInTheOrderAndTheStepEndsAsFree)
{
    const Outcome free = Play(Mode::Free);
    ASSERT_FALSE(HasFailure()) << "the step uncontended";
    // On a server, where a run costs more, the deepest object each action locks.
    const std::vector<Grant> held = HeldInTurn(free, GetParam().store == Store::Server);
    EXPECT_FALSE(held.empty()) << "the step locks nothing that was there before it";
    for (const Grant& grant : held) {
        SCOPED_TRACE("held: object " + std::to_string(grant.oid) + " of rank " + std::to_string(grant.place.rank)
            + ", locked at action " + std::to_string(grant.action));
        const Outcome waited = Play(Mode::Wait, grant.oid);
        if (waited.underPersistentLock)
            continue;
        EXPECT_TRUE(waited.waited && waited.letGo) << "the step waited with the lock-progress box";
        EXPECT_EQ(Difference(free.after, waited.after), "") << "the step ends as it does uncontended";
    }
    const std::optional<Grant> last = LockedAfterLateHold(free);
    if (!GetParam().row.cancellable || GetParam().store != Store::File || !last)
        return;
    SCOPED_TRACE("cancelled with object " + std::to_string(last->oid) + " of rank " + std::to_string(last->place.rank)
        + " taken at the late hold");
    const Outcome cancelled = Play(Mode::Cancel, last->oid);
    EXPECT_TRUE(cancelled.heldLate) << "the other session took the object";
    if (GetParam().row.declinesWaits) {
        EXPECT_FALSE(cancelled.waited) << "the last action refused at once, without the lock-progress box";
    } else {
        EXPECT_TRUE(cancelled.waited) << "the last action waited with the lock-progress box";
        EXPECT_EQ(cancelled.cancels, 1) << "one Cancel gives the wait up";
    }
    EXPECT_EQ(Difference(cancelled.before, cancelled.after), "") << "nothing half made";
    EXPECT_EQ(cancelled.heldAfter, std::set<std::int64_t>{}) << "nothing kept";
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepRow> rows = DirectoryViewRows();
    for (const auto& part : {DialogRows(), HostViewRows(), HostFrameRows(), HostTransactionRows(), GoCommandRows(), AutomationRows(),
                              GenerationRows()})
        rows.insert(rows.end(), part.begin(), part.end());
    std::vector<SweepCase> cases;
    for (Store store : {Store::File, Store::Server})
        for (const SweepRow& row : rows)
            cases.push_back({row, store});
    return cases;
}

void PrintTo(const SweepCase& each, std::ostream* out) { *out << StoreName(each.store) << each.row.name; }

std::string SweepCaseName(const ::testing::TestParamInfo<SweepCase>& info)
{
    return std::string(StoreName(info.param.store)) + info.param.row.name;
}

INSTANTIATE_TEST_SUITE_P(Steps, LockPathSweepTest, ::testing::ValuesIn(SweepCases()), SweepCaseName);
