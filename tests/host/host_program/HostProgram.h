// What the hosts of their own process (the programs in the folders beside this one) share: the
// module's exports found by name, a line printed as it comes, an automation controller made and
// used on the calling thread, and a view opened in a window of the host's own.
#pragma once

#include "com/ComAutomation.h"
#include "win/Types.h"

#include <dlfcn.h>

#include <functional>
#include <string>
#include <vector>

namespace hostprogram {

constexpr UINT kLockProgressDialog = 105;
constexpr UINT kRefreshCommand = 32805;

// A line on standard output, written at once: the test reads it as it comes.
void Print(const std::string& line);

// The clock moves by the module's own sleeps and pauses only (a lock wait's retries, a
// generation's start pause), not by seconds of the day. Never destroyed: the module's threads
// read it to its end.
void InstallClockMovedBySleeps();

// Names the resource library and opens a session of `user` on the repository: whether both were
// taken.
bool OpenSession(void* module, const char* repository, const char* user);

template <class Call>
Call Find(void* module, const char* name)
{
    return reinterpret_cast<Call>(dlsym(module, name));
}

// A call's answer as a line shows it: its code ("0x80004005") and, of a failure, the text the
// object left in the thread's error record.
std::string AnswerText(HRESULT answer);

// A method of the controller by name, its arguments given first to last.
HRESULT CallMethod(IDispatch* controller, const char* method, const std::vector<std::string>& arguments,
                   VARIANT* result = nullptr);

// Sets the five mandatory values of a generate set (SYS1.NTGEN) on the controller: whether each was
// taken. `eachAnswer`, when given, is told what each SetProperty answered.
bool SetMandatoryValues(IDispatch* controller, const std::function<void(HRESULT)>& eachAnswer = {},
                        const std::string& set = "SYS1.NTGEN");

// An automation controller of the calling thread, made there (CoInitialize first) and released
// there as it goes.
class Controller {
public:
    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    explicit operator bool() const { return m_dispatch != nullptr; }
    IDispatch* Dispatch() const { return m_dispatch; }

    HRESULT Call(const char* method, const std::vector<std::string>& arguments, VARIANT* result = nullptr)
    {
        return CallMethod(m_dispatch, method, arguments, result);
    }
    bool SetMandatoryValues(const std::string& set = "SYS1.NTGEN")
    {
        return hostprogram::SetMandatoryValues(m_dispatch, {}, set);
    }
    // The sink gets the controller's events until the controller goes.
    bool Advise(IDispatch* sink);

private:
    IDispatch* m_dispatch = nullptr;
    IConnectionPoint* m_events = nullptr;
};

using ViewUpdateCallBack = void (*)(const char*, UINT, BOOL, BOOL);
using ViewMessageCallBack = int (*)(const char*, const char*);
// The system view or the host view, opened on the calling thread in an MDI child of a main
// window of the host's own: its frame, null when none opened.
HWND OpenView(void* module, bool systemView, ViewUpdateCallBack update, ViewMessageCallBack message);

} // namespace hostprogram
