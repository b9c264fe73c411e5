// The pack list of the host frame: one row per pack of the enterprise with its name and
// type, and an image that tells whether the pack has association data on some host. It
// adds packs, opens a pack's definition with the frame's current host and deletes packs;
// its rows follow the change notices (code 1 a host removed, 5 a pack removed, 6 a pack
// created or changed) and are worked out again at each Refresh. Its first selected row is
// the frame's current pack.
#pragma once

#include "proxy/PxVQPackInformation.h"
#include "hosts/VqsHostFrameListView.h"
#include "shell/VqsListItem.h"
#include "win/Collections.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VqsKeshPackView : public VqsHostFrameListView {
public:
    class PackItem : public VqsListItem {
    public:
        explicit PackItem(const PxVQPackInformationPtr& pack) : m_pPack(pack) {}
        // Reads the name, the type and whether some association holds data of each item, the
        // items' packs, their data and associations read together.
        static void LoadTogether(const std::vector<PackItem*>& items);
        // The same, leaving out the items whose packs another user deleted meanwhile: answers
        // those loaded.
        static std::vector<PackItem*> LoadPresent(const std::vector<PackItem*>& items);
        const char* GetText() override { return m_strName.GetString(); }
        BOOL IsTreeItem() override { return FALSE; }
        // Image 1 with association data, else image 0.
        BOOL GetOverlayImage(VqsImageRef& image) override;

        PxVQPackInformationPtr m_pPack;
        CString m_strName;
        int m_nPackType = 0;
        int m_bHasAssociationData = 0;

    private:
        // Loads the items; one whose pack is gone is left out or, unless `leaveOutGone`, tells
        // so.
        static std::vector<PackItem*> Load(const std::vector<PackItem*>& items, bool leaveOutGone);
    };

    static constexpr UINT ID_ADD_PACK = 32819;
    static constexpr UINT ID_ADD = 32774;

    VqsKeshPackView();
    ~VqsKeshPackView() override;

    // Sets the list up and lists the enterprise's packs.
    void OnInitialUpdate();
    VqsListItem* ItemFromData(LPARAM itemData) override;
    CString GetColumnText(VqsListItem* item, int column) override;
    int GetCommandState(UINT id, int* enabled, int* checked) override;
    void Refresh(VqsModel* model) override;
    int GetColumnCount() override;
    // While a sort batch is open on the view, the rows its notices change are read as it ends
    // (OnNoticesTaken), together.
    void OnObjectChanged(int hint, const PxVQObjectPtr* object, const PxVQObjectPtr* related) override;
    void OnNoticesTaken() override;
    CString GetFindTitle() override;

    PackItem* GetFirstSelectedItem();
    PackItem* FindItem(const PxVQPackInformationPtr& pack);
    void SelectItem(PackItem* item);

protected:
    void OnSelectionChanged() override;
    void OnOpenSelected() override;
    void OnDelete() override;
    void OnContextMenu(CWnd* window, CPoint point);
    void OnAddPack();

    DECLARE_MESSAGE_MAP()

private:
    PackItem* ItemOfRow(int row);
    void AppendItem(PackItem* item);
    void ReloadAllItems();
    void RemovePackItem(const PxVQObjectPtr& pack);
    void UpdatePackItem(const PxVQPackInformationPtr& pack);
    // Reads the rows the notices changed and the packs they added, together; throws the
    // repository's exceptions.
    void TakePendingRows();
    // Reads the items again and the added ones, together, and shows what they show now.
    void ReloadItems(const std::vector<PackItem*>& items, std::vector<std::unique_ptr<PackItem>>& added);

    CTypedPtrList<CPtrList, PackItem*> m_items{10};
    // The rows by their pack's object id.
    std::unordered_map<std::uint64_t, PackItem*> m_itemsByOid;
    // Rows a notice changed while a sort batch is open, read as it ends; all of them when
    // `m_bReloadAllPending`; and the packs notices added, in the order told, each once.
    std::unordered_set<PackItem*> m_reloadPending;
    bool m_bReloadAllPending = false;
    std::vector<PxVQPackInformationPtr> m_addedPending;
    std::unordered_set<std::uint64_t> m_addedPendingOids;
};
