/*
 * Checks that names a user picked from earlier-filled lists still belong to the same objects
 * before a step acts on them. VqsLockPickedNames drops any earlier hold, read-locks only the named
 * picks' objects in one call through a new VqsOutsideBagHold, then runs VqsCheckPickedNames, which
 * refreshes those objects and compares each pick in order. The first pick found renamed or gone is
 * kept in m_changed for Tell, and is reported to the optional test watcher. VqsPicksStillNamed
 * wraps the lock-and-check, always releasing the read lock at once and refilling the lists on a
 * change.
 */
#include "model/VqsPickedName.h"

#include "model/VqsLockScope.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQLink.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"

namespace {

constexpr UINT IDS_CANNOT_LOCK_OBJECT = 61731;
constexpr UINT IDS_ITEM_DELETED = 61746;
constexpr UINT IDS_CONTENTS_CHANGED = 61747;

VqsPickChangeWatcher g_pickChangeWatcher;

// A named pick has an object and no stillListed test; a listed member is never locked or
// renamed-checked itself.
bool IsNamedPick(const VqsPick& pick) { return pick.object && !pick.stillListed; }

VqsPickCheck NamedCheck(const VqsPick& pick, PxFound found)
{
    if (found == PxFound::Gone)
        return VqsPickCheck::Deleted;
    // Compares the name read now, as the list would show it, with the text that was picked.
    return pick.nameOf(pick.object) == pick.name ? VqsPickCheck::There : VqsPickCheck::Renamed;
}

VqsPickCheck ListedCheck(const VqsPick& pick)
{
    return pick.stillListed(pick.object) ? VqsPickCheck::There : VqsPickCheck::Deleted;
}

} // namespace

void VqsWatchPickChanges(VqsPickChangeWatcher watcher) { g_pickChangeWatcher = std::move(watcher); }

PxVQObjectPtr VqsListedNames::Find(const CString& name) const
{
    for (const VqsListedName& listed : m_listed)
        if (listed.name == name)
            return listed.object;
    return PxVQObjectPtr();
}

void VqsPickedNames::Tell(VqsPickCheck check) const
{
    if (check == VqsPickCheck::Renamed)
        VqsMessageBoxId(IDS_CONTENTS_CHANGED);
    else if (check == VqsPickCheck::Deleted)
        VqsLockBag::TellDeleted(IDS_ITEM_DELETED, m_changed);
}

void VqsPickedNames::GiveBack()
{
    if (m_hold)
        m_hold->GiveBack();
}

VqsPick VqsPickInList(const PxVQObjectPtr& object, std::function<bool(const PxVQObjectPtr&)> stillListed,
                      const std::source_location& offeredAt)
{
    // The name and nameOf stay empty because the stillListed test makes IsNamedPick false, so only
    // ListedCheck reads this pick.
    return {CString(), object, nullptr, offeredAt, std::move(stillListed)};
}

VqsPickCheck VqsLockPickedNames(VqsPickedNames& picked, const std::vector<VqsPick>& picks, std::source_location where)
{
    // Releases a hold left by an earlier call, so a reused VqsPickedNames never keeps two locks.
    picked.GiveBack();
    picked.m_changed = PxVQObjectPtr();
    PxTypedList<PxVQObjectPtr> objects;
    for (const VqsPick& pick : picks)
        if (IsNamedPick(pick))
            objects.AddTail(pick.object);
    // With no named picks nothing is locked and the answer is There, without any stillListed test
    // being run.
    if (objects.IsEmpty())
        return VqsPickCheck::There;
    VqsSysApp* app = VqsGetApp();
    PxVQLink* link = app ? app->GetLink() : nullptr;
    if (!link)
        return VqsPickCheck::NotLocked;
    picked.m_hold = std::make_unique<VqsOutsideBagHold>(*link, VqsReadLock);
    // As a bag's lock call, a failure of the lock store's call is told as the lock's.
    try {
        VqsLockScope scope(link);
        if (!picked.m_hold->LockObjects(objects, where).Succeeded())
            return VqsPickCheck::NotLocked;
    } catch (const VqReportableException& error) {
        ShowErrorById(IDS_CANNOT_LOCK_OBJECT, error);
        return VqsPickCheck::NotLocked;
    }
    // The comparison runs after the lock scope closes, while m_hold still holds the read lock.
    const VqsPickCheck check = VqsCheckPickedNames(picked, picks);
    // Any change or failure gives the lock back, so only an all-There result leaves it held.
    if (check != VqsPickCheck::There)
        picked.GiveBack();
    return check;
}

VqsPickCheck VqsCheckPickedNames(VqsPickedNames& picked, const std::vector<VqsPick>& picks)
{
    picked.m_changed = PxVQObjectPtr();
    std::vector<PxObjectPtr> read;
    for (const VqsPick& pick : picks)
        if (IsNamedPick(pick))
            read.push_back(pick.object);
    // found lines up with read by index, one entry per named pick in the order of picks.
    const std::vector<PxFound> found = PxObject::RefreshChanged(read);
    std::size_t named = 0;
    for (const VqsPick& pick : picks) {
        if (!pick.object)
            continue;
        // The index advances only for named picks, matching how read was built. Picks [named A,
        // listed B, named C] give read [A, C], so A takes found[0] and C takes found[1].
        const VqsPickCheck check = IsNamedPick(pick) ? NamedCheck(pick, found[named++]) : ListedCheck(pick);
        if (check != VqsPickCheck::There) {
            picked.m_changed = pick.object;
            if (g_pickChangeWatcher)
                g_pickChangeWatcher(pick.offeredAt);
            return check;
        }
    }
    return VqsPickCheck::There;
}

bool VqsPicksStillNamed(const std::vector<VqsPick>& picks, const std::function<void()>& fillAgain,
                        std::source_location where)
{
    VqsPickedNames picked;
    const VqsPickCheck check = VqsLockPickedNames(picked, picks, where);
    // The lock is always released here, since the caller takes its own locks afterwards.
    picked.GiveBack();
    if (check == VqsPickCheck::There)
        return true;
    picked.Tell(check);
    // A refused lock shows no message through Tell and leaves the lists as they are.
    if (check != VqsPickCheck::NotLocked)
        fillAgain();
    return false;
}
