// The sweep's repositories: the sample, SYS1 given more NT generate sets, and more hosts,
// packs and systems, each made at its small size or, for one of them, at its large size.
#include "RoundTripSweep.h"

#include "repo/RepoFile.h"
#include "repo/RepoSample.h"
#include "support/PgTestServer.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// Formats the number as at least four zero-padded digits after the prefix: ("GS", 7) gives
// "GS0007" and ("Other system ", 12) gives "Other system 0012". Text longer than the 31 characters
// the buffer holds is cut short by snprintf.
std::string Numbered(const char* prefix, int number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%s%04d", prefix, number);
    return text;
}

// Tops the system's option sets up to `sets` and never removes any, so a system that already holds
// that many gets nothing. Names count from GS0001 whatever the system already holds, and each
// place index is the position the set is about to take.
void AddGenerateSets(vqrepo::SystemDesc& system, int sets)
{
    for (int number = 1; static_cast<int>(system.optionSets.size()) < sets; ++number) {
        const std::string name = Numbered("GS", number);
        system.optionSets.push_back({system.place + ".optionSets[" + std::to_string(system.optionSets.size()) + "]",
                                     name, name, 0, "NTHOST", "Another NT generate set", {}});
    }
}

// Same pattern as AddGenerateSets: appends numbered hosts until the list holds `hosts`, each place
// naming the index it is pushed at.
void AddHosts(vqrepo::RepoDescription& description, int hosts)
{
    for (int number = 1; static_cast<int>(description.hosts.size()) < hosts; ++number) {
        vqrepo::HostDesc host;
        host.place = "hosts[" + std::to_string(description.hosts.size()) + "]";
        host.name = Numbered("HOST", number);
        host.address = host.name + ".example";
        description.hosts.push_back(host);
    }
}

// Path packs with no association: what the association views show stays the sample's.
void AddPacks(vqrepo::RepoDescription& description, int packs)
{
    // Each pack gets packType 1 and a place index equal to its position in the list after the
    // push.
    for (int number = 1; static_cast<int>(description.packs.size()) < packs; ++number) {
        vqrepo::PackDesc pack;
        pack.place = "packs[" + std::to_string(description.packs.size()) + "]";
        pack.name = Numbered("PACK", number);
        pack.packType = 1;
        description.packs.push_back(pack);
    }
}

// Copies of the sample's last system, with no previous configuration.
void AddSystems(vqrepo::RepoDescription& description, int systems)
{
    // Taken by value before the loop because push_back may reallocate the vector, which would
    // leave a reference to back() dangling. The list must not be empty, since back() is read
    // unconditionally.
    const vqrepo::SystemDesc model = description.systems.back();
    for (int number = 1; static_cast<int>(description.systems.size()) < systems; ++number) {
        vqrepo::SystemDesc system = model;
        system.place = "systems[" + std::to_string(description.systems.size()) + "]";
        system.name = Numbered("OTHER", number);
        system.longName = Numbered("Other system ", number);
        system.runtimeVersionIdentifier = Numbered("RO", number);
        system.oldConfigs.clear();
        description.systems.push_back(system);
    }
}

// A system that takes no business segment yet, where Add Business Segment is offered.
void AddNewSystem(vqrepo::RepoDescription& description)
{
    vqrepo::SystemDesc system;
    system.place = "systems[" + std::to_string(description.systems.size()) + "]";
    system.name = "NEWSYS";
    system.longName = "New system";
    system.runtimeVersionIdentifier = "RT9";
    description.systems.push_back(system);
}

// With no large one given, every kind takes its small size; otherwise only the named kind takes
// its large size.
int SizeOf(Beside beside, const Beside* large) { return large && *large == beside ? LargeSize(beside) : SmallSize(beside); }

} // namespace

const char* BesideName(Beside beside)
{
    switch (beside) {
    case Beside::GenerateSets:
        return "generate sets";
    case Beside::Hosts:
        return "hosts";
    case Beside::Packs:
        return "packs";
    case Beside::Systems:
        return "systems";
    }
    return "";
}

int SmallSize(Beside beside)
{
    switch (beside) {
    case Beside::GenerateSets:
        return 10;
    case Beside::Hosts:
        return 4;
    case Beside::Packs:
        return 100;
    case Beside::Systems:
        return 10;
    }
    return 0;
}

// The test run's growth check (VQ_SWEEP_GROWTH set) takes smaller large sizes, still far enough
// above the small ones that a statement an object shows.
int LargeSize(Beside beside)
{
    const bool check = std::getenv("VQ_SWEEP_GROWTH") != nullptr;
    switch (beside) {
    case Beside::GenerateSets:
        return check ? 100 : 400;
    case Beside::Hosts:
        return check ? 20 : 52;
    case Beside::Packs:
        return check ? 300 : 1000;
    case Beside::Systems:
        return check ? 100 : 1000;
    }
    return 0;
}

// With large == nullptr every kind is small. The generate sets go onto the first system only.
std::string SweepRepository(Store store, const vqtest::TempDir& dir, const Beside* large)
{
    vqrepo::RepoDescription description = vqrepo::SampleDescription();
    AddGenerateSets(description.systems.front(), SizeOf(Beside::GenerateSets, large));
    AddHosts(description, SizeOf(Beside::Hosts, large));
    AddPacks(description, SizeOf(Beside::Packs, large));
    // One less than the size because AddNewSystem appends one more: at the small size, AddSystems
    // fills to 9 and NEWSYS makes 10.
    AddSystems(description, SizeOf(Beside::Systems, large) - 1);
    AddNewSystem(description);
    // The file name carries the large kind's enumerator value, or -1 when none is large, so each
    // kind's repository in the same folder gets its own file.
    const std::string repository = store == Store::Server
        ? vqtest::PgTestServer::Instance().NewDatabase()
        : dir.File("sweep" + std::to_string(large ? static_cast<int>(*large) : -1) + ".vqr");
    vqrepo::CreateRepositoryFile(repository, description);
    return repository;
}

std::string SweepCopy(Store store, const vqtest::TempDir& dir, const std::string& repository)
{
    // Counts across every call in the process, so each copy gets a name no earlier copy used, in
    // either store.
    static int copies = 0;
    const std::string copy = "sweepcopy" + std::to_string(++copies);
    if (store == Store::Server) {
        vqtest::PgTestServer& server = vqtest::PgTestServer::Instance();
        // PostgreSQL makes the new database as a file-level copy of the template, and it refuses
        // when other sessions are connected to the template database.
        server.Run("postgres", "CREATE DATABASE " + copy + " TEMPLATE " +
                                   vqtest::PgTestServer::DatabaseOf(repository) + " STRATEGY FILE_COPY");
        return server.Uri(copy);
    }
    const std::string file = dir.File(copy + ".vqr");
    // copy_file with default options fails when the target already exists, so the counter's unique
    // names matter here too.
    std::filesystem::copy_file(repository, file);
    return file;
}
