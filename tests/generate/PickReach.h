// The reach of the picked-name rows (PickedNameTest.cpp). A list that a dialog, sheet or page
// fills from the repository offers names another user may rename or delete while it stands; the
// step that acts on the pick reads it again under its lock (model/VqsPickedName.h) and tells
// what changed. Every function of the module that fills such a list, or picks an object it shows
// by its name, is reached by a row whose pick another user changed (the check told it, naming the
// place that offered the pick), or is listed in ListsNotReadAgain.cpp with why its picks need no
// such check. Every request field that a step sets from a dialog's member is listed there too,
// with the check that read that name again or why it names no object.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <source_location>
#include <string>
#include <vector>

// A function of the module's sources that fills a list or picks what it shows: its file (from
// the repository root), its lines, its name and the calls that fill or pick.
struct OfferPlace {
    std::string file;
    int firstLine = 0;
    int lastLine = 0;
    std::string function;
    std::vector<std::string> calls;

    std::string Name() const { return file + " " + function; }
};

// A request field set from a dialog's member, as written.
struct SentMember {
    std::string file;
    std::string function;
    std::string assignment;

    std::string Name() const { return file + " " + function + ": " + assignment; }
};

// A source file of the module: its name (from the repository root) and its text.
struct ModuleSource {
    std::string file;
    std::string text;
};
std::vector<ModuleSource> ModuleSourceTexts(const std::filesystem::path& root);

// What fills a list beside the controls' own calls, as the module's sources define it: the
// functions that fill for their callers (they take the caller's place, `where`, and fill through
// a control's call, a fill message or another such function), by name; and the names that hold a
// fill message (a constant, a variable or a macro set to LB_ADDSTRING and the like).
struct ModuleFills {
    std::set<std::string> helpers;
    std::set<std::string> messageNames;
};
ModuleFills ScanModuleFills(const std::vector<ModuleSource>& sources);

std::vector<OfferPlace> ScanOfferPlaces(const std::filesystem::path& root);
// Those of one source file, named `file`, with what the module fills through. A function that
// passes its caller's place on (it takes `where`) fills for its callers, and a call that passes a
// place on (its last argument is `where` or a list's OfferedAt()) names the list's fill: neither is
// a place; a call of a function that fills for its callers is.
std::vector<OfferPlace> ScanOfferPlaces(const std::string& file, const std::string& text, const ModuleFills& fills);
// The same with what that file alone defines.
std::vector<OfferPlace> ScanOfferPlaces(const std::string& file, const std::string& text);
std::vector<SentMember> ScanSentMembers(const std::filesystem::path& root);
std::vector<SentMember> ScanSentMembers(const std::string& file, const std::string& text);

// A place, or a request field, and why it needs no row.
struct ListedWhy {
    const char* name;
    const char* reason;
};
std::vector<ListedWhy> ListsNotReadAgain();
std::vector<ListedWhy> SentMembersReadAgain();

// The places a run of the rows reached ("src/dir/file.cpp:123:45", where a pick found changed
// was offered), each with the first row that reached it.
using PicksReached = std::map<std::string, std::string>;
// Appends a place to the file named by VQ_PICKS_REACHED (emptied at the process's first write);
// nothing when it is not set.
void RecordPickReached(const std::source_location& offeredAt, const std::string& row);
bool ReadPicksReached(const std::string& path, PicksReached& reached);

struct PickVerdict {
    std::vector<std::pair<std::string, std::string>> reached;
    std::size_t all = 0;
    // Places neither reached nor listed; listed places a row reached; listed names that name no
    // place; request fields not listed; listed request fields that name none.
    std::vector<std::string> unlisted;
    std::vector<std::string> stale;
    std::vector<std::string> unknown;
    std::vector<std::string> unlistedSends;
    std::vector<std::string> unknownSends;

    bool Holds() const
    {
        return unlisted.empty() && stale.empty() && unknown.empty() && unlistedSends.empty() && unknownSends.empty();
    }
    std::string Report() const;
};

PickVerdict JudgePicks(const std::vector<OfferPlace>& offers, const std::vector<SentMember>& sends,
                       const PicksReached& reached, const std::vector<ListedWhy>& listedOffers,
                       const std::vector<ListedWhy>& listedSends);
