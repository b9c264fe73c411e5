/*
 * Keeps COM registry values as keys and named values in one INI-style file, read and written
 * through the private-profile calls. The file is the one given to SetRegistryFile or, failing
 * that, one chosen from the environment. ScopedRegistryFile swaps the file for a scope and then
 * puts the earlier choice back.
 */
#include "com/ComRegistry.h"

#include "win/LeafMutex.h"
#include "win/PrivateProfile.h"
#include "win/TemporaryFolder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace {

// Room for a value read back, terminator included.
constexpr DWORD kValueCapacity = 4096;

vqwin::LeafMutex g_mutex;
std::optional<CString> g_file;

// Worked out again on every call, so a changed environment takes effect at once. VQ_COM_REGISTRY
// names the whole path. Otherwise the folder is XDG_CONFIG_HOME, else $HOME/.config, else the
// temporary folder, followed by vqsys/com-registry.ini. Empty variables count as unset.
CString DefaultRegistryFile()
{
    if (const char* file = std::getenv("VQ_COM_REGISTRY"); file && *file)
        return file;
    std::filesystem::path folder;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
        folder = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        folder = std::filesystem::path(home) / ".config";
    else
        folder = vqwin::TemporaryFolder();
    return CString((folder / "vqsys" / "com-registry.ini").string());
}

// A null or empty value name stands for the key's default value, which is stored under the name
// "@".
const char* ValueName(const char* name) { return name && *name ? name : "@"; }

} // namespace

namespace vqcom {

void SetRegistryFile(const char* path)
{
    std::lock_guard lock(g_mutex);
    if (path)
        g_file = CString(path);
    else
        g_file.reset();
}

CString RegistryFile()
{
    std::lock_guard lock(g_mutex);
    return g_file ? *g_file : DefaultRegistryFile();
}

BOOL SetRegistryValue(const char* key, const char* name, const char* value)
{
    const CString file = RegistryFile();
    std::error_code ignored;
    // Makes the folder first so the write can create the file; an error here is not reported by
    // itself.
    std::filesystem::create_directories(std::filesystem::path(file.str()).parent_path(), ignored);
    return WritePrivateProfileStringA(key, ValueName(name), value ? value : "", file);
}

CString GetRegistryValue(const char* key, const char* name)
{
    CString value;
    GetPrivateProfileStringA(key, ValueName(name), "", value.GetBuffer(kValueCapacity), kValueCapacity,
                             RegistryFile());
    value.ReleaseBuffer();
    return value;
}

ScopedRegistryFile::ScopedRegistryFile(const char* path)
{
    {
        std::lock_guard lock(g_mutex);
        m_hadPrevious = g_file.has_value();
        if (m_hadPrevious)
            m_previous = *g_file;
    }
    SetRegistryFile(path);
}

// Restores the path that was set before, or the environment-based choice if none was set.
ScopedRegistryFile::~ScopedRegistryFile() { SetRegistryFile(m_hadPrevious ? m_previous.GetString() : nullptr); }

} // namespace vqcom
