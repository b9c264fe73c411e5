/*
 * Finds the generate sets whose stored host name matches a host, and the model nodes they sit
 * under, reading the store in batches. VqsCollectGenSetsOfHost lists the enterprise's systems and
 * reads their current and earlier configurations. It then reads each group's option sets in one
 * call, and AddGenSets ties every generate set to its configuration and system. After a refresh,
 * every host name is read in one call, and NodeOf finds or makes the nodes of the sets that match.
 */
#include "model/VqsGenSetsOfHost.h"

#include "model/VqsModel.h"
#include "model/VqsModelNodeEnterprise.h"
#include "model/VqsModelNodeOSet.h"
#include "model/VqsModelNodeSystem.h"
#include "proxy/PxVQConfig.h"
#include "proxy/PxVQEnterprise.h"
#include "proxy/PxVQOptionSet.h"
#include "proxy/PxVQSystem.h"
#include "win/MbString.h"

#include <vector>

namespace {

constexpr const char* kHostName = "hostName";

// A configuration read on the way down, with the system it belongs to.
struct PlacedConfig {
    PxObjectPtr config;
    PxVQSystemPtr system;
};

// A generate set with the configuration and system its node goes below.
struct PlacedSet {
    PxVQGenSetPtr genSet;
    // Points into the current or old vector built in VqsCollectGenSetsOfHost; neither vector
    // changes after AddGenSets, so the pointer stays valid while the sets are used.
    const PlacedConfig* config;
    bool current;
};

void AddGenSets(const std::vector<PlacedConfig>& configs, const std::vector<std::vector<PxObjectPtr>>& lists,
                bool current, std::vector<PlacedSet>& sets)
{
    // lists[index] holds the option sets of configs[index]; an option set whose generate-set
    // pointer comes out null is skipped.
    for (std::size_t index = 0; index < configs.size(); ++index) {
        for (const PxObjectPtr& optionSet : lists[index]) {
            if (const PxVQGenSetPtr genSet{optionSet})
                sets.push_back({genSet, &configs[index], current});
        }
    }
}

std::vector<PxObjectPtr> ConfigObjects(const std::vector<PlacedConfig>& configs)
{
    std::vector<PxObjectPtr> objects;
    for (const PlacedConfig& placed : configs)
        objects.push_back(placed.config);
    return objects;
}

// The set's node below its configuration's and its system's, each made where the model has
// none; nothing is read.
VqsModelNode* NodeOf(VqsModel& model, const PlacedSet& placed)
{
    const PxVQSystemPtr& system = placed.config->system;
    // Without a system node nothing is made below it, and the set is left out.
    if (!model.GetSystemNode(system))
        return nullptr;
    // The flag from AddGenSets chooses the current or earlier configuration node the set hangs
    // under.
    const bool made = placed.current
                          ? model.GetCurConfigNode(PxVQCurConfigPtr(placed.config->config), system) != nullptr
                          : model.GetOldConfigNode(PxVQOldConfigPtr(placed.config->config), system) != nullptr;
    return made ? model.GetOptionSetNode(placed.genSet, PxVQConfigPtr(placed.config->config)) : nullptr;
}

} // namespace

bool VqsGenSetNamesHost(const char* stored, const char* hostName)
{
    // A null or empty host name never matches, and letter case is ignored: a stored "Alpha" names
    // the host "ALPHA".
    return stored && hostName && *hostName && _mbsicmp(stored, hostName) == 0;
}

void VqsCollectGenSetsOfHost(VqsModel& model, const char* hostName, PxTypedList<PxVQGenSetPtr>& genSets,
                             CObList& nodes)
{
    // Only genSets is emptied; nodes found here are appended after whatever the caller's list
    // already holds.
    genSets.RemoveAll();
    const PxVQEnterprisePtr enterprise = model.GetRootNode().GetEnterprise();
    if (!enterprise)
        return;
    PxTypedList<PxVQSystemPtr> listed;
    enterprise->GetListOfSystems(listed);
    std::vector<PxObjectPtr> systems;
    const CList<PxVQSystemPtr, const PxVQSystemPtr&>& list = listed;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        systems.push_back(list.GetNext(pos));
    const std::vector<PxObjectPtr> currents = PxVQSystem::CurConfigsOf(systems);
    const std::vector<std::vector<PxObjectPtr>> earlier = PxVQSystem::OldConfigsOf(systems);
    std::vector<PlacedConfig> current;
    std::vector<PlacedConfig> old;
    for (std::size_t index = 0; index < systems.size(); ++index) {
        const PxVQSystemPtr system(systems[index]);
        // A system without a current configuration gives a null entry here and adds nothing to
        // current.
        if (currents[index])
            current.push_back({currents[index], system});
        for (const PxObjectPtr& config : earlier[index])
            old.push_back({config, system});
    }
    std::vector<PlacedSet> sets;
    AddGenSets(current, PxVQCurConfig::OptionSetsOf(ConfigObjects(current)), true, sets);
    AddGenSets(old, PxVQOldConfig::OptionSetsOf(ConfigObjects(old)), false, sets);
    std::vector<PxObjectPtr> objects;
    for (const PlacedSet& placed : sets)
        objects.push_back(placed.genSet);
    // A set another user changed since this session read it tells its stored host name.
    PxObject::RefreshChanged(objects);
    // named[index] is the host name of sets[index], as objects was filled in the order of sets.
    const std::vector<CString> named = PxObject::AttributeTextsOf(objects, kHostName);
    for (std::size_t index = 0; index < sets.size(); ++index) {
        if (!VqsGenSetNamesHost(named[index].GetString(), hostName))
            continue;
        // A set is written only under its node's lock.
        if (VqsModelNode* node = NodeOf(model, sets[index])) {
            // A matching set whose node cannot be had goes into neither list, so each set added
            // lines up with its node.
            genSets.AddTail(sets[index].genSet);
            nodes.AddTail(node);
        }
    }
}
