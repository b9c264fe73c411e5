// A user's step that waits in line for an object another session holds: at each retry question
// of the session's locks, once the session's lock thread has handled everything up to the
// clock, the step given runs once the lock-progress box shows (the holder lets go, say); the
// module's own callback answers. Under a manual clock the lock calls' pauses move the clock
// past the quiet wait, so the box shows without a wait of the machine's time.
#pragma once

#include "model/VqsLockManager.h"
#include "model/VqsLockRetryCallback.h"
#include "model/VqsLockThread.h"
#include "proxy/PxLockErrorInfo.h"
#include "proxy/PxVQLink.h"
#include "win/Sync.h"

#include <functional>
#include <utility>

namespace vqtest {

class ShownWaitGate {
public:
    ShownWaitGate(PxVQLink& link, std::function<void()> atShownWait)
    {
        s_link = &link;
        s_atShownWait = std::move(atShownWait);
        s_ran = false;
        link.PxSetRetryFunction(&Ask);
    }
    ~ShownWaitGate()
    {
        s_atShownWait = nullptr;
        s_link->PxSetRetryFunction(&VqsLockRetryCallback);
    }
    ShownWaitGate(const ShownWaitGate&) = delete;
    ShownWaitGate& operator=(const ShownWaitGate&) = delete;

    // Whether the step ran: the box showed while the session waited for another's object.
    static bool Ran() { return s_ran; }

private:
    static int Ask(PxLockErrorInfo& info)
    {
        VqsLockThread* thread = VqsLockManager::GetInstance()->FindThreadOfLink(s_link);
        if (thread)
            vqwin::WaitUntilThreadWaits(thread->m_nThreadID);
        if (info.GetErrorCode() == PxLockHeldByOther && s_atShownWait && thread && Shown(*thread)) {
            s_ran = true;
            std::exchange(s_atShownWait, nullptr)();
        }
        return VqsLockRetryCallback(info);
    }

    static bool Shown(VqsLockThread& thread)
    {
        const HWND dialog = thread.GetProgressDlg().m_hWnd;
        return dialog && ::IsWindowVisible(dialog) && !::IsIconic(dialog);
    }

    static inline PxVQLink* s_link = nullptr;
    static inline std::function<void()> s_atShownWait;
    static inline bool s_ran = false;
};

} // namespace vqtest
