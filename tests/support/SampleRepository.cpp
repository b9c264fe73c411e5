#include "support/SampleRepository.h"

#include "proxy/PxVQLink.h"
#include "repo/RepoBuilder.h"
#include "repo/RepoFile.h"
#include "repo/RepoReader.h"
#include "support/PgTestServer.h"

#include <filesystem>

namespace vqtest {

namespace {

// The sample's first two systems, each taking every segment. The tool refuses such a
// description, so it is built here without its checks.
vqrepo::RepoDescription UnitTestEnterprise()
{
    vqrepo::RepoDescription description = vqrepo::SampleDescription();
    description.systems.resize(2);
    for (vqrepo::SystemDesc& system : description.systems) {
        system.segments.clear();
        for (const vqrepo::SegmentDesc& segment : description.segments)
            system.segments.push_back(segment.name);
    }
    return description;
}

// The folder of the repository files built once per program, which each use copies.
const TempDir& BuiltFiles()
{
    static TempDir directory;
    return directory;
}

const std::string& DefaultSampleFile()
{
    static const std::string path = [] {
        std::string file = BuiltFiles().File("sample.vqr");
        PxLink::CreateRepository(file.c_str());
        PxVQLink link;
        link.AttachSession(file.c_str(), "vqsrepo", nullptr);
        vqrepo::BuildRepository(link, UnitTestEnterprise());
        return file;
    }();
    return path;
}

} // namespace

SampleRepository::SampleRepository() : m_path(m_directory.File("sample.vqr"))
{
    std::filesystem::copy_file(DefaultSampleFile(), m_path);
}

SampleRepository::SampleRepository(const vqrepo::SampleScale& scale) : m_path(m_directory.File("sample.vqr"))
{
    NewSample(false, m_path, scale);
}

std::string NewSample(bool server, const std::string& file, const vqrepo::SampleScale& scale)
{
    const std::string kind = std::to_string(scale.systems) + "," + std::to_string(scale.segments) + "," +
                             std::to_string(scale.elementsPerSegment);
    if (server) {
        return PgTestServer::Instance().NewDatabaseOf("sample " + kind, [&](const std::string& uri) {
            vqrepo::CreateRepositoryFile(uri, vqrepo::SampleDescription(scale));
        });
    }
    // A fresh build has no companion files: the file alone is the repository.
    const std::string original = BuiltFiles().File("sample-" + kind + ".vqr");
    if (!std::filesystem::exists(original))
        vqrepo::CreateRepositoryFile(original, vqrepo::SampleDescription(scale));
    std::filesystem::copy_file(original, file);
    return file;
}

std::string NewServerRepository(const std::string& descriptionJson)
{
    return PgTestServer::Instance().NewDatabaseOf("description " + descriptionJson, [&](const std::string& uri) {
        vqrepo::CreateRepositoryFile(uri, vqrepo::ReadDescription(descriptionJson));
    });
}

} // namespace vqtest
