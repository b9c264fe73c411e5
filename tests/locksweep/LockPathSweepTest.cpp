// Every interactive step of the module against another live session that holds, for write, the
// objects on the step's lock path, on a repository file and on a server. The path is found by
// an uncontended run of the step, whose session's grants the raise check tells us. Then the step
// runs again on a fresh copy while the other session holds the objects of that path in turn: each
// object the step asked for (on a file every one, each time the step asked for it without
// holding it; on a server one of each lock rank, the one the step asked for holding the most) is
// taken just before the lock call that asks for it, and let go once the step waits for it with
// the lock-progress box. The step never waits in line below a lock it holds (the raise check
// reports that), and it ends as it did uncontended. The other session also takes, just before
// the action the script marks (the held action), the first object that action locks that the
// step does not hold already; the box of its wait is cancelled, which takes back that action
// alone: the dialog or wizard stays open, showing what it showed before, the other session lets
// go, and the script goes on to its OK or Finish. What that stores is the store before the step
// plus only the changes whose locks were granted: those of the user's actions before the held
// action, and the held action's own when the script does it again; no object is written without
// its write lock. A host's step inside its pending transaction declines waits: that object
// refuses it at once, with its box (so no held run takes what such a step asks for). No held run
// takes a recovery session, which steps pass over when in use, nor an object under a persistent
// lock (a generation's hold), which no other session can hold. Either way the cancelled run ends
// holding nothing. A step that raises a future update to a write plays once more with the other
// session read-holding each raised object just before the call that raises it: the raise waits in
// the order (or tries, and relocks from the top) and the step ends as it did uncontended. A row
// may have another user change the copy while the step is open (its `meanwhile`): what that
// makes counts as there before the step's lock calls. The places of the module whose lock calls
// so asked for an object the other session held are the sweep's reach (LockReach.h), written for
// the reach check.
//
// On a server the suite plays the short form: each row uncontended and with the objects of its
// path held in turn. The long form (VQ_LOCKSWEEP=long, `make lock-sweep`) plays the raises
// read-held and the cancelled wait there too, as every run on a file does.
#include "LockPathSweep.h"

#include "LockReach.h"
#include "OtherSession.h"

#include "proxy/PxLockRaiseCheck.h"
#include "proxy/PxRepositoryDump.h"
#include "proxy/PxTesting.h"
#include "repo/RepoFile.h"
#include "repo/RepoReader.h"
#include "repo/RepoSample.h"
#include "support/PgTestServer.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"
#include "win/UserActions.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

namespace {

constexpr UINT kLockProgressDialog = 105;
constexpr int kFutureUpdateLock = 3;
constexpr int kWriteLock = 4;
constexpr UINT kHideAllFolders = 32844;
constexpr UINT kDelete = 57632;
constexpr UINT kCheckChangedOptions = 61908;
// The rank of the objects outside the lock order (the recovery sessions), after the last kind of
// the order (host-pack data, 14): the steps that lock them pass over one in use instead of
// waiting for it.
constexpr int kUnorderedRank = 15;

// The other user, one process for the program.
std::unique_ptr<OtherSession> g_other;

// The module's places whose lock calls asked for an object the other session held, and those
// whose calls asked the store at all, each with the first row that made them do so.
SweepReach g_reach;

// What the step's session is asked about, while its retry callback runs.
const PxLockErrorInfo* g_asked = nullptr;

int AskAboutSweptLock(PxLockErrorInfo& info)
{
    g_asked = &info;
    const int answer = RetryGate::Ask(info);
    g_asked = nullptr;
    return answer;
}

std::int64_t OidOf(const PxVQObjectPtr& object)
{
    return object ? static_cast<std::int64_t>(object->GetHandle().MapKey()) : 0;
}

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

std::string HostTestFile(const char* name)
{
    const char* source = std::getenv("VQ_SOURCE");
    return std::string(source ? source : "..") + "/tests/host/" + name;
}

} // namespace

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

void ShowSalesEntries(LockPathSweepTest& test)
{
    test.Command(kHideAllFolders);
    test.Expand("Sample system 1");
    test.Expand("SALES business segment");
}

void SelectSalesEntry(LockPathSweepTest& test, const std::string& name)
{
    ShowSalesEntries(test);
    test.Select({name});
}

void SelectBelowSalesEntry(LockPathSweepTest& test, const std::string& name, int below)
{
    ShowSalesEntries(test);
    test.Expand(name);
    CListCtrl& list = test.view->GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED);
    list.SetItemState(test.RowOf(name) + below, LVIS_SELECTED, LVIS_SELECTED);
    vqwin::PumpPending();
}

void DeleteSelected(LockPathSweepTest& test, SweepUser& user, bool)
{
    user.ExpectMessageBoxId(kCheckChangedOptions, IDNO).WhileShown(test.HoldLate());
    test.Command(kDelete);
}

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
        // A window whose script ends by the held action is left without it.
        if (leavesOutHeldAction)
            action = HasActionsLeft(event.window) ? ScriptedUiDriver::NextAction(event) : vqui::UiAction::Press(IDCANCEL);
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
    // However often a step waits, the box is left to the waits' ends.
    const bool shown = ::IsWindowVisible(event.window) && !::IsIconic(event.window);
    if (!cancelsWait || !shown || cancels > 0)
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

void LockPathSweepTest::SetUpTestSuite() { g_other = std::make_unique<OtherSession>(); }

void LockPathSweepTest::TearDownTestSuite()
{
    g_other.reset();
    if (const char* path = std::getenv("VQ_LOCKSWEEP_REACHED"))
        WriteReachedPlaces(g_reach, path);
}

void LockPathSweepTest::Reached(const std::source_location& where)
{
    const std::string place = PlaceOfCall(where);
    if (!place.empty())
        g_reach.reached.emplace(place, SweepCaseName({GetParam(), 0}));
}

void LockPathSweepTest::SetUp()
{
    SysViewTest::SetUp();
    app.CloseSession();
}

void LockPathSweepTest::TearDown()
{
    PxLockRaiseCheck::WatchGrants(nullptr);
    PxLockRaiseCheck::WatchCalls(nullptr);
    RetryGate::step = nullptr;
    SysViewTest::TearDown();
}

const LockPathSweepTest::Original& LockPathSweepTest::OriginalOfRow()
{
    static vqtest::TempDir folder;
    static std::map<std::tuple<Store, void (*)(PxVQLink&), std::string (*)(PxVQLink&), std::string>, Original>
        originals;
    const SweepCase& sweepCase = GetParam();
    const char* description = sweepCase.row.description;
    Original& original =
        originals[{sweepCase.store, sweepCase.row.prepare, sweepCase.row.leftHeld, description ? description : ""}];
    if (original.repository.empty()) {
        const std::string repository = sweepCase.store == Store::Server
            ? vqtest::PgTestServer::Instance().NewDatabase()
            : folder.File("original" + std::to_string(originals.size()) + ".vqr");
        vqrepo::CreateRepositoryFile(repository, description ? vqrepo::ReadDescriptionFile(HostTestFile(description))
                                                             : vqrepo::SampleDescription());
        if (!app.OpenSession(repository.c_str(), "ABC", nullptr))
            throw std::runtime_error("no session on the original");
        PrepareCopy();
        const std::string leftHeld = LeftHeld();
        app.CloseSession();
        original = {repository, Dump(repository) + leftHeld};
    }
    return original;
}

std::string CopyOfRepository(const std::string& original, Store store, const vqtest::TempDir& dir,
                             const std::string& name)
{
    if (store == Store::File) {
        const std::string repository = dir.File(name + ".vqr");
        std::filesystem::copy_file(original, repository);
        if (std::filesystem::exists(original + "-locks"))
            std::filesystem::copy_file(original + "-locks", repository + "-locks");
        return repository;
    }
    vqtest::PgTestServer& server = vqtest::PgTestServer::Instance();
    server.Run("postgres", "CREATE DATABASE " + name + " TEMPLATE " + vqtest::PgTestServer::DatabaseOf(original) +
                               " STRATEGY FILE_COPY");
    return server.Uri(name);
}

std::string LockPathSweepTest::NewRepository()
{
    static int copies = 0;
    return CopyOfRepository(OriginalOfRow().repository, GetParam().store, dir, "copy" + std::to_string(++copies));
}

// The sample has NEWSYS without links, and no Unix or QSR host, so that the creating wizards
// offer to make one.
void LockPathSweepTest::PrepareCopy()
{
    const bool sample = !GetParam().row.description;
    if (sample) {
        VqsModel model;
        PxVQSystemPtr created;
        if (!model.CreateSystem(created, "New system", "NEWSYS", "No links yet", "RT9", 0, 0))
            throw std::runtime_error("NEWSYS not made");
    }
    PxVQLink* link = app.GetLink();
    link->BeginTransaction();
    if (sample) {
        link->GetLVQEnterprise()->GetHostInformation("UNIXHOST")->RecursiveDeleteObject();
        link->GetLVQEnterprise()->GetHostInformation("QSRHOST")->RecursiveDeleteObject();
    }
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

void LockPathSweepTest::Click(VqsListView* listView, const std::string& name) { ClickRow(listView, name); }

void ClickRow(VqsListView* listView, const std::string& name)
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
    return Run(mode, {{held, {}, 0, 0, 0, false}});
}

LockPathSweepTest::Outcome LockPathSweepTest::PlayHeldInTurn(const std::vector<Grant>& held)
{
    return Run(Mode::Wait, held);
}

LockPathSweepTest::Outcome LockPathSweepTest::PlayReadHeldAtRaises(const Outcome& free)
{
    return Run(Mode::Reader, {}, free.raises);
}

LockPathSweepTest::Outcome LockPathSweepTest::Run(Mode mode, const std::vector<Grant>& held,
                                                  const std::vector<std::pair<std::int64_t, int>>& raises)
{
    Outcome outcome;
    const std::string repository = NewRepository();
    m_repository = repository;
    OtherSession& other = *g_other;
    const bool otherUser = mode == Mode::Wait || mode == Mode::Cancel || mode == Mode::Reader;
    if (otherUser && !other.Open(repository))
        throw std::runtime_error("the other session opens nothing");
    vqclock::ManualClock clock;
    // A generation's start pauses for its client.
    clock.SetSleepMovesClock(true);
    vqclock::ScopedClock scopedClock{clock};
    SweepUser user;
    user.cancelsWait = mode == Mode::Cancel;
    user.leavesOutHeldAction = mode == Mode::Without;
    user.WheneverDialog(kLockProgressDialog);
    // What the step's session holds, and how often it asked for each object it did not hold
    // (a give-back thread tells of what it gives back).
    std::mutex holdingMutex;
    std::map<std::int64_t, int> holding;
    std::map<std::int64_t, int> episodes;
    // The strongest kind the step's session was granted on each object it holds, and how often
    // a lock call raised each.
    std::map<std::int64_t, int> heldKind;
    std::map<std::int64_t, int> raiseEpisodes;
    std::set<std::pair<std::int64_t, int>> pendingRaises(raises.begin(), raises.end());
    bool callRefuses = false;
    // Of the objects held in turn, those still to take, by the times the step asks for them, and
    // those the other session holds.
    std::map<std::int64_t, std::deque<int>> pending;
    for (const Grant& grant : held)
        pending[grant.oid].push_back(grant.episode);
    std::set<std::int64_t> taken;
    m_holdLate = [&] {
        if (mode == Mode::Free && user.actionsBeforeLateHold < 0) {
            std::lock_guard lock(holdingMutex);
            for (const auto& [oid, rank] : holding)
                outcome.heldAtLateHold.insert(oid);
            outcome.grantsBeforeLateHold = outcome.grants.size();
        } else if (mode == Mode::Cancel && !outcome.heldLate)
            outcome.heldLate = other.Take({held.front().oid});
        user.NoteLateHold();
    };
    // A cancelled wait's object is let go before the user's next action in a window, or at the
    // next showing of the box once it went.
    const auto letGoCancelled = [&] {
        if (outcome.heldLate && outcome.letGo.empty() && other.LetGo(held.front().oid))
            outcome.letGo.insert(held.front().oid);
    };
    if (mode == Mode::Cancel)
        user.afterCancel = letGoCancelled;
    bool goneSinceCancel = false;
    StartGatedSession(repository, [&] {
        if (!otherUser)
            return;
        const bool shown = ProgressShown();
        if (mode == Mode::Cancel) {
            goneSinceCancel = goneSinceCancel || (user.cancels > 0 && !shown);
            if (goneSinceCancel && shown)
                letGoCancelled();
            outcome.waited = outcome.waited || shown;
            return;
        }
        if (!shown)
            return;
        if (!g_asked || g_asked->GetErrorCode() != PxLockHeldByOther)
            return;
        const std::int64_t oid = OidOf(g_asked->GetObject());
        if (!taken.erase(oid))
            return;
        outcome.waited = true;
        if (other.LetGo(oid))
            outcome.letGo.insert(oid);
    });
    app.GetLink()->PxSetRetryFunction(&AskAboutSweptLock);
    if (mode == Mode::Reader && GetParam().row.readAtRaises) {
        std::set<std::int64_t> readers;
        for (const PxVQObjectPtr& object : GetParam().row.readAtRaises(*app.GetLink()))
            readers.insert(OidOf(object));
        std::erase_if(pendingRaises, [&](const auto& raise) { return !readers.count(raise.first); });
    }
    GetParam().row.open(*this);
    // Opening the views writes nothing: the copy is as its original was.
    outcome.before = OriginalOfRow().dump;
    if (mode == Mode::Free && GetParam().row.lateHeld)
        outcome.lateHeld = OidOf(GetParam().row.lateHeld(*app.GetLink()));
    PxLockRaiseCheck::WatchGrants([&](std::int64_t oid, const PxLockPlace& place, int kind) {
        std::lock_guard lock(holdingMutex);
        if (kind == kWriteLock)
            outcome.writeLocked.insert(oid);
        if (kind == 0) {
            holding.erase(oid);
            heldKind.erase(oid);
            return;
        }
        heldKind[oid] = std::max(heldKind[oid], kind);
        int heldRank = -1;
        for (const auto& [each, rank] : holding)
            heldRank = std::max(heldRank, rank);
        if (holding.emplace(oid, place.rank).second && mode == Mode::Free)
            outcome.grants.push_back({oid, place, user.actions.load(), ++episodes[oid], heldRank, callRefuses});
    });
    // A call that declines waits inside the host's pending transaction refuses what it would
    // wait for: no held run takes its objects. A try before a wait in the order declines waits
    // too, and waits once it finds the object taken.
    // The other session takes the objects, for write or (at a raise) for read; a call that asks
    // for one it holds is reached: it waits for it, or (a try, a call that declines waits) gives
    // way.
    const auto TakeThenReach = [&](const std::vector<std::int64_t>& now, bool forRead,
                                   const std::vector<std::int64_t>& oids, const std::source_location& where) {
        if (!now.empty() && (forRead ? other.Read(now) : other.Take(now)))
            taken.insert(now.begin(), now.end());
        else if (!now.empty())
            ADD_FAILURE() << "the other session took nothing of the lock call";
        if (std::any_of(oids.begin(), oids.end(), [&](std::int64_t oid) { return taken.count(oid) != 0; }))
            Reached(where);
    };
    PxLockRaiseCheck::WatchCalls([&](const std::vector<std::int64_t>& oids, int kind, bool declinesWaits,
                                     const std::source_location& where) {
        callRefuses = declinesWaits && app.HostTransactionHoldsLocks();
        if (mode == Mode::Free || mode == Mode::Reader) {
            // A raise waits for what another session read-holds: the other session reads each
            // raised object just before the call that raises it.
            std::vector<std::int64_t> raised;
            {
                std::lock_guard lock(holdingMutex);
                for (std::int64_t oid : oids) {
                    const auto was = heldKind.find(oid);
                    if (kind < kFutureUpdateLock || was == heldKind.end() || was->second >= kind || callRefuses)
                        continue;
                    const std::pair<std::int64_t, int> raise{oid, ++raiseEpisodes[oid]};
                    if (mode == Mode::Free)
                        outcome.raises.push_back(raise);
                    else if (pendingRaises.erase(raise) && !taken.count(oid))
                        raised.push_back(oid);
                }
            }
            if (!raised.empty())
                outcome.raisedAt += PlaceOfCall(where) + "\n";
            TakeThenReach(raised, true, oids, where);
        }
        if (const std::string place = PlaceOfCall(where); !place.empty())
            g_reach.asked.emplace(place, SweepCaseName({GetParam(), 0}));
        // The held action's call asks for the object the other session took at the late hold.
        if (mode == Mode::Cancel && outcome.heldLate && outcome.letGo.empty() &&
            std::count(oids.begin(), oids.end(), held.front().oid)) {
            std::lock_guard lock(holdingMutex);
            if (!holding.count(held.front().oid))
                Reached(where);
        }
        if (mode != Mode::Wait)
            return;
        std::vector<std::int64_t> now;
        {
            std::lock_guard lock(holdingMutex);
            for (std::int64_t oid : oids) {
                if (holding.count(oid) || taken.count(oid))
                    continue;
                const int episode = ++episodes[oid];
                const auto waiting = pending.find(oid);
                if (waiting == pending.end() || waiting->second.front() > episode || callRefuses)
                    continue;
                waiting->second.pop_front();
                if (waiting->second.empty())
                    pending.erase(waiting);
                now.push_back(oid);
            }
        }
        TakeThenReach(now, false, oids, where);
    });
    GetParam().row.play(*this, user, mode == Mode::Cancel || mode == Mode::Without);
    PxLockRaiseCheck::WatchGrants(nullptr);
    PxLockRaiseCheck::WatchCalls(nullptr);
    for (const auto& [oid, rank] : holding)
        outcome.heldAfter.insert(oid);
    outcome.madeMeanwhile = std::move(m_madeMeanwhile);
    m_madeMeanwhile.clear();
    outcome.meanwhile = std::move(m_meanwhile);
    m_meanwhile.clear();
    m_holdLate = nullptr;
    if (mode == Mode::Without)
        user.Forget();
    else
        user.Verify();
    outcome.cancels = user.cancels;
    outcome.actionsBeforeLateHold = user.actionsBeforeLateHold;
    outcome.heldAction = user.heldAction;
    outcome.cancelledActionAgain = user.cancelledActionAgain;
    for (const auto& [oid, times] : pending)
        for (std::size_t each = 0; each < times.size(); ++each)
            outcome.untaken.insert(oid);
    for (const auto& [oid, episode] : pendingRaises)
        outcome.untaken.insert(oid);
    outcome.after = Dump(repository) + LeftHeld();
    CloseHostFrame();
    CloseFrame();
    app.CloseSession();
    RetryGate::step = nullptr;
    if (otherUser)
        other.Close();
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

std::function<void()> LockPathSweepTest::ChangeMeanwhile()
{
    return [this] {
        PxVQLink link;
        link.AttachSession(m_repository.c_str(), "meanwhile/dev", nullptr);
        link.BeginTransaction();
        GetParam().row.meanwhile(link);
        link.CommitTransaction();
        m_meanwhile = Dump(m_repository);
        m_madeMeanwhile = Objects(m_meanwhile);
    };
}

std::set<std::int64_t> LockPathSweepTest::UnderPersistentLock(const Outcome& free)
{
    PxVQLink probe;
    probe.AttachSession(OriginalOfRow().repository.c_str(), "probe/dev", nullptr);
    std::set<std::int64_t> locked;
    for (const Grant& grant : free.grants) {
        const PxVQObjectPtr object(PxTesting::ObjectOf(probe, grant.oid));
        if (object && object->GetPersistentLock())
            locked.insert(grant.oid);
    }
    return locked;
}

std::vector<LockPathSweepTest::Grant> LockPathSweepTest::HeldInTurn(const Outcome& free, bool eachRankOnce,
                                                                    const std::set<std::int64_t>& unholdable)
{
    std::set<std::int64_t> before = Objects(free.before);
    before.insert(free.madeMeanwhile.begin(), free.madeMeanwhile.end());
    std::vector<Grant> held;
    // Of each rank the one the step asks for holding the highest rank, the last of those: a wait
    // for it is the likeliest to close a circle.
    std::map<int, Grant> ofRank;
    for (const Grant& grant : free.grants) {
        if (!before.count(grant.oid) || grant.refusesAtOnce || grant.place.rank >= kUnorderedRank ||
            unholdable.count(grant.oid))
            continue;
        held.push_back(grant);
        auto [chosen, first] = ofRank.try_emplace(grant.place.rank, grant);
        if (!first && chosen->second.heldRank <= grant.heldRank)
            chosen->second = grant;
    }
    if (!eachRankOnce)
        return held;
    std::vector<Grant> chosen;
    for (const auto& [rank, grant] : ofRank)
        chosen.push_back(grant);
    return chosen;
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
    const std::map<std::int64_t, DumpedObject> meanwhile = DumpedObjects(outcome.meanwhile);
    const auto changedMeanwhile = [&](std::int64_t oid, const DumpedObject& object) {
        const auto made = meanwhile.find(oid);
        return made != meanwhile.end() && made->second.attributes == object.attributes;
    };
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
            object.className.rfind("PxLSE", 0) == 0 || writeLocked(oid) || changedMeanwhile(oid, object))
            continue;
        text += "#" + std::to_string(oid) + " " + object.className + ":";
        for (const std::string& attribute : object.attributes)
            if (!was->second.attributes.count(attribute))
                text += " " + attribute;
        text += "\n";
    }
    return text;
}

std::map<std::int64_t, std::string> LockPathSweepTest::HeldOutsideWhileStanding(const Outcome& free)
{
    const std::map<std::int64_t, DumpedObject> objects = DumpedObjects(free.before);
    const auto systemOf = [&](std::int64_t oid) -> std::int64_t {
        for (auto at = objects.find(oid); at != objects.end(); at = objects.find(at->second.owner))
            if (at->second.className == "PxVQSystem")
                return at->first;
        return 0;
    };
    const auto isEnterprise = [&](std::int64_t oid) {
        const auto object = objects.find(oid);
        return object != objects.end() && object->second.className == "PxVQEnterprise";
    };
    // The systems the step locks in are the ones its pages work in; a step that locks in none
    // works on the enterprise's objects it locks (a pack, a host and their data).
    std::set<std::int64_t> systems;
    std::set<std::int64_t> ownObjects;
    for (const Grant& grant : free.grants)
        if (const std::int64_t system = systemOf(grant.oid))
            systems.insert(system);
        else if (!isEnterprise(grant.oid))
            ownObjects.insert(grant.oid);
    if (!systems.empty())
        ownObjects.clear();
    std::map<std::int64_t, std::string> held;
    for (std::int64_t oid : free.heldAtLateHold) {
        const auto object = objects.find(oid);
        if (object == objects.end() || systems.count(systemOf(oid)) || ownObjects.count(oid) ||
            object->second.className == "PxVQRecoveryInfo")
            continue;
        held[oid] = "#" + std::to_string(oid) + " " + object->second.className;
    }
    return held;
}

std::string LockPathSweepTest::HeldOutsideUnexplained(const Outcome& free)
{
    std::map<std::int64_t, std::string> held = HeldOutsideWhileStanding(free);
    std::string text;
    if (const auto heldOutside = GetParam().row.heldOutside) {
        PxVQLink probe;
        probe.AttachSession(OriginalOfRow().repository.c_str(), "probe/dev", nullptr);
        for (const PxVQObjectPtr& object : heldOutside(probe))
            if (!held.erase(OidOf(object)))
                text += "not held: #" + std::to_string(OidOf(object)) + "\n";
    }
    for (const auto& [oid, line] : held)
        text += line + "\n";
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


namespace {

// The objects held in turn that are not among those counted, one a line.
std::string Missing(const std::vector<LockPathSweepTest::Grant>& held, std::multiset<std::int64_t> counted)
{
    std::string text;
    for (const LockPathSweepTest::Grant& grant : held) {
        const auto found = counted.find(grant.oid);
        if (found != counted.end()) {
            counted.erase(found);
            continue;
        }
        text += "object " + std::to_string(grant.oid) + " of rank " + std::to_string(grant.place.rank) +
            ", asked for at action " + std::to_string(grant.action) + " (time " + std::to_string(grant.episode) +
            ")\n";
    }
    return text;
}

// Whether the row plays the raises read-held and the cancelled wait as well.
bool PlaysEveryRun(Store store)
{
    const char* form = std::getenv("VQ_LOCKSWEEP");
    return store == Store::File || (form && std::string(form) == "long");
}

} // namespace

TEST_P(LockPathSweepTest, EachObjectOfTheLockPathHeldByAnotherSessionIsWaitedForInTheOrderAndTheStepEndsAsFree)
{
    const Outcome free = Play(Mode::Free);
    ASSERT_FALSE(HasFailure()) << "the step uncontended";
    EXPECT_EQ(WrittenUnlocked(free), "") << "objects the step wrote without its write lock";
    // A host's step inside its pending transaction is no page: the transaction holds what its
    // Prepare locked until it closes.
    if (!GetParam().row.declinesWaits)
        EXPECT_EQ(HeldOutsideUnexplained(free), "")
        << "what the page held outside its system as it waited for its user, beside what the row says it holds"
        << (GetParam().row.heldOutsideBecause ? std::string(" because ") + GetParam().row.heldOutsideBecause : "");
    const std::vector<Grant> held = HeldInTurn(free, GetParam().store == Store::Server, UnderPersistentLock(free));
    ASSERT_FALSE(held.empty()) << "the step locks nothing that was there before it";
    {
        SCOPED_TRACE(std::to_string(held.size()) + " objects held in turn");
        const Outcome waited = PlayHeldInTurn(held);
        EXPECT_EQ(Missing(held, waited.letGo), "")
            << "the step waited for each with the lock-progress box; it never asked for "
            << waited.untaken.size() << " of them";
        EXPECT_EQ(Difference(free.after, waited.after), "") << "the step ends as it does uncontended";
        EXPECT_EQ(WrittenUnlocked(waited), "") << "objects the step wrote without its write lock";
    }
    const bool everyRun = PlaysEveryRun(GetParam().store);
    if (!free.raises.empty() && everyRun) {
        SCOPED_TRACE(std::to_string(free.raises.size()) + " raises read-held by the other session");
        const bool failedBefore = HasFailure();
        const Outcome read = PlayReadHeldAtRaises(free);
        EXPECT_TRUE(failedBefore || !HasFailure()) << "in the raises read-held at\n" << read.raisedAt;
        EXPECT_EQ(Difference(free.after, read.after), "") << "the step ends as it does uncontended";
        EXPECT_EQ(WrittenUnlocked(read), "") << "objects the step wrote without its write lock";
    }
    const std::optional<Grant> last = LockedAfterLateHold(free);
    EXPECT_TRUE(last || !free.lateHeld) << "the held action locks the row's late-held object";
    if (!GetParam().row.cancellable || !last || !everyRun)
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
    EXPECT_EQ(cancelled.heldAfter, cancelled.cancelledActionAgain ? free.heldAfter : std::set<std::int64_t>{})
        << "nothing kept but what the step keeps uncontended";
}

std::vector<SweepCase> SweepCases()
{
    std::vector<SweepRow> rows = DirectoryViewRows();
    for (const auto& part :
         {DialogRows(), HostViewRows(), HostFrameRows(), HostTransactionRows(), GoCommandRows(), AutomationRows(),
          ViewCommandRows(), GenerationRows(), ControlRows(), SyncRows(), ReachRows()})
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
