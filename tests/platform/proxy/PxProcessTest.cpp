/*
 * Tests sessions of several processes on one repository, on both store kinds: the process and user
 * code a link carries and how many processes the node counts, the locks and generation claims of a
 * child that dies, exits or is killed, the clean-up a later session owes a dead one, fairness
 * between a waiting process and one that takes a lock again and again, and committed work seen
 * across processes. Most tests run a body in a ChildProcess. The body attaches, takes what it
 * holds and releases the link without destroying it, so the process ends still holding its
 * session. WaitReady waits for the body, Finish or Kill ends the process, and the parent then
 * checks what the dead session left.
 */
#include "PxTestRepository.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxPostgres.h"
#include "proxy/PxProcess.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxTesting.h"
#include "proxy/PxTypedList.h"
#include "support/ChildProcess.h"
#include "support/RefusedLockWrites.h"
#include "win/Clock.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <stdexcept>

namespace {

// A pipe that carries one byte at a time between the two processes.
class Signal {
public:
    // The pipe is made before the child process is started, so both processes hold both of its
    // ends; m_fds[0] is read and m_fds[1] written.
    Signal()
    {
        if (pipe(m_fds) != 0)
            throw std::runtime_error("pipe");
    }
    ~Signal()
    {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    // Writes one byte; the (void)! cast discards write's result on purpose.
    void Raise() { (void)!write(m_fds[1], "1", 1); }
    // Blocks until a byte comes and is true only when exactly one byte was read.
    bool Await()
    {
        char byte = 0;
        return read(m_fds[0], &byte, 1) == 1;
    }

private:
    int m_fds[2] = {-1, -1};
};

// The child's retry callback: after its first refusal it tells the parent it waits, and
// waits for the parent's word before it tries again.
Signal* g_waiting = nullptr;
// Globals because the retry callback is a plain function that receives only the lock error and has
// no context of its own.
Signal* g_tryAgain = nullptr;

// Returns 1 to try again and 0 to give up. It gives up on any error other than PxLockHeldByOther
// and once the count reaches 3. Only at count 0 does it tell the parent that it waits and block
// until the parent's word. Each retry adds one, so the counts run 0, 1, 2, 3: three retries, then
// the fourth refusal ends it.
int WaitForTheParent(PxLockErrorInfo& info)
{
    if (info.GetErrorCode() != PxLockHeldByOther || info.GetAttemptCount() == 3)
        return 0;
    if (info.GetAttemptCount() == 0) {
        g_waiting->Raise();
        g_tryAgain->Await();
    }
    info.SetAttemptCount(info.GetAttemptCount() + 1);
    return 1;
}

// Hosts of those names, which the tests lock from two processes.
void AddHosts(const PxTestRepository& repository, std::initializer_list<const char*> names)
{
    // A link of its own, committed and destroyed before the test attaches, so the hosts are stored
    // for every process that reads them later.
    auto setup = PxAttach(repository.Path());
    setup->BeginTransaction();
    for (const char* name : names)
        setup->GetLVQEnterprise()->CreateMember("hosts", "PxVQObject")->SetAttributeText("name", name);
    setup->CommitTransaction();
}

void AddHostX(const PxTestRepository& repository) { AddHosts(repository, {"X"}); }

// Gives an empty pointer when no host has that name.
PxVQObjectPtr HostNamed(PxVQLink& link, const char* name)
{
    return link.GetLVQEnterprise()->FindMember("hosts", "name", name);
}

// Sessions of several processes on one repository.
class PxProcessTest : public PxStoreTest {};

TEST_P(PxProcessTest, TheProcessCarriesTheUserCodeAndCountsSessions)
{
    const PxTestRepository& repository = m_repository;
    auto first = PxAttach(repository.Path(), "carol/payroll");
    EXPECT_EQ(first->GetProcess()->GetUserCode(), "carol/payroll");
    EXPECT_EQ(first->GetProcess()->GetNode()->NumberOfProcesses(), 1);
    int handle = 0;
    // The same handle and user code make the two links share one process, so the node counts 2:
    // the first link's and the shared one.
    auto second = PxAttach(repository.Path(), "dave", &handle);
    auto sharing = PxAttach(repository.Path(), "dave", &handle);
    EXPECT_EQ(first->GetProcess()->GetNode()->NumberOfProcesses(), 2);
    EXPECT_EQ(sharing->GetProcess(), second->GetProcess());
    second.reset();
    EXPECT_EQ(first->GetProcess()->GetNode()->NumberOfProcesses(), 2) << "the session lives while a link has it";
    sharing.reset();
    // Only when the last link sharing the process goes does the node count 1 again.
    EXPECT_EQ(first->GetProcess()->GetNode()->NumberOfProcesses(), 1);

    PxVQLink unnamed;
    // A link attached with no user code answers an empty user code.
    unnamed.AttachSession(":memory:", nullptr, nullptr);
    EXPECT_EQ(unnamed.GetProcess()->GetUserCode(), "");
}

TEST_P(PxProcessTest, ADeadProcessesLocksAreFreedForTheNextSession)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/locker");
        PxTypedList<PxVQObjectPtr> hosts;
        link->GetLVQEnterprise()->GetMembers("hosts", hosts);
        // The child write-locks every host and takes the enterprise's future update lock; either
        // refusal throws.
        if (!link->WriteLock(hosts, 0) || !link->GetLVQEnterprise()->FutureUpdateLock())
            throw std::runtime_error("lock");
        link.release(); // the process dies holding its session
    });
    ASSERT_TRUE(child.WaitReady());

    auto parent = PxAttach(repository.Path());
    PxVQObjectPtr host = parent->GetLVQEnterprise()->FindMember("hosts", "name", "X");
    // While the child lives its lock refuses the parent, and the node counts both processes.
    EXPECT_EQ(host->WriteLock(0).GetErrorCode(), PxLockHeldByOther);
    EXPECT_EQ(parent->GetProcess()->GetNode()->NumberOfProcesses(), 2);

    child.Finish();

    // Once the child has ended, its session's locks are freed for the parent and the node counts
    // the parent alone.
    EXPECT_TRUE(host->WriteLock(0));
    EXPECT_TRUE(parent->GetLVQEnterprise()->FutureUpdateLock());
    EXPECT_EQ(parent->GetProcess()->GetNode()->NumberOfProcesses(), 1);
}

// Each row asks in turn, so that no row raises what an earlier one was granted.
TEST_P(PxProcessTest, ALockNothingStandsInTheWayOfIsTakenAtOnceAndWhatAnotherProcessHoldsStillRefuses)
{
    const PxTestRepository& repository = m_repository;
    AddHosts(repository, {"A", "B", "C", "D", "E"});
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/holder");
        // The child write-locks A, read-locks B and holds C persistently.
        if (!HostNamed(*link, "A")->WriteLock(0) || !HostNamed(*link, "B")->ReadLock() ||
            !HostNamed(*link, "C")->PersistentLock(1))
            throw std::runtime_error("lock");
        link.release();
    });
    ASSERT_TRUE(child.WaitReady());

    auto parent = PxAttach(repository.Path());
    struct Row {
        const char* host;
        const char* asked;
        std::function<PxLockErrorInfo(PxVQObject&)> lock;
        int code;
    };
    const auto read = [](PxVQObject& host) { return host.ReadLock(); };
    const auto futureUpdate = [](PxVQObject& host) { return host.FutureUpdateLock(); };
    const auto write = [](PxVQObject& host) { return host.WriteLock(0); };
    const auto persistent = [](PxVQObject& host) { return host.PersistentLock(0); };
    // A write-held host refuses even a read; a read-held one refuses a write yet grants a read; a
    // persistent hold refuses future update and persistent locks with PxLockPersistentlyLocked yet
    // grants a read; nobody holds D and E.
    const Row rows[] = {
        {"A", "read", read, PxLockHeldByOther},
        {"B", "write", write, PxLockHeldByOther},
        {"B", "read", read, PxLockGranted},
        {"C", "future update", futureUpdate, PxLockPersistentlyLocked},
        {"C", "persistent", persistent, PxLockPersistentlyLocked},
        {"C", "read", read, PxLockGranted},
        {"D", "write", write, PxLockGranted},
        {"E", "persistent", persistent, PxLockGranted},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.asked) + " of " + row.host);
        PxVQObjectPtr host = HostNamed(*parent, row.host);
        // RoundTrips is a static counter, so the difference counts only this call's trips; on the
        // server a granted lock costs exactly one, and refused ones are not counted.
        const std::int64_t trips = PxPgConnection::RoundTrips();
        EXPECT_EQ(row.lock(*host).GetErrorCode(), row.code);
        if (GetParam() == PxStoreKind::Server && row.code == PxLockGranted) {
            EXPECT_EQ(PxPgConnection::RoundTrips() - trips, 1);
        }
    }
    child.Finish();
    EXPECT_TRUE(HostNamed(*parent, "A")->WriteLock(0)) << "the other process's locks went with it";
}

TEST_P(PxProcessTest, AGenerationClaimOfAKilledProcessReadsAsEnded)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/generator");
        if (!PxVQObjectPtr(link->GetLVQEnterprise()->FindMember("hosts", "name", "X"))->ClaimForGeneration())
            throw std::runtime_error("claim");
        link.release(); // the process dies with its generation running
    });
    ASSERT_TRUE(child.WaitReady());

    // The parent attaches under the child's own user code, so the claim reads as Other though it
    // names that same user: it belongs to the child's session.
    auto parent = PxAttach(repository.Path(), "child/generator");
    PxVQObjectPtr host(parent->GetLVQEnterprise()->FindMember("hosts", "name", "X"));
    EXPECT_EQ(host->GetGenerationClaim(), PxVQObject::GenerationClaim::Other);
    EXPECT_EQ(host->GetGenerationClaimUser(), "child/generator");
    EXPECT_FALSE(host->ClaimForGeneration());

    child.Kill();

    // Asked together with an object nobody claims, first, as DeleteSystem asks its sets.
    EXPECT_EQ(PxVQObject::GenerationClaimUsersOf({host, PxVQObjectPtr(parent->GetLVQEnterprise())}),
              (std::vector<CString>{"", ""}));
    EXPECT_EQ(host->GetGenerationClaimUser(), "");
    EXPECT_EQ(host->GetGenerationClaim(), PxVQObject::GenerationClaim::None);
    EXPECT_TRUE(host->ClaimForGeneration());
    // Once the parent has claimed X, its own user code comes back in X's place.
    EXPECT_EQ(PxVQObject::GenerationClaimUsersOf({PxVQObjectPtr(parent->GetLVQEnterprise()), host}),
              (std::vector<CString>{"", "child/generator"}));
}

// Whether another live session holds an object or claims its generation, and who, is read as
// the last lock-tables transaction left them: it does not wait for the one that runs.
TEST_P(PxProcessTest, WhoHoldsAnObjectIsAnsweredWhileTheLockTablesAreInUse)
{
    if (GetParam() != PxStoreKind::Server)
        GTEST_SKIP() << "a file's lock tables are read in their transaction";
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/generator");
        PxVQObjectPtr host = HostNamed(*link, "X");
        if (!host->ClaimForGeneration() || !host->WriteLock(0))
            throw std::runtime_error("claim");
        link.release();
    });
    ASSERT_TRUE(child.WaitReady());

    auto parent = PxAttach(repository.Path(), "parent/dev");
    // The short busy timeout bounds how long a parent call may wait on a busy lock table, so a
    // call that waited on the transaction below fails rather than hangs.
    PxTesting::SetBusyTimeout(*parent, 50);
    PxVQObjectPtr host = HostNamed(*parent, "X");
    PxPgConnection lockTables(repository.Path());
    // A connection of the test's own holds this advisory lock in an open transaction until the
    // ROLLBACK, so a lock-tables transaction is at work while the parent asks.
    lockTables.Execute("BEGIN; SELECT pg_advisory_xact_lock(29871, 2)", pxwhat::Lock);
    EXPECT_TRUE(host->IsLocked());
    EXPECT_EQ(host->GetGenerationClaim(), PxVQObject::GenerationClaim::Other);
    EXPECT_EQ(host->GetGenerationClaimUser(), "child/generator");
    lockTables.Execute("ROLLBACK", pxwhat::Lock);
    child.Finish();
}

// Host X's generation runs in a process of its own, which dies with it running: `locking` is what
// it takes first.
std::function<void()> GenerationDyingWithItsProcess(const PxTestRepository& repository,
                                                    const std::function<bool(PxVQObject& host)>& locking)
{
    // repository is captured by reference and locking by copy: the returned function must run
    // while the repository lives.
    return [&repository, locking] {
        auto link = PxAttach(repository.Path(), "child/generator");
        PxVQObjectPtr host = link->GetLVQEnterprise()->FindMember("hosts", "name", "X");
        // The child takes `locking`, then a persistent lock, then a generation claim; any refusal
        // throws before the link is released.
        if (!locking(*host) || !host->PersistentLock(0) || !host->ClaimForGeneration(TRUE))
            throw std::runtime_error("hold");
        link.release();
    };
}

TEST_P(PxProcessTest, ADeadSessionFoundByTwoStartingSessionsLiftsItsGenerationHoldOnce)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child(
        GenerationDyingWithItsProcess(repository, [](PxVQObject& host) { return host.PersistentLock(1).Succeeded(); }));
    ASSERT_TRUE(child.WaitReady());
    // The other child's second step, which attaches a session and leaves it open, runs only when
    // the parent calls RunNextStep.
    vqtest::ChildProcess other({[] {}, [&] { PxAttach(repository.Path(), "bob/dev").release(); }});
    ASSERT_TRUE(other.WaitReady());
    child.Kill();

    // Both find the dead session before either drops it; the other process drops it first.
    bool otherStarted = false;
    // The hook runs at that point of the parent's purge of dead sessions, so the other process
    // attaches and purges inside it while the parent is part way through its own.
    PxFaultInjection::Run("PxLockStore::PurgeSessions", [&] { otherStarted = other.RunNextStep(); });
    auto first = PxAttach(repository.Path());
    // Reset so that later purges run without the hook.
    PxFaultInjection::Reset();
    ASSERT_TRUE(otherStarted);

    PxVQObjectPtr host = first->GetLVQEnterprise()->FindMember("hosts", "name", "X");
    EXPECT_EQ(host->GetIntProperty("persistentLockCount"), 1) << "one hold went with the claim, the other stays";
    EXPECT_EQ(host->GetGenerationClaim(), PxVQObject::GenerationClaim::None);
    // The parent and the other child's open session: the dead one is counted no more.
    EXPECT_EQ(first->GetProcess()->GetNode()->NumberOfProcesses(), 2);
}

TEST_P(PxProcessTest, ADeadSessionsCleanUpTheStoreRefusesIsOwedAndFailsNoStep)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child(
        GenerationDyingWithItsProcess(repository, [](PxVQObject& host) { return host.WriteLock(0).Succeeded(); }));
    ASSERT_TRUE(child.WaitReady());
    child.Kill();

    std::unique_ptr<PxVQLink> link;
    {
        // While this object lives the store refuses deletions from the lock tables, so the dead
        // session's rows cannot be removed; the attach and every read in this block must still
        // succeed.
        const vqtest::RefusedLockWrites refusing(repository.Path(), false, vqtest::RefusedLockWrites::Refusing::Deletes);
        link = PxAttach(repository.Path());
        PxVQObjectPtr host = link->GetLVQEnterprise()->FindMember("hosts", "name", "X");
        EXPECT_FALSE(host->IsLocked());
        EXPECT_EQ(host->GetGenerationClaim(), PxVQObject::GenerationClaim::None);
        EXPECT_EQ(host->GetIntProperty("persistentLockCount"), 1) << "the hold stays with the dead claim that names it";
    }
    // With the refusal gone, the link's next calls carry out the clean-up it owed.
    PxVQObjectPtr host = link->GetLVQEnterprise()->FindMember("hosts", "name", "X");
    EXPECT_EQ(host->GetIntProperty("persistentLockCount"), 0) << "the owed clean-up lifts the dead claim's hold";
    EXPECT_TRUE(host->WriteLock(0));
    EXPECT_EQ(link->GetProcess()->GetNode()->NumberOfProcesses(), 1);
}

TEST_P(PxProcessTest, AProcessThatHasExitedHoldsNoLocksBeforeItIsReaped)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/locker");
        PxVQObjectPtr host = link->GetLVQEnterprise()->FindMember("hosts", "name", "X");
        if (!host->WriteLock(0))
            throw std::runtime_error("lock");
        link.release();
    });
    ASSERT_TRUE(child.WaitReady());
    // The child exits but is not waited for, so its process id still exists; its lock must be free
    // all the same.
    child.ExitUnreaped();

    auto parent = PxAttach(repository.Path());
    PxVQObjectPtr host = parent->GetLVQEnterprise()->FindMember("hosts", "name", "X");
    EXPECT_TRUE(host->WriteLock(0));
    EXPECT_EQ(parent->GetProcess()->GetNode()->NumberOfProcesses(), 1);
}

TEST_P(PxProcessTest, AnObjectMadeAfterAProcessDiedInItsTransactionIsFreeOfThatProcesssLocks)
{
    const PxTestRepository& repository = m_repository;
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/placer");
        link->BeginTransaction();
        PxVQObjectPtr host = link->GetLVQEnterprise()->CreateMember("hosts", "PxVQObject");
        if (!host->PersistentLock(1))
            throw std::runtime_error("lock");
        // The child's transaction is never committed, though its persistent lock was taken inside
        // it.
        link.release(); // the process dies in its transaction
    });
    ASSERT_TRUE(child.WaitReady());
    child.Finish();

    auto parent = PxAttach(repository.Path());
    parent->BeginTransaction();
    PxVQObjectPtr host = parent->GetLVQEnterprise()->CreateMember("hosts", "PxVQObject");
    parent->CommitTransaction();
    // The parent's new host must carry neither the dead child's persistent hold nor any lock of
    // its session.
    EXPECT_FALSE(host->GetPersistentLock());
    EXPECT_TRUE(host->WriteLock(0));
}

TEST_P(PxProcessTest, AProcessTakingALockAgainAndAgainCannotStarveAnotherThatWaits)
{
    const PxTestRepository& repository = m_repository;
    AddHostX(repository);
    Signal waiting;
    Signal tryAgain;
    Signal holding;
    // Set before the child starts, so the child's callback reaches the same pipes.
    g_waiting = &waiting;
    g_tryAgain = &tryAgain;
    vqtest::ChildProcess child([&] {
        // The child runs under a manual clock that nothing advances.
        vqclock::ManualClock clock;
        vqclock::ScopedClock scope(clock);
        // The child waits until the parent holds X, so its first write lock is refused.
        holding.Await();
        try {
            auto link = PxAttach(repository.Path(), "child/waiter");
            link->PxSetRetryFunction(WaitForTheParent);
            PxVQObjectPtr host = link->GetLVQEnterprise()->FindMember("hosts", "name", "X");
            if (!host->WriteLock(0))
                throw std::runtime_error("lock");
            link.release();
        } catch (...) {
            waiting.Raise(); // the parent must not wait for ever
            throw;
        }
    });

    // Until the child has its word to try again, each side waits for the other: no early return.
    auto parent = PxAttach(repository.Path());
    PxVQObjectPtr host = parent->GetLVQEnterprise()->FindMember("hosts", "name", "X");
    EXPECT_TRUE(host->WriteLock(0));
    holding.Raise();
    // True once the child's first refusal has reached WaitForTheParent, which now blocks.
    EXPECT_TRUE(waiting.Await());
    host->UnLock();
    // X is free, yet the parent's own request is refused because the child asked first.
    EXPECT_EQ(host->WriteLock(0).GetErrorCode(), PxLockHeldByOther) << "the waiting process comes first";
    tryAgain.Raise();
    // The child now holds X.
    ASSERT_TRUE(child.WaitReady());
    EXPECT_EQ(host->WriteLock(0).GetErrorCode(), PxLockHeldByOther);
    child.Finish();
    // With the child finished, its lock is gone and the parent's write lock is granted.
    EXPECT_TRUE(host->WriteLock(0));
}

TEST_P(PxProcessTest, AnotherProcessesCommittedWorkIsSeen)
{
    const PxTestRepository& repository = m_repository;
    vqtest::ChildProcess child([&] {
        auto link = PxAttach(repository.Path(), "child/writer");
        link->BeginTransaction();
        // The child commits before it finishes, so the work is in the store when the parent
        // attaches.
        link->GetLVQEnterprise()->CreateMember("systems", "PxVQObject")->SetAttributeText("name", "FROM_CHILD");
        link->CommitTransaction();
    });
    ASSERT_TRUE(child.WaitReady());
    child.Finish();

    auto parent = PxAttach(repository.Path());
    PxVQObjectPtr system = parent->GetLVQEnterprise()->FindMember("systems", "name", "FROM_CHILD");
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->ObjectPresent());
}

// Instantiates every test above once for each store kind.
PX_ON_BOTH_STORES(PxProcessTest);

} // namespace
