// How long the test's own statements on a repository's file or lock file wait for another
// connection's transaction on it to end: long enough for a machine many times slower, so that
// a file busy for a moment is waited out, never taken for the answer.
#pragma once

namespace vqtest {

constexpr int kBusyFileWaitMilliseconds = 60'000;

} // namespace vqtest
