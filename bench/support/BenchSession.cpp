/*
 * Keeps benchmark repositories in folders under the system temporary directory that persist
 * between runs, so each repository is built only once. A repository is written under a ".part"
 * name and renamed only when whole. SessionModule starts the module against its folder's COM
 * registry file and opens a session on a sample repository chosen by a SampleScale. It reopens
 * only when a different repository is asked for, and closes any open session before ending the
 * module.
 */
#include "support/BenchSession.h"

#include "repo/RepoFile.h"
#include "shell/VqsModuleStartup.h"
#include "shell/VqsSysApp.h"

#include <cstdlib>
#include <stdexcept>

namespace vqbench {

namespace fs = std::filesystem;

fs::path KeptFolder(const std::string& name)
{
    // Never emptied, so repositories made by earlier runs are found again; create_directories does
    // nothing when the folder exists.
    fs::path folder = fs::temp_directory_path() / name;
    fs::create_directories(folder);
    return folder;
}

// Made under another name and renamed when whole, so that a run stopped while making it
// leaves no file the next run would take for a finished one.
std::string KeptRepository(const fs::path& file, const std::function<vqrepo::RepoDescription()>& describe)
{
    // Any file already at that path is taken as finished; its contents are not compared with the
    // description.
    if (!fs::exists(file)) {
        const fs::path partial = file.string() + ".part";
        fs::remove(partial);
        // Leftovers of a stopped run: the partial file and the lock file made beside it.
        fs::remove(partial.string() + "-locks");
        vqrepo::CreateRepositoryFile(partial.string(), describe());
        fs::rename(partial, file);
        // The lock file is named after the path the repository was made under, so the rename
        // leaves it behind.
        fs::remove(partial.string() + "-locks");
    }
    return file.string();
}

std::string FreshCopy(const fs::path& source, const fs::path& copy)
{
    // Clears the copy and its side files, so no lock, WAL or journal file from an earlier copy
    // stays beside the fresh one; copy_file would also fail on an existing target.
    for (const char* suffix : {"", "-locks", "-locks-wal", "-locks-shm", "-wal", "-shm", "-journal"})
        fs::remove(copy.string() + suffix);
    fs::copy_file(source, copy);
    return copy.string();
}

std::string KeptSampleRepository(const fs::path& file, const vqrepo::SampleScale& scale)
{
    // The description is built only when the file has to be made.
    return KeptRepository(file, [&] { return vqrepo::SampleDescription(scale); });
}

void StartModuleIn(const fs::path& folder)
{
    // Overwrite 0 keeps a resource root the caller has already set; the registry path is always
    // pointed at this folder.
    setenv("VQ_RESOURCES", VQ_RESOURCE_ROOT, 0);
    setenv("VQ_COM_REGISTRY", (folder / "com-registry.ini").c_str(), 1);
    VqsStartModule();
    if (!VqsGetApp()->SetResourceModule("vqsysres"))
        throw std::runtime_error("the benchmark finds no resource library");
}

SessionModule::SessionModule(const std::string& folder) : m_folder(KeptFolder(folder)) { StartModuleIn(m_folder); }

SessionModule::~SessionModule()
{
    // m_open is non-empty only while a session opened by OpenSample is open.
    if (!m_open.empty())
        VqsGetApp()->CloseSession();
    VqsEndModule();
}

VqsSysApp& SessionModule::OpenSample(const vqrepo::SampleScale& scale)
{
    const std::string repository = SampleRepository(scale);
    VqsSysApp& app = *VqsGetApp();
    // The file name encodes the scale, so the same scale gives the same path and keeps the session
    // open.
    if (repository != m_open) {
        if (!m_open.empty())
            app.CloseSession();
        if (!app.OpenSession(repository.c_str(), "BENCH/USER", nullptr))
            throw std::runtime_error("the benchmark cannot open its session on " + repository);
        m_open = repository;
    }
    return app;
}

std::string SessionModule::SampleRepository(const vqrepo::SampleScale& scale) const
{
    // For systems 10, segments 20 and elementsPerSegment 100, the name is "sample-10x20x100.vqr".
    return KeptSampleRepository(m_folder / ("sample-" + std::to_string(scale.systems) + "x" +
                                            std::to_string(scale.segments) + "x" +
                                            std::to_string(scale.elementsPerSegment) + ".vqr"),
                                scale);
}

} // namespace vqbench
