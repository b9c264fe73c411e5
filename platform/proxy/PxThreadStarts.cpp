/*
 * One process-wide atomic flag: Refuse sets it, Allow clears it, Refused reads it.
 */
#include "proxy/PxThreadStarts.h"

#include <atomic>

namespace {
std::atomic<bool> g_refused{false};
}

void PxThreadStarts::Refuse() noexcept { g_refused = true; }

void PxThreadStarts::Allow() noexcept { g_refused = false; }

bool PxThreadStarts::Refused() noexcept { return g_refused; }
