#include "EditDialogTestSupport.h"

#include "config/VqsOptionsGenSetDlg.h"
#include "model/VqsModelNodeOSet.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxLSEBuilder.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQOptionSet.h"
#include "support/SampleRepository.h"

using edittest::EditDialogTest;

namespace {

constexpr UINT IDD_GENSET_OPTIONS = 141;
constexpr UINT IDS_NAME_NOT_UNIQUE = 61464;

struct GenSetOptionsDlgTest : EditDialogTest {
    PxVQGenSetPtr GenSet(const char* name = "NTGEN") const { return PxVQGenSetPtr(CurConfig()->GetOptionSet(name)); }

    // The user opens a generate set's options through the model.
    void EditGenSet(const PxVQGenSetPtr& genSet)
    {
        VqsModel model;
        VqsLockBag bag(VqsReadLock);
        VqsModelNodeGenSet* node = model.LockGenSetNode(bag, genSet);
        ASSERT_NE(node, nullptr);
        model.EditGenSet(bag, node);
    }

    // The host list's entries, in the order shown.
    std::vector<std::string> Hosts() const
    {
        std::vector<std::string> items;
        HWND combo = Control(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_HOST);
        const int count = static_cast<int>(::SendMessage(combo, CB_GETCOUNT, 0, 0));
        for (int index = 0; index < count; ++index) {
            char text[64] = {};
            ::SendMessage(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
            items.emplace_back(text);
        }
        return items;
    }
};

} // namespace

// Only hosts of the generate set's own platform are offered, with " " for none; choosing
// " " stores no host.
TEST_F(GenSetOptionsDlgTest, OnlyHostsOfTheOwnPlatformAreOfferedAndABlankStoresNoHost)
{
    std::vector<std::string> hosts;
    std::string title;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Run([&] {
            hosts = Hosts();
            CString text;
            CWnd::FromHandle(::GetParent(Control(IDD_GENSET_OPTIONS, IDOK)))->GetWindowText(text);
            title = text.str();
        })
        .Replace(VqsOptionsGenSetDlg::IDC_NAME, "Unix generation")
        .SelectText(VqsOptionsGenSetDlg::IDC_HOST, " ")
        .OK();
    EditGenSet(GenSet("UNIXGEN"));
    ui.Verify();
    EXPECT_EQ(hosts, (std::vector<std::string>{" ", "UNIXHOST"}));
    EXPECT_EQ(title, "UNIX Generate Set Options");
    EXPECT_EQ(GenSet("UNIXGEN")->GetHostName().str(), "");
}

// A short name equal to another option set's name in the same configuration is refused;
// in another system's configuration it is free.
TEST_F(GenSetOptionsDlgTest, AShortNameOfAnotherSetOfTheConfigurationIsRefused)
{
    int focus = 0;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Replace(VqsOptionsGenSetDlg::IDC_NAME, "New generation")
        .Replace(VqsOptionsGenSetDlg::IDC_SHORT_NAME, "qsrgen")
        .OK()
        .Run([&] { focus = ::GetDlgCtrlID(::GetFocus()); })
        .Replace(VqsOptionsGenSetDlg::IDC_SHORT_NAME, "NTNEW")
        .OK();
    ui.ExpectMessageBoxId(IDS_NAME_NOT_UNIQUE, IDOK);
    EditGenSet(GenSet());
    ui.Verify();
    EXPECT_EQ(focus, VqsOptionsGenSetDlg::IDC_SHORT_NAME);
    EXPECT_TRUE(CurConfig()->GetOptionSet("NTNEW"));
    EXPECT_TRUE(CurConfig("SYS2")->GetOptionSet("NTGEN"));
}

// When the other option sets cannot be read the names are unchecked: nothing is written
// and the dialog stays open.
TEST_F(GenSetOptionsDlgTest, ANameCheckThatCannotReadTheOptionSetsKeepsTheDialogOpen)
{
    bool stayed = false;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Replace(VqsOptionsGenSetDlg::IDC_NAME, "New generation")
        .Replace(VqsOptionsGenSetDlg::IDC_SHORT_NAME, "NTNEW")
        .Run([] { PxFaultInjection::Throw("PxVQOptionSet::GetLongName", "The repository is unreachable."); })
        .OK()
        .Run([&] { stayed = true; })
        .Cancel();
    ui.ExpectMessageBox("Cannot access Option Set specification:\nThe repository is unreachable.", IDOK);
    EditGenSet(GenSet());
    ui.Verify();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(CurConfig()->GetOptionSet("NTGEN"));
    EXPECT_FALSE(CurConfig()->GetOptionSet("NTNEW"));
}

// A stored description longer than the field is shown whole (or, with shift marks, as the
// host field holds it) and written back whole by an OK that changed only the long name.
TEST_F(GenSetOptionsDlgTest, AnUntouchedDescriptionLongerThanTheFieldIsWrittenBackWhole)
{
    const struct {
        bool japaneseQsr;
        std::string description;
    } cases[] = {
        {false, "Generates every report and Ispec for the Windows host"},
        {true, "Weekly run \x82\xa0\x82\xa2 of every report, Ispec and bundle"},
    };
    for (const auto& each : cases) {
        PxLSEBuilder builder(*app.GetLink());
        const PxLSEBusinessSegmentPtr segment = app.GetLSEEnterprise()->GetBusinessSegment("SALES");
        app.GetLink()->BeginTransaction();
        builder.SetNumber(segment, "japaneseSupport", each.japaneseQsr);
        builder.SetNumber(segment, "targetHostQsr", 1);
        for (const char* target : {"targetHostNt", "targetHostOsTarsk", "targetHostUnix"})
            builder.SetNumber(segment, target, !each.japaneseQsr);
        GenSet()->SetDescription(each.description.c_str());
        app.GetLink()->CommitTransaction();
        std::string shown;
        ui.ExpectDialog(IDD_GENSET_OPTIONS)
            .Run([&] { shown = Text(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_DESCRIPTION); })
            .Replace(VqsOptionsGenSetDlg::IDC_NAME, each.japaneseQsr ? "Weekly generation" : "Windows generation")
            .OK();
        EditGenSet(GenSet());
        ui.Verify();
        EXPECT_EQ(shown == each.description, !each.japaneseQsr) << shown;
        EXPECT_EQ(GenSet()->GetDescription().str(), each.description);
        EXPECT_EQ(GenSet()->GetLongName().str(), each.japaneseQsr ? "Weekly generation" : "Windows generation");
    }
}

TEST_F(GenSetOptionsDlgTest, OKWithoutAChangeLocksAndWritesNothing)
{
    const std::int64_t edition = GenSet()->GetObjectEdition().GetEdition();
    BOOL locked = TRUE;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Run([&] {
            locked = OtherUser()->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")
                         ->IsLocked();
        })
        .OK();
    EditGenSet(GenSet());
    ui.Verify();
    EXPECT_FALSE(locked);
    EXPECT_EQ(GenSet()->GetObjectEdition().GetEdition(), edition);
}

TEST_F(GenSetOptionsDlgTest, AChangeByAnotherUserIsReloadedAndADeleteDisablesOK)
{
    std::string shown;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Run([&] { AsOtherUser([](PxVQLink& other) {
            other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->SetDescription("New");
        }); })
        .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "X")
        .Run([&] { shown = Text(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_DESCRIPTION); })
        .Cancel();
    ui.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
    EditGenSet(GenSet());
    ui.Verify();
    EXPECT_EQ(shown, "New");

    BOOL okEnabled = TRUE;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Run([&] { AsOtherUser([](PxVQLink& other) {
            other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("QSRGEN")->DeleteObject();
        }); })
        .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "Mine")
        .Run([&] { okEnabled = ::IsWindowEnabled(Control(IDD_GENSET_OPTIONS, IDOK)); })
        .Cancel();
    ui.ExpectMessageBox("Generate Set (QSR) item has been deleted.", IDOK);
    EditGenSet(GenSet("QSRGEN"));
    ui.Verify();
    EXPECT_FALSE(okEnabled);
}

// A reload whose own lock is refused, or whose wait is cancelled, shows nothing new: the next
// change reloads, so that nothing the user changes is taken over what another user stored. The
// user is asked about the change once.
TEST_F(GenSetOptionsDlgTest, AReloadWhoseLockIsRefusedOrGivenUpIsMadeAgainAtTheNextChangeAskedOnce)
{
    const struct {
        int code;
        const char* refusal;
    } cases[] = {
        {PxLockRefused, "Lock failed:\nan object is currently locked by another user.\nPlease try again after some time."},
        {PxLockGivenUp, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        std::string shown;
        ui.ExpectDialog(IDD_GENSET_OPTIONS)
            .Run([&] {
                AsOtherUser([&](PxVQLink& other) {
                    other.GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->SetDescription(
                        c.refusal ? "New" : "Newer");
                });
                PxFaultInjection::RefuseLock("PxVQObject::ReadLock", c.code);
            })
            .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "X")
            .Replace(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "Y")
            .Run([&] { shown = Text(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_DESCRIPTION); })
            .Cancel();
        ui.ExpectMessageBox("Contents have changed and will be updated.", IDOK);
        if (c.refusal)
            ui.ExpectMessageBox(c.refusal, IDOK);
        EditGenSet(GenSet());
        PxFaultInjection::Reset();
        ui.Verify();
        EXPECT_EQ(shown, c.refusal ? "New" : "Newer");
    }
}

// Another user locked the set by hand: the first change is refused with one box, and the rest
// of what the user types is not taken, asks for no lock and tells nothing more.
TEST_F(GenSetOptionsDlgTest, AFirstChangeRefusedByAnotherUsersLockIsToldOnceWhateverIsTyped)
{
    std::unique_ptr<PxVQLink> other = OtherUser();
    ASSERT_TRUE(
        other->GetLVQEnterprise()->GetSystem("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")->PersistentLock(1).Succeeded());
    CString description = GenSet()->GetDescription();
    std::string shown;
    BOOL okEnabled = TRUE;
    ui.ExpectDialog(IDD_GENSET_OPTIONS)
        .Type(VqsOptionsGenSetDlg::IDC_DESCRIPTION, "ABCDEF")
        .Run([&] {
            shown = Text(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_DESCRIPTION);
            okEnabled = ::IsWindowEnabled(Control(IDD_GENSET_OPTIONS, IDOK));
        })
        .Cancel();
    ui.ExpectMessageBox("Lock failed:\nother/dev manually locked NTGEN.\nPlease try again after some time.", IDOK);

    EditGenSet(GenSet());

    ui.Verify();
    EXPECT_EQ(shown, description.GetString());
    EXPECT_FALSE(okEnabled);
}

namespace {

// The dialog's session and another user's on a sample of their own, a file or a database of the
// suite's server, with a second NT host, NTHOST9, that the user picks for NTGEN.
struct GenSetHostPickedTest : GenSetOptionsDlgTest, ::testing::WithParamInterface<bool> {
    std::string repository;
    PxVQLink other;

    GenSetHostPickedTest() { sessionAtStart = false; }

    void SetUp() override
    {
        GenSetOptionsDlgTest::SetUp();
        repository = vqtest::NewSample(GetParam(), dir.File("shared.vqr"));
        other.AttachSession(repository.c_str(), "other/dev", nullptr);
        ASSERT_TRUE(app.SetResourceModule("vqsysres"));
        ASSERT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
    }

    void AsOther(const std::function<void(PxVQEnterprise&)>& change)
    {
        other.BeginTransaction();
        change(*other.GetLVQEnterprise());
        other.CommitTransaction();
    }
};

std::string StoreName(const ::testing::TestParamInfo<bool>& info) { return info.param ? "Server" : "File"; }

} // namespace

// The host list was filled when the dialog opened: a host another user renamed or deleted since
// is not stored by its old name. OK tells it once, stores nothing and fills the list again with
// the hosts there are; the set keeps its host, on which its generation starts.
TEST_P(GenSetHostPickedTest, AHostRenamedOrDeletedWhileTheDialogStoodOpenIsToldAndNotStored)
{
    const struct {
        const char* what;
        std::function<void(PxVQEnterprise&)> change;
        const char* told;
        std::vector<std::string> listed;
    } cases[] = {
        {"renamed", [](PxVQEnterprise& enterprise) { enterprise.GetHostInformation("NTHOST9")->SetName("NTHOST8"); },
            "Contents have changed and will be updated.", {" ", "NTHOST", "NTHOST8"}},
        {"deleted", [](PxVQEnterprise& enterprise) { enterprise.GetHostInformation("NTHOST9")->RecursiveDeleteObject(); },
            "Host item has been deleted.", {" ", "NTHOST"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        AsOther([](PxVQEnterprise& enterprise) {
            if (const PxVQHostInformationPtr left = enterprise.GetHostInformation("NTHOST8"))
                left->RecursiveDeleteObject();
            enterprise.CreateHostInformation("NTHOST9")->SetHostType(VQHostNT);
        });
        const std::int64_t edition = GenSet()->GetObjectEdition().GetEdition();
        std::vector<std::string> offered;
        std::vector<std::string> refilled;
        std::string shown;
        ui.ExpectDialog(IDD_GENSET_OPTIONS)
            .Run([&] { offered = Hosts(); })
            .SelectText(VqsOptionsGenSetDlg::IDC_HOST, "NTHOST9")
            .Run([&] { AsOther(each.change); })
            .OK()
            .Run([&] {
                refilled = Hosts();
                shown = Text(IDD_GENSET_OPTIONS, VqsOptionsGenSetDlg::IDC_HOST);
            })
            .Cancel();
        ui.ExpectMessageBox(each.told, IDOK);
        EditGenSet(GenSet());
        ui.Verify();
        EXPECT_EQ(offered, (std::vector<std::string>{" ", "NTHOST", "NTHOST9"}));
        EXPECT_EQ(refilled, each.listed);
        EXPECT_EQ(shown, "NTHOST");
        EXPECT_EQ(GenSet()->GetObjectEdition().GetEdition(), edition) << "nothing stored";
        const CString host = GenSet()->GetHostName();
        EXPECT_EQ(host.str(), "NTHOST");
        EXPECT_TRUE(Enterprise()->GetHostInformation(host)) << "the generation of the set starts on its host";
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, GenSetHostPickedTest, ::testing::Bool(), StoreName);
