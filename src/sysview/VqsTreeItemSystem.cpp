/*
 * Builds the upper rows of the directory tree: an enterprise row with system rows beneath it. Each
 * system row holds a current-configuration row and, when the view shows previous configurations, a
 * folder of old-configuration rows. The configuration rows hold business-segment link rows. Rows
 * are filled top-down through FillChildren. The enterprise reads the current configurations and
 * link counts of its new systems in one batch, and the system items take these through
 * ReadCurConfig and KnownListSize instead of querying one by one. A system caches its name,
 * description and link flags and rebuilds them in ReadTexts, which reports whether the row
 * changed; view-setting changes hide, show or remove configuration rows through
 * OnViewSettingsChanged and VqsRemoveOrReveal.
 */
#include "sysview/VqsTreeItemSystem.h"

#include "model/VqsModel.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxLSEEnterprise.h"
#include "proxy/PxObjectKind.h"
#include "proxy/PxTypedList.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/VqException.h"
#include "shell/VqsMsgBox.h"
#include "shell/VqsSysApp.h"
#include "shell/VqsTime.h"
#include "sysview/VqsDirectoryView.h"
#include "sysview/VqsTreeFolder.h"
#include "sysview/VqsTreeItemSoftLink.h"

namespace {

constexpr UINT IDS_SYSTEM_DEFINITIONS = 61462;
constexpr UINT IDS_CURRENT_CONFIGURATION = 61471;
constexpr UINT IDS_PREVIOUS_CONFIGURATIONS = 61492;
constexpr UINT IDS_GENERATED_TO = 61506;
constexpr UINT IDB_ENTERPRISE = 130;
constexpr UINT IDB_SYSTEM = 182;
constexpr UINT IDB_CONFIGURATION = 183;
constexpr UINT IDB_PREVIOUS_CONFIGURATIONS = 184;

// Loads the resource only while the caller's cache is empty, so each folder text is read once; a
// string that loads as empty is tried again on the next call.
const CString& LoadedText(UINT id, CString& text)
{
    if (text.IsEmpty())
        text.LoadString(id);
    return text;
}

// The numeric resource ID alone selects the image because the name is cleared; the result is
// always TRUE.
BOOL SetBitmap(VqsBitmapRef& bitmap, UINT id)
{
    bitmap.nID = id;
    bitmap.lpszName = nullptr;
    return TRUE;
}

// Both hidden states count alike here, so a row hidden above the root is treated like any hidden
// row.
BOOL IsHiddenState(int state) { return state == VqsTreeItem::Hidden || state == VqsTreeItem::HiddenAboveRoot; }

// Stores the value and tells whether it differed.
template <class T>
BOOL Store(T& cached, const T& value)
{
    // Comparing before assigning lets callers chain Store calls with || to learn whether any field
    // changed; for example, the same name with a new description still yields TRUE.
    if (cached == value)
        return FALSE;
    cached = value;
    return TRUE;
}

} // namespace

void VqsRemoveOrReveal(VqsConfigTreeItem* item, UINT hint)
{
    // With no shown parent the item is not removed; instead its listed parent, if it is a
    // configuration item, is made visible and given the same hint.
    if (!item->GetShownParent()) {
        if (auto* listed = dynamic_cast<VqsConfigTreeItem*>(item->GetListedParent())) {
            listed->MakeVisible();
            listed->OnViewSettingsChanged(hint);
        }
        return;
    }
    // Otherwise the parent drops the item; a null parent leaves it in place.
    if (VqsTreeItem* parent = item->GetParent())
        parent->RemoveChild(item);
}

// ---------------------------------------------------------------- enterprise

VqsTreeItemEnterprise::VqsTreeItemEnterprise(VqsDirectoryView* view, const PxVQEnterprisePtr& enterprise)
    : VqsConfigTreeItem(nullptr), m_enterprise(enterprise), m_pView(view)
{
    Register(m_enterprise);
    // The name is read at once so the row has text before it is first drawn; without an
    // application or design the name stays empty.
    RefreshTexts();
}

BOOL VqsTreeItemEnterprise::GetBitmap(VqsBitmapRef& bitmap) { return SetBitmap(bitmap, IDB_ENTERPRISE); }

void VqsTreeItemEnterprise::FillChildren(int insertRows)
{
    PxTypedList<PxVQSystemPtr> systems;
    m_enterprise->GetListOfSystems(systems);
    std::vector<PxObjectPtr> missing;
    // Only systems that have no row yet count as missing, and null entries are skipped.
    for (POSITION position = systems.GetHeadPosition(); position;) {
        const PxVQSystemPtr system = systems.GetNext(position);
        if (system && !HasChildItemOf(system))
            missing.push_back(system);
    }
    ReadAhead ahead;
    ListSizes sizes;
    // Batching is used only for two or more new systems; with one or none, ahead and sizes stay
    // empty and each system item reads for itself.
    if (missing.size() > 1)
        ReadConfigsAhead(missing, ahead, sizes);
    // The sizes and the read-ahead wrap the fill, so each VqsTreeItemSystem made inside
    // FillFromList finds its configuration and link count already read.
    MakeChildrenWithListSizes(sizes, [&] {
        WalkWithReadAhead(ahead, [&] {
            FillFromList(systems, insertRows,
                         [this](const PxVQSystemPtr& system) { return new VqsTreeItemSystem(this, system); });
        });
    });
}

void VqsTreeItemEnterprise::ReadConfigsAhead(const std::vector<PxObjectPtr>& systems, ReadAhead& ahead,
                                             ListSizes& sizes)
{
    // One entry per system, in the same order, and null where a system has no current
    // configuration.
    const std::vector<PxObjectPtr> configs = PxVQSystem::CurConfigsOf(systems);
    std::vector<PxObjectPtr> present;
    for (std::size_t index = 0; index < systems.size(); ++index) {
        // Every system gets a list, empty when it has no configuration, so ReadCurConfig takes
        // null from it rather than querying again.
        std::vector<PxObjectPtr>& list = ahead.lists[systems[index]->GetHandle().MapKey()];
        if (configs[index]) {
            list.push_back(configs[index]);
            present.push_back(configs[index]);
        }
    }
    // Counts come back only for the configurations present, in order, so they are matched with a
    // separate index. For systems A, B and C where only A and C have configurations, counts[0]
    // goes to A and counts[1] to C, and B gets no size.
    const std::vector<int> counts = PxVQConfig::CountsOfBSSoftLinks(present);
    for (std::size_t index = 0, config = 0; index < systems.size(); ++index)
        if (configs[index])
            sizes[systems[index]->GetHandle().MapKey()] = counts[config++];
}

void VqsTreeItemEnterprise::UpdateState()
{
    // A hidden row keeps its state; otherwise an enterprise with any system is Expanded once it
    // has child rows and Collapsed before that. With no systems, or no enterprise, nothing
    // changes.
    if (!IsHiddenState(GetState()) && m_enterprise && m_enterprise->CountOfItems(PxKindSystem) != 0)
        SetState(GetChildCount() ? Expanded : Collapsed);
}

// The systems about to be filled read their configurations' lists together, and what their
// segment links' folders read: Expand Branch, which fills and keeps them all, reads it at
// once; a search as it comes to them, a chunk of systems at a time in the order it goes.
void VqsTreeItemEnterprise::WalkChildren(const std::vector<VqsTreeItem*>& children, const ChildVisit& visit)
{
    // The read-ahead lives only for this walk: ConfigAwaitingFill picks which children to batch,
    // ReadBranchesAhead reads them, and the PxVQConfig ask/drop pair is handed to the walker.
    ReadAhead ahead;
    WalkReadingAhead(
        ahead, children, visit, &ConfigAwaitingFill,
        [&ahead](const std::vector<PxObjectPtr>& configs) { return ReadBranchesAhead(ahead, configs); },
        {&PxVQConfig::AskBranchesAhead, &PxVQConfig::DropBranchesAhead});
}

PxObjectPtr VqsTreeItemEnterprise::ConfigAwaitingFill(VqsTreeItem* child)
{
    // Only system rows still waiting to be filled yield a configuration; null makes the walker
    // pass the child by.
    auto* system = dynamic_cast<VqsTreeItemSystem*>(child);
    return system && AwaitsFill(system) ? PxObjectPtr(system->GetConfig()) : PxObjectPtr();
}

std::size_t VqsTreeItemEnterprise::ReadBranchesAhead(ReadAhead& ahead, const std::vector<PxObjectPtr>& configs)
{
    // One list of segment links per configuration, in the order of configs.
    const std::vector<std::vector<PxObjectPtr>> lists = PxVQConfig::BSSoftLinksOf(configs);
    std::vector<PxObjectPtr> segmentLinks;
    for (std::size_t index = 0; index < configs.size(); ++index) {
        segmentLinks.insert(segmentLinks.end(), lists[index].begin(), lists[index].end());
        // emplace keeps any list already stored for a configuration instead of replacing it.
        ahead.lists.emplace(configs[index]->GetHandle().MapKey(), lists[index]);
    }
    // The count covers the links themselves plus what their folders read; for example, 3 links
    // whose folders read 10 objects give 13.
    return segmentLinks.size() + VqsTreeFolder::ReadAheadUnder(ahead, segmentLinks);
}

VqsListView* VqsTreeItemEnterprise::GetView() { return m_pView; }

VqsTreeView* VqsTreeItemEnterprise::GetTreeView() { return m_pView; }

// Each row makes the node of its object, reading nothing: the lock of the whole model that
// ends the Refresh reads the lists they are in again, dropping the rows of what went and
// announcing what came.
void VqsTreeItemEnterprise::Reload(VqsModel& model) { ReloadChildren(model); }

BOOL VqsTreeItemEnterprise::GetObjectKind(int& kind)
{
    kind = PxKindEnterprise;
    return TRUE;
}

// Without a view, previous configurations are not shown.
BOOL VqsTreeItemEnterprise::ShowsPreviousConfigurations() { return m_pView && m_pView->ShowsPreviousConfigs(); }

// Without a view, or with any mode other than 1, rows are not sorted by type.
BOOL VqsTreeItemEnterprise::SortsByType() { return m_pView && m_pView->GetSortMode() == 1; }

BOOL VqsTreeItemEnterprise::RefreshTexts()
{
    VqsSysApp* app = VqsGetApp();
    const PxLSEEnterprisePtr design = app ? app->GetLSEEnterprise() : PxLSEEnterprisePtr();
    // Without an application or enterprise design, the texts stay as they were and FALSE is
    // returned.
    if (!design)
        return FALSE;
    // Only a change of name is reported; the display text is rebuilt on every call from the name,
    // a space and the loaded suffix.
    const BOOL changed = Store(m_strName, VqsUsesLongNames() ? design->GetLongName() : design->GetName());
    CString suffix;
    suffix.LoadString(IDS_SYSTEM_DEFINITIONS);
    m_strText = m_strName + " " + suffix;
    return changed;
}

// ---------------------------------------------------------------- system

VqsTreeItemSystem::VqsTreeItemSystem(VqsTreeItem* parent, const PxVQSystemPtr& system)
    : VqsConfigTreeItem(parent), m_system(system)
{
    Register(m_system);
    // FALSE means a new row only counts its links (see ReadLinkFlags), leaving the pending flag to
    // be read later.
    ReadTexts(FALSE);
}

BOOL VqsTreeItemSystem::GetBitmap(VqsBitmapRef& bitmap) { return SetBitmap(bitmap, IDB_SYSTEM); }

BOOL VqsTreeItemSystem::IsOpenable() { return m_system->ObjectPresent(); }

// Adding a segment is offered only while the system is present and has no segment links.
BOOL VqsTreeItemSystem::CanAddBusinessSegment() { return m_system->ObjectPresent() && !m_bHasLinks; }

PxVQConfigPtr VqsTreeItemSystem::GetConfig() { return m_curConfig; }

BOOL VqsTreeItemSystem::GetObjectKind(int& kind)
{
    kind = PxKindSystem;
    return TRUE;
}

VqsConfigTreeItem* VqsTreeItemSystem::FindCurConfigItem() { return FindChild<VqsTreeItemCurConfig>(); }

VqsTreeItemOldConfigs* VqsTreeItemSystem::FindOldConfigsItem() { return FindChild<VqsTreeItemOldConfigs>(); }

void VqsTreeItemSystem::FillChildren(int insertRows)
{
    // The current configuration is cached once it is found; while it is null, each fill asks the
    // system again.
    if (!m_curConfig)
        m_curConfig = m_system->GetCurConfig();
    VqsConfigTreeItem* current = FindTreeItem(m_curConfig);
    // A current-configuration row is added when none is found, or when the one found belongs to
    // another parent.
    if (m_curConfig && (!current || current->GetParent() != this))
        AddNewChild(new VqsTreeItemCurConfig(this, m_curConfig), insertRows);
    if (ShowsPreviousConfigurations() && !FindOldConfigsItem())
        AddNewChild(new VqsTreeItemOldConfigs(this, m_system), insertRows);
    for (POSITION position = GetChildren().GetHeadPosition(); position;) {
        VqsTreeItem* child = GetChildren().GetNext(position);
        // Children in a hidden state are filled in the same pass as this row, with the same
        // insertRows.
        if (IsHiddenState(child->GetState()))
            child->FillChildren(insertRows);
    }
}

void VqsTreeItemSystem::UpdateState()
{
    // A leaf that has links becomes Expanded when any child has a shown descendant, and Collapsed
    // otherwise. A Collapsed or Expanded row with no links becomes a leaf; hidden states are left
    // alone.
    const int state = GetState();
    if (state == Leaf && m_bHasLinks) {
        BOOL shown = FALSE;
        for (POSITION position = GetChildren().GetHeadPosition(); position && !shown;)
            shown = GetChildren().GetNext(position)->HasShownDescendant();
        SetState(shown ? Expanded : Collapsed);
    } else if ((state == Collapsed || state == Expanded) && !m_bHasLinks) {
        SetState(Leaf);
    }
}

// Repository failures leave the flags as far as they were read; a lost connection goes to
// the command. Without loaded links the pending flag needs every link read; a new item only
// counts them (a system row costs one query), and the flag is read when it is asked for or
// the texts are refreshed.
void VqsTreeItemSystem::ReadLinkFlags(BOOL readPending)
{
    BOOL pending = FALSE;
    BOOL hasLinks = FALSE;
    // pendingKnown falls only in the counting branch; every other branch leaves the pending flag
    // decided.
    BOOL pendingKnown = TRUE;
    try {
        VqsConfigTreeItem* current = FindCurConfigItem();
        // Once the current-configuration row has rows, they are the source. A pinned child alone
        // decides, and otherwise any link row with status 0 makes the system pending.
        if (current && (current->GetPinnedChild() || current->GetChildCount())) {
            hasLinks = TRUE;
            auto pendingLink = [](VqsTreeItem* item) {
                auto* link = dynamic_cast<VqsTreeItemBSSoftLink*>(item);
                return link && link->GetStatus() == 0;
            };
            if (VqsTreeItem* pinned = current->GetPinnedChild()) {
                pending = pendingLink(pinned);
            } else {
                for (POSITION position = current->GetChildren().GetHeadPosition(); position && !pending;)
                    pending = pendingLink(current->GetChildren().GetNext(position));
            }
        } else if (m_curConfig && !readPending) {
            // A size that the enterprise read ahead saves the count query; for example, a known
            // size of 0 means no links and no query.
            const std::optional<int> known = KnownListSize();
            hasLinks = (known ? *known : m_curConfig->CountOfBSSoftLinks()) > 0;
            pendingKnown = FALSE;
        } else if (m_curConfig) {
            PxTypedList<PxVQBSSoftLinkPtr> links;
            m_curConfig->GetListOfBSSoftLinks(links);
            for (POSITION position = links.GetHeadPosition(); position;) {
                PxVQBSSoftLinkPtr link = links.GetNext(position);
                // Links no longer present are skipped only when a current-configuration row
                // exists; null entries are always skipped.
                if (!link || (current && !link->ObjectPresent()))
                    continue;
                hasLinks = TRUE;
                pending = pending || link->GetState() == 0;
            }
        }
    } catch (const VqReportableException& error) {
        // Only a lost connection propagates. Other reportable failures keep whatever the locals
        // reached before the throw, and those values are stored below.
        if (VqsIsLostConnection(error))
            throw;
    }
    // The members are written only here, after the try, so a rethrown lost connection leaves the
    // previous flags untouched.
    m_bPendingLink = pending;
    m_bPendingKnown = pendingKnown;
    m_bHasLinks = hasLinks;
}

BOOL VqsTreeItemSystem::HasPendingLink()
{
    // A flag left unknown by the counting read is settled on first use by reading every link.
    if (!m_bPendingKnown)
        ReadLinkFlags(TRUE);
    return m_bPendingLink;
}

BOOL VqsTreeItemSystem::RefreshTexts() { return ReadTexts(TRUE); }

PxVQCurConfigPtr VqsTreeItemSystem::ReadCurConfig() const
{
    // No value means no read-ahead covered this system; an empty list means the batch found no
    // current configuration.
    const std::optional<std::vector<PxObjectPtr>> ahead = TakeListReadAhead(m_system);
    if (!ahead)
        return m_system->GetCurConfig();
    return ahead->empty() ? PxVQCurConfigPtr() : PxVQCurConfigPtr(ahead->front());
}

BOOL VqsTreeItemSystem::ReadTexts(BOOL readPending)
{
    if (!m_curConfig)
        m_curConfig = ReadCurConfig();
    // Store runs before || in each line so both fields are always refreshed, not just until the
    // first change.
    BOOL changed = Store(m_strName, VqsChooseName(m_system->GetName(), m_system->GetLongName()));
    changed = Store(m_strDescription, m_system->GetDescription()) || changed;
    const BOOL pending = m_bPendingLink;
    ReadLinkFlags(readPending);
    // The flag from before the read is compared, so a change of pending state also counts as a
    // change of the row.
    changed = changed || pending != m_bPendingLink;
    m_strText = VqsCutRowText(m_strName + "\t" + m_strDescription);
    return changed;
}

void VqsTreeItemSystem::OnViewSettingsChanged(UINT hint)
{
    // Turning previous configurations on adds the folder at once only to an expanded system;
    // others get it in FillChildren.
    if (ShowsPreviousConfigurations() && GetState() == Expanded && !FindOldConfigsItem())
        AddNewChild(new VqsTreeItemOldConfigs(this, m_system), TRUE);
    VqsConfigTreeItem::OnViewSettingsChanged(hint);
    // The row is redrawn after the base class has updated the children.
    UpdateRow(TRUE);
}

void VqsTreeItemSystem::Reload(VqsModel& model)
{
    // The model is asked for the system's node and the current configuration's node before the
    // children reload.
    model.GetSystemNode(m_system);
    model.GetCurConfigNode(m_curConfig, m_system);
    ReloadChildren(model);
}

// ---------------------------------------------------------------- configurations

VqsTreeItemConfig::VqsTreeItemConfig(VqsTreeItem* parent, const PxVQConfigPtr& config)
    : VqsConfigTreeItem(parent), m_config(config)
{
}

BOOL VqsTreeItemConfig::GetBitmap(VqsBitmapRef& bitmap) { return SetBitmap(bitmap, IDB_CONFIGURATION); }

void VqsTreeItemConfig::FillChildren(int insertRows)
{
    PxTypedList<PxVQBSSoftLinkPtr> links;
    ListOf(m_config, links, [this](auto& list) { m_config->GetListOfBSSoftLinks(list); });
    // IsOld is read once and given to every link row made below, so links of an old configuration
    // are made read-only.
    const BOOL old = IsOld();
    FillFromList(links, insertRows,
                 [this, old](const PxVQBSSoftLinkPtr& link) { return new VqsTreeItemBSSoftLink(this, link, old); });
}

void VqsTreeItemConfig::UpdateState()
{
    // With previous configurations off, a configuration row is hidden rather than removed.
    if (!ShowsPreviousConfigurations()) {
        if (!IsHiddenState(GetState()))
            SetState(Hidden);
        return;
    }
    // Otherwise the row has children exactly when the configuration has at least one segment link.
    ApplyHasChildren(m_config->CountOfBSSoftLinks() > 0);
}

// The option sets are shown beside the segments: with these filled, a generate set another
// user added is listed after a Refresh even when the configuration had none.
void VqsTreeItemConfig::ShowListsWhenFilled(VqsModelNodeConfig* node)
{
    // A row not filled yet, or without a node, changes nothing.
    if (node && GetChildCount())
        node->ShowChildLists();
}

VqsTreeItemCurConfig::VqsTreeItemCurConfig(VqsTreeItem* parent, const PxVQCurConfigPtr& config)
    : VqsTreeItemConfig(parent, config), m_curConfig(config)
{
    // The same configuration is also held by the base class as m_config.
    Register(m_curConfig);
}

namespace {
// The loaded texts of the two folders. Made as the library loads, not at first use: the module's end, which may use it, finds it.
CString g_currentConfigurationText;
CString g_previousConfigurationsText;
} // namespace

const char* VqsTreeItemCurConfig::GetText() { return LoadedText(IDS_CURRENT_CONFIGURATION, g_currentConfigurationText); }

BOOL VqsTreeItemCurConfig::CountsAsChild()
{
    // Even while hidden, the row counts as a child whenever its configuration has segment links.
    return !IsHiddenState(GetState()) || m_curConfig->CountOfBSSoftLinks() > 0;
}

BOOL VqsTreeItemCurConfig::CanAddBusinessSegment()
{
    // The answer is the parent's; a parent that is not a configuration item allows nothing.
    auto* parent = dynamic_cast<VqsConfigTreeItem*>(GetParent());
    return parent && parent->CanAddBusinessSegment();
}

void VqsTreeItemCurConfig::OnViewSettingsChanged(UINT hint)
{
    const BOOL shown = ShowsPreviousConfigurations();
    // With a pinned child the row stays in a hidden state either way: HiddenAboveRoot when
    // previous configurations show, Hidden otherwise.
    if (GetPinnedChild()) {
        SetState(shown ? HiddenAboveRoot : Hidden);
        VqsConfigTreeItem::OnViewSettingsChanged(hint);
        return;
    }
    if (shown) {
        // The row becomes Expanded with children and Leaf without, UpdateState may then correct
        // this, and the row is inserted if it is not listed yet.
        SetState(GetChildCount() ? Expanded : Leaf);
        UpdateState();
        if (!IsListed())
            InsertRow();
    } else {
        // The row leaves the list view. Without children it also leaves the tree, or reveals its
        // listed parent, and returns before the base handling because it may already be gone.
        SetState(Hidden);
        if (VqsListView* view = GetView())
            view->RemoveItem(this);
        if (!GetChildCount()) {
            VqsRemoveOrReveal(this, hint);
            return;
        }
    }
    VqsConfigTreeItem::OnViewSettingsChanged(hint);
    // The parent row is redrawn, since its own state depends on this row.
    if (VqsTreeItem* parent = GetParent())
        parent->UpdateRow(TRUE);
}

void VqsTreeItemCurConfig::Reload(VqsModel& model)
{
    ShowListsWhenFilled(model.GetCurConfigNode(m_curConfig, GetSystem()));
    ReloadChildren(model);
}

BOOL VqsTreeItemCurConfig::GetObjectKind(int& kind)
{
    kind = PxKindCurrentConfiguration;
    return TRUE;
}

VqsTreeItemOldConfiguration::VqsTreeItemOldConfiguration(VqsTreeItem* parent, const PxVQOldConfigPtr& config)
    : VqsTreeItemConfig(parent, config), m_oldConfig(config)
{
    Register(m_oldConfig);
    RefreshTexts();
}

BOOL VqsTreeItemOldConfiguration::IsOpenable() { return m_oldConfig->ObjectPresent(); }

void VqsTreeItemOldConfiguration::Reload(VqsModel& model)
{
    ShowListsWhenFilled(model.GetOldConfigNode(m_oldConfig, GetSystem()));
    ReloadChildren(model);
}

BOOL VqsTreeItemOldConfiguration::GetObjectKind(int& kind)
{
    kind = PxKindOldConfiguration;
    return TRUE;
}

BOOL VqsTreeItemOldConfiguration::RefreshTexts()
{
    const std::int64_t generationTime = m_oldConfig->GetGenerationTime();
    const CString fromOS = m_oldConfig->GetFromOSName();
    // The host stays "***" when there is no option set or the option set is not a generate set.
    CString host = "***";
    const PxVQOptionSetPtr optionSet = m_oldConfig->GetOptionSet();
    if (optionSet && optionSet->_IsKindOf("PxVQGenSet"))
        host = PxVQGenSetPtr(optionSet)->GetHostName();
    BOOL changed = Store(m_strHostName, host);
    changed = Store(m_strFromOSName, fromOS) || changed;
    // All three values are read and stored before the comparison, so each cached field is current
    // whatever the result.
    changed = Store(m_generationTime, generationTime) || changed;
    // Unchanged values keep the text formatted before, so no formatting is repeated.
    if (!changed)
        return FALSE;
    CString date;
    CString time;
    // %x and %X give the locale's date and time, joined by a space into the message's second
    // argument.
    FormatTime64(m_generationTime, date, "%x");
    FormatTime64(m_generationTime, time, "%X");
    m_strText.FormatMessage(IDS_GENERATED_TO, m_strHostName.GetString(), (date + " " + time).GetString(),
                            m_strFromOSName.GetString());
    return TRUE;
}

// ---------------------------------------------------------------- previous configurations

VqsTreeItemOldConfigs::VqsTreeItemOldConfigs(VqsTreeItem* parent, const PxVQSystemPtr& system)
    : VqsConfigTreeItem(parent), m_system(system)
{
}

const char* VqsTreeItemOldConfigs::GetText()
{
    return LoadedText(IDS_PREVIOUS_CONFIGURATIONS, g_previousConfigurationsText);
}

BOOL VqsTreeItemOldConfigs::GetBitmap(VqsBitmapRef& bitmap) { return SetBitmap(bitmap, IDB_PREVIOUS_CONFIGURATIONS); }

void VqsTreeItemOldConfigs::FillChildren(int insertRows)
{
    PxTypedList<PxVQOldConfigPtr> configs;
    m_system->GetListOfOldConfigs(configs);
    FillFromList(configs, insertRows,
                 [this](const PxVQOldConfigPtr& config) { return new VqsTreeItemOldConfiguration(this, config); });
}

void VqsTreeItemOldConfigs::UpdateState()
{
    if (!ShowsPreviousConfigurations()) {
        if (!IsHiddenState(GetState()))
            SetState(Hidden);
        return;
    }
    // The folder has children exactly when the system has at least one old configuration.
    ApplyHasChildren(m_system->CountOfOldConfigs() > 0);
}

void VqsTreeItemOldConfigs::OnViewSettingsChanged(UINT hint)
{
    // Turning previous configurations off removes the folder and its rows, or reveals the listed
    // parent, instead of hiding it.
    if (!ShowsPreviousConfigurations()) {
        VqsRemoveOrReveal(this, hint);
        return;
    }
    VqsConfigTreeItem::OnViewSettingsChanged(hint);
}

void VqsTreeItemOldConfigs::Reload(VqsModel& model) { ReloadChildren(model); }
