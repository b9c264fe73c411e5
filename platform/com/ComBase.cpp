/*
 * Implements a COM core local to the process: GUID text conversion, lookup of program ids through
 * the registry file, a per-thread initialization count, and a table of class objects registered by
 * this process. CoRegisterClassObject stores an object under a new cookie and keeps a reference,
 * and CoRevokeClassObject removes and releases it. CoGetClassObject and CoCreateInstance find an
 * object by class id and ask it for an interface. The table and its cookie counter are shared
 * across threads under g_mutex. Registration and lookup refuse a thread whose own count is zero.
 */
#include "com/ComBase.h"

#include "com/ComRegistry.h"
#include "win/LeafMutex.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IClassFactory = {0x00000001, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

namespace {

// Two braces, 32 hex digits and four dashes give 2 + 32 + 4 = 38 characters, not counting the
// terminating zero.
constexpr int kGuidTextLength = 38;

struct ClassObject {
    CLSID clsid;
    IUnknown* object;
};

vqwin::LeafMutex g_mutex;
std::map<DWORD, ClassObject> g_classObjects;
// Starts at 1, and each registration takes the next value.
DWORD g_nextCookie = 1;

// Nesting depth of CoInitialize on this thread; zero means COM is not initialized here.
thread_local int t_initializeCount = 0;

// Forms "CLSID\{...}", the key whose presence in the registry marks a class as registered.
CString ClassKey(REFCLSID clsid)
{
    char text[kGuidTextLength + 1];
    StringFromGUID2(clsid, text, sizeof text);
    return CString("CLSID\\") + text;
}

// Scans in cookie order, so when one class is registered several times the earliest registration
// still present wins. The AddRef happens while the lock is held, before a concurrent revoke can
// drop the table's reference. The caller owns the added reference and must Release it.
IUnknown* FindClassObject(REFCLSID clsid)
{
    std::lock_guard lock(g_mutex);
    for (auto& [cookie, entry] : g_classObjects) {
        if (entry.clsid == clsid) {
            entry.object->AddRef();
            return entry.object;
        }
    }
    return nullptr;
}

} // namespace

int StringFromGUID2(REFGUID guid, LPSTR buffer, int size)
{
    if (!buffer || size <= kGuidTextLength)
        return 0;
    std::snprintf(buffer, static_cast<std::size_t>(size), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  guid.Data1, guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                  guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
    return kGuidTextLength + 1;
}

// The length check and %n (which sscanf does not count among its 11 fields) together make the
// whole 38-character text, closing brace included, match the pattern. Any other text gives
// CO_E_CLASSSTRING and leaves clsid untouched.
HRESULT CLSIDFromString(LPCSTR text, CLSID* clsid)
{
    if (!clsid)
        return E_POINTER;
    unsigned parts[11];
    int consumed = 0;
    if (!text || std::strlen(text) != kGuidTextLength ||
        std::sscanf(text, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}%n", &parts[0], &parts[1], &parts[2], &parts[3],
                    &parts[4], &parts[5], &parts[6], &parts[7], &parts[8], &parts[9], &parts[10],
                    &consumed) != 11 ||
        consumed != kGuidTextLength)
        return CO_E_CLASSSTRING;
    clsid->Data1 = parts[0];
    clsid->Data2 = static_cast<WORD>(parts[1]);
    clsid->Data3 = static_cast<WORD>(parts[2]);
    for (int i = 0; i < 8; ++i)
        clsid->Data4[i] = static_cast<BYTE>(parts[3 + i]);
    return S_OK;
}

HRESULT CLSIDFromProgID(LPCSTR progId, CLSID* clsid)
{
    if (!progId || !clsid)
        return E_POINTER;
    // Reads the default value of key "<progId>\CLSID". An absent or empty value gives
    // CO_E_CLASSSTRING.
    const CString text = vqcom::GetRegistryValue(CString(progId) + "\\CLSID", nullptr);
    if (text.IsEmpty())
        return CO_E_CLASSSTRING;
    return CLSIDFromString(text, clsid);
}

HRESULT CoInitialize(LPVOID)
{
    // The first call on a thread returns S_OK and each nested call returns S_FALSE. Every call
    // adds one to the count.
    return t_initializeCount++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize()
{
    // Extra calls leave the count at zero rather than below it.
    if (t_initializeCount > 0)
        --t_initializeCount;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD, DWORD flags, DWORD* cookie)
{
    if (t_initializeCount == 0)
        return CO_E_NOTINITIALIZED;
    if (!classObject || !cookie)
        return E_POINTER;
    if (flags != REGCLS_MULTIPLEUSE)
        return E_NOTIMPL;
    // The table keeps this reference until the cookie is revoked. The context argument is not
    // read.
    classObject->AddRef();
    std::lock_guard lock(g_mutex);
    *cookie = g_nextCookie++;
    g_classObjects.emplace(*cookie, ClassObject{clsid, classObject});
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IUnknown* object = nullptr;
    {
        std::lock_guard lock(g_mutex);
        auto found = g_classObjects.find(cookie);
        if (found == g_classObjects.end())
            return CO_E_OBJNOTREG;
        object = found->second.object;
        g_classObjects.erase(found);
    }
    // Released after the lock is gone, so an object whose last Release comes back into these
    // functions does not meet g_mutex still held.
    object->Release();
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, LPVOID, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (t_initializeCount == 0)
        return CO_E_NOTINITIALIZED;
    IUnknown* classObject = FindClassObject(clsid);
    // When no live class object exists, the registry decides between a class it does not know and
    // a class that is registered but not running.
    if (!classObject)
        return vqcom::GetRegistryValue(ClassKey(clsid), nullptr).IsEmpty() ? REGDB_E_CLASSNOTREG
                                                                         : CO_E_SERVER_EXEC_FAILURE;
    const HRESULT result = classObject->QueryInterface(iid, object);
    // Drops the reference FindClassObject added; a successful QueryInterface has taken its own.
    classObject->Release();
    return result;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    IClassFactory* factory = nullptr;
    // Always goes through the class's factory, passing the outer object on to CreateInstance as
    // given.
    HRESULT result = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory, reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(result))
        return result;
    result = factory->CreateInstance(outer, iid, object);
    factory->Release();
    return result;
}
