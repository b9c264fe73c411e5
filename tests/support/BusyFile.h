// How long the test's own statements on a repository's file or lock file wait for another
// connection's transaction on it to end: long enough for a machine many times slower, so that
// a file busy for a moment is waited out, never taken for the answer. A race's users' sessions
// wait as long, so that no step fails for the machine's load and every verdict comes from what
// the store holds.
#pragma once

namespace vqtest {

constexpr int kBusyFileWaitMilliseconds = 60'000;

} // namespace vqtest
