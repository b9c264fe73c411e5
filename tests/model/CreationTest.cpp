/*
 * Tests how VqsModel creates hosts, systems and packs, the checks made on packs named by options,
 * the walk that locks systems for an edited pack, a pack's description, and the switches read from
 * a settings file in the working folder. CreationTest builds a fresh model after the base
 * fixture's SetUp and drops it before the base TearDown. Its EnterpriseIsFree asks a second user
 * for a write lock to show that no lock was left behind. Fault cases arm PxFaultInjection on a
 * named call, reset it straight after the model call, and then count the message boxes recorded in
 * the transcript.
 */
#include "ModelTestSupport.h"

#include "model/VqsFixedSettings.h"
#include "model/VqsLockBag.h"
#include "model/VqsModel.h"
#include "model/VqsModelNodeHost.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeOption.h"
#include "model/VqsModelNodeSystem.h"
#include "model/VqsOptionNodeRegister.h"
#include "model/VqsTransaction.h"
#include "model/VqsTransactionEnterprise.h"
#include "proxy/PxFaultInjection.h"
#include "proxy/PxSqlite.h"
#include "proxy/PxTesting.h"
#include "proxy/PxVQBSSoftLink.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQHostPackData.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQOptionSet.h"
#include "shell/VqsExceptionData.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace {

// The model is held in an optional so that it is made only after ModelTest::SetUp has run and is
// destroyed before ModelTest::TearDown, so it never outlives what the base fixture prepares.
struct CreationTest : ModelTest {
    std::optional<VqsModel> model;

    void SetUp() override
    {
        ModelTest::SetUp();
        model.emplace();
    }
    void TearDown() override
    {
        model.reset();
        ModelTest::TearDown();
    }
    PxVQEnterprisePtr Enterprise() const { return app.GetEnterprise(); }
    // True when another user can write-lock the enterprise now.
    bool EnterpriseIsFree() const
    {
        auto other = OtherUser();
        // The lock is taken through a separate user's link. Any nonzero Succeeded() result counts
        // as free.
        return other->GetLVQEnterprise()->WriteLock(0).Succeeded() != 0;
    }
};

} // namespace

TEST_F(CreationTest, ANewHostWithoutFtpAccountHasEmptyTextsAndIsAnnounced)
{
    PxVQHostInformationPtr host;
    // The first TakeHints drains any earlier hints, so back() in the later call is the hint raised
    // by this creation.
    TakeHints();

    // The FTP user and password are passed as nullptr. The checks below require that both read
    // back as empty strings rather than failing.
    ASSERT_TRUE(model->CreateHost(host, "NEWHOST", 3, "10.9.9.9", 2222, nullptr, nullptr));

    EXPECT_EQ(host->GetName(), "NEWHOST");
    EXPECT_EQ(host->GetPortNumber(), 2222);
    EXPECT_EQ(host->GetFtpUserid(), "");
    EXPECT_EQ(host->GetFtpPassword(0), "");
    EXPECT_NE(model->GetRootNode().FindHostNode(host), nullptr);
    EXPECT_EQ(TakeHints().back(), VqsKindHost);
    EXPECT_TRUE(EnterpriseIsFree()) << "the write locks end with the creation";
}

TEST_F(CreationTest, AHostRefusedByItsTransactionGivesNothingAndNoNode)
{
    PxVQHostInformationPtr host;
    // Port 70000 lies beyond the 16-bit TCP port range. CreateHost returns false, host stays null,
    // and the loop checks that no host node named BADPORT was added.
    EXPECT_FALSE(model->CreateHost(host, "BADPORT", 0, "10.9.9.9", 70000, "u", "p"));
    EXPECT_FALSE(host);
    CObList hosts;
    model->GetRootNode().GetHostNodes(hosts);
    for (POSITION pos = hosts.GetHeadPosition(); pos;)
        EXPECT_NE(static_cast<VqsModelNodeHost*>(hosts.GetNext(pos))->GetName(), "BADPORT");
}

// The host's data of every pack and their associations are made together, after the host: a
// making refused or cut once the data are made fails the Finish with one box, and leaves
// neither the host nor any data, nor a lock; Add Pack's making, the same way.
TEST_F(CreationTest, AHostOrPackWhoseDataCannotBeMadeLeavesNothingMadeOrLocked)
{
    const struct {
        const char* what;
        const char* message;
    } cases[] = {
        {"refused", "Cannot change the repository: disk I/O error."},
        {"connection lost", "The connection to the server was lost."},
    };
    for (const auto& each : cases) {
        for (const bool host : {true, false}) {
            SCOPED_TRACE(std::string(each.what) + (host ? ", host" : ", pack"));
            vqui::ClearTranscript();
            // The fault fires on PxVQHostPackData::Create, which the host and the pack creations
            // both reach. It is reset right after the call, so that the other user's reads below
            // run without it.
            PxFaultInjection::Throw("PxVQHostPackData::Create", each.message, 1);

            if (host) {
                PxVQHostInformationPtr made;
                EXPECT_FALSE(model->CreateHost(made, "NEWHOST", 3, "10.9.9.9", 2222, nullptr, nullptr));
            } else {
                PxVQPackInformationPtr made;
                EXPECT_FALSE(model->AddPackInformation(made, "NEWPACK", 1));
            }

            PxFaultInjection::Reset();
            // Exactly one box must appear, and it must carry the injected message.
            const std::vector<std::string> boxes = Boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(each.message), std::string::npos) << boxes[0];
            auto other = OtherUser();
            EXPECT_FALSE(other->GetLVQEnterprise()->GetHostInformation("NEWHOST"));
            EXPECT_FALSE(other->GetLVQEnterprise()->GetPackInformation("NEWPACK"));
            PxTypedList<PxVQPackInformationPtr> packs;
            other->GetLVQEnterprise()->GetListOfPackInformations(packs);
            PxTypedList<PxVQHostInformationPtr> hosts;
            other->GetLVQEnterprise()->GetListOfHostInformations(hosts);
            PxTypedList<PxVQHostPackDataPtr> data;
            // The first pack's host data must number the same as the hosts. A row left behind by
            // the failed making would push the count above.
            packs.GetHead()->GetListOfHostPackData(data);
            EXPECT_EQ(data.GetCount(), hosts.GetCount()) << "a pack's data on each host, none more";
            EXPECT_TRUE(EnterpriseIsFree());
        }
    }
    // After both faults, creating NEWHOST succeeds, which shows that no host of that name was left
    // from the failed tries.
    PxVQHostInformationPtr made;
    EXPECT_TRUE(model->CreateHost(made, "NEWHOST", 3, "10.9.9.9", 2222, nullptr, nullptr));
}

TEST_F(CreationTest, ANewSystemAndANewPackGetTheirNodesAfterTheCommit)
{
    PxVQSystemPtr system;
    ASSERT_TRUE(model->CreateSystem(system, "SYS9", "SYS9", "A new system", "RT9", 0, 1));
    EXPECT_TRUE(Enterprise()->GetSystem("SYS9"));
    EXPECT_NE(model->GetRootNode().FindSystemNode(system), nullptr);

    PxVQPackInformationPtr pack;
    // The pack node is looked up through the root node straight after the call. Its name and type
    // must equal what was asked for.
    ASSERT_TRUE(model->AddPackInformation(pack, "NEWPACK", VQPackPath));
    VqsModelNodePack* node = model->GetRootNode().FindPackNode(pack);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetName(), "NEWPACK");
    EXPECT_EQ(node->GetPackType(), VQPackPath);
    EXPECT_TRUE(EnterpriseIsFree());
}

TEST_F(CreationTest, PacksNamedByOptionsAreCreatedOrTypedAndAConflictIsRaised)
{
    struct Case {
        const char* what;
        std::vector<VqsModelNode::PackSpec> specs;
        const char* pack;
        int type;
        const char* error;
    };
    // A case with no pack only checks the error text. For example, {"NEWP",0},{"NEWP",2} must give
    // one NEWP node of type 2, and {"SALESFG",1} leaves SALESFG at type 2 and raises the mismatch
    // message.
    const Case cases[] = {
        {"an empty name is skipped", {{"", 2}}, nullptr, 0, nullptr},
        {"one name, types 0 then 2, makes one pack of type 2", {{"NEWP", 0}, {"NEWP", 2}}, "NEWP", 2, nullptr},
        {"a stated type fills a pack of no type", {{"TARSKPACK", 1}}, "TARSKPACK", 1, nullptr},
        {"no stated type leaves a pack as it is", {{"SALESFG", 0}}, "SALESFG", 2, nullptr},
        {"a path for a tablespace pack is a conflict", {{"SALESFG", 1}}, "SALESFG", 2,
         "Pack SALESFG does not match its previous definition of a Tablespace/Filegroup."},
        {"a tablespace for a path pack is a conflict", {{"SALESPATH", 2}}, "SALESPATH", 1,
         "Pack SALESPATH does not match its previous definition of a path."},
        {"the name is matched exactly", {{"sales_fg", 1}}, "sales_fg", 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VqsModel local;
        VqsPackSpecList specs;
        for (const VqsModelNode::PackSpec& spec : c.specs)
            specs.AddTail(spec);
        CString error;
        {
            // The transaction ends at the closing brace of this block, before the packs are
            // inspected. SetFailed is called only when ThrowModelError throws.
            VqsTransactionEnterprise transaction;
            try {
                local.ThrowModelError(specs);
            } catch (const VqsExceptionData& thrown) {
                error = thrown.GetErrorMessage();
                EXPECT_EQ(thrown.GetFileName(), "VqsModel");
                EXPECT_EQ(thrown.GetLineNumber(), 8880);
                transaction.SetFailed();
            }
        }
        // A case with no expected error requires the message to stay empty, meaning nothing was
        // thrown.
        EXPECT_EQ(error, c.error ? c.error : "");
        if (!c.pack)
            continue;
        CObList packs;
        local.GetRootNode().GetPackNodes(packs);
        int named = 0;
        for (POSITION pos = packs.GetHeadPosition(); pos;)
            named += static_cast<VqsModelNodePack*>(packs.GetNext(pos))->GetName() == c.pack ? 1 : 0;
        EXPECT_EQ(named, 1);
        EXPECT_EQ(Enterprise()->GetPackInformation(c.pack)->GetPackType(), c.type);
    }
}

namespace {

// A business-segment option node that names the pack "SALESFG", as the option nodes of the
// record classes that hold pack options do.
class PackNamingNode : public VqsModelNodeOptionOf<PxNTBSegOptions> {
public:
    using VqsModelNodeOptionOf<PxNTBSegOptions>::VqsModelNodeOptionOf;
    // Every node of this class reports SALESFG as a type 2 pack, whatever its options hold.
    void CollectPacks(VqsPackSpecList& packs) override { packs.AddTail(VqsModelNode::PackSpec{"SALESFG", 2}); }
};

} // namespace

TEST_F(CreationTest, TheWalkForAnEditedPackFindsItInCurrentOptionsAndCountsItsUses)
{
    // The maker for PackNamingNode is registered, so the option nodes of the walk below report
    // SALESFG through CollectPacks.
    VqsOptionNodeRegister::Register(&VqsMakeOptionNode<PackNamingNode>);
    VqsPackSpecList edited;
    // The edited spec is spelled in lower case, yet the walk must still find it (found becomes 1),
    // unlike the exact match of the creation cases.
    edited.AddTail(VqsModelNode::PackSpec{"salesfg", 2});
    VqsLockBag bag(VqsReadLock);
    int found = 0;

    // The walk returns 1 and must put SYS1, SYS1's NTGEN option set and also SYS2 into the
    // read-lock bag.
    EXPECT_EQ(model->GetRootNode().LockSystemsForPack(found, bag, edited), 1);

    EXPECT_EQ(found, 1);
    EXPECT_TRUE(bag.ContainsObject(System("SYS1")));
    EXPECT_TRUE(bag.ContainsObject(System("SYS1")->GetCurConfig()->GetOptionSet("NTGEN")));
    EXPECT_TRUE(bag.ContainsObject(System("SYS2"))) << "the systems are locked together, before any option set";

    edited.RemoveAll();
    // A pack that no option names still gives a return of 1 with found left at 0, and SYS2 is
    // still locked.
    edited.AddTail(VqsModelNode::PackSpec{"TARSKPACK", 0});
    VqsLockBag all(VqsReadLock);
    EXPECT_EQ(model->GetRootNode().LockSystemsForPack(found, all, edited), 1);
    EXPECT_EQ(found, 0);
    EXPECT_TRUE(all.ContainsObject(System("SYS2")));

    int inCurrent = 0;
    int inOld = 0;
    // The mixed-case name "SalesFG" is counted across the current options, and none are found
    // among previous generations.
    model->GetRootNode().CountPackUsage("SalesFG", inCurrent, inOld);
    EXPECT_EQ(inCurrent, 6) << "two systems, three segments, one NT generate set each";
    EXPECT_EQ(inOld, 0);
}

// The presence of the records' links and option sets, read ahead for all of them, refused or
// its connection lost: the check fails with its box and holds nothing; the next one reads the
// store again and finds the pack.
TEST_F(CreationTest, TheWalkForAnEditedPackFailsWhenThePresenceOfTheRecordsOwnersCannotBeRead)
{
    VqsOptionNodeRegister::Register(&VqsMakeOptionNode<PackNamingNode>);
    VqsPackSpecList edited;
    edited.AddTail(VqsModelNode::PackSpec{"salesfg", 2});
    const struct {
        const char* what;
        const char* message;
    } cases[] = {
        {"refused", "Cannot read the repository: disk I/O error."},
        {"connection lost", "The connection to the server was lost."},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        vqui::ClearTranscript();
        // No count is given here, and the fault is reset only after the walk, so every read ahead
        // during the walk is affected.
        PxFaultInjection::Throw("PxReferencesAhead", each.message);
        VqsLockBag bag(VqsReadLock);
        int found = 0;

        // A failed read makes the walk return 0.
        EXPECT_EQ(model->GetRootNode().LockSystemsForPack(found, bag, edited), 0);

        PxFaultInjection::Reset();
        const std::vector<std::string> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(each.message), std::string::npos) << boxes[0];
        auto other = OtherUser();
        // The other user can write-lock SYS1, so the failed walk left no read lock on it.
        EXPECT_TRUE(other->GetLVQEnterprise()->GetSystem("SYS1")->WriteLock(0).Succeeded());
    }
    // Once the fault is reset, a fresh bag and count find the pack again, showing the failure was
    // not cached.
    VqsLockBag bag(VqsReadLock);
    int found = 0;
    EXPECT_EQ(model->GetRootNode().LockSystemsForPack(found, bag, edited), 1);
    EXPECT_EQ(found, 1);
}

// The options' defaults look in the records of their segment: those alone are read ahead for
// the check, and no element link's data nor its records.
TEST_F(CreationTest, TheWalkForAnEditedPackReadsAheadTheSegmentsRecordsAlone)
{
    // The expected read-ahead count is the total number of option records over every segment of
    // both systems.
    std::size_t segmentRecords = 0;
    for (const char* name : {"SYS1", "SYS2"}) {
        PxTypedList<PxVQBSSoftLinkPtr> segments;
        System(name)->GetCurConfig()->GetListOfBSSoftLinks(segments);
        for (POSITION pos = segments.GetHeadPosition(); pos;) {
            PxObjectArray records;
            segments.GetNext(pos)->GetAllOptions(records);
            segmentRecords += records.size();
        }
    }
    const PxVQElementSoftLinkPtr element = Element("SYS1", "SALES", "CUSTOMER");
    ASSERT_TRUE(element);
    VqsPackSpecList edited;
    edited.AddTail(VqsModelNode::PackSpec{"NAMEDNOWHERE", 2});
    // Buffers are cleared so the walk has to read from the store. The first MostMembersReadAhead
    // result is dropped, and the second one, taken after the walk, must equal segmentRecords.
    app.GetLink()->ClearAllBuffers();
    PxTesting::MostMembersReadAhead(*app.GetLink());
    VqsLockBag bag(VqsReadLock);
    int found = 0;

    ASSERT_EQ(model->GetRootNode().LockSystemsForPack(found, bag, edited), 1);

    EXPECT_EQ(found, 0);
    EXPECT_EQ(PxTesting::MostMembersReadAhead(*app.GetLink()), segmentRecords);
    // Reading the element's name after the walk must run at least one statement, which shows its
    // data was not already buffered by the check.
    const std::int64_t statements = PxDatabase::StatementsRun();
    EXPECT_EQ(element->GetName(), "CUSTOMER");
    EXPECT_GT(PxDatabase::StatementsRun() - statements, 0) << "the element link's data was read by the check";
}

// A host counts when its NT or Unix association names a path or table, or its Tarsk
// association is not a blank fixed-disk one.
TEST_F(CreationTest, APackIsDescribedWithTheHostsThatHoldItsAssociationsAndItsUses)
{
    // Every Tarsk association of SALESPATH is first marked fixed-disk inside one committed
    // transaction, so only hosts with NT or Unix associations count, which gives 2.
    const PxVQPackInformationPtr pack = Enterprise()->GetPackInformation("SALESPATH");
    PxTypedList<PxVQHostPackDataPtr> entries;
    pack->GetListOfHostPackData(entries);
    app.GetLink()->BeginTransaction();
    for (POSITION pos = entries.GetHeadPosition(); pos;)
        entries.GetNext(pos)->GetPackAssociationTarsk()->SetFixedDisk(1);
    app.GetLink()->CommitTransaction();
    // The description is built from the node each time it is asked for, so the second read shows
    // the changed association.
    VqsModelNodePack* node = model->GetRootNode().FindOrCreatePackNode(pack, false);
    // The NT reorg and extract packs and the Unix object, reorg and extract packs of SALES in
    // two systems, but for the second system's own Unix reorg pack.
    const char* const kUses = "it is used in 9 current options and\r\nwas used in 0 cases in previous generations.";

    EXPECT_EQ(std::string(node->GetDescription()),
              std::string("Pack SALESPATH\r\nhas Pack Associations defined for 2 hosts;\r\n") + kUses);
    // The check must find association data for the pack.
    EXPECT_TRUE(PackHasAssociationData(pack));

    app.GetLink()->BeginTransaction();
    // Setting QSRHOST's Tarsk association back to 0 makes that host count, raising the total from
    // 2 to 3 with the uses text unchanged.
    for (POSITION pos = entries.GetHeadPosition(); pos;) {
        const PxVQHostPackDataPtr entry = entries.GetNext(pos);
        if (entry->GetHostInformation()->GetName() == "QSRHOST")
            entry->GetPackAssociationTarsk()->SetFixedDisk(0);
    }
    app.GetLink()->CommitTransaction();
    EXPECT_EQ(std::string(node->GetDescription()),
              std::string("Pack SALESPATH\r\nhas Pack Associations defined for 3 hosts;\r\n") + kUses);
}

namespace {

// The settings are read from KESH.INI in the working folder, so SetUp moves into a temporary
// folder. TearDown restores both the previous folder and TEMP, or unsets TEMP if it was not set
// before.
struct FixedSettingsTest : ::testing::Test {
    vqtest::TempDir dir;
    std::string previousFolder;
    std::optional<std::string> previousTemp;

    void SetUp() override
    {
        char folder[4096];
        // If getcwd fails, the folder to restore is the empty string, and the chdir in TearDown
        // would then fail its check.
        previousFolder = getcwd(folder, sizeof folder) ? folder : "";
        if (const char* temp = std::getenv("TEMP"))
            previousTemp = temp;
        ASSERT_EQ(chdir(dir.Path().c_str()), 0);
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(previousFolder.c_str()), 0);
        if (previousTemp)
            setenv("TEMP", previousTemp->c_str(), 1);
        else
            unsetenv("TEMP");
    }
    void WriteSettings(const std::string& lines) const
    {
        // Each write starts a new file with the [Tamberlyn] section header, followed by the case's
        // lines.
        std::ofstream(dir.File("KESH.INI")) << "[Tamberlyn]\n" << lines;
    }
};

} // namespace

TEST_F(FixedSettingsTest, TheSwitchesAreReadFromTheWorkingFolderAtEachUse)
{
    struct Case {
        const char* lines;
        bool canDelete;
        int encrypt;
        bool logMessages;
        const char* folder;
    };
    // With no file, every switch reads as off and the folder comes from TEMP. "Y" and "Yes" allow
    // deleting but "y" does not, "on" for the encryption setting gives 0, "yes" and "Y" turn
    // logging on, and TemporaryFilePath overrides TEMP.
    const Case cases[] = {
        {nullptr, false, 0, false, "/var/tmp/t"},
        {"NonAdminCanDelGS=Y\nEncryptFtpPassword=2\nLogGenerateMessages=yes\nTemporaryFilePath=/srv/lists\n", true, 2,
         true, "/srv/lists"},
        {"NonAdminCanDelGS=Yes\nEncryptFtpPassword=on\nLogGenerateMessages=No\n", true, 0, false, "/var/tmp/t"},
        {"NonAdminCanDelGS=y\nLogGenerateMessages=Y\n", false, 0, true, "/var/tmp/t"},
    };
    setenv("TEMP", "/var/tmp/t", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines ? c.lines : "no file");
        // The file is removed before each case, so that a previous case's switches cannot leak
        // into this one. The functions must read the file again on every call.
        std::remove(dir.File("KESH.INI").c_str());
        if (c.lines)
            WriteSettings(c.lines);
        EXPECT_EQ(VqsNonAdminCanDeleteGenSets(), c.canDelete);
        EXPECT_EQ(VqsReadEncryptFtpPassword(), c.encrypt);
        EXPECT_EQ(VqsLogGenerateMessages(), c.logMessages);
        EXPECT_EQ(VqsTemporaryFilePath(), c.folder);
    }
    std::remove(dir.File("KESH.INI").c_str());
    unsetenv("TEMP");
    // With neither a file nor TEMP, the temporary folder is the empty string.
    EXPECT_EQ(VqsTemporaryFilePath(), "");
}
