#include "PickReach.h"

#include "support/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace {

// What fills a list of a dialog, sheet or page: the combo box's, list box's and list control's
// own calls that add a row or set what a row shows or stands for, the typed controls' and the
// option binders' fills; and a dialog's pick of what it shows by its name. A function of the
// module that fills for its callers is found by its definition (ModuleFills).
const std::set<std::string> kOfferCalls = {
    "AddString", "InsertString", "InsertItem", "SetItem", "SetItemText", "SetItemData", "SetItemDataPtr",
    "SetItemCount", "SetItemCountEx", "Fill", "SetObjects", "AddObjects", "SetItems", "VqsPickByName"};
// The same fills sent or posted as messages to the control.
const std::set<std::string> kMessageCalls = {"SendMessage", "SendDlgItemMessage", "PostMessage"};
const std::regex kFillMessage(R"(\b(?:LB|CB)_(?:ADDSTRING|INSERTSTRING|SETITEMDATA|DIR)\b|\bLVM_(?:INSERTITEM|SETITEM|SETITEMTEXT|SETITEMCOUNT)\b)");
// A name set from an expression (a constant's, a variable's or a parameter's default), and a macro.
const std::regex kNameSet(R"(\b(\w+)\s*(?:\[[^\]]*\])?\s*(?:=(?!=)|\{)\s*([^;,{}]*))");
const std::regex kMacroSet(R"(^[ \t]*#[ \t]*define[ \t]+(\w+)[ \t]+(.*))");
const std::regex kWord(R"(\w+)");
const std::regex kCalled(R"(\b(\w+)\s*\()");

bool PassesPlaceOn(const std::string& arguments)
{
    static const std::regex passes(R"((?:^|,)\s*(?:where|[\w.>-]*OfferedAt(?:\(\))?)\s*$)");
    return std::regex_search(arguments, passes);
}

bool FillsForItsCallers(const vqtest::FunctionBody& function)
{
    static const std::regex takesWhere(R"(source_location\s+where\b)");
    return std::regex_search(function.header, takesWhere);
}

// The fill message the text names, itself or by a name that holds one; empty when it names none.
std::string FillMessageIn(const std::string& text, const std::set<std::string>& names)
{
    std::smatch message;
    if (std::regex_search(text, message, kFillMessage))
        return message.str();
    for (std::sregex_iterator word(text.begin(), text.end(), kWord), end; word != end; ++word)
        if (names.count(word->str()))
            return word->str();
    return "";
}

// Whether an expression is a fill message, or a name holding one, as it is and not what a call
// answers (a cast or a choice between messages may stand around it).
bool IsFillMessage(const std::string& expression, const std::set<std::string>& names)
{
    for (std::sregex_iterator call(expression.begin(), expression.end(), kCalled), end; call != end; ++call) {
        const std::string called = (*call)[1];
        if (std::any_of(called.begin(), called.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); }))
            return false;
    }
    return !FillMessageIn(expression, names).empty();
}

// Whether a piece of text may name a fill message, by itself or by a name that holds one: a
// quick look before the slower reading.
bool MayNameFillMessage(std::string_view piece, const std::set<std::string>& names)
{
    for (const char* prefix : {"LB_", "CB_", "LVM_"})
        if (piece.find(prefix) != std::string_view::npos)
            return true;
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& name) { return piece.find(name) != std::string_view::npos; });
}

// Each piece of the text, cut after each of the characters `ends`.
void ForEachPiece(std::string_view text, const char* ends, const std::function<void(std::string_view)>& each)
{
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t end = std::min(text.find_first_of(ends, from), text.size());
        each(text.substr(from, end - from));
        from = end + 1;
    }
}

// Adds the names a source sets to a fill message, in its statements (between semicolons and
// closing braces of its code) and its macros; answers whether any was new.
bool AddNamesOfFillMessages(const std::string& code, const std::string& text, std::set<std::string>& names)
{
    bool added = false;
    const auto addSet = [&](std::string_view view, const std::regex& set) {
        if (!MayNameFillMessage(view, names))
            return;
        const std::string piece(view);
        for (std::sregex_iterator each(piece.begin(), piece.end(), set), end; each != end; ++each)
            if (IsFillMessage((*each)[2], names))
                added = names.insert((*each)[1]).second || added;
    };
    ForEachPiece(code, ";}", [&](std::string_view statement) { addSet(statement, kNameSet); });
    ForEachPiece(text, "\n", [&](std::string_view line) {
        if (line.find("define") != std::string_view::npos)
            addSet(line, kMacroSet);
    });
    return added;
}

// A source as the scans read it: its code, without comments, literals and preprocessor lines,
// and its functions.
struct ReadSource {
    std::string code;
    std::vector<vqtest::FunctionBody> bodies;
};

// Read once for every scan of the same text: the checks scan copies of the module that differ in
// a file or two.
const ReadSource& Read(const std::string& text)
{
    static std::unordered_map<std::string, ReadSource> read;
    auto found = read.find(text);
    if (found == read.end()) {
        std::string code = vqtest::CodeOnly(text);
        std::vector<vqtest::FunctionBody> bodies = vqtest::FunctionBodies(code);
        found = read.emplace(text, ReadSource{std::move(code), std::move(bodies)}).first;
    }
    return found->second;
}

// A function's own name, without the classes it belongs to: how its calls name it.
std::string UnqualifiedName(const std::string& name)
{
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

// Each call in the code that fills a list: a control's call, a call of a function that fills for
// its callers, or a message that names a fill; with the call as the check names it.
void ForEachFill(const std::string& code, const std::vector<vqtest::FunctionBody>& bodies, const ModuleFills& fills,
                 const std::function<void(const vqtest::CallInCode& call, const std::string& named)>& each)
{
    std::set<std::string> calls = kOfferCalls;
    calls.insert(fills.helpers.begin(), fills.helpers.end());
    calls.insert(kMessageCalls.begin(), kMessageCalls.end());
    vqtest::ForEachCall(code, bodies, calls, [&](const vqtest::CallInCode& call) {
        if (!kMessageCalls.count(call.name)) {
            each(call, call.name);
            return;
        }
        const std::string arguments = code.substr(call.open + 1, call.close - call.open - 1);
        if (const std::string message = FillMessageIn(arguments, fills.messageNames); !message.empty())
            each(call, call.name + "(" + message + ")");
    });
}

// A variable the function declares, or takes, as a dialog, sheet, page or wizard of any kind.
bool IsDialogIn(const vqtest::FunctionBody& function, const std::string& body, const std::string& variable)
{
    const std::regex declared(R"(\b\w*(?:Dlg|Dialog|Sheet|Page|Wizard)\b(?:\s*const)?\s*[&*]*\s*)" + variable + R"(\b)");
    return std::regex_search(function.header, declared) || std::regex_search(body, declared);
}

std::string Unspaced(std::string text)
{
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
               text.end());
    return text;
}

// "file:line:column" as file and line.
bool SplitPlace(const std::string& place, std::string& file, int& line)
{
    const std::size_t last = place.rfind(':');
    const std::size_t before = last == std::string::npos || last == 0 ? std::string::npos : place.rfind(':', last - 1);
    if (before == std::string::npos)
        return false;
    file = place.substr(0, before);
    line = std::atoi(place.substr(before + 1, last - before - 1).c_str());
    return true;
}

} // namespace

std::vector<ModuleSource> ModuleSourceTexts(const std::filesystem::path& root)
{
    std::vector<ModuleSource> sources;
    for (const std::filesystem::path& path : vqtest::ModuleSources(root))
        sources.push_back({std::filesystem::relative(path, root).generic_string(), vqtest::FileText(path)});
    return sources;
}

ModuleFills ScanModuleFills(const std::vector<ModuleSource>& sources)
{
    ModuleFills fills;
    for (bool grew = true; grew;) {
        grew = false;
        for (const ModuleSource& source : sources)
            grew = AddNamesOfFillMessages(Read(source.text).code, source.text, fills.messageNames) || grew;
    }
    // The functions that take their caller's place, each read alone. A helper may fill through
    // another: each turn finds the helpers that call those found before.
    std::vector<std::pair<std::string, std::vector<vqtest::FunctionBody>>> takers;
    for (const ModuleSource& source : sources) {
        const ReadSource& read = Read(source.text);
        for (const vqtest::FunctionBody& function : read.bodies)
            if (FillsForItsCallers(function))
                takers.push_back({read.code.substr(function.begin, function.end - function.begin),
                                  {{0, function.end - function.begin, function.name, function.header}}});
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [body, function] : takers)
            ForEachFill(body, function, fills, [&](const vqtest::CallInCode& call, const std::string&) {
                grew = fills.helpers.insert(UnqualifiedName(call.function->name)).second || grew;
            });
    }
    return fills;
}

std::vector<OfferPlace> ScanOfferPlaces(const std::string& file, const std::string& text, const ModuleFills& fills)
{
    const std::string& code = Read(text).code;
    const std::vector<vqtest::FunctionBody>& bodies = Read(text).bodies;
    std::vector<OfferPlace> places;
    std::map<const vqtest::FunctionBody*, std::size_t> placeOf;
    ForEachFill(code, bodies, fills, [&](const vqtest::CallInCode& call, const std::string& named) {
        const std::string arguments = code.substr(call.open + 1, call.close - call.open - 1);
        if (FillsForItsCallers(*call.function) || PassesPlaceOn(arguments))
            return;
        auto [at, added] = placeOf.emplace(call.function, places.size());
        if (added)
            places.push_back({file, vqtest::LineAt(code, call.function->begin), vqtest::LineAt(code, call.function->end),
                              call.function->name, {}});
        places[at->second].calls.push_back(vqtest::ReceiverBefore(code, call.nameAt) + named);
    });
    std::map<std::string, int> seen;
    for (OfferPlace& place : places)
        if (const int times = ++seen[place.function]; times > 1)
            place.function += " #" + std::to_string(times);
    return places;
}

std::vector<OfferPlace> ScanOfferPlaces(const std::string& file, const std::string& text)
{
    return ScanOfferPlaces(file, text, ScanModuleFills({{file, text}}));
}

std::vector<OfferPlace> ScanOfferPlaces(const std::filesystem::path& root)
{
    const std::vector<ModuleSource> sources = ModuleSourceTexts(root);
    const ModuleFills fills = ScanModuleFills(sources);
    std::vector<OfferPlace> places;
    for (const ModuleSource& source : sources) {
        const std::vector<OfferPlace> ofFile = ScanOfferPlaces(source.file, source.text, fills);
        places.insert(places.end(), ofFile.begin(), ofFile.end());
    }
    return places;
}

std::vector<SentMember> ScanSentMembers(const std::string& file, const std::string& text)
{
    // A field of any object set from a member of a dialog (its address, or a member of the
    // member), whatever either is called.
    static const std::regex sent(
        R"(\b(\w+\s*(?:\.|->)\s*\w+)\s*=\s*(&?\s*(\w+)\s*(?:\.|->)\s*m_\w+(?:\s*(?:\.|->)\s*\w+\b(?!\s*\())*))");
    const std::string code = vqtest::CodeOnly(text);
    std::vector<SentMember> sends;
    for (const vqtest::FunctionBody& function : vqtest::FunctionBodies(code)) {
        const std::string body = code.substr(function.begin, function.end - function.begin);
        for (std::sregex_iterator each(body.begin(), body.end(), sent), end; each != end; ++each) {
            if (IsDialogIn(function, body, (*each)[3].str()))
                sends.push_back({file, function.name, Unspaced((*each)[1].str()) + " = " + Unspaced((*each)[2].str())});
        }
    }
    return sends;
}

std::vector<SentMember> ScanSentMembers(const std::filesystem::path& root)
{
    std::vector<SentMember> sends;
    for (const ModuleSource& source : ModuleSourceTexts(root)) {
        const std::vector<SentMember> ofFile = ScanSentMembers(source.file, source.text);
        sends.insert(sends.end(), ofFile.begin(), ofFile.end());
    }
    return sends;
}

void RecordPickReached(const std::source_location& offeredAt, const std::string& row)
{
    const char* path = std::getenv("VQ_PICKS_REACHED");
    const std::string place = vqtest::PlaceOfCall(offeredAt);
    if (!path || !*path || place.empty())
        return;
    static bool emptied = false;
    std::ofstream out(path, emptied ? std::ios::app : std::ios::trunc);
    emptied = true;
    out << place << ' ' << row << '\n';
}

bool ReadPicksReached(const std::string& path, PicksReached& reached)
{
    std::ifstream in(path);
    if (!in)
        return false;
    for (std::string place, row; in >> place >> row;)
        reached.emplace(place, row);
    return true;
}

PickVerdict JudgePicks(const std::vector<OfferPlace>& offers, const std::vector<SentMember>& sends,
                       const PicksReached& reached, const std::vector<ListedWhy>& listedOffers,
                       const std::vector<ListedWhy>& listedSends)
{
    PickVerdict verdict;
    verdict.all = offers.size();
    std::map<std::string, bool> listed;
    for (const ListedWhy& each : listedOffers)
        listed[each.name] = false;
    for (const OfferPlace& offer : offers) {
        std::string row;
        for (const auto& [place, by] : reached) {
            std::string file;
            int line = 0;
            if (row.empty() && SplitPlace(place, file, line) && file == offer.file && offer.firstLine <= line &&
                line <= offer.lastLine)
                row = by;
        }
        const auto entry = listed.find(offer.Name());
        if (entry != listed.end())
            entry->second = true;
        if (!row.empty()) {
            verdict.reached.emplace_back(offer.Name(), row);
            if (entry != listed.end())
                verdict.stale.push_back(offer.Name() + " (" + row + ")");
        } else if (entry == listed.end()) {
            std::string calls;
            for (const std::string& call : offer.calls)
                calls += (calls.empty() ? "" : ", ") + call;
            verdict.unlisted.push_back(offer.Name() + " (line " + std::to_string(offer.firstLine) + ": " + calls + ")");
        }
    }
    for (const auto& [name, found] : listed)
        if (!found)
            verdict.unknown.push_back(name);
    std::map<std::string, bool> listedSent;
    for (const ListedWhy& each : listedSends)
        listedSent[each.name] = false;
    for (const SentMember& send : sends) {
        const auto entry = listedSent.find(send.Name());
        if (entry == listedSent.end())
            verdict.unlistedSends.push_back(send.Name());
        else
            entry->second = true;
    }
    for (const auto& [name, found] : listedSent)
        if (!found)
            verdict.unknownSends.push_back(name);
    return verdict;
}

std::string PickVerdict::Report() const
{
    std::ostringstream out;
    vqtest::WriteReached(out, "Lists of the module read again by a row's check", reached, all);
    const auto list = [&](const char* title, const std::vector<std::string>& names) {
        vqtest::WriteFailing(out, title, names);
    };
    list("Neither read again by a row's check nor listed in ListsNotReadAgain (give the step that acts on "
         "its pick the check and a row of PickedNameTest, or list it with why its picks need none)",
         unlisted);
    list("Listed in ListsNotReadAgain but read again by a row's check (take it off the list)", stale);
    list("Listed in ListsNotReadAgain but no function of the module has that name", unknown);
    list("Request fields set from a dialog's member that SentMembersReadAgain does not list (name the check "
         "that reads the name again, or why it names no object)",
         unlistedSends);
    list("Listed in SentMembersReadAgain but no step sets that field so", unknownSends);
    return out.str();
}
