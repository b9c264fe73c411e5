// The places of the module that ask the lock store for a lock and that no row of the sweep can
// reach with another session holding what they ask for, each with the reason. Reviewed: a new
// lock call brings its row, or its line here with why no row can reach it; the reach check
// (LockReachTest.cpp) fails on a place neither reached nor listed, and on a listed one a row
// reaches. Names as the check prints them: file, function, the call as written.
#include "LockReach.h"

std::vector<UnreachedLockPlace> UnreachedLockPlaces()
{
    return {
    };
}
