/*
 * Finds the module's lock calls in source text, names each place, and judges a sweep's recorded
 * reach against those places. ScanLockPlaces works on the code with comments removed, walks its
 * function bodies and keeps each call of a kLockCalls name unless it passes its caller's place on;
 * the path overload does this for every module source. The sweep's entries store what they reached
 * with WriteReachedPlaces, the check loads it with ReadReachedPlaces, and JudgeReach matches each
 * "file:line:column" to a scanned name to sort places into reached, unlisted, stale, unknown and
 * unscanned.
 */
#include "LockReach.h"

#include "support/SourceScan.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// The module's lock calls: a bag's, those outside any bag (VqsLockBag::LockOutsideBag,
// VqsOutsideBagHold), and an object's or a link's own; and the lock helpers that many steps call
// (the walked paths' one ordered call, the subtree lock, the synchronisation's raise, the read of
// the names picked from lists), whose lock calls ask on behalf of their caller's place, so that
// each calling step is a place of its own.
// No other function of the module bears one of these names.
const std::set<std::string> kLockCalls = {
    "LockNode", "LockNodes", "LockAndRefreshNodes", "LockObjects", "TryLockObjects", "TakeBackSetAside",
    "TakeOverNode", "TakeOverNodes", "LockNodesTogether", "LockNodesJustRead", "LockNodesFrom", "LockOutsideBag",
    "ReadLock", "LongReadLock", "FutureUpdateLock", "WriteLock", "PersistentLock", "PlaceGenerationHold",
    "ExchangeGenerationHold", "VqsLockWalkedPaths", "LockSubtree", "LockSubtrees", "RaiseForSynchronisation",
    "AskHoldingNoWrite", "VqsLockPickedNames", "VqsPicksStillNamed"};

} // namespace

std::vector<LockPlace> ScanLockPlaces(const std::string& file, const std::string& text)
{
    // Matches an argument list whose last (or only) argument is `where`, so `VqsWriteLock, where`
    // matches while `nodes, VqsLockBag::kAny` does not.
    static const std::regex passesPlaceOn(R"((?:^|,)\s*where\s*$)");
    const std::string code = vqtest::CodeOnly(text);
    const std::vector<vqtest::FunctionBody> bodies = vqtest::FunctionBodies(code);
    std::vector<LockPlace> places;
    std::map<std::pair<std::string, std::string>, int> seen;
    vqtest::ForEachCall(code, bodies, kLockCalls, [&](const vqtest::CallInCode& call) {
        // Searches only the text between the call's parentheses, so a `where` elsewhere in the
        // function has no effect.
        if (std::regex_search(code.substr(call.open + 1, call.close - call.open - 1), passesPlaceOn))
            return;
        std::string name = vqtest::ReceiverBefore(code, call.nameAt) + call.name;
        // Counts per function and call text, so the second `m_bag.LockNode` in one function
        // becomes "m_bag.LockNode #2" while the first keeps its plain name.
        const int times = ++seen[{call.function->name, name}];
        if (times > 1)
            name += " #" + std::to_string(times);
        // Line and column of the opening parenthesis give the "file:line:column" key that
        // JudgeReach matches reached places against.
        places.push_back({file, vqtest::LineAt(code, call.open), vqtest::ColumnAt(code, call.open), call.function->name, name});
    });
    return places;
}

std::vector<LockPlace> ScanLockPlaces(const std::filesystem::path& root)
{
    std::vector<LockPlace> places;
    for (const std::filesystem::path& path : vqtest::ModuleSources(root)) {
        const std::vector<LockPlace> ofFile =
            ScanLockPlaces(std::filesystem::relative(path, root).generic_string(), vqtest::FileText(path));
        places.insert(places.end(), ofFile.begin(), ofFile.end());
    }
    return places;
}

std::string PlaceOfCall(const std::source_location& where) { return vqtest::PlaceOfCall(where); }

void WriteReachedPlaces(const SweepReach& reach, const std::string& path)
{
    // Truncates, so each write replaces the file's earlier contents; one record per line as
    // "reached|asked place row", which needs place and row free of whitespace for the read back.
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [place, row] : reach.reached)
        out << "reached " << place << ' ' << row << '\n';
    for (const auto& [place, row] : reach.asked)
        out << "asked " << place << ' ' << row << '\n';
}

bool ReadReachedPlaces(const std::string& path, SweepReach& reach)
{
    std::ifstream in(path);
    if (!in)
        return false;
    // emplace keeps the first row for a place, so when several files are read, the earliest file's
    // row wins; any word other than "reached" goes into asked.
    for (std::string what, place, row; in >> what >> place >> row;)
        (what == "reached" ? reach.reached : reach.asked).emplace(place, row);
    return true;
}

ReachVerdict JudgeReach(const std::vector<LockPlace>& scanned, const SweepReach& reach,
                        const std::vector<UnreachedLockPlace>& listed)
{
    ReachVerdict verdict;
    verdict.all = scanned.size();
    std::map<std::string, std::string> nameAt;
    for (const LockPlace& each : scanned)
        nameAt[each.file + ":" + std::to_string(each.line) + ":" + std::to_string(each.column)] = each.Name();
    std::map<std::string, std::string> rowOf;
    std::map<std::string, std::string> askedBy;
    for (const auto& [place, row] : reach.reached) {
        const auto name = nameAt.find(place);
        if (name != nameAt.end())
            rowOf.emplace(name->second, row);
        else
            verdict.unscanned.push_back(place + " (" + row + ")");
    }
    for (const auto& [place, row] : reach.asked)
        if (const auto name = nameAt.find(place); name != nameAt.end())
            askedBy.emplace(name->second, row);
    std::map<std::string, bool> listedNames;
    for (const UnreachedLockPlace& each : listed)
        listedNames[each.name] = false;
    for (const LockPlace& each : scanned) {
        const std::string name = each.Name();
        const auto row = rowOf.find(name);
        const auto entry = listedNames.find(name);
        // Marked found whether or not a row reached it, so only names matching no scanned place
        // end up unknown.
        if (entry != listedNames.end())
            entry->second = true;
        if (row != rowOf.end()) {
            verdict.reached.emplace_back(name, row->second);
            if (entry != listedNames.end())
                verdict.stale.push_back(name + " (" + row->second + ")");
        } else if (entry == listedNames.end()) {
            const auto asked = askedBy.find(name);
            // The row from asked, if any, shows a row whose call asked the store even though no
            // row reached the place.
            verdict.unlisted.push_back(name + " (line " + std::to_string(each.line) + "; " +
                                       (asked == askedBy.end() ? std::string("asked nothing of the store in a row")
                                                               : "asked the store in " + asked->second) +
                                       ")");
        }
    }
    for (const auto& [name, found] : listedNames)
        if (!found)
            verdict.unknown.push_back(name);
    return verdict;
}

std::string ReachVerdict::Report() const
{
    std::ostringstream out;
    vqtest::WriteReached(out, "Lock calls of the module reached by the sweep", reached, all);
    const auto list = [&](const char* title, const std::vector<std::string>& names) {
        vqtest::WriteFailing(out, title, names);
    };
    list("Neither reached by a row nor listed in UnreachedLockPlaces (give it a row, or list it with "
         "why no row can reach it)",
         unlisted);
    list("Listed in UnreachedLockPlaces but reached by a row (take it off the list)", stale);
    list("Listed in UnreachedLockPlaces but no lock call of the module has that name", unknown);
    list("Reached lock calls that the scan of the sources does not find", unscanned);
    return out.str();
}
