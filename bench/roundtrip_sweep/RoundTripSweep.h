// The round-trip sweep: every view opened, filled and refreshed and every dialog opened, each
// on a repository at a small and a large size of what stands beside what the step shows
// (generate sets, hosts, packs, systems), counting what the step asks of the store: on a server
// its round trips and the statements they carry, on a file the statements SQLite runs. A row
// whose count grows with a size is named, and fails the sweep unless it is known to grow.
#pragma once

#include "sysview/SysViewTestSupport.h"

#include "hosts/VqsHostListFrame.h"
#include "hosts/VqsHostView.h"
#include "hosts/VqsKeshPackView.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class RoundTripSweep;

// What a step asked of the store.
struct StoreCounts {
    std::int64_t trips = 0;
    std::int64_t statements = 0;
};

// The counts from Start to the first Stop.
class StoreTally {
public:
    void Start();
    void Stop();
    const StoreCounts& Counts() const { return m_counts; }

private:
    StoreCounts m_start;
    StoreCounts m_counts;
    bool m_running = false;
};

// What stands beside what the steps show, each at its small size in the base repository and
// at its large size in a repository of its own.
enum class Beside { GenerateSets = 1, Hosts = 2, Packs = 4, Systems = 8 };
inline constexpr Beside kBesides[] = {Beside::GenerateSets, Beside::Hosts, Beside::Packs, Beside::Systems};
const char* BesideName(Beside beside);
int SmallSize(Beside beside);
int LargeSize(Beside beside);
// Those a step shows a row or an entry of, each a bit of `Shows`.
constexpr unsigned Shows(std::initializer_list<Beside> shown)
{
    unsigned bits = 0;
    for (Beside beside : shown)
        bits |= static_cast<unsigned>(beside);
    return bits;
}

struct SweepRow {
    const char* name;
    // What the step shows of each size (Shows): SYS1's generate sets in the option-set view or a
    // dialog's list, the hosts and packs in the host list frame or a dialog's list, the systems
    // in the directory view or a picker.
    unsigned shows;
    // Brings the views to where the step starts: not counted.
    void (*ready)(RoundTripSweep& sweep);
    // The step, counted until it ends or until a dialog it opens shows (Shown), which is then
    // cancelled.
    void (*step)(RoundTripSweep& sweep, vqtest::ScriptedUiDriver& user);
    // The step writes: it is played on a copy of the repository of its own.
    bool writes = false;
};

std::vector<SweepRow> ViewRows();
std::vector<SweepRow> DialogRows();
// The OKs, Finishes, generations and Synchronize, each played to its end.
std::vector<SweepRow> StepRows();
// The OKs, Deletes and generation of a segment's entries, and the Go sheet's OK.
std::vector<SweepRow> EntryStepRows();

// Where rows start: SYS1 selected; SYS1's first generate set selected; SALES's entries listed
// under it without folders, that `below` rows under the entry of that name (expanded when
// `below` is given) alone selected, NTGEN the frame's generate set.
void Sys1Selected(RoundTripSweep& sweep);
void FirstGenerateSet(RoundTripSweep& sweep);
void SalesEntry(RoundTripSweep& sweep, const std::string& name, int below = 0);

// The sample with SYS1's generate sets, the hosts, the packs and the systems at their small
// sizes, but `large` (when given) at its large size.
std::string SweepRepository(Store store, const vqtest::TempDir& dir, const Beside* large);
// A copy of the repository a writing row changes.
std::string SweepCopy(Store store, const vqtest::TempDir& dir, const std::string& repository);

// A row allowed to grow with what stands beside on a store, and why.
struct KnownGrowth {
    const char* row;
    Beside beside;
    Store store;
    const char* reason;
    // Only the statements grow: a round trip more is growth the reason does not cover.
    bool statementsAlone = false;
};
const std::vector<KnownGrowth>& KnownGrowths();

// Whether the large count is more than a few above the small one.
bool Grows(const StoreCounts& small, const StoreCounts& large);

class RoundTripSweep : public SysViewTest, public ::testing::WithParamInterface<Store> {
public:
    void SetUp() override;

    // The step's dialog, sheet or wizard shows: the count ends there.
    std::function<void()> Shown();
    // A dialog of that template opened by the step is counted to its showing and cancelled.
    void CountedDialog(vqtest::ScriptedUiDriver& user, UINT templateId);
    void CountedWizard(vqtest::ScriptedUiDriver& user);

    // The host list frame, opened as the host opens it, and its lists.
    VqsHostListFrame* HostFrame();
    VqsHostView* Hosts();
    VqsKeshPackView* Packs();
    // Selects the row of that name as a click does.
    void Click(VqsListView* view, const std::string& name);
    void Send(CWnd* window, UINT command);

protected:
    StoreCounts Run(const SweepRow& row, const std::string& repository);

private:
    void CloseHostFrame();

    VqsHostListFrame* m_hostFrame = nullptr;
    StoreTally* m_tally = nullptr;
};
