// A repository's lock store, a lock file or the lock tables of the suite's server, that counts
// the writes it takes of lock rows and persistent locks, one lock-table transaction a write, and
// refuses the ones a test names as a trigger answering "constraint failed" does: the whole
// transaction fails, and the next one is taken again. On a file the writes of this process are
// counted (CountInThisProcess before any of its connections opens the store); on a server, every
// process's.
#pragma once

#include <string>

namespace vqtest {

class CountedLockWrites {
public:
    // Lets this process's connections to lock files opened from now on count (and children forked
    // after, each for itself).
    static void CountInThisProcess();

    explicit CountedLockWrites(const std::string& repository);
    ~CountedLockWrites();
    CountedLockWrites(const CountedLockWrites&) = delete;
    CountedLockWrites& operator=(const CountedLockWrites&) = delete;

    // Counts from none again, refusing the writes `first` to `first + times - 1` (the first write
    // is 1); `times` 0 refuses none. With `deletionsOnly`, only the transactions that delete a
    // lock row or a persistent lock count, one each, and only those are refused.
    void Arm(int first, int times, bool deletionsOnly = false);
    // The writes counted since Arm.
    int Counted() const;
    // Refuses nothing more (a file stops counting too).
    void Disarm();

private:
    void Run(const std::string& sql) const;

    std::string m_repository;
};

} // namespace vqtest
