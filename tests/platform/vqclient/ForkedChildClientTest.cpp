#include "support/ChildEndsByItself.h"

#include "vqclient/VqClient.h"
#include "vqclient/VqcTesting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A call of the generation client that a host's forked child may make (its session's close asks
// whether the client's threads and generations run).
struct Call {
    const char* what;
    std::function<void()> make;
};

const Call kCalls[] = {
    {"whether main threads or generations run", [] { AnyActiveMainThreads(); }},
    {"whether work threads run", [] { AnyActiveWorkThreads(); }},
    {"the settings", [] { vqclient::CurrentSettings(); }},
    {"an event text", [] { VqcTakeEventText(VqcMakeEventText("event")); }},
};

} // namespace

// The client's lists are free in every child forked while another thread of the host asks the
// client: the child's call ends. A child whose parent's thread held a list's mutex at the fork
// would wait for it for ever.
TEST(ForkedChildClientTest, EachCallEndsInChildrenForkedWhileAnotherThreadMakesTheSameCall)
{
    constexpr int kChildren = 25;
    for (const Call& call : kCalls) {
        SCOPED_TRACE(call.what);
        EXPECT_EQ(vqtest::ChildrenEndingByThemselves(kChildren, call.make, call.make), kChildren);
    }
}
