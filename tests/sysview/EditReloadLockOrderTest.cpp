// An edit dialog that finds what it edits changed by another user reads it again holding
// nothing of the edit, on a repository file and on the suite's server: a third user holds the
// enterprise for write (as a Delete does first) while the other user's change lands, at the
// first change or as OK locks. The dialog says 61747 and shows what the other user stored; the
// lock-raise check sees no wait in line below a lock held (the generate set's reload reads the
// enterprise's hosts under a read lock); every step ends once the third user lets go, and the
// dialog holds nothing afterwards.
#include "SysViewTestSupport.h"

#include "config/VqsOptRepAliasDlg.h"
#include "config/VqsOptRepGroupDlg.h"
#include "config/VqsOptionsGenSetDlg.h"
#include "config/VqsOptionsSystemDlg.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeGroups.h"
#include "model/VqsModelNodeLink.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQReportGroup.h"
#include "proxy/PxVQSystem.h"
#include "proxy/PxVQReportSoftLink.h"

#include <stdexcept>

namespace {

constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDD_SYSTEM_OPTIONS = 142;
constexpr UINT IDD_REPORT_GROUP = 223;
constexpr UINT IDD_REPORT_ALIAS = 224;

enum class Landing { BeforeTheFirstChange, AsOKLocks };

// One edit dialog: how the user opens it on the link's objects, the field both users change,
// the edited object as a link sees it, and how each changes the field.
struct Dialog {
    const char* name;
    UINT templateId;
    int field;
    // The first lock call of OK, made with nothing of the edit held.
    const char* firstLockOfOK;
    std::function<void(PxVQLink&)> open;
    std::function<PxVQObjectPtr(PxVQLink&)> edited;
    std::function<void(const PxVQObjectPtr&, const char*)> write;
    std::function<std::string(const PxVQObjectPtr&)> read;
};

PxVQBSSoftLinkPtr Sales(PxVQLink& link)
{
    return link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetBSSoftLink("SALES");
}

PxVQReportSoftLinkAliasPtr MonthlyAlias(PxVQLink& link)
{
    PxTypedList<PxVQReportSoftLinkAliasPtr> aliases;
    Sales(link)->GetReportGroup("MONTHEND")->GetListOfReportSoftLinkAliases(aliases);
    for (POSITION pos = aliases.GetHeadPosition(); pos;) {
        const PxVQReportSoftLinkAliasPtr alias = aliases.GetNext(pos);
        if (alias->GetSoftLink()->GetName() == CString("MONTHLY"))
            return alias;
    }
    throw std::runtime_error("no MONTHLY entry in MONTHEND");
}

const Dialog kDialogs[] = {
    {"GenerateSetOptions", IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_DESCRIPTION, "PxVQObject::WriteLock",
     [](PxVQLink& link) {
         VqsModel model;
         VqsLockBag bag(VqsReadLock);
         const PxVQGenSetPtr genSet(link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
         model.EditGenSet(bag, model.LockGenSetNode(bag, genSet));
     },
     [](PxVQLink& link) {
         return PxVQObjectPtr(link.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN"));
     },
     [](const PxVQObjectPtr& set, const char* text) { PxVQOptionSetPtr(set)->SetDescription(text); },
     [](const PxVQObjectPtr& set) { return PxVQOptionSetPtr(set)->GetDescription().str(); }},
    {"SystemOptions", IDD_SYSTEM_OPTIONS, VqsOptionsSystemDlg::IDC_DESCRIPTION, "PxVQObject::WriteLock",
     [](PxVQLink& link) {
         VqsModel model;
         VqsLockBag bag(VqsReadLock);
         VqsModelNodeSystem* node = model.LockSystemNode(bag, link.GetLVQEnterprise()->GetSystem("SYS1"));
         VqsOptionsSystemDlg dialog(&bag, node, node->GetSystem()->GetObjectEdition(), nullptr);
         dialog.DoModal();
     },
     [](PxVQLink& link) { return PxVQObjectPtr(link.GetLVQEnterprise()->GetSystem("SYS1")); },
     [](const PxVQObjectPtr& system, const char* text) { PxVQSystemPtr(system)->SetDescription(text); },
     [](const PxVQObjectPtr& system) { return PxVQSystemPtr(system)->GetDescription().str(); }},
    {"ReportGroup", IDD_REPORT_GROUP, VqsRepGroupDlgBase::IDC_DESCRIPTION, "PxVQObject::WriteLock",
     [](PxVQLink& link) {
         VqsModel model;
         VqsLockBag bag(VqsReadLock);
         model.EditReportGroup(bag, model.LockReportGroupNode(bag, Sales(link)->GetReportGroup("MONTHEND")));
     },
     [](PxVQLink& link) { return PxVQObjectPtr(Sales(link)->GetReportGroup("MONTHEND")); },
     [](const PxVQObjectPtr& group, const char* text) { PxVQReportGroupPtr(group)->SetDescription(text); },
     [](const PxVQObjectPtr& group) { return PxVQReportGroupPtr(group)->GetDescription().str(); }},
    {"ReportGroupEntry", IDD_REPORT_ALIAS, VqsOptRepAliasEditDlg::IDC_GENERATE_AS, "PxLink::ReadLock",
     [](PxVQLink& link) {
         VqsModel model;
         VqsLockBag bag(VqsReadLock);
         const PxVQReportSoftLinkAliasPtr alias = MonthlyAlias(link);
         VqsModelNodeRepAlias* node = model.LockRepAliasNode(bag, alias);
         auto* report =
             dynamic_cast<VqsModelNodeElementLink*>(model.LockElementLinkNode(bag, PxVQSoftLinkPtr(alias->GetSoftLink())));
         model.EditReportAlias(bag, node, report);
     },
     [](PxVQLink& link) { return PxVQObjectPtr(MonthlyAlias(link)); },
     [](const PxVQObjectPtr& alias, const char* text) { PxVQReportSoftLinkAliasPtr(alias)->SetGenerateAs(text); },
     [](const PxVQObjectPtr& alias) { return PxVQReportSoftLinkAliasPtr(alias)->GetGenerateAs().str(); }},
};

struct Case {
    Store store;
    const Dialog* dialog;
    Landing landing;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    for (Store store : {Store::File, Store::Server})
        for (const Dialog& dialog : kDialogs)
            for (Landing landing : {Landing::BeforeTheFirstChange, Landing::AsOKLocks})
                cases.push_back({store, &dialog, landing});
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    return std::string(StoreName(info.param.store)) + info.param.dialog->name +
           (info.param.landing == Landing::AsOKLocks ? "ChangedAsOKLocks" : "ChangedBeforeTheFirstChange");
}

void PrintTo(const Case& each, std::ostream* out) { *out << CaseName({each, 0}); }

// The other user changes the object and the third holds the enterprise, each a session of this
// process that waits for nothing.
struct EditReloadLockOrderTest : OtherProcessLockTest<Case> {
    std::unique_ptr<PxVQLink> other;
    std::unique_ptr<PxVQLink> third;
    PxVQEnterprisePtr thirdsEnterprise;
    bool thirdHolds = false;

    void SetUp() override
    {
        SysViewTest::SetUp();
        app.CloseSession();
        repository = NewSharedSample(GetParam().store, dir);
        other = Attach("other/dev");
        third = Attach("third/dev");
        thirdsEnterprise = third->GetLVQEnterprise();
        StartGatedSession(repository, {});
        RetryGate::atWait = [this] { LetGo(); };
    }

    void TearDown() override
    {
        PxFaultInjection::Reset();
        OtherProcessLockTest<Case>::TearDown();
    }

    std::unique_ptr<PxVQLink> Attach(const char* user) const
    {
        auto link = std::make_unique<PxVQLink>();
        link->AttachSession(repository.c_str(), user, nullptr);
        return link;
    }

    void HoldTheEnterprise()
    {
        if (!thirdsEnterprise->WriteLock(0).Succeeded())
            throw std::runtime_error("the third user had to wait for the enterprise");
        thirdHolds = true;
    }

    void LetGo()
    {
        if (std::exchange(thirdHolds, false))
            thirdsEnterprise->UnLock();
    }

    // The other user's edit, with its own write lock, committed.
    void OtherUsersChange()
    {
        const PxVQObjectPtr edited = GetParam().dialog->edited(*other);
        if (!edited->WriteLock(0).Succeeded())
            throw std::runtime_error("the other user had to wait for the edited object");
        other->BeginTransaction();
        GetParam().dialog->write(edited, "THEIRS");
        other->CommitTransaction();
        edited->UnLock();
    }

    std::string Shown() const
    {
        for (const vqui::UiEvent& event : ui.Seen())
            if (event.templateId == GetParam().dialog->templateId) {
                CString text;
                CWnd::FromHandle(::GetDlgItem(event.window, GetParam().dialog->field))->GetWindowText(text);
                return text.str();
            }
        return {};
    }

    // Whether another user could write the enterprise and the edited object now.
    bool NothingHeld() const
    {
        const PxVQObjectPtr edited = GetParam().dialog->edited(*third);
        if (!thirdsEnterprise->WriteLock(0).Succeeded())
            return false;
        const bool free = edited->WriteLock(0).Succeeded();
        if (free)
            edited->UnLock();
        thirdsEnterprise->UnLock();
        return free;
    }
};

} // namespace

TEST_P(EditReloadLockOrderTest, TheDialogShowsTheOtherUsersChangeOnceTheThirdLetsGo)
{
    const Dialog& dialog = *GetParam().dialog;
    std::string shown;
    auto& script = ui.ExpectDialog(dialog.templateId);
    if (GetParam().landing == Landing::BeforeTheFirstChange) {
        script.Run([this] {
            HoldTheEnterprise();
            OtherUsersChange();
        });
        // One keystroke: the change it asks is dropped for what the other user stored.
        script.Replace(dialog.field, "M").Run([&] { shown = Shown(); }).OK();
    } else {
        script.Replace(dialog.field, "MINE")
            .Run([&] {
                HoldTheEnterprise();
                PxFaultInjection::Run(dialog.firstLockOfOK, [this] { OtherUsersChange(); });
            })
            .OK()
            .Run([&] { shown = Shown(); })
            .Cancel();
    }
    ui.ExpectMessageBox("Contents have changed and will be updated.", IDOK);

    dialog.open(*app.GetLink());

    ui.Verify();
    LetGo();
    EXPECT_EQ(shown, "THEIRS");
    EXPECT_EQ(dialog.read(dialog.edited(*app.GetLink())), "THEIRS");
    EXPECT_TRUE(NothingHeld());
}

INSTANTIATE_TEST_SUITE_P(Cases, EditReloadLockOrderTest, ::testing::ValuesIn(Cases()), CaseName);
