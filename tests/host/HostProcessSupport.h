// What the tests of hosts of their own process (the programs in tests/host/*/, run through
// vqtest::RunningHost) share: a sample repository on a file or on the suite's server, another
// host holding SALES beside them, and what the lock store holds once a host has ended.
#pragma once

#include "support/RunningHost.h"
#include "support/TempDir.h"

#include <optional>
#include <string>
#include <vector>

namespace vqtest {

// A sample repository: a file in the folder, or a new database of the suite's server; empty when
// none could be made.
std::string SampleIn(const TempDir& folder, bool onServer = false);

// Nothing of any session but the holder's (none when `holder` is empty) stays in the store.
void ExpectOnlyTheHoldersRows(const std::string& repository, const std::string& holder);

// Another host of the same repository holds SALES in a prepared transaction of its own.
bool HoldsSales(RunningHost& holder);

void ExpectTheHolderAloneLeftThenEndIt(RunningHost& holder, const std::string& repository);

// A sample repository in a folder of its own, SALES held by another host (HOLDER).
struct SalesHeldElsewhere {
    explicit SalesHeldElsewhere(bool onServer = false);
    std::string Printed() const { return holder ? holder->Printed() : "no sample repository"; }

    TempDir folder;
    std::string repository;
    std::optional<RunningHost> holder;
    bool held = false;
};

// The lines of what a host printed before its "done" that `expected` does not hold.
std::string UnexpectedAnswers(const std::string& printed, const std::vector<std::string>& expected);

// A positive number from the environment, else the default.
int CountFromEnvironment(const char* name, int fallback);

// While one lives, the hosts started wait for a lock store another process keeps busy for a moment
// as long as any load makes that moment (VQ_BRIEF_BUSY_MILLISECONDS), where they would otherwise
// give a call that declines waits one brief try: for tests whose hosts meet in the store while they
// test something else, so that what a host answers never depends on another being descheduled.
class PatientBriefWaits {
public:
    PatientBriefWaits();
    ~PatientBriefWaits();
    PatientBriefWaits(const PatientBriefWaits&) = delete;
    PatientBriefWaits& operator=(const PatientBriefWaits&) = delete;
};

} // namespace vqtest
