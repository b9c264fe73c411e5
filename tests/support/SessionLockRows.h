// The rows a session's locks take in a repository's lock store (its lock file, or its tables on the
// suite's server), read from outside the session, as another program would.
#pragma once

#include <cstdint>
#include <string>

namespace vqtest {

// "oid:kind x holds" for each row of the session's locks, in key order, separated by spaces.
std::string SessionLockRows(const std::string& repository, std::int64_t session);

// How many of the session's locks on objects (a claim's or a mark's slot apart) are writes.
int SessionWriteLocks(const std::string& repository, std::int64_t session);

} // namespace vqtest
