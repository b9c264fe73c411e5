#include "LockReach.h"

#include <algorithm>
#include <cctype>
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

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with its comments, literals and preprocessor lines made blanks, its lines kept.
std::string CodeOnly(const std::string& text)
{
    std::string code = text;
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to && at < code.size(); ++at)
            if (code[at] != '\n')
                code[at] = ' ';
    };
    bool lineStart = true;
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        if (lineStart && c == '#') {
            std::size_t end = at;
            while (end < code.size() && (code[end] != '\n' || (end > 0 && code[end - 1] == '\\')))
                ++end;
            blank(at, end);
            at = end;
            continue;
        }
        if (c == '\n')
            lineStart = true;
        else if (!std::isspace(static_cast<unsigned char>(c)))
            lineStart = false;
        if (code.compare(at, 2, "//") == 0) {
            const std::size_t end = code.find('\n', at);
            blank(at, end);
            at = end == std::string::npos ? code.size() : end;
        } else if (code.compare(at, 2, "/*") == 0) {
            const std::size_t end = std::min(code.find("*/", at + 2), code.size() - 2) + 2;
            blank(at, end);
            at = end;
        } else if (c == 'R' && code.compare(at + 1, 1, "\"") == 0 && (at == 0 || !IsWordChar(code[at - 1]))) {
            const std::size_t open = code.find('(', at);
            const std::string close = ")" + code.substr(at + 2, open - at - 2) + "\"";
            const std::size_t end = code.find(close, open) + close.size();
            blank(at, end);
            at = end;
        } else if (c == '"' || (c == '\'' && (at == 0 || !std::isxdigit(static_cast<unsigned char>(code[at - 1]))))) {
            std::size_t end = at + 1;
            while (end < code.size() && code[end] != c)
                end += code[end] == '\\' ? 2 : 1;
            blank(at, end + 1);
            at = end + 1;
        } else {
            ++at;
        }
    }
    return code;
}

int LineAt(const std::string& code, std::size_t at)
{
    return 1 + static_cast<int>(std::count(code.begin(), code.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

int ColumnAt(const std::string& code, std::size_t at)
{
    const std::size_t lineStart = at == 0 ? std::string::npos : code.rfind('\n', at - 1);
    return static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
}

std::size_t MatchingParenthesis(const std::string& code, std::size_t open)
{
    int depth = 0;
    for (std::size_t at = open; at < code.size(); ++at) {
        depth += code[at] == '(' ? 1 : code[at] == ')' ? -1 : 0;
        if (depth == 0)
            return at;
    }
    return code.size();
}

bool IsMacroName(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The function a header declares: the first name before a parenthesis that is no macro's
// (a class-implementing macro without its semicolon may stand before it).
std::string DeclaredName(const std::string& header)
{
    static const std::regex named(R"(((?:~?\w+\s*::\s*)*~?\w+)\s*\()");
    for (std::sregex_iterator each(header.begin(), header.end(), named), end; each != end; ++each) {
        std::string name = (*each)[1];
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                   name.end());
        if (!IsMacroName(name))
            return name;
    }
    return "?";
}

struct Scope {
    enum Kind { Namespace, Class, Function, Block } kind;
    std::string name;
};

// The functions of the text, by where their bodies start and end.
struct FunctionBody {
    std::size_t begin;
    std::size_t end;
    std::string name;
};

std::vector<FunctionBody> FunctionBodies(const std::string& code)
{
    static const std::regex classHead(R"(\b(?:class|struct|union)\s+(?:\w+\s+)*?((?:\w+::)*\w+)\s*(?:final\s*)?(?::[^{]*)?$)");
    static const std::regex namespaceHead(R"(^\s*(?:inline\s+)?namespace\b|^\s*extern\s*$)");
    std::vector<FunctionBody> bodies;
    std::vector<Scope> scopes;
    std::vector<std::size_t> opened;
    std::size_t headerStart = 0;
    const auto inFunction = [&] {
        return std::any_of(scopes.begin(), scopes.end(), [](const Scope& scope) { return scope.kind == Scope::Function; });
    };
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '{') {
            Scope scope{Scope::Block, ""};
            if (!inFunction()) {
                const std::string header = code.substr(headerStart, at - headerStart);
                std::smatch head;
                if (std::regex_search(header, namespaceHead)) {
                    scope.kind = Scope::Namespace;
                } else if (header.find('(') == std::string::npos && std::regex_search(header, head, classHead)) {
                    scope = {Scope::Class, head[1]};
                } else if (const std::size_t open = header.find('(');
                           open != std::string::npos && header.find('=') > open) {
                    scope = {Scope::Function, DeclaredName(header)};
                    std::string qualifier;
                    for (const Scope& outer : scopes)
                        if (outer.kind == Scope::Class)
                            qualifier += outer.name + "::";
                    if (scope.name.find("::") == std::string::npos)
                        scope.name = qualifier + scope.name;
                }
            }
            scopes.push_back(scope);
            opened.push_back(at);
            headerStart = at + 1;
        } else if (c == '}' && !scopes.empty()) {
            if (scopes.back().kind == Scope::Function)
                bodies.push_back({opened.back(), at, scopes.back().name});
            scopes.pop_back();
            opened.pop_back();
            headerStart = at + 1;
        } else if (c == ';' && !inFunction()) {
            headerStart = at + 1;
        }
    }
    return bodies;
}

// The receiver a call's name follows, as written ("m_pSheet->m_bag.", "VqsLockBag::").
std::string ReceiverBefore(const std::string& code, std::size_t name)
{
    std::size_t start = name;
    for (;;) {
        std::size_t at = start;
        while (at > 0 && std::isspace(static_cast<unsigned char>(code[at - 1])))
            --at;
        std::size_t separator = at;
        if (at >= 1 && code[at - 1] == '.')
            separator = at - 1;
        else if (at >= 2 && (code.compare(at - 2, 2, "->") == 0 || code.compare(at - 2, 2, "::") == 0))
            separator = at - 2;
        else
            break;
        std::size_t word = separator;
        while (word > 0 && IsWordChar(code[word - 1]))
            --word;
        if (word == separator)
            break;
        start = word;
    }
    std::string receiver = code.substr(start, name - start);
    receiver.erase(std::remove_if(receiver.begin(), receiver.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                   receiver.end());
    return receiver;
}

std::string FileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

std::vector<LockPlace> ScanLockPlaces(const std::string& file, const std::string& text)
{
    static const std::regex passesPlaceOn(R"((?:^|,)\s*where\s*$)");
    const std::string code = CodeOnly(text);
    const std::vector<FunctionBody> bodies = FunctionBodies(code);
    std::vector<LockPlace> places;
    std::map<std::pair<std::string, std::string>, int> seen;
    for (std::size_t at = 0; at < code.size();) {
        if (!IsWordChar(code[at])) {
            ++at;
            continue;
        }
        std::size_t wordEnd = at;
        while (wordEnd < code.size() && IsWordChar(code[wordEnd]))
            ++wordEnd;
        const std::size_t nameAt = at;
        const std::string word = code.substr(at, wordEnd - at);
        at = wordEnd;
        std::size_t open = wordEnd;
        while (open < code.size() && std::isspace(static_cast<unsigned char>(code[open])))
            ++open;
        if (open == code.size() || code[open] != '(' || !kLockCalls.count(word))
            continue;
        const auto body = std::find_if(bodies.begin(), bodies.end(), [&](const FunctionBody& function) {
            return function.begin < nameAt && nameAt < function.end;
        });
        if (body == bodies.end())
            continue;
        const std::size_t close = MatchingParenthesis(code, open);
        if (std::regex_search(code.substr(open + 1, close - open - 1), passesPlaceOn))
            continue;
        std::string name = ReceiverBefore(code, nameAt) + word;
        const int times = ++seen[{body->name, name}];
        if (times > 1)
            name += " #" + std::to_string(times);
        places.push_back({file, LineAt(code, open), ColumnAt(code, open), body->name, name});
    }
    return places;
}

std::vector<LockPlace> ScanLockPlaces(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<LockPlace> places;
    for (const std::filesystem::path& path : files) {
        const std::vector<LockPlace> ofFile =
            ScanLockPlaces(std::filesystem::relative(path, root).generic_string(), FileText(path));
        places.insert(places.end(), ofFile.begin(), ofFile.end());
    }
    return places;
}

std::string PlaceOfCall(const std::source_location& where)
{
    const std::string file = where.file_name();
    std::size_t from = file.rfind("/src/");
    if (from != std::string::npos)
        ++from;
    else if (file.rfind("src/", 0) == 0)
        from = 0;
    else
        return "";
    return file.substr(from) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
}

void WriteReachedPlaces(const SweepReach& reach, const std::string& path)
{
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
        if (entry != listedNames.end())
            entry->second = true;
        if (row != rowOf.end()) {
            verdict.reached.emplace_back(name, row->second);
            if (entry != listedNames.end())
                verdict.stale.push_back(name + " (" + row->second + ")");
        } else if (entry == listedNames.end()) {
            const auto asked = askedBy.find(name);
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
    out << "Lock calls of the module reached by the sweep: " << reached.size() << " of " << all << "\n";
    for (const auto& [name, row] : reached)
        out << "  " << name << "  <- " << row << "\n";
    const auto list = [&](const char* title, const std::vector<std::string>& names) {
        if (names.empty())
            return;
        out << title << ":\n";
        for (const std::string& name : names)
            out << "  " << name << "\n";
    };
    list("Neither reached by a row nor listed in UnreachedLockPlaces (give it a row, or list it with "
         "why no row can reach it)",
         unlisted);
    list("Listed in UnreachedLockPlaces but reached by a row (take it off the list)", stale);
    list("Listed in UnreachedLockPlaces but no lock call of the module has that name", unknown);
    list("Reached lock calls that the scan of the sources does not find", unscanned);
    return out.str();
}
