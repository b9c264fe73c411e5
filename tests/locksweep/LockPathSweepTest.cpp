// Every interactive step of the module against another live session that holds, for write, an
// object on the step's lock path, on a repository file and on a server. The path is found by
// an uncontended run of the step, whose session's grants the raise check tells us; then, for
// each lock rank of each of the user's actions (on a server only each action's deepest), the
// step runs again on a fresh copy with the other session holding the last object of that rank
// it locked: the step waits with the lock-progress box, never in line below a lock it holds
// (the raise check reports that), and once the other session lets go it ends as it did
// uncontended. The other session also takes, just before the action the script marks (the
// held action), the first object that action locks that the step does not hold already; the
// box of its wait is cancelled, which takes back that action alone: the dialog or wizard
// stays open, showing what it showed before, the other session lets go, and the script goes on
// to its OK or Finish. What that stores is the store before the step plus only the changes
// whose locks were granted: those of the user's actions before the held action, and the held
// action's own when the script does it again; no object is written without its write lock. A
// host's step inside its pending transaction declines waits: that object refuses it at once,
// with its box. Either way the run ends holding nothing.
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
#include <utility>

namespace {

constexpr UINT kLockProgressDialog = 105;
constexpr int kWriteLock = 4;

// The repository as text, the identifiers made at random for each new object
// aside.
std::string Dump(const std::string& repository)
{
    std::ostringstream out;
    PxRepositoryDump::WriteFile(repository, out);
    static const std::regex guid("((?:guid|GUID)\\w* = )x'[0-9a-f]*'");
    return std::regex_replace(out.str(), guid, "$1x'?'");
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

// A host's Prepare inside its pending transaction numbers the QSR records under its read
// locks (src/model/README.md): that attribute is left out of what a step must write-lock.
constexpr char kNumbering[] = "opt.SubsystemNum = ";

// An object as a dump shows it: its class, its own attributes and the object it sits under.
struct DumpedObject {
    std::string className;
    std::multiset<std::string> attributes;
    std::int64_t owner = 0;
};

std::map<std::int64_t, DumpedObject> DumpedObjects(const std::string& dump)
{
    std::map<std::int64_t, DumpedObject> objects;
    std::vector<std::pair<std::size_t, std::int64_t>> open;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos)
            continue;
        while (!open.empty() && open.back().first >= indent)
            open.pop_back();
        if (line[indent] == '#') {
            char* end = nullptr;
            const std::int64_t oid = std::strtoll(line.c_str() + indent + 1, &end, 10);
            DumpedObject& object = objects[oid];
            object.className = std::string(end).substr(1);
            object.owner = open.empty() ? 0 : open.back().second;
            open.emplace_back(indent, oid);
        } else if (!open.empty() && open.back().first + 2 == indent && line.find(" = ") != std::string::npos &&
                   line.compare(indent, std::size(kNumbering) - 1, kNumbering) != 0) {
            objects[open.back().second].attributes.insert(line.substr(indent));
        }
    }
    return objects;
}

bool IsWindow(vqui::EventKind kind)
{
    return kind == vqui::EventKind::Dialog || kind == vqui::EventKind::PropertySheet || kind == vqui::EventKind::Wizard;
}

bool SameAction(const vqui::UiAction& one, const vqui::UiAction& other)
{
    const vqui::UserAction& a = one.userAction;
    const vqui::UserAction& b = other.userAction;
    return one.kind == other.kind && one.controlId == other.controlId && one.result == other.result &&
           one.key == other.key && a.kind == b.kind && a.text == b.text && a.index == b.index && a.state == b.state;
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
    if (event.kind == vqui::EventKind::Dialog && event.templateId == kLockProgressDialog)
        return ProgressBoxAction(event);
    const bool window = IsWindow(event.kind);
    const bool firstAfterCancel = window && cancels > 0 && !m_wentOnAfterCancel;
    if (firstAfterCancel) {
        m_wentOnAfterCancel = true;
        if (afterCancel)
            afterCancel();
    }
    const bool heldBefore = m_lateHold;
    vqui::UiAction action = ScriptedUiDriver::NextAction(event);
    if (window && !heldBefore && m_lateHold) {
        heldAction = true;
        if (leavesOutHeldAction)
            action = ScriptedUiDriver::NextAction(event);
    }
    if (firstAfterCancel)
        cancelledActionAgain = event.window == m_lastWindow && m_last && SameAction(*m_last, action);
    if (window) {
        m_last = action;
        m_lastWindow = event.window;
    }
    ++actions;
    return action;
}

// The box's first showing is cancelled (it starts minimised, and a cancel minimises it); every
// other is waited out until it goes.
vqui::UiAction SweepUser::ProgressBoxAction(const vqui::UiEvent& event)
{
    const bool shown = ::IsWindowVisible(event.window) && !::IsIconic(event.window);
    if (!cancelsWait)
        return ScriptedUiDriver::NextAction(event);
    if (!shown || cancels > 0)
        return vqui::UiAction::Wait();
    ++cancels;
    return vqui::UiAction::Press(IDCANCEL);
}

void SweepUser::NoteLateHold()
{
    if (m_lateHold.exchange(true))
        return;
    actionsBeforeLateHold = actions;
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
    vqclock::ScopedClock scopedClock{clock};
    SweepUser user;
    user.cancelsWait = mode == Mode::Cancel;
    user.leavesOutHeldAction = mode == Mode::Without;
    if (mode == Mode::Cancel)
        user.WheneverDialog(kLockProgressDialog);
    else
        user.WheneverDialog(kLockProgressDialog).Wait().Wait().Wait().Wait();
    std::set<std::int64_t> holding;
    m_holdLate = [&] {
        if (mode == Mode::Free && user.actionsBeforeLateHold < 0) {
            outcome.heldAtLateHold = holding;
            outcome.grantsBeforeLateHold = outcome.grants.size();
        } else if (mode == Mode::Cancel && !outcome.heldLate)
            outcome.heldLate = other->RunNextStep();
        user.NoteLateHold();
    };
    // A cancelled wait's object is let go before the user's next action in a window, or at the
    // next showing of the box once it went.
    const auto letGo = [&] {
        if (!outcome.letGo)
            outcome.letGo = other->RunNextStep();
    };
    if (mode == Mode::Cancel)
        user.afterCancel = letGo;
    bool goneSinceCancel = false;
    StartGatedSession(repository, [&] {
        if (mode == Mode::Free || mode == Mode::Without || outcome.letGo)
            return;
        const bool shown = ProgressShown();
        if (!outcome.waited) {
            outcome.waited = shown;
            if (shown && mode == Mode::Wait)
                outcome.letGo = other->RunNextStep();
            return;
        }
        goneSinceCancel = goneSinceCancel || (user.cancels > 0 && !shown);
        if (goneSinceCancel && shown)
            letGo();
    });
    GetParam().row.open(*this);
    outcome.before = Dump(repository);
    if (mode == Mode::Free && GetParam().row.lateHeld)
        outcome.lateHeld = static_cast<std::int64_t>(GetParam().row.lateHeld(*app.GetLink())->GetHandle().MapKey());
    PxLockRaiseCheck::WatchGrants([&](std::int64_t oid, const PxLockPlace& place, int kind) {
        if (kind == kWriteLock)
            outcome.writeLocked.insert(oid);
        if (kind == 0) {
            holding.erase(oid);
            return;
        }
        holding.insert(oid);
        if (mode == Mode::Free)
            outcome.grants.push_back({oid, place, user.actions.load()});
    });
    GetParam().row.play(*this, user, mode == Mode::Cancel || mode == Mode::Without);
    PxLockRaiseCheck::WatchGrants(nullptr);
    outcome.heldAfter = holding;
    m_holdLate = nullptr;
    if (mode == Mode::Without)
        user.Forget();
    else
        user.Verify();
    outcome.cancels = user.cancels;
    outcome.actionsBeforeLateHold = user.actionsBeforeLateHold;
    outcome.heldAction = user.heldAction;
    outcome.cancelledActionAgain = user.cancelledActionAgain;
    outcome.after = Dump(repository);
    CloseHostFrame();
    CloseFrame();
    app.CloseSession();
    RetryGate::step = nullptr;
    return outcome;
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
        if (seen.insert(grant.oid).second && before.count(grant.oid)) {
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
        if (before.count(grant.oid) && !free.heldAtLateHold.count(grant.oid) &&
            (!free.lateHeld || grant.oid == free.lateHeld))
            return grant;
    }
    return std::nullopt;
}

// A write lock on an object keeps other users' steps from what sits under it too. The design
// side, which the synchronisation marks, is no step's to lock.
std::string LockPathSweepTest::WrittenUnlocked(const Outcome& outcome)
{
    const std::map<std::int64_t, DumpedObject> before = DumpedObjects(outcome.before);
    const std::map<std::int64_t, DumpedObject> after = DumpedObjects(outcome.after);
    const auto writeLocked = [&](std::int64_t oid) {
        for (; oid; oid = after.at(oid).owner)
            if (outcome.writeLocked.count(oid))
                return true;
        return false;
    };
    std::string text;
    for (const auto& [oid, object] : after) {
        const auto was = before.find(oid);
        if (was == before.end() || was->second.attributes == object.attributes ||
            object.className.rfind("PxLSE", 0) == 0 || writeLocked(oid))
            continue;
        text += "#" + std::to_string(oid) + " " + object.className + ":";
        for (const std::string& attribute : object.attributes)
            if (!was->second.attributes.count(attribute))
                text += " " + attribute;
        text += "\n";
    }
    return text;
}

std::string LockPathSweepTest::StoredWithoutHeldAction(const Outcome& free, const Outcome& cancelled)
{
    if (cancelled.cancelledActionAgain)
        return free.after;
    // Nothing of a window came after the cancelled wait, or nothing before it.
    if (!cancelled.heldAction || cancelled.actionsBeforeLateHold == 0)
        return cancelled.before;
    return Play(Mode::Without).after;
}

TEST_P(LockPathSweepTest, EachObjectOfTheLockPathHeldByAnotherSessionIsWaitedForInTheOrderAndTheStepEndsAsFree)
{
    const Outcome free = Play(Mode::Free);
    ASSERT_FALSE(HasFailure()) << "the step uncontended";
    EXPECT_EQ(WrittenUnlocked(free), "") << "objects the step wrote without its write lock";
    // On a server, where a run costs more, the deepest object each action locks.
    const std::vector<Grant> held = HeldInTurn(free, GetParam().store == Store::Server);
    EXPECT_FALSE(held.empty()) << "the step locks nothing that was there before it";
    for (const Grant& grant : held) {
        SCOPED_TRACE("held: object " + std::to_string(grant.oid) + " of rank " + std::to_string(grant.place.rank)
            + ", locked at action " + std::to_string(grant.action));
        const Outcome waited = Play(Mode::Wait, grant.oid);
        EXPECT_TRUE(waited.waited && waited.letGo) << "the step waited with the lock-progress box";
        EXPECT_EQ(Difference(free.after, waited.after), "") << "the step ends as it does uncontended";
        EXPECT_EQ(WrittenUnlocked(waited), "") << "objects the step wrote without its write lock";
    }
    const std::optional<Grant> last = LockedAfterLateHold(free);
    EXPECT_TRUE(last || !free.lateHeld) << "the held action locks the row's late-held object";
    if (!GetParam().row.cancellable || !last)
        return;
    SCOPED_TRACE("cancelled with object " + std::to_string(last->oid) + " of rank " + std::to_string(last->place.rank)
        + " taken at the late hold");
    const Outcome cancelled = Play(Mode::Cancel, last->oid);
    EXPECT_TRUE(cancelled.heldLate) << "the other session took the object";
    if (GetParam().row.declinesWaits) {
        EXPECT_FALSE(cancelled.waited) << "the held action refused at once, without the lock-progress box";
    } else {
        EXPECT_TRUE(cancelled.waited) << "the held action waited with the lock-progress box";
        EXPECT_EQ(cancelled.cancels, 1) << "one Cancel gives the wait up";
    }
    EXPECT_EQ(Difference(StoredWithoutHeldAction(free, cancelled), cancelled.after), "")
        << "the held action taken back, the store holds what the user's other actions locked and wrote";
    EXPECT_EQ(WrittenUnlocked(cancelled), "") << "objects the step wrote without its write lock";
    EXPECT_EQ(cancelled.heldAfter, std::set<std::int64_t>{}) << "nothing kept";
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepRow> rows = DirectoryViewRows();
    for (const auto& part : {DialogRows(), HostViewRows(), HostFrameRows(), HostTransactionRows(), GoCommandRows(), AutomationRows()})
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
