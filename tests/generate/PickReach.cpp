#include "PickReach.h"

#include "support/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// What fills a list of a dialog, sheet or page: the combo box's, list box's and list control's
// own calls that add a row or set what a row shows or stands for, the typed controls' and the
// option binders' fills; and a dialog's pick of what it shows by its name.
const std::set<std::string> kOfferCalls = {
    "AddString", "InsertString", "InsertItem", "SetItem", "SetItemText", "SetItemData", "SetItemDataPtr",
    "SetItemCount", "SetItemCountEx", "Fill", "SetObjects", "AddObjects", "SetItems", "VqsFillGenerateHosts",
    "VqsPickByName"};
// The same fills sent as messages to the control.
const std::set<std::string> kMessageCalls = {"SendMessage", "SendDlgItemMessage"};
const std::regex kFillMessage(R"(\b(?:LB|CB)_(?:ADDSTRING|INSERTSTRING|SETITEMDATA|DIR)\b|\bLVM_(?:INSERTITEM|SETITEM|SETITEMTEXT|SETITEMCOUNT)\b)");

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

template <class Scan>
auto ScanModule(const std::filesystem::path& root, Scan scan)
{
    decltype(scan(std::string(), std::string())) all;
    for (const std::filesystem::path& path : vqtest::ModuleSources(root)) {
        const auto ofFile = scan(std::filesystem::relative(path, root).generic_string(), vqtest::FileText(path));
        all.insert(all.end(), ofFile.begin(), ofFile.end());
    }
    return all;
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

std::vector<OfferPlace> ScanOfferPlaces(const std::string& file, const std::string& text)
{
    const std::string code = vqtest::CodeOnly(text);
    const std::vector<vqtest::FunctionBody> bodies = vqtest::FunctionBodies(code);
    std::vector<OfferPlace> places;
    std::map<const vqtest::FunctionBody*, std::size_t> placeOf;
    const auto addCall = [&](const vqtest::CallInCode& call, const std::string& named) {
        auto [at, added] = placeOf.emplace(call.function, places.size());
        if (added)
            places.push_back({file, vqtest::LineAt(code, call.function->begin), vqtest::LineAt(code, call.function->end),
                              call.function->name, {}});
        places[at->second].calls.push_back(vqtest::ReceiverBefore(code, call.nameAt) + named);
    };
    std::set<std::string> calls = kOfferCalls;
    calls.insert(kMessageCalls.begin(), kMessageCalls.end());
    vqtest::ForEachCall(code, bodies, calls, [&](const vqtest::CallInCode& call) {
        const std::string arguments = code.substr(call.open + 1, call.close - call.open - 1);
        if (FillsForItsCallers(*call.function) || PassesPlaceOn(arguments))
            return;
        std::smatch message;
        if (!kMessageCalls.count(call.name))
            addCall(call, call.name);
        else if (std::regex_search(arguments, message, kFillMessage))
            addCall(call, call.name + "(" + message.str() + ")");
    });
    std::map<std::string, int> seen;
    for (OfferPlace& place : places)
        if (const int times = ++seen[place.function]; times > 1)
            place.function += " #" + std::to_string(times);
    return places;
}

std::vector<OfferPlace> ScanOfferPlaces(const std::filesystem::path& root)
{
    return ScanModule(root, [](const std::string& file, const std::string& text) { return ScanOfferPlaces(file, text); });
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
    return ScanModule(root, [](const std::string& file, const std::string& text) { return ScanSentMembers(file, text); });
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
