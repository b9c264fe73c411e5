// The rows of the GO command: F9's sheet over the frame's selection and the host's GO text,
// each to the dialog the text names and its OK.
#include "LockPathSweep.h"

#include "go/VqsGoSheet.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "library/VqsExports.h"

namespace {

constexpr UINT ID_GO = 32826;
constexpr UINT IDD_OPTIONS = 144;
constexpr UINT IDD_PACK_SPEC = 240;
constexpr int kLogActivities = 1077;
constexpr int kPrivilegeLevel = 1105;

// The host's GO text, with the business segment it names.
void HostGo(const char* text, const char* businessSegment)
{
    std::string goText = text;
    EXPECT_EQ(VqsImplementGO(goText.data(), businessSegment), 1);
}

// The host's text names a segment of one system: SYS5 keeps STOCK.
void StockInOneSystem(PxVQLink& link) { link.GetLVQEnterprise()->GetSystem("SYS6")->RecursiveDeleteObject(); }

const SweepRow kRows[] = {
    // The segment's environment options in the NT generate set, named in F9's sheet over SALES.
    {"GoSheetSegmentOptions",
        [](LockPathSweepTest& test) {
            test.Expand("Sample system 1");
            test.Select({"SALES business segment"});
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            user.ExpectWizard("Go").Replace(VqsGoCommandPage::IDC_GO_TEXT, "EOP NTGEN").Next();
            OKUnlessCancelled(user.ExpectDialog(IDD_OPTIONS).Run(test.HoldLate()).Click(kLogActivities), cancelled);
            test.Command(ID_GO);
        }},
    // A component's options in STOCK's Unix generate set, named by the host.
    {"GoFromHostElementOptions", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(
                user.ExpectDialog(IDD_OPTIONS).Run(test.HoldLate()).Replace(kPrivilegeLevel, "7"), cancelled);
            HostGo("EO \"CUSTOMER of STOCK\" UNIXGEN", "STOCK");
        },
        true, StockInOneSystem},
    // The pack dialog at the association of the first pack and host.
    {"GoPackAssociation", [](LockPathSweepTest&) {},
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_PACK_SPEC)
                                  .Run(test.HoldLate())
                                  .Replace(VqsPackAssociationPagePath::IDC_PATH, "Z"),
                cancelled);
            HostGo("LP", "");
        }},
};

} // namespace

std::vector<SweepRow> GoCommandRows() { return {std::begin(kRows), std::end(kRows)}; }
