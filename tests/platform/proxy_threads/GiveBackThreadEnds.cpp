// Built with the thread sanitizer: a session whose give-back the lock store refused, made later
// by the session's retry thread, ends with nothing of that thread left to join. The case named
// on the command line:
//   left-open       the session, on a repository file, is still open as main returns;
//   connection-cut  the server ends the session's lock connection while the give-back is owed;
//                   the session is still open as main returns;
//   forked-child    a child forked while that session is open ends by exit(), as the parent
//                   does after it: the child finds nothing of its parent's to report.
// Each prints what failed and ends with 1; a sanitizer report ends it as TSAN_OPTIONS says.
#include "proxy/PxLocking.h"
#include "proxy/PxProcess.h"
#include "proxy/PxTesting.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQLink.h"
#include "support/PgTestServer.h"
#include "support/RefusedLockWrites.h"
#include "support/TempDir.h"
#include "win/Clock.h"
#include "win/Sync.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void Require(bool condition, const char* what)
{
    if (!condition)
        throw std::runtime_error(what);
}

// A session of the repository that holds the enterprise, and owes its give-back: the store
// refused it (a full disk). `whileOwed` runs before the store takes writes again; then the
// session's retry thread is let run until it ends.
std::unique_ptr<PxVQLink> OwingSessionWhoseThreadEnded(const std::string& repository,
                                                       const std::function<void(PxVQLink&)>& whileOwed)
{
    vqclock::ManualClock clock(1800000000);
    const vqclock::ScopedClock scoped(clock);
    auto link = std::make_unique<PxVQLink>();
    link->AttachSession(repository.c_str(), "alice/dev", nullptr);
    PxTesting::SetBusyTimeout(*link, 50);
    const PxVQEnterprisePtr enterprise = link->GetLVQEnterprise();
    Require(enterprise->WriteLock(0).Succeeded(), "the enterprise is not locked");
    DWORD retrying = 0;
    {
        const vqtest::RefusedLockWrites refusing(repository, false);
        enterprise->UnLock();
        retrying = PxTesting::GiveBackThread(*link);
        Require(retrying != 0, "the give-back is not owed");
        whileOwed(*link);
    }
    for (int tries = 0; tries < 3 && vqwin::WaitUntilThreadWaits(retrying); ++tries)
        clock.Advance(kPxLongestRetryDelayMilliseconds);
    Require(!vqwin::WaitUntilThreadWaits(retrying), "the retry thread still runs");
    return link;
}

void LeftOpen()
{
    const vqtest::TempDir dir;
    const std::string repository = dir.File("repository.vqr");
    PxLink::CreateRepository(repository.c_str());
    OwingSessionWhoseThreadEnded(repository, [](PxVQLink&) {}).release();
}

void ConnectionCut()
{
    vqtest::PgTestServer& server = vqtest::PgTestServer::Instance();
    const std::string repository = server.NewDatabase();
    PxLink::CreateRepository(repository.c_str());
    auto cut = OwingSessionWhoseThreadEnded(repository, [&](PxVQLink& link) {
        const std::string session = std::to_string(link.GetProcess()->GetSessionId());
        server.Run(vqtest::PgTestServer::DatabaseOf(repository),
                   "SELECT pg_terminate_backend(pid, 10000) FROM pg_locks WHERE locktype = 'advisory' AND objsubid = 1"
                   " AND granted AND classid::bigint = " + session + "::bigint >> 32 AND objid::bigint = " + session +
                       "::bigint & 4294967295");
    });
    cut.release();
}

void ForkedChild()
{
    const vqtest::TempDir dir;
    const std::string repository = dir.File("repository.vqr");
    PxLink::CreateRepository(repository.c_str());
    OwingSessionWhoseThreadEnded(repository, [](PxVQLink&) {}).release();
    const pid_t child = fork();
    Require(child >= 0, "cannot fork");
    if (child == 0)
        std::exit(0);
    int status = 0;
    Require(waitpid(child, &status, 0) == child, "the child is lost");
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the child ended with a report");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string which = argc > 1 ? argv[1] : "";
    try {
        if (which == "left-open")
            LeftOpen();
        else if (which == "connection-cut")
            ConnectionCut();
        else if (which == "forked-child")
            ForkedChild();
        else
            throw std::runtime_error("usage: GiveBackThreadEnds left-open | connection-cut | forked-child");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%s: %s\n", which.c_str(), failure.what());
        return 1;
    }
    return 0;
}
