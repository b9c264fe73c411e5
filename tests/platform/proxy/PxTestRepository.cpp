/*
 * Test helpers for proxy tests that need a repository. PxTestRepository makes a temporary
 * directory, names either a new database on the test server or a file in that directory, and
 * creates the repository there. Its destructor removes only the directory. PxBusyLockStore keeps
 * the repository's lock store busy: it holds an open transaction, on the file's lock database or
 * on a server connection, from construction until Release or its destruction.
 */
#include "PxTestRepository.h"

#include "proxy/PxException.h"
#include "support/BusyFile.h"
#include "support/PgTestServer.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

PxTestRepository::PxTestRepository(PxStoreKind kind) : m_kind(kind)
{
    // mkdtemp overwrites the trailing XXXXXX in place, so it needs the string's own writable
    // buffer; pattern then holds the directory that was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "pxtest-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary directory");
    m_directory = pattern;
    // A server repository still gets a directory, so the destructor has the same cleanup for both
    // kinds.
    m_name = kind == PxStoreKind::Server ? vqtest::PgTestServer::Instance().NewDatabase()
                                         : m_directory + "/repository.vqr";
    PxLink::CreateRepository(m_name.c_str());
}

PxTestRepository::~PxTestRepository()
{
    // The error_code overload of remove_all reports failure here instead of throwing from a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_directory, ignored);
}

std::string PxStoreKindName(const ::testing::TestParamInfo<PxStoreKind>& info)
{
    // Gives parameterized tests the suffix "Server" or "File".
    return info.param == PxStoreKind::Server ? "Server" : "File";
}

std::unique_ptr<PxVQLink> PxAttach(const char* path, const char* userCode, const void* handle)
{
    auto link = std::make_unique<PxVQLink>();
    link->AttachSession(path, userCode, handle);
    return link;
}

namespace {

// Returns the PxException message, or "done" if the statement did not throw; any other exception
// passes through.
std::string RefusalOf(const std::function<void()>& statement)
{
    try {
        statement();
    } catch (const PxException& e) {
        return std::string(e.GetErrorMessage());
    }
    return "done";
}

} // namespace

void PxExpectFailedUntilCommitted(PxVQLink& link, const std::string& refusal)
{
    // Both the read and the commit must be refused with the same message, and only the commit
    // leaves the transaction.
    EXPECT_TRUE(link.IsInTransaction()) << "a failed transaction ends with its commit or abort";
    EXPECT_EQ(RefusalOf([&] { link.GetLVQEnterprise()->ObjectPresent(); }), refusal) << "a read of the failed transaction";
    EXPECT_EQ(RefusalOf([&] { link.CommitTransaction(); }), refusal) << "the commit of the failed transaction";
    EXPECT_FALSE(link.IsInTransaction());
}

// The lock store's transactions take the file's write lock, or the server's advisory lock
// that runs them one at a time.
struct PxBusyLockStore::Holder {
    // Only the member for the repository's kind is set; the other stays null.
    sqlite3* file = nullptr;
    PGconn* server = nullptr;
};

PxBusyLockStore::PxBusyLockStore(const PxTestRepository& repository) : m_holder(std::make_unique<Holder>())
{
    if (repository.Kind() == PxStoreKind::Server) {
        m_holder->server = PQconnectdb(repository.Path());
        // The advisory lock is a transaction-level lock, so it is held until this connection
        // commits. Success is judged by the connection still being inside a transaction.
        PQclear(PQexec(m_holder->server, "BEGIN; SELECT pg_advisory_xact_lock(29871, 2)"));
        if (PQtransactionStatus(m_holder->server) != PQTRANS_INTRANS)
            throw std::runtime_error("cannot hold the lock store busy");
        return;
    }
    // A file repository keeps its lock store in a sibling file named with the suffix "-locks".
    std::string lockFile = std::string(repository.Path()) + "-locks";
    // BEGIN IMMEDIATE takes the file's write lock at once. The busy timeout lets it wait up to
    // kBusyFileWaitMilliseconds for another holder before the constructor throws.
    if (sqlite3_open(lockFile.c_str(), &m_holder->file) != SQLITE_OK ||
        sqlite3_busy_timeout(m_holder->file, vqtest::kBusyFileWaitMilliseconds) != SQLITE_OK ||
        sqlite3_exec(m_holder->file, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error("cannot hold the lock store busy");
}

PxBusyLockStore::~PxBusyLockStore()
{
    // Commits before closing, so the lock is let go first. sqlite3_close on a null handle does
    // nothing.
    Release();
    sqlite3_close(m_holder->file);
    PQfinish(m_holder->server);
}

void PxBusyLockStore::Release()
{
    // sqlite3_get_autocommit is zero only inside a transaction, so a second Release, or the
    // destructor's call after one, commits nothing again.
    if (m_holder->file && !sqlite3_get_autocommit(m_holder->file))
        sqlite3_exec(m_holder->file, "COMMIT", nullptr, nullptr, nullptr);
    // Committing ends the transaction, which releases the advisory lock.
    if (m_holder->server && PQtransactionStatus(m_holder->server) == PQTRANS_INTRANS)
        PQclear(PQexec(m_holder->server, "COMMIT"));
}
