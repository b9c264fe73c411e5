#include "support/LockRaises.h"

#include "proxy/PxLockRaiseCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <unistd.h>

namespace vqtest {

namespace {

void FailTheTest(const std::string& raise)
{
    std::fprintf(stderr, "%s\n", raise.c_str());
    // Where this session asked: a report from a race shows no other trace of its step.
    void* frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), STDERR_FILENO);
    ADD_FAILURE() << raise;
}

} // namespace

void CheckLockRaises()
{
    setenv("VQ_CHECK_LOCK_RAISES", "1", 0);
    PxLockRaiseCheck::SetReporter(FailTheTest);
}

ExpectedLockRaises::ExpectedLockRaises()
{
    PxLockRaiseCheck::SetReporter([this](const std::string& raise) { m_raises.push_back(raise); });
}

ExpectedLockRaises::~ExpectedLockRaises() { PxLockRaiseCheck::SetReporter(FailTheTest); }

} // namespace vqtest
