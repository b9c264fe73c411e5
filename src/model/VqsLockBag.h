// The repository objects that one operation has locked, all with one lock kind, released
// together. A node's object counts once however many nodes lead to it.
#pragma once

#include "proxy/PxTypedList.h"
#include "proxy/PxVQObject.h"
#include "win/Collections.h"

#include <cstdint>
#include <functional>
#include <source_location>
#include <vector>

class PxLink;
class VqsModelNode;

// Lock kinds: 0 objects are only recorded, 1 read, 2 long read, 3 future update, 4 write.
enum VqsLockKind : int { VqsNoLock = 0, VqsReadLock = 1, VqsLongReadLock = 2, VqsFutureUpdateLock = 3, VqsWriteLock = 4 };

class VqsLockBag : public CObject {
public:
    explicit VqsLockBag(int kind);
    // A bag of no lock that gathers the objects for one LockObjects later, which asks their
    // presence then, all in one read: its LockNode records without asking.
    static VqsLockBag Gathering();
    // Releases until nothing is held.
    ~VqsLockBag() override;
    VqsLockBag(const VqsLockBag&) = delete;

    int GetKind() const { return m_nKind; }
    unsigned GetHoldCount() const { return static_cast<unsigned>(m_heldKinds.size()); }
    INT_PTR GetCount() const { return m_objects.GetCount(); }
    bool Contains(VqsModelNode* node) const;
    bool ContainsObject(const PxObjectPtr& object) const;

    // 1 when the node's object is held (or there is nothing to hold), 0 when refused. Here and
    // in every lock call of the bag, only a failure of the lock store's call is told as the
    // lock's (61731); a read's failure, or that of the step's own writes it takes to the store,
    // reaches the caller, whose step tells it as its own. Every lock call, of a bag or outside
    // any, asks the store on behalf of its caller's place (`where`), which the lock sweep's
    // reach check tells apart.
    int LockNode(VqsModelNode* node, std::source_location where = std::source_location::current());
    // In the one lock order, one lock call a rank of it (as LockNodesTogether locks each rank's
    // nodes, their presence read together); a refusal leaves none of its rank locked, and what
    // the ranks before were granted stays in the bag.
    int LockNodes(CObList& nodes, std::source_location where = std::source_location::current());
    // The same, the nodes read again together once all are held.
    int LockAndRefreshNodes(CObList& nodes, std::source_location where = std::source_location::current());
    // Locks every object of the bag once more, in one list call of the kind, in the one lock
    // order.
    int LockObjects(int kind, std::source_location where = std::source_location::current());
    // The same without waiting for a lock another session holds or a busy lock store: -1 when
    // one is in the way (nothing locked, nothing told), otherwise as LockObjects.
    int TryLockObjects(int kind, std::source_location where = std::source_location::current());
    // Whether the last of these calls failed telling the user why (a refusal, a repository
    // failure), rather than by a wait the user gave up.
    bool IsRefusalTold() const { return m_bRefusalTold; }
    // Unlocks every object once.
    void Release();
    // Releases everything and forgets the objects; the hold count is what it was.
    void UnlockAll();
    // Releases until nothing is held; the objects stay recorded.
    void ReleaseAll();
    // Gives every hold back for now, keeping its kind: TakeBackSetAside takes them again,
    // while a Release meanwhile forgets one of them.
    void SetAside();
    // Takes back the holds set aside, the strongest kind first; 0 when a lock is refused
    // (the lock layer has told the user), the holds not taken staying set aside.
    int TakeBackSetAside(std::source_location where = std::source_location::current());
    // The same for the holds several bags set aside, every object in the one lock order (its
    // strongest hold first), whichever bag holds it; 0 when a lock is refused (the lock layer
    // has told the user), every hold then staying set aside.
    static int TakeBackSetAside(const std::vector<VqsLockBag*>& bags, std::source_location where = std::source_location::current());
    // A raise's relock where another user's reader is in the way: every hold of `held` is set
    // aside and taken back with the bag's objects, of the bag's kind, all in the one lock order;
    // as TakeBackSetAside otherwise.
    static int RelockInOrder(VqsLockBag& bag, const std::vector<VqsLockBag*>& held,
                             std::source_location where = std::source_location::current());
    // Gives back the bag's holds, its objects staying recorded, while the other bags keep theirs
    // on the same objects. The lock store gives back a session's weakest hold on an object first:
    // the bag's holds given back alone would take the others' and leave its own. So every hold on
    // its objects goes, and the others' holds on them are taken again without waiting. -1 when
    // another session took one of them meanwhile, 0 when a lock is refused (the lock layer has
    // told the user): every hold of the others is then set aside (TakeBackSetAside).
    static int GiveBackBeneath(VqsLockBag& bag, const std::vector<VqsLockBag*>& others,
                               std::source_location where = std::source_location::current());
    // Every object of the bag, in the map's order.
    void CollectObjects(PxTypedList<PxVQObjectPtr>& objects) const;
    // Locks the node here, taking it from the other bag.
    int TakeOverNode(VqsModelNode* node, VqsLockBag& other, std::source_location where = std::source_location::current());
    // The same for every node not held here yet, with one lock call (and one release call
    // per step) for all of them.
    int TakeOverNodes(CObList& nodes, VqsLockBag& other, std::source_location where = std::source_location::current());
    // Locks every node not held here yet with one lock call, their objects' presence asked in
    // one read; a refusal leaves none of them locked.
    int LockNodesTogether(CObList& nodes, std::source_location where = std::source_location::current());
    // Which of the objects just granted are still in the repository, as a caller reads it.
    using PresenceRead = std::function<std::vector<bool>(const std::vector<PxObjectPtr>& granted)>;
    // The same for nodes the caller has just read, without asking their presence before the
    // call; after it, `readPresence` (which the caller makes its own read of them again) tells
    // which of the objects granted are still there, and those gone are given back.
    int LockNodesJustRead(CObList& nodes, const PresenceRead& readPresence, std::source_location where = std::source_location::current());
    // Locks the nodes, taking over what the other bag holds, with passing read locks on
    // their parents; the other bag ends empty of locks.
    int LockNodesFrom(CObList& nodes, VqsLockBag& other, std::source_location where = std::source_location::current());
    // Gives back the bag's holds on the node's object and forgets it.
    void Drop(VqsModelNode* node);
    // Gives back together the holds on the bag's objects no longer in the repository (those
    // the step itself deleted among them) and forgets them; a read that fails keeps them.
    void GiveBackDeleted();
    // Takes the other bag's hold count and objects; the other keeps its count and nothing.
    VqsLockBag& operator=(VqsLockBag& other);
    // 1 (after telling the user with the message, %1 the object's kind, and the views)
    // when the node's object is not in the bag; 0 when it is.
    int ReportDeleted(UINT messageId, VqsModelNode* node);
    // Tells the user with the message (%1 the object's kind; "some object" without one) that
    // another user deleted the object (VqsTellItemDeleted).
    static void TellDeleted(UINT messageId, const PxVQObjectPtr& object);

    // A lock call outside any bag, under the rules of a bag's calls: it does not wait while
    // the host's pending transaction holds locks.
    static PxLockErrorInfo LockOutsideBag(const PxVQObjectPtr& object, int kind, std::source_location where = std::source_location::current());
    static PxLockErrorInfo LockOutsideBag(PxLink& link, PxList& objects, int kind, std::source_location where = std::source_location::current());
    // Gives back one hold of the kind on each object as a bag does: one the host's open
    // transaction keeps stays with it. A give-back the lock store refuses is owed by the
    // session, never this step's failure; a lost connection throws.
    static void GiveBackOutsideBag(const PxVQObjectPtr& object, int kind);
    static void GiveBackOutsideBag(PxLink& link, PxTypedList<PxVQObjectPtr>& objects, int kind);
    // Gives back one hold on each object (as many as the list names it) now, whatever the
    // host's transaction keeps, in one unlock call: a give-back the lock store refuses is owed
    // by the session, a connection lost took the holds with it, and an object its own aborted
    // transaction made holds nothing.
    static void GiveBackTogether(PxTypedList<PxVQObjectPtr>& objects);

private:
    class Granted;

    VqsLockBag(int kind, bool askPresence);

    using ObjectMap = CMap<std::uint64_t, std::uint64_t, PxVQObjectPtr, const PxVQObjectPtr&>;

    // Forgets the objects no longer in the repository, giving back a hold of each kind.
    void PurgeDeleted(const std::vector<int>& kinds);
    // Gives back every hold of every object, which the caller then forgets.
    void GiveBackAll();
    // Gives back the holds on its objects but those given back already, and sets every hold aside.
    void SetAsideBut(PxTypedList<PxVQObjectPtr>& given);
    void CollectStoredObjects(PxTypedList<PxVQObjectPtr>& objects) const;
    void Record(const PxVQObjectPtr& object);
    void Forget(const PxVQObjectPtr& object);
    // Gives back one hold of each kind on the objects, one unlock call a kind, ignoring
    // refusals to unlock. While the host's repository transaction is open, the holds it
    // keeps (VqsHostTransactionHolds) stay with it instead.
    static void GiveBackHolds(PxTypedList<PxVQObjectPtr>& objects, const std::vector<int>& kinds);
    static void GiveBackHolds(const PxVQObjectPtr& object, const std::vector<int>& kinds);
    // Takes the strongest kind out of the list: of holds given back one at a time, the one
    // the repository keeps to the last (it gives back the weakest first).
    static int TakeStrongest(std::vector<int>& kinds);
    int LockTogether(PxTypedList<PxVQObjectPtr>& objects, const std::source_location& where,
                     const PresenceRead& readPresence = &PxObject::ArePresent);
    // Adds the objects still in the repository to the list, asking in one read.
    static void AddPresent(const std::vector<PxObjectPtr>& objects, PxTypedList<PxVQObjectPtr>& present);
    // Moves the node's object from the other bag into this one.
    int TakeOverHeld(VqsModelNode* node, VqsLockBag& other, const std::source_location& where);
    int LockObjectsOnce(int kind, bool wait, const std::source_location& where);
    // Makes the call of the lock store, noting whether it failed.
    template <class Call>
    PxLockErrorInfo CallLockStore(Call call);
    // In a catch of a lock call: tells the user that the lock failed when the lock store's call
    // did; any other failure is thrown on to the step.
    void ReportLockFailure(const VqReportableException& error);
    void AddHold(int kind);
    // The weakest kind goes first, as the repository gives a hold back.
    void DropHold();

    ObjectMap m_objects{10};
    int m_nKind;
    bool m_bAskPresence = true;
    bool m_bRefusalTold = false;
    bool m_bLockCallFailed = false;
    // The kind of each hold, and of each hold set aside.
    std::vector<int> m_heldKinds;
    std::vector<int> m_setAside;
};

// An edit's raise of what it holds for future update to the write its OK needs, tried without
// waiting (`tryRaise`: TryLockObjects): a reader of one of them (another user's Refresh) would
// keep the raise waiting while the edit holds what ranks after it. Where one is in the way,
// `relock` gives the edit's locks back and takes what OK writes again from the top of the one
// lock order, reading again what the edit judged; a refusal runs `giveBack`. 1 when OK holds
// what it writes.
int VqsRaiseOrRelock(const std::function<int()>& tryRaise, const std::function<int()>& relock,
                     const std::function<void()>& giveBack);

// Locks of one kind that a step takes outside any bag on a list of objects: held from the
// moment they are granted until the step gives them back, or until the holder ends, however
// the step ends (a refusal, a thrown failure, a lost connection).
class VqsOutsideBagHold {
public:
    VqsOutsideBagHold(PxLink& link, int kind);
    // Gives back quietly what is still held.
    ~VqsOutsideBagHold();
    VqsOutsideBagHold(const VqsOutsideBagHold&) = delete;
    VqsOutsideBagHold& operator=(const VqsOutsideBagHold&) = delete;

    // One lock call for the objects, as VqsLockBag::LockOutsideBag; held once granted.
    PxLockErrorInfo LockObjects(PxTypedList<PxVQObjectPtr>& objects, std::source_location where = std::source_location::current());
    // Gives the hold back now, as GiveBackOutsideBag does, holding nothing then.
    void GiveBack();

private:
    PxLink& m_link;
    int m_nKind;
    PxTypedList<PxVQObjectPtr> m_held;
};

// While it lives, a lock call (of a bag or outside any) that asks for the future update or the
// write of the object takes it first for update under its generation hold of `holder`
// (PxVQObject::ExchangeGenerationHold: a plain lock call is refused under that hold), in its
// turn in the one lock order, and gives that update back once its own lock of the object is
// held. A generation that synchronises under the hold it goes on with (a restart, or a start
// that took an interrupted generation's hold over) so holds its set only while a walk of the
// synchronisation holds it, never while it waits for what ranks above the set. User-interface
// thread only.
class VqsLockUnderHold {
public:
    VqsLockUnderHold(const PxVQObjectPtr& object, const CString& holder);
    ~VqsLockUnderHold();
    VqsLockUnderHold(const VqsLockUnderHold&) = delete;
    VqsLockUnderHold& operator=(const VqsLockUnderHold&) = delete;

    const PxVQObjectPtr& GetObject() const { return m_object; }
    const CString& GetHolder() const { return m_holder; }

private:
    PxVQObjectPtr m_object;
    CString m_holder;
    const VqsLockUnderHold* m_pOuter;
};
