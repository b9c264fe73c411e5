/*
 * Forwards the host's link calls to a PxLinkCore it owns and, through that core, to the attached
 * PxSession, its store and the lock functions. Most calls first let PxFaultInjection fail them
 * under their own name, then reach the session. The queries that answer FALSE or empty check
 * IsAttached first, so they also work on a link that was never attached. The calls that go
 * straight to Session() need AttachSession to have come first.
 */
#include "proxy/PxLink.h"

#include "proxy/PxFaultInjection.h"
#include "proxy/PxLinkCore.h"
#include "proxy/PxLocking.h"
#include "proxy/PxSession.h"
#include "proxy/PxStore.h"
#include "proxy/PxVQObject.h"

// The core is given a back-pointer to this link.
PxLink::PxLink() : m_core(std::make_shared<PxLinkCore>(this)) {}

// m_core is a shared_ptr, so other holders may keep the core alive; Close is called explicitly
// rather than left to the last release.
PxLink::~PxLink() { m_core->Close(); }

void PxLink::AttachSession(const void* repository, const void* userCode, const void* sessionHandle)
{
    PxFaultInjection::Check("PxLink::AttachSession");
    // A link attaches to one session for its life, and a second attach throws before any session
    // is opened.
    if (m_core->IsAttached())
        PX_THROW("The repository link is attached to a session already.");
    const char* path = static_cast<const char*>(repository);
    if (!path || !*path)
        PX_THROW("Cannot open the repository: no repository file is named.");
    const char* user = static_cast<const char*>(userCode);
    // A null user code is passed on as an empty code, while the session handle goes to
    // PxSession::Attach untouched.
    m_core->Attach(PxSession::Attach(path, user ? user : "", sessionHandle));
}

PxProcess* PxLink::GetProcess() const
{
    PxFaultInjection::Check("PxLink::GetProcess");
    return m_core->Session()->Process();
}

CString PxLink::GetRepositoryNotice() const { return CString(m_core->Session()->Store().Notice().c_str()); }

void PxLink::BeginTransaction()
{
    PxFaultInjection::Check("PxLink::BeginTransaction");
    m_core->Session()->Begin();
}

void PxLink::CommitTransaction()
{
    PxFaultInjection::Check("PxLink::CommitTransaction");
    m_core->Session()->Commit();
}

void PxLink::AbortTransaction()
{
    PxFaultInjection::Check("PxLink::AbortTransaction");
    m_core->Session()->Abort();
}

BOOL PxLink::IsInTransaction() const
{
    PxFaultInjection::Check("PxLink::IsInTransaction");
    // Checking IsAttached first lets an unattached link answer FALSE instead of reaching
    // Session().
    return m_core->IsAttached() && m_core->Session()->InTransaction();
}

BOOL PxLink::HasTransactionFailed() const { return m_core->IsAttached() && m_core->Session()->HasFailed(); }

CString PxLink::GetTransactionFailure() const
{
    return m_core->IsAttached() ? CString(m_core->Session()->Failure().c_str()) : CString();
}

void PxLink::SetSavepoint()
{
    PxFaultInjection::Check("PxLink::SetSavepoint");
    m_core->Session()->SetSavepoint();
}

void PxLink::RollbackToSavepoint()
{
    PxFaultInjection::Check("PxLink::RollbackToSavepoint");
    m_core->Session()->RollbackToSavepoint();
}

void PxLink::ReleaseSavepoint()
{
    PxFaultInjection::Check("PxLink::ReleaseSavepoint");
    m_core->Session()->ReleaseSavepoint();
}

void PxLink::StepEditionsTogether() { m_core->Session()->StepEditionsTogether(); }

void PxLink::StepEditionsAtOnce() { m_core->Session()->StepEditionsAtOnce(); }

BOOL PxLink::StepsEditionsTogether() const { return m_core->Session()->StepsEditionsTogether(); }

void PxLink::TakeEditionSteps() { m_core->Session()->TakeEditionSteps(); }

PxLockErrorInfo PxLink::LockList(PxList& objects, int kind, const char* operation, const std::source_location& where)
{
    // The fault check uses the operation's own name, so each lock call can be failed separately.
    PxFaultInjection::Check(operation);
    return PxLockObjects(*m_core, PxObjectsOfList(objects), kind, operation, where);
}

PxLockErrorInfo PxLink::ReadLock(PxList& objects, std::source_location where)
{
    return LockList(objects, PxLockRead, "PxLink::ReadLock", where);
}

PxLockErrorInfo PxLink::LongReadLock(PxList& objects, std::source_location where)
{
    return LockList(objects, PxLockLongRead, "PxLink::LongReadLock", where);
}

PxLockErrorInfo PxLink::FutureUpdateLock(PxList& objects, std::source_location where)
{
    return LockList(objects, PxLockFutureUpdate, "PxLink::FutureUpdateLock", where);
}

PxLockErrorInfo PxLink::WriteLock(PxList& objects, int, std::source_location where)
{
    return LockList(objects, PxLockWrite, "PxLink::WriteLock", where);
}

PxLockErrorInfo PxLink::UnLock(PxList& objects)
{
    PxFaultInjection::Check("PxLink::UnLock");
    return PxUnlockObjects(*m_core, PxObjectsOfList(objects));
}

PxLockErrorInfo PxLink::PersistentLock(int manual, PxList& objects, std::source_location where)
{
    PxFaultInjection::Check("PxLink::PersistentLock");
    // manual becomes a bool, so any nonzero value means manual.
    return PxPlacePersistentLocks(*m_core, PxObjectsOfList(objects), manual != 0, false, "PxLink::PersistentLock",
                                  where);
}

PxRetryFunction PxLink::PxSetRetryFunction(PxRetryFunction function) { return m_core->SetRetryFunction(function); }

// Any nonzero BOOL counts as shown.
void PxLink::PxSetBusyWaitsShown(BOOL shown) { m_core->SetBusyWaitsShown(shown != FALSE); }

void PxLink::ClearAllBuffers()
{
    PxFaultInjection::Check("PxLink::ClearAllBuffers");
    m_core->ClearBuffers();
}

void PxLink::CreateRepository(const char* path)
{
    PxFaultInjection::Check("PxLink::CreateRepository");
    if (!path || !*path)
        PX_THROW("Cannot create a repository: no repository file is named.");
    // The method is static, because creating a file needs neither a link nor a session.
    PxStore::Create(path);
}

PxObjectPtr PxLink::GetRoot(const char* className) const
{
    std::shared_ptr<PxSession> session = m_core->Session();
    // The session is kept in a local so that it stays alive through both steps: the root's id is
    // read inside the session's Read, then the core loads the object by that id.
    const std::int64_t oid = session->Read([&] { return session->Store().Root(className); });
    return m_core->Load(oid);
}
