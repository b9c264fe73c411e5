// The sweep's reach: which of the module's places that ask the lock store for a lock its rows
// reach with another session holding what the place asks for. The sweep's two entries (file and
// server) each write the places they reached; the reach check then scans the module's sources
// for every such place and fails on one that no row reached and the reviewed list of unreached
// places (UnreachedLockPlaces.cpp) does not name, and on a listed one that a row reaches.
#pragma once

#include <filesystem>
#include <map>
#include <source_location>
#include <string>
#include <vector>

// A place in the module's sources that asks the store for a lock: a lock call of a bag, one
// outside any bag, or an object's own lock call (a persistent lock, a generation hold). Named by
// its file (from the repository root), the function it is written in and the call as written
// there (its receiver and name), "#2" and on for the same call again in that function: a name
// that lines added or moved elsewhere leave as it is.
struct LockPlace {
    std::string file;
    // Where its opening parenthesis stands, as the compiler tells the place of a call.
    int line = 0;
    int column = 0;
    std::string function;
    std::string call;

    std::string Name() const { return file + " " + function + ": " + call; }
};

// Every such place in the module's sources under `root`/src.
std::vector<LockPlace> ScanLockPlaces(const std::filesystem::path& root);
// The places in the text of one source file, named `file`. A call that passes on its caller's
// place (its last argument `where`: a lock layer's own call) is its caller's, not a place.
std::vector<LockPlace> ScanLockPlaces(const std::string& file, const std::string& text);

// "src/dir/file.cpp:123:45" for the source location of a lock call, whichever way the compiler
// named the file (absolute, or relative to the build folder); empty for a place outside src/.
std::string PlaceOfCall(const std::source_location& where);

// A place that no row of the sweep can reach, and why.
struct UnreachedLockPlace {
    const char* name;
    const char* reason;
};
std::vector<UnreachedLockPlace> UnreachedLockPlaces();

// The places a run of the sweep reached ("src/dir/file.cpp:123:45"), each with the first row
// that reached it; and those whose calls asked the store at all, another session holding what
// they asked for or not.
using ReachedPlaces = std::map<std::string, std::string>;
struct SweepReach {
    ReachedPlaces reached;
    ReachedPlaces asked;
};
void WriteReachedPlaces(const SweepReach& reach, const std::string& path);
// Adds those a file written so holds; false when it cannot be read.
bool ReadReachedPlaces(const std::string& path, SweepReach& reach);

struct ReachVerdict {
    // The scanned places reached, with the row that reached each.
    std::vector<std::pair<std::string, std::string>> reached;
    std::size_t all = 0;
    // Scanned places neither reached nor listed; listed places that a row reached; listed names
    // that name no scanned place; reached calls that the scan does not know.
    std::vector<std::string> unlisted;
    std::vector<std::string> stale;
    std::vector<std::string> unknown;
    std::vector<std::string> unscanned;

    bool Holds() const { return unlisted.empty() && stale.empty() && unknown.empty() && unscanned.empty(); }
    // The count of places reached against all, the places reached, and what fails.
    std::string Report() const;
};

// An unreached place is told with the row that made its call ask the store, if one did.
ReachVerdict JudgeReach(const std::vector<LockPlace>& scanned, const SweepReach& reach,
                        const std::vector<UnreachedLockPlace>& listed);
