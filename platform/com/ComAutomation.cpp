/*
 * Gives a small set of COM automation pieces: VARIANT values that carry a long or text, conversion
 * between those two kinds, a per-thread error report, and a list of event sinks. A report goes in
 * through AtlSetErrorInfo and can be taken out once through GetErrorInfo on the same thread. The
 * sink list keeps one reference on each advised IDispatch from Advise until Unadvise or the list's
 * end. Fire calls Invoke on every sink with the event's arguments.
 */
#include "com/ComAutomation.h"

#include "win/ThreadEnd.h"

#include <cstdlib>

const IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IConnectionPoint = {0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

namespace {

// The calling thread's error information, made at its first report. No thread_local object with a
// destructor: its registration with the loader, at the first report on a thread, would wait for
// the loader's lock, which a library's unload holds while its end waits for that very call.
struct ErrorInfoSlot;
ComErrorInfo& ThreadErrorInfo() { return vqwin::detail::ThreadObjectOf<ComErrorInfo, ErrorInfoSlot>(); }
// Set by a report and cleared once it is read. The slot keeps its last value, so only this flag
// says whether a report is waiting.
thread_local bool t_hasErrorInfo = false;

// Accepts an optional leading minus followed by one or more decimal digits and nothing else. "-42"
// and "7" pass; "", "-", "+5" and "4 2" fail.
bool IsNumber(const CString& text)
{
    const std::string& digits = text.str();
    if (digits.empty())
        return false;
    std::size_t start = digits[0] == '-' ? 1 : 0;
    if (start == digits.size())
        return false;
    for (std::size_t i = start; i < digits.size(); ++i)
        if (digits[i] < '0' || digits[i] > '9')
            return false;
    return true;
}

} // namespace

VARIANT VARIANT::Long(LONG value)
{
    VARIANT variant;
    variant.vt = VT_I4;
    variant.lVal = value;
    return variant;
}

// A null text becomes the empty string.
VARIANT VARIANT::Text(const char* text)
{
    VARIANT variant;
    variant.vt = VT_BSTR;
    variant.bstrVal = text ? text : "";
    return variant;
}

// Converts only between VT_I4 and VT_BSTR, plus VT_EMPTY to empty text; the flags argument is not
// read. Null pointers give E_FAIL. Any other pair, such as VT_EMPTY to VT_I4, or text that
// IsNumber rejects, gives DISP_E_TYPEMISMATCH and leaves dest unwritten. For example, a VT_BSTR
// "-42" asked for as VT_I4 gives lVal -42.
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, unsigned short, VARTYPE type)
{
    if (!dest || !source)
        return E_FAIL;
    if (type == VT_BSTR) {
        if (source->vt == VT_BSTR) {
            *dest = VARIANT::Text(source->bstrVal);
            return S_OK;
        }
        if (source->vt == VT_I4) {
            *dest = VARIANT::Text(std::to_string(source->lVal).c_str());
            return S_OK;
        }
        if (source->vt == VT_EMPTY) {
            *dest = VARIANT::Text("");
            return S_OK;
        }
    } else if (type == VT_I4) {
        if (source->vt == VT_I4) {
            *dest = VARIANT::Long(source->lVal);
            return S_OK;
        }
        // strtol runs only after IsNumber has accepted the whole text, so it never stops early on
        // a stray character.
        if (source->vt == VT_BSTR && IsNumber(source->bstrVal)) {
            *dest = VARIANT::Long(static_cast<LONG>(std::strtol(source->bstrVal, nullptr, 10)));
            return S_OK;
        }
    }
    return DISP_E_TYPEMISMATCH;
}

void AtlSetErrorInfo(const CLSID& source, const char* description, const IID& iid)
{
    // A null description is stored as empty text, and a new report replaces one that was not yet
    // read.
    ThreadErrorInfo() = ComErrorInfo{source, description ? description : "", iid};
    t_hasErrorInfo = true;
}

// Hands out the thread's report once. A second call with no report in between returns FALSE and
// leaves info as it was.
BOOL GetErrorInfo(ComErrorInfo& info)
{
    if (!t_hasErrorInfo)
        return FALSE;
    info = ThreadErrorInfo();
    t_hasErrorInfo = false;
    return TRUE;
}

CComConnectionPointSinks::~CComConnectionPointSinks() { UnadviseAll(); }

HRESULT CComConnectionPointSinks::Advise(IDispatch* sink, DWORD* cookie)
{
    if (!sink || !cookie)
        return E_POINTER;
    // The list holds this reference for as long as the sink stays listed. Each Advise takes the
    // next value of the list's counter as its cookie.
    sink->AddRef();
    *cookie = m_nextCookie++;
    m_sinks.emplace(*cookie, sink);
    return S_OK;
}

HRESULT CComConnectionPointSinks::Unadvise(DWORD cookie)
{
    auto found = m_sinks.find(cookie);
    if (found == m_sinks.end())
        return E_FAIL;
    IDispatch* sink = found->second;
    // The entry leaves the map before Release. A Release that ends the sink, or that calls back
    // into this list, therefore never finds the sink still listed.
    m_sinks.erase(found);
    sink->Release();
    return S_OK;
}

void CComConnectionPointSinks::Fire(DISPID id, std::vector<VARIANT> arguments)
{
    // DISPPARAMS lists arguments last first, so arguments {a, b} are passed as {b, a}.
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    // The loop works on a copy of the map, so a sink that advises or unadvises during its Invoke
    // does not change the map being walked.
    const std::map<DWORD, IDispatch*> sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks) {
        DISPPARAMS params{reversed.data(), static_cast<UINT>(reversed.size())};
        VARIANT result;
        sink->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result);
        VARIANT text;
        VariantChangeType(&text, &result, 0, VT_BSTR);
    }
}

void CComConnectionPointSinks::UnadviseAll()
{
    // Takes the first entry each time, because every Unadvise erases the entry it was given.
    while (!m_sinks.empty())
        Unadvise(m_sinks.begin()->first);
}
