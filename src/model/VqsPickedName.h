// A name the user picked from a list filled earlier (a host, a pack, a generate set, a report
// group, a bundle) is acted on (stored, generated with, switched to) only while an object has
// it: the step reads the object listed under it again under the step's read lock and goes on
// only when it still has that name (src/model/README.md, "References by name").
#pragma once

#include "model/VqsLockBag.h"
#include "proxy/PxVQObject.h"
#include "win/CString.h"

#include <functional>
#include <memory>
#include <source_location>
#include <vector>

// A name as a list offered it, and the object that had it then.
struct VqsListedName {
    CString name;
    PxVQObjectPtr object;
};

// The names a list offers, each with its object, as the list was filled, and the place in the
// module's sources that filled it (where its picks were offered).
class VqsListedNames {
public:
    void Clear() { m_listed.clear(); }
    void Add(const CString& name, const PxVQObjectPtr& object,
             std::source_location where = std::source_location::current())
    {
        m_listed.push_back({name, object});
        m_offeredAt = where;
    }
    // The object listed under the name; null when none is.
    PxVQObjectPtr Find(const CString& name) const;
    const std::source_location& OfferedAt() const { return m_offeredAt; }

private:
    std::vector<VqsListedName> m_listed;
    std::source_location m_offeredAt;
};

// A pick to check: what the list showed, its object then, how the object's name is read now
// (as the list shows it), and the place that offered it: the fill of its list, or the dialog's
// own pick of what it shows.
struct VqsPick {
    CString name;
    PxVQObjectPtr object;
    std::function<CString(const PxVQObjectPtr&)> nameOf;
    std::source_location offeredAt;
    // A member of an owner's list (a bundle's entry), picked with its owner: whether the owner
    // lists it still, asked under the lock of the owner, which covers its list. Such a pick is
    // not locked or named itself; one the owner no longer lists is told as gone.
    std::function<bool(const PxVQObjectPtr&)> stillListed;
};

// The pick of an object a list shows by its name (offered where the list was filled), or that
// a dialog shows by its name (offered here).
template <class Object>
VqsPick VqsPickByName(const CString& name, const Object& object,
                      std::source_location where = std::source_location::current())
{
    return {name, PxVQObjectPtr(object), [](const PxVQObjectPtr& picked) { return Object(picked)->GetName(); },
            where};
}

// The pick of the object selected in a typed combo box (VqsTypedComboBox), by the text it
// shows for it; no pick when none is selected.
template <class Combo>
VqsPick VqsSelectedPick(Combo& combo)
{
    using Object = decltype(combo.GetSelected());
    const Object object = combo.GetSelected();
    CString shown;
    if (object)
        combo.GetLBText(combo.GetCurSel(), shown);
    return {shown, PxVQObjectPtr(object),
            [&combo](const PxVQObjectPtr& picked) { return combo.GetItemText(Object(picked)); }, combo.OfferedAt()};
}

// The pick of a member of an owner's list, offered where the list was filled; the owner is
// picked before it.
VqsPick VqsPickInList(const PxVQObjectPtr& object, std::function<bool(const PxVQObjectPtr&)> stillListed,
                      const std::source_location& offeredAt);

// What reading the picks again under their lock found.
enum class VqsPickCheck { There, Renamed, Deleted, NotLocked };

// The read lock of the picks found there, held until GiveBack or its end; and the pick found
// changed, to tell.
class VqsPickedNames {
public:
    VqsPickedNames() = default;
    VqsPickedNames(const VqsPickedNames&) = delete;
    VqsPickedNames& operator=(const VqsPickedNames&) = delete;

    // Tells the user once of the pick found changed: 61747 when renamed, the object's "item has
    // been deleted" text (61746) when gone; nothing when the lock was not taken.
    void Tell(VqsPickCheck check) const;
    void GiveBack();

private:
    friend VqsPickCheck VqsLockPickedNames(VqsPickedNames&, const std::vector<VqsPick>&, std::source_location);
    friend VqsPickCheck VqsCheckPickedNames(VqsPickedNames&, const std::vector<VqsPick>&);

    std::unique_ptr<VqsOutsideBagHold> m_hold;
    PxVQObjectPtr m_changed;
};

// Read-locks the picks' objects in one call (in the one lock order), reads them again and
// answers whether each still has the name it was picked by, the first that went or was renamed
// being the one `picked` tells. NotLocked: the lock was refused or its wait given up (the lock
// layer told what it tells). Nothing stays held unless every pick is There. A pick without an
// object (a list's blank entry) is no pick.
VqsPickCheck VqsLockPickedNames(VqsPickedNames& picked, const std::vector<VqsPick>& picks,
                                std::source_location where = std::source_location::current());
// The same for picks whose objects the step holds already under its own locks (a switch that
// locked what it switches to): read again and compared, nothing locked or given back.
VqsPickCheck VqsCheckPickedNames(VqsPickedNames& picked, const std::vector<VqsPick>& picks);

// A test's watcher of every pick read again and found renamed or gone, told the place that
// offered it.
using VqsPickChangeWatcher = std::function<void(const std::source_location& offeredAt)>;
void VqsWatchPickChanges(VqsPickChangeWatcher watcher);

// A step that takes its own locks in the one order once the picks are read (a generation, a
// dialog that opens on the pick): the picks are locked and checked as VqsLockPickedNames does and
// their reads given back at once; a pick found changed is told and `fillAgain` shows the lists
// as they are now. True when every pick is there.
bool VqsPicksStillNamed(const std::vector<VqsPick>& picks, const std::function<void()>& fillAgain,
                        std::source_location where = std::source_location::current());
