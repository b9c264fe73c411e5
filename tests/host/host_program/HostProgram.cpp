/*
 * Gives hosts their shared helpers. It finds the module's exports with dlsym through Find,
 * installs a manual clock, opens a session through two exports, and drives an automation
 * controller through IDispatch by method name. CallMethod is the one path for every method call:
 * Controller::Call and SetMandatoryValues both go through it. Controller keeps its dispatch and
 * connection point until destruction.
 */
#include "HostProgram.h"

#include "com/ComBase.h"
#include "win/Clock.h"
#include "win/Window.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace hostprogram {

void Print(const std::string& line)
{
    // One write of text and newline together, with no stdio buffering, so the line reaches the
    // reader whole and at once.
    const std::string text = line + "\n";
    (void)!write(STDOUT_FILENO, text.data(), text.size());
}

void InstallClockMovedBySleeps()
{
    auto* clock = new vqclock::ManualClock;
    // Time then passes only as the module sleeps.
    clock->SetSleepMovesClock(true);
    vqclock::Install(clock);
}

bool OpenSession(void* module, const char* repository, const char* user)
{
    // Static, so the pointer handed to VqsOpenSession stays valid after this returns.
    static int nodeHandle = 1;
    auto setResourceModule = Find<int (*)(const char*)>(module, "VqsSetResourceModule");
    auto openSession = Find<int (*)(const void*, const void*, const void*, int)>(module, "VqsOpenSession");
    // Short-circuits: a missing export, or a zero answer from either call, yields false and stops
    // the later calls.
    return setResourceModule && openSession && setResourceModule("vqsysres") &&
           openSession(repository, user, &nodeHandle, 0);
}

std::string AnswerText(HRESULT answer)
{
    char code[16];
    // For example, E_FAIL prints as "0x80004005". The unsigned cast matches %x for negative codes.
    std::snprintf(code, sizeof code, "0x%08x", static_cast<unsigned>(answer));
    std::string text = code;
    ComErrorInfo error;
    if (FAILED(answer) && GetErrorInfo(error))
        text += std::string(" ") + error.description.GetString();
    return text;
}

HRESULT CallMethod(IDispatch* controller, const char* method, const std::vector<std::string>& arguments,
                   VARIANT* result)
{
    DISPID id = 0;
    if (const HRESULT found = controller->GetIDsOfNames(method, &id); FAILED(found))
        return found;
    // IDispatch takes arguments last to first, so {"a", "b"} is passed as rgvarg {"b", "a"}.
    std::vector<VARIANT> reversed;
    for (auto at = arguments.rbegin(); at != arguments.rend(); ++at)
        reversed.push_back(VARIANT::Text(at->c_str()));
    DISPPARAMS params{reversed.data(), static_cast<UINT>(reversed.size())};
    // Gives Invoke a result slot when the caller passes none.
    VARIANT unused;
    return controller->Invoke(id, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, result ? result : &unused);
}

bool SetMandatoryValues(IDispatch* controller, const std::function<void(HRESULT)>& eachAnswer, const std::string& set)
{
    const std::pair<const char*, const char*> values[] = {
        {"LoginDetails.FTPUsername", "vq"},   {"LoginDetails.FTPPassword", "secret"},
        {"InitSystemPath.SystemPath", "/vq"}, {"Generate.EnvironmentName", "TEST"},
        {"Generate.DatabaseName", "SALESDB"}};
    bool taken = true;
    for (const auto& [name, value] : values) {
        const HRESULT answer = CallMethod(controller, "SetProperty", {set + "." + name, value});
        if (eachAnswer)
            eachAnswer(answer);
        // Calls go on after a failure, so eachAnswer hears all five answers. Any answer other than
        // S_OK, S_FALSE included, makes the result false.
        taken = answer == S_OK && taken;
    }
    return taken;
}

Controller::Controller()
{
    CoInitialize(nullptr);
    CLSID clsid{};
    void* object = nullptr;
    // m_dispatch stays null when the ProgID is unknown or creation fails, and operator bool
    // reports that.
    if (SUCCEEDED(CLSIDFromProgID("Wrenfield.AnvilorController", &clsid)) &&
        SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, &object)))
        m_dispatch = static_cast<IDispatch*>(object);
}

// The last release ends the advice too: a release is the one call a host may still make after
// it unloaded the module.
Controller::~Controller()
{
    if (m_events)
        m_events->Release();
    if (m_dispatch)
        m_dispatch->Release();
}

bool Controller::Advise(IDispatch* sink)
{
    void* events = nullptr;
    // A second Advise is refused.
    if (m_events || !m_dispatch || FAILED(m_dispatch->QueryInterface(IID_IConnectionPoint, &events)))
        return false;
    // Kept even if Advise fails below, so the destructor still releases it.
    m_events = static_cast<IConnectionPoint*>(events);
    DWORD cookie = 0;
    return SUCCEEDED(m_events->Advise(sink, &cookie));
}

HWND OpenView(void* module, bool systemView, ViewUpdateCallBack update, ViewMessageCallBack message)
{
    using OpenViewCall = HWND (*)(HWND, ViewUpdateCallBack, ViewMessageCallBack);
    auto open = Find<OpenViewCall>(module, systemView ? "VqsOpenSystemView" : "VqsOpenHostView");
    HWND main = CreateWindowEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                               nullptr, nullptr);
    HWND window = CreateWindowEx(WS_EX_MDICHILD, nullptr, systemView ? "system" : "host", WS_CHILD | WS_VISIBLE, 0, 0,
                                 800, 600, main, nullptr, nullptr, nullptr);
    // Both windows are made even when the export is missing, in which case the result is null.
    return open ? open(window, update, message) : nullptr;
}

} // namespace hostprogram
