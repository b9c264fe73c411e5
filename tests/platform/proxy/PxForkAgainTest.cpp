// A child forked while other threads of its parent use their sessions finds their mutexes as
// those threads left them: its own fork (a child's exec, say) must take none of them. Each
// round forks a child that forks again at once; every child ends by itself. A hang is the
// fault: the test runner's timeout for this case catches it.
#include "PxTestRepository.h"

#include "proxy/PxTypedList.h"
#include "proxy/PxVQEnterprise.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 100;
constexpr int kReadingThreads = 3;
constexpr int kGrandchildEnded = 7;
constexpr int kChildEnded = 9;

// Forks a child that forks again and waits for it: the child's code, or 1 when it went wrong.
int ChildThatForksAgain()
{
    const pid_t grandchild = fork();
    if (grandchild < 0)
        return 1;
    if (grandchild == 0)
        _exit(kGrandchildEnded);
    int status = 0;
    if (waitpid(grandchild, &status, 0) != grandchild || !WIFEXITED(status) ||
        WEXITSTATUS(status) != kGrandchildEnded)
        return 1;
    return kChildEnded;
}

// Threads that read the repository, each through a session of its own, until they go.
class ReadingThreads {
public:
    ReadingThreads(const char* repository, int count)
    {
        for (int thread = 0; thread < count; ++thread)
            m_threads.emplace_back([this, repository] {
                auto link = PxAttach(repository);
                ++m_reading;
                while (!m_stop.load()) {
                    PxTypedList<PxVQObjectPtr> hosts;
                    link->GetLVQEnterprise()->GetMembers("hosts", hosts);
                }
            });
        while (m_reading.load() < count)
            std::this_thread::yield();
    }
    ~ReadingThreads()
    {
        m_stop.store(true);
        for (std::thread& thread : m_threads)
            thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_reading{0};
    std::vector<std::thread> m_threads;
};

class PxForkAgainTest : public PxStoreTest {};

TEST_P(PxForkAgainTest, AChildForkedWhileOtherThreadsReadForksAgainAndEnds)
{
    const ReadingThreads readers(m_repository.Path(), kReadingThreads);
    for (int round = 1; round <= kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            _exit(ChildThatForksAgain());
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kChildEnded) << "round " << round;
    }
}

PX_ON_BOTH_STORES(PxForkAgainTest);

} // namespace
