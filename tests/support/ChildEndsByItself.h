// A forked child that must end by itself: one that waits for what its parent's other threads held
// at the fork never does.
#pragma once

#include <sys/types.h>

#include <functional>

namespace vqtest {

// Waits for the forked child at most `milliseconds`: its exit status, or -1 when it had not ended
// by then and was killed.
int StatusOfChildEndingWithin(pid_t pid, int milliseconds);

// Runs `child` in a forked child that ends with 0 after it; answers whether the child ended so.
// A child that waits for what its parent's other threads held never ends: it is killed after a
// bound far beyond any machine's pace, and the answer is false.
bool ChildEndsByItself(const std::function<void()>& child);

// Forks up to `children` children one after another while another thread repeats `step`, each
// child running `child`; answers how many ended by themselves, counting up to the first that did
// not.
int ChildrenEndingByThemselves(int children, const std::function<void()>& step, const std::function<void()>& child);

} // namespace vqtest
