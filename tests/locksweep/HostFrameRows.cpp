// More rows of the host list frame: its Refresh, a Delete of several packs, and the pack
// dialog opened from the association pane.
#include "LockPathSweep.h"

#include "hosts/VqsPackAssocView.h"
#include "hosts/VqsPackAssociationsSheet.h"
#include "win/CListCtrl.h"
#include "win/Messages.h"

namespace {

constexpr UINT ID_REFRESH = 32805;
constexpr UINT ID_EDIT_DELETE = 57632;
constexpr UINT IDS_CHECK_CHANGED_OPTIONS = 61908;
constexpr UINT IDD_PACK_SPEC = 240;

void Send(CWnd* window, UINT command)
{
    window->SendMessage(WM_COMMAND, command, 0);
    vqwin::PumpPending();
}

// The rows of those names are the selection of the list.
void SelectRows(VqsListView* listView, std::initializer_list<std::string> names)
{
    CListCtrl& list = listView->GetListCtrl();
    list.SetItemState(-1, 0, LVIS_SELECTED);
    for (int row = 0; row < list.GetItemCount(); ++row)
        for (const std::string& name : names)
            if (std::string(list.GetItemText(row, 0)) == name)
                list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    vqwin::PumpPending();
}

VqsPackAssocView* Associations(LockPathSweepTest& test)
{
    return dynamic_cast<VqsPackAssocView*>(test.HostFrame()->GetNextPane(test.Hosts()));
}

const SweepRow kRows[] = {
    // The hosts, packs and associations the frame shows are locked with the systems' nodes.
    {"HostFrameRefresh", [](LockPathSweepTest& test) { test.Click(test.Hosts(), "NTHOST"); },
        [](LockPathSweepTest& test, SweepUser&, bool) {
            test.HoldLate()();
            Send(test.HostFrame(), ID_REFRESH);
        }},
    // Listed by name, PAYROLLFG before SALESFG, made after it.
    {"DeletePacks", [](LockPathSweepTest& test) { SelectRows(test.Packs(), {"PAYROLLFG", "SALESFG"}); },
        [](LockPathSweepTest& test, SweepUser& user, bool) {
            user.ExpectMessageBoxId(IDS_CHECK_CHANGED_OPTIONS, IDNO).WhileShown(test.HoldLate());
            Send(test.Packs(), ID_EDIT_DELETE);
        }},
    // SALESPATH's association with NTHOST shown below the lists, and opened there.
    {"OpenAssociation",
        [](LockPathSweepTest& test) {
            test.Click(test.Hosts(), "NTHOST");
            test.Click(test.Packs(), "SALESPATH");
            Send(test.HostFrame(), VqsHostListFrame::ID_VIEW_PACK_ASSOCIATIONS);
        },
        [](LockPathSweepTest& test, SweepUser& user, bool cancelled) {
            OKUnlessCancelled(user.ExpectDialog(IDD_PACK_SPEC)
                                  .Run(test.HoldLate())
                                  .Replace(VqsPackAssociationPagePath::IDC_PATH, "Z"),
                cancelled);
            Send(Associations(test), VqsPackAssocView::ID_OPEN_SELECTED);
        }},
};

} // namespace

std::vector<SweepRow> HostFrameRows() { return {std::begin(kRows), std::end(kRows)}; }
