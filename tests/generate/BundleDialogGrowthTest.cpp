// What Generate Bundle's dialog asks of the store grows with the bundle and the segment, never
// with the bundle's entries times the segment's elements: the dialog opened on WEBALL (the bundle
// of every Ispec) and its Generate pressed with every entry chosen, in a segment of 100 and of
// 3,200 elements (about 45 and 1,285 entries). On a file each step's work is the steps SQLite took
// in its statements. On a server it is the rows the server read of the data tables in a session
// that opens the dialog and generates, less those of the same session without the command (a
// session's counts reach the server's statistics as it ends). A search of the segment's elements
// for each entry makes the larger size's work grow with the square of the sizes' ratio.
#include "../sysview/SysViewTestSupport.h"

#include "proxy/PxSqlite.h"
#include "repo/RepoFile.h"
#include "repo/RepoSample.h"
#include "support/NtGenBundles.h"
#include "support/PgTestServer.h"
#include "vqclient/VqcTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr UINT ID_GENERATE_BUNDLE = 32828;
constexpr UINT IDD_PICKER = 301;
constexpr UINT IDD_BUNDLE_GENERATE = 302;
constexpr UINT IDD_LOCK_PROGRESS = 105;
constexpr int kSmall = 100;
constexpr int kLarge = 3200;
// Work that grows with the sizes grows about as the sizes, thirty-two times from the small to the large.
constexpr std::int64_t kMostGrowth = 2 * kLarge / kSmall;

const char kDataRowsRead[] =
    "SELECT (SELECT coalesce(sum(seq_tup_read), 0) FROM pg_stat_user_tables WHERE schemaname = 'vq_repository'"
    " AND relname IN ('px_object', 'px_attribute', 'px_member')) + (SELECT coalesce(sum(idx_tup_read), 0)"
    " FROM pg_stat_user_indexes WHERE schemaname = 'vq_repository'"
    " AND relname IN ('px_object', 'px_attribute', 'px_member'))";

// The work of the dialog's steps: on a file its opening's and its Generate's; on a server both
// together.
struct Work {
    std::int64_t open = 0;
    std::int64_t generate = 0;
    std::int64_t rowsRead = 0;
};

struct BundleDialogGrowthTest : SysViewTest, ::testing::WithParamInterface<Store> {
    void SetUp() override
    {
        vqclient::Reset();
        SysViewTest::SetUp();
        app.CloseSession();
    }

    bool OnServer() const { return GetParam() == Store::Server; }

    // The sample with one system whose segment has that many elements besides the sample's own,
    // NTGEN generating bundles.
    std::string Repository(int elements)
    {
        const std::string name = "bundle-dialog-" + std::to_string(elements);
        const auto build = [elements](const std::string& repository) {
            vqrepo::CreateRepositoryFile(repository, vqrepo::SampleDescription({1, 1, elements}));
            PxVQLink link;
            link.AttachSession(repository.c_str(), "builder", nullptr);
            link.BeginTransaction();
            vqtest::AllowNtGenBundles(link, "WEBAPP");
            link.CommitTransaction();
        };
        if (OnServer())
            return vqtest::PgTestServer::Instance().NewDatabaseOf(name, build);
        const std::string file = dir.File(name + ".vqr");
        build(file);
        return file;
    }

    static std::int64_t DataRowsRead(const std::string& uri)
    {
        return vqtest::PgTestServer::Instance().NumberOnceAlone(vqtest::PgTestServer::DatabaseOf(uri), kDataRowsRead);
    }

    // A session with SALES of SYS1 selected, in which the dialog is opened and generates when
    // asked.
    Work Session(const std::string& repository, bool dialog)
    {
        Work work;
        const std::int64_t rowsBefore = OnServer() ? DataRowsRead(repository) : 0;
        EXPECT_TRUE(app.OpenSession(repository.c_str(), "ABC", nullptr));
        OpenFrame();
        Expand("Sample system 1");
        Select({"SALES business segment"});
        if (dialog) {
            std::int64_t at = 0;
            vqtest::ScriptedUiDriver ui;
            ui.WheneverDialog(IDD_LOCK_PROGRESS);
            ui.ExpectDialog(IDD_PICKER).Run([&] { at = PxDatabase::StepsTaken(); }).OK();
            ui.ExpectDialog(IDD_BUNDLE_GENERATE)
                .Run([&] {
                    work.open = PxDatabase::StepsTaken() - at;
                    at = PxDatabase::StepsTaken();
                })
                .Click(IDOK)
                .Cancel();
            // The sample's inquiry matches no bundle usage.
            ui.ExpectMessageBox(vqtest::UnmatchedIspecsText(1), IDOK).WhileShown([&] {
                work.generate = PxDatabase::StepsTaken() - at;
            });
            Command(ID_GENERATE_BUNDLE);
            ui.Verify();
        }
        CloseFrame();
        app.CloseSession();
        if (OnServer())
            work.rowsRead = DataRowsRead(repository) - rowsBefore;
        return work;
    }

    Work DialogWork(int elements)
    {
        const std::string repository = Repository(elements);
        if (!OnServer())
            return Session(repository, true);
        const std::int64_t without = Session(repository, false).rowsRead;
        Work work = Session(repository, true);
        work.rowsRead -= without;
        return work;
    }
};

} // namespace

TEST_P(BundleDialogGrowthTest, OpeningAndGenerateGrowWithTheBundleNotWithItsEntriesTimesTheSegmentsElements)
{
    const Work small = DialogWork(kSmall);
    const Work large = DialogWork(kLarge);
    if (OnServer()) {
        EXPECT_LE(large.rowsRead, kMostGrowth * small.rowsRead)
            << small.rowsRead << " rows read, then " << large.rowsRead;
        return;
    }
    EXPECT_LE(large.open, kMostGrowth * small.open) << small.open << " steps to open, then " << large.open;
    EXPECT_LE(large.generate, kMostGrowth * small.generate)
        << small.generate << " steps to generate, then " << large.generate;
}

INSTANTIATE_TEST_SUITE_P(Stores, BundleDialogGrowthTest, ::testing::Values(Store::File, Store::Server),
                         StoreParamName);
