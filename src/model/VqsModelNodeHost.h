// The enterprise's hosts and packs, and the association of a pack with each host.
#pragma once

#include "model/VqsModelNodeList.h"
#include "proxy/PxVQHostInformation.h"
#include "proxy/PxVQHostPackData.h"
#include "proxy/PxVQPackInformation.h"
#include "proxy/PxVQTypes.h"

#include <cstddef>
#include <optional>
#include <vector>

class VqsModelNodePackAssociation;

class VqsModelNodeHost : public VqsModelNode {
public:
    VqsModelNodeHost(VqsModelNode* parent, const PxVQHostInformationPtr& host) : VqsModelNode(parent, host) {}

    PxVQHostInformationPtr GetHostInformation() const { return VqsObjectOf<PxVQHostInformationPtr>(this); }
    // The host's name while its object is present; empty otherwise.
    CString GetName() const;
    // Read from the repository once; the node keeps it while it lives.
    VQHostType GetHostType();

    // Code 1 with the host alone.
    void NotifyViews() override;
    CString GetDescription() override;
    PxVQObjectPtr GetObject() const override { return Object(); }
    // For its own object, the root's path first (the root and every pack for the host).
    int LockPath(VqsLockBag& bag, const PxVQObjectPtr& target) override;
    int GetKind() const override { return VqsKindHost; }

private:
    VQHostType m_hostType = VQHostNT;
    int m_bHostTypeRead = 0;
};

class VqsModelNodePack : public VqsModelNode {
public:
    // Reads the pack's name and type.
    VqsModelNodePack(VqsModelNode* parent, const PxVQPackInformationPtr& pack);
    ~VqsModelNodePack() override;

    PxVQPackInformationPtr GetPackInformation() const { return VqsObjectOf<PxVQPackInformationPtr>(this); }
    const CString& GetName() const { return m_strName; }
    VQPackType GetPackType() const { return m_packType; }
    // Stores the type on the pack (in the caller's transaction), keeps it and tells the
    // views.
    void SetPackType(VQPackType type);
    void LoadPackAssociations(int mode);
    bool AssociationsLoaded() const { return m_associations.loaded != 0; }
    void GetPackAssociationNodes(CObList& out) const;
    std::size_t CountPackAssociationNodes() const { return static_cast<std::size_t>(m_associations.GetCount()); }
    VqsModelNodePackAssociation* FindPackAssociationNode(const PxObjectPtr& data) const;
    // The loaded association with the host (null for none), the hosts of all of them read
    // together.
    VqsModelNodePackAssociation* FindAssociationWithHost(const PxVQHostInformationPtr& host) const;
    VqsModelNodePackAssociation* FindOrCreatePackAssociationNode(const PxVQHostPackDataPtr& data, bool notify,
                                                                 VqsModelNodePackAssociation* after = nullptr);

    void LoadChildren(int mode) override { LoadPackAssociations(mode); }
    void ReadChildListsAhead(const std::vector<VqsModelNode*>& peers, VqsListsAhead& ahead) const override;
    void GetChildren(CObList& out) override { GetPackAssociationNodes(out); }
    void RemoveChild(VqsModelNode* child) override;
    // Code 5 with the pack alone.
    void NotifyViews() override;
    // Hosts with association data, current and previous uses in options.
    CString GetDescription() override;
    PxVQObjectPtr GetObject() const override { return Object(); }
    int LockPath(VqsLockBag& bag, const PxVQObjectPtr& target) override;
    int GetKind() const override { return VqsKindPack; }

protected:
    // Takes the name and type again, then tells the views.
    void OnRefreshed() override;

private:
    VqsNodeList<VqsModelNodePackAssociation> m_associations;
    CString m_strName;
    VQPackType m_packType = VQPackNotDefined;
};

class VqsModelNodePackAssociation : public VqsModelNode {
public:
    VqsModelNodePackAssociation(VqsModelNode* parent, const PxVQHostPackDataPtr& data) : VqsModelNode(parent, data) {}

    PxVQHostPackDataPtr GetHostPackData() const { return VqsObjectOf<PxVQHostPackDataPtr>(this); }
    // The associated host, read at first use.
    PxVQHostInformationPtr GetHostInformation() const;
    // The hosts of those of the nodes not read yet, in one read.
    static void ReadHostsAhead(const std::vector<VqsModelNodePackAssociation*>& nodes);
    PxVQObjectPtr GetObject() const override { return Object(); }
    // For a pack target, the host's path decides after the association is locked.
    int LockPath(VqsLockBag& bag, const PxVQObjectPtr& target) override;
    // The data's four platform associations, which come and go with it: read once a node.
    void GetObjectsShownWith(std::vector<PxObjectPtr>& out) const override;
    // Those of every peer not read yet, in one read.
    void ReadObjectsShownWithAhead(const std::vector<VqsModelNode*>& peers) const override;
    // The data is a member of its pack's list, its associations members of the data's lists.
    bool LiesBelowParent() const override { return true; }
    int GetKind() const override { return VqsKindPackAssociation; }

private:
    mutable std::optional<PxVQHostInformationPtr> m_host;
    mutable std::optional<PxVQHostPackData::Associations> m_associations;
};

// Whether the pack has data on some host (an NT, Unix or Tarsk association holding some).
bool PackHasAssociationData(const PxVQPackInformationPtr& pack);
// The same of several packs, and whether each host's data holds such an association: the
// packs' lists of data, the associations of all the data and what those hold read a list at a
// time, whatever the hosts.
std::vector<bool> PacksHaveAssociationData(const std::vector<PxVQPackInformationPtr>& packs);
std::vector<bool> DataHoldAssociations(const std::vector<PxObjectPtr>& data);
bool PackAssociationNTHasData(const PxVQKeshPackAssociationNTPtr& association);
bool PackAssociationUnixHasData(const PxVQKeshPackAssociationUnixPtr& association);
bool PackAssociationTarskHasData(const PxVQKeshPackAssociationTarskPtr& association);
