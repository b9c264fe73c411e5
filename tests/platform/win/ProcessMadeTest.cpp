// What a process made is its own and no forked child's, down to a grandchild: the window
// library's fork handler has each child forget the process it knew, so that the check asks the
// system nothing but once a process.
#include "win/ProcessMade.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// Runs the check in a forked child; answers what it answered (false when the child died).
bool InChild(const std::function<bool()>& check)
{
    const pid_t child = fork();
    if (child == 0)
        _exit(check() ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ProcessMadeTest, TheParentsIsNoChildsAndTheChildsIsNoGrandchilds)
{
    const vqwin::ProcessMade parents;
    EXPECT_TRUE(InChild([&] { return !parents.Here(); }));
    EXPECT_TRUE(InChild([&] {
        const vqwin::ProcessMade childs;
        return childs.Here() && !parents.Here() && InChild([&] { return !childs.Here() && !parents.Here(); });
    }));
    EXPECT_TRUE(parents.Here()) << "a child's start changes nothing of its parent's";
}

TEST(ProcessMadeTest, AChildTakesWhatItGoesOnUsing)
{
    vqwin::ProcessMade made;
    EXPECT_TRUE(InChild([&] {
        made.TakeHere();
        return made.Here() && InChild([&] { return !made.Here(); });
    }));
    EXPECT_TRUE(made.Here());
}

} // namespace
