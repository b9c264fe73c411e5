// The reach check: every place of the module that asks the lock store for a lock is reached by a
// row of the sweep with another session holding what it asks for, or listed in
// UnreachedLockPlaces with why no row can. It runs after the sweep's two entries, whose reached
// places it reads from the files they wrote (VQ_LOCKSWEEP_REACHED, the paths apart by ':').
#include "LockReach.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {

std::vector<std::string> ReachedFiles()
{
    std::vector<std::string> paths;
    std::istringstream in(std::getenv("VQ_LOCKSWEEP_REACHED") ? std::getenv("VQ_LOCKSWEEP_REACHED") : "");
    for (std::string path; std::getline(in, path, ':');)
        if (!path.empty())
            paths.push_back(path);
    return paths;
}

// A source with a lock call in a method, one in a lambda of a free function, one in a comment,
// a lock layer's call that passes its caller's place on, and a step's call of a lock helper
// that many steps call (a place of that step's own).
const char kSource[] = R"(#include "model/VqsLockBag.h"

PX_IMPLEMENT_CLASS(VqsThing, 0)

int VqsThing::Take(VqsModelNode* node)
{
    // m_bag.LockNode(node) was here
    return m_bag.LockNode(node);
}

namespace {

bool TakeAll(CObList& nodes, const std::source_location& where)
{
    VqsLockBag bag(VqsReadLock);
    const auto take = [&] { return bag.LockNodes(nodes,
                                                 VqsLockBag::kAny); };
    return take() && bag.LockObjects(VqsWriteLock, where);
}

} // namespace

bool DeleteThings(VqsModel* model, VqsLockBag& bag, const Walk& walk)
{
    return VqsLockWalkedPaths(model, VqsWriteLock, bag, walk);
}
)";

} // namespace

TEST(LockSweepReach, ALockCallNeitherReachedNorListedFailsTheCheckAndAListedOneThatIsReachedToo)
{
    const std::vector<LockPlace> scanned = ScanLockPlaces("src/x/VqsThing.cpp", kSource);
    ASSERT_EQ(scanned.size(), 3u);
    EXPECT_EQ(scanned[0].Name(), "src/x/VqsThing.cpp VqsThing::Take: m_bag.LockNode");
    EXPECT_EQ(scanned[0].line, 8);
    EXPECT_EQ(scanned[0].column, 26);
    EXPECT_EQ(scanned[1].Name(), "src/x/VqsThing.cpp TakeAll: bag.LockNodes");
    EXPECT_EQ(scanned[1].line, 16);
    EXPECT_EQ(scanned[2].Name(), "src/x/VqsThing.cpp DeleteThings: VqsLockWalkedPaths");

    const ReachVerdict unlisted = JudgeReach(scanned, {{{"src/x/VqsThing.cpp:16:49", "FileTake"}}, {}}, {});
    EXPECT_FALSE(unlisted.Holds());
    EXPECT_EQ(unlisted.unlisted,
              (std::vector<std::string>{"src/x/VqsThing.cpp VqsThing::Take: m_bag.LockNode (line 8; asked nothing of the store in a row)",
                                        "src/x/VqsThing.cpp DeleteThings: VqsLockWalkedPaths (line 25; asked nothing of the store in a row)"}));
    EXPECT_EQ(unlisted.reached.size(), 1u);

    const ReachVerdict listed = JudgeReach(scanned, {{{"src/x/VqsThing.cpp:16:49", "FileTake"}, {"src/x/VqsThing.cpp:25:30", "FileDelete"}}, {}},
                                           {{"src/x/VqsThing.cpp VqsThing::Take: m_bag.LockNode", "no handler"}});
    EXPECT_TRUE(listed.Holds()) << listed.Report();

    const ReachVerdict stale = JudgeReach(scanned, {{{"src/x/VqsThing.cpp:8:26", "FileTake"}}, {}},
                                          {{"src/x/VqsThing.cpp VqsThing::Take: m_bag.LockNode", "no handler"}});
    EXPECT_EQ(stale.stale, std::vector<std::string>{"src/x/VqsThing.cpp VqsThing::Take: m_bag.LockNode (FileTake)"});

    const ReachVerdict unscanned = JudgeReach(scanned, {{{"src/x/VqsThing.cpp:18:37", "FileTake"}}, {}}, {});
    EXPECT_EQ(unscanned.unscanned, std::vector<std::string>{"src/x/VqsThing.cpp:18:37 (FileTake)"});
}

TEST(LockSweepReach, EveryLockCallOfTheModuleIsReachedByARowOrListedWithWhyNoRowCan)
{
    const std::vector<std::string> files = ReachedFiles();
    if (files.empty())
        GTEST_SKIP() << "run after the sweep's entries, which write what they reached (VQ_LOCKSWEEP_REACHED)";
    SweepReach reach;
    for (const std::string& path : files)
        ASSERT_TRUE(ReadReachedPlaces(path, reach)) << "no places reached written to " << path;
    const char* source = std::getenv("VQ_SOURCE");
    ASSERT_TRUE(source) << "VQ_SOURCE names the source tree";
    const std::vector<LockPlace> scanned = ScanLockPlaces(source);
    ASSERT_FALSE(scanned.empty());
    const ReachVerdict verdict = JudgeReach(scanned, reach, UnreachedLockPlaces());
    std::cout << verdict.Report();
    EXPECT_TRUE(verdict.Holds()) << verdict.Report();
}
