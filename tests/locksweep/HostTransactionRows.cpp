// The rows of the host's transactions, driven through the exports as a host drives them: a
// Prepare, which waits in the one order, and the step after it, whose lock calls inside the
// pending transaction do not wait; then Transaction Closed, or Failed, and the host idles.
#include "LockPathSweep.h"

#include "library/VqsExports.h"
#include "proxy/PxLSEBuilder.h"
#include "proxy/PxLSEBusinessSegment.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxLSERevisionId.h"
#include "win/Clock.h"

#include <functional>

namespace {

constexpr const char* kTryAgain = "\nPlease try again after some time.";

// A call of the host is an action of its user: the locks of each are told apart.
BOOL HostCall(SweepUser& user, const std::function<BOOL()>& call)
{
    ++user.actions;
    return call();
}

void EndTransaction(SweepUser& user, void (*end)())
{
    HostCall(user, [end] {
        end();
        VqsOnIdle();
        return TRUE;
    });
}

// A Prepare of SALES of the kind, then the step. Refused, the step met the object another
// session took after the Prepare: its box has that text, and the host's transaction goes on.
void PrepareThenStep(LockPathSweepTest& test, SweepUser& user, bool refused, int kind, const std::string& refusal,
                     const std::function<BOOL()>& step)
{
    HostCall(user, [kind] { return VqsPrepareForTransaction("SALES", kind); });
    test.HoldLate()();
    if (refused)
        user.ExpectMessageBox(refusal + kTryAgain, IDOK);
    HostCall(user, step);
    EndTransaction(user, VqsTransactionClosed);
}

std::string HeldByAnother(const std::string& object)
{
    return "Cannot lock " + object + " as it is currently locked by another user.";
}

// SHIPPING, an input Ispec of the design that no configuration links yet.
void DesignShipping(PxVQLink& link)
{
    // Its links take its time of creation: the same on every copy.
    vqclock::ManualClock clock;
    vqclock::ScopedClock scopedClock{clock};
    PxLSEBuilder builder(link);
    const PxLSEElementPtr shipping =
        builder.AddElement(link.GetLSEEnterprise()->GetBusinessSegment("SALES"), "PxLSEComponent", "SHIPPING");
    builder.SetText(shipping, "usage", "I");
    DWORD number = 60;
    for (const char* revision :
         {"Revision", "GraphicalRevision", "CharacterRevision", "DataItemRevision", "DbRevision", "TeachRevision"})
        builder.AddRevision(shipping, revision, GUID{++number, 6, 6, {}});
}

BOOL OrderMadeOutputOnly() { return IspecTypeChange("SALES", "ORDER", "WYR_ISPEC_USAGE_OUTPUT"); }

const SweepRow kRows[] = {
    // MONTHLY renamed onto DAILY, whose link goes.
    {"HostRename", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool refused) {
            PrepareThenStep(test, user, refused, 0, HeldByAnother("DAILY of SALES"),
                            [] { return VqsRename("lsereport", "DAILY", "MONTHLY", "SALES"); });
        },
        true, nullptr, true},
    // SHIPPING's links join the bundles of all Ispecs.
    {"HostCreate", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool refused) {
            PrepareThenStep(test, user, refused, 1, HeldByAnother("WEBALL"),
                            [] { return VqsCreate("lsecomponent", "SHIPPING", "SALES"); });
        },
        true, DesignShipping, true},
    // The type change prepares on its own; the host's transaction then fails.
    {"HostIspecTypeChange", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool) {
            test.HoldLate()();
            HostCall(user, OrderMadeOutputOnly);
            EndTransaction(user, VqsTransactionFailed);
        }},
    // Inside the pending transaction the type change's own Prepare declines waits too.
    {"HostIspecTypeChangeAfterPrepare", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool refused) {
            PrepareThenStep(test, user, refused, 0, "Lock failed:\nan object is currently locked by another user.",
                            OrderMadeOutputOnly);
        },
        true, nullptr, true},
};

} // namespace

std::vector<SweepRow> HostTransactionRows() { return {std::begin(kRows), std::end(kRows)}; }
