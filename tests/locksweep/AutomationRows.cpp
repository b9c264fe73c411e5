// The rows of the automation controller's methods that lock, called by name as a script calls
// them. The property calls read through the session without a lock, and an install's start
// locks nothing of this process: they have no lock path.
#include "LockPathSweep.h"

#include "../generate/ScriptCalls.h"

#include "vqclient/VqcTesting.h"

namespace {

const SweepRow kRows[] = {
    // The reports of SALES's group MONTHEND, in SYS1's NT generate set; the generation the
    // client started then ends.
    {"AutomationReportGroups", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser&, bool) {
            const ScriptController controller;
            EXPECT_EQ(SetMandatoryValues(*controller, "SYS1.NTGEN"), S_OK);
            test.HoldLate()();
            if (CallAsScript(*controller, "GenerateReportGroups", {"SYS1.NTGEN", "MONTHEND"}) == S_OK)
                vqclient::PlayProgress((*controller).GetGenerateNumber(), 3, "");
            vqwin::PumpPending();
        }},
};

} // namespace

std::vector<SweepRow> AutomationRows() { return {std::begin(kRows), std::end(kRows)}; }
