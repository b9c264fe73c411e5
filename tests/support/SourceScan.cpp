/*
 * Turns C++ source into positions that the reach checks can query. CodeOnly blanks comments,
 * literals and directives without moving any character, so offsets, LineAt and ColumnAt still
 * match the file on disk. FunctionBodies walks the braces of that blanked text. ForEachCall then
 * finds calls of the given names inside those bodies and reports where the name and its
 * parentheses stand; ReceiverBefore and MatchingParenthesis refine such a position. The bodies,
 * the calls and the positions must all come from the same CodeOnly string.
 */
#include "support/SourceScan.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string_view>
#include <unordered_set>

namespace vqtest {

namespace {

// A name with no lowercase letter at all, such as "IMPLEMENT_DYNAMIC" or "X2", is taken for a
// macro; "CFoo::Bar" is not.
bool IsMacroName(const std::string& name)
{
    return std::none_of(name.begin(), name.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

// The function a header declares: the first name before a parenthesis that is no macro's
// (a class-implementing macro without its semicolon may stand before it).
std::string DeclaredName(const std::string& header)
{
    // The capture takes a qualifier chain with an optional tilde, so "CFoo :: ~CFoo (" yields
    // "CFoo::~CFoo" once the spaces are removed. The result is "?" when every such name is a
    // macro's.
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

std::size_t SpacesEnd(const std::string& code, std::size_t at)
{
    while (at < code.size() && std::isspace(static_cast<unsigned char>(code[at])))
        ++at;
    return at;
}

// The parenthesis of a call whose name ends there, past its template arguments
// (`Fill<PxVQHostInformationPtr>(...)`); npos when no call follows the name.
std::size_t CallOpenAfter(const std::string& code, std::size_t nameEnd)
{
    std::size_t at = SpacesEnd(code, nameEnd);
    if (at < code.size() && code[at] == '<') {
        // Counts angle brackets until the one that closes the first. "Fill<A<B>>(x)" goes to depth
        // 1, 2, 1 and then 0 at the last '>', and the '(' after it is returned. Meeting ; { } or )
        // first means the '<' was a comparison.
        int depth = 0;
        for (; at < code.size(); ++at) {
            const char c = code[at];
            if (c == '<')
                ++depth;
            else if (c == '>' && --depth == 0)
                break;
            else if (c == ';' || c == '{' || c == '}' || c == ')')
                return std::string::npos;
        }
        at = SpacesEnd(code, at + 1);
    }
    return at < code.size() && code[at] == '(' ? at : std::string::npos;
}

// The kind of one open brace. The name is set only for classes and functions, and the header only
// for functions.
struct Scope {
    enum Kind { Namespace, Class, Function, Block } kind;
    std::string name;
    std::string header;
};

} // namespace

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with its comments, literals and preprocessor lines made blanks, its lines kept.
std::string CodeOnly(const std::string& text)
{
    std::string code = text;
    // Keeps newlines and the text's length, so every offset and line number stays the same as in
    // the original.
    const auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to && at < code.size(); ++at)
            if (code[at] != '\n')
                code[at] = ' ';
    };
    bool lineStart = true;
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        // lineStart is updated only after this test, so leading spaces still count as line start.
        // A directive runs on across lines that end in a backslash.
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
    // Column is 1-based from the last newline before at. In "ab\ncd" with at 4, the newline is
    // found at 2, so 4 - 3 + 1 gives column 2.
    const std::size_t lineStart = at == 0 ? std::string::npos : code.rfind('\n', at - 1);
    return static_cast<int>(at - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1;
}

// open must point at '('; the depth reaches 0 at its partner. Unbalanced text returns code.size().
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

std::vector<FunctionBody> FunctionBodies(const std::string& code)
{
    static const std::regex classHead(R"(\b(?:class|struct|union)\s+(?:\w+\s+)*?((?:\w+::)*\w+)\s*(?:final\s*)?(?::[^{]*)?$)");
    static const std::regex namespaceHead(R"(^\s*(?:inline\s+)?namespace\b|^\s*extern\s*$)");
    std::vector<FunctionBody> bodies;
    std::vector<Scope> scopes;
    std::vector<std::size_t> opened;
    // The header is the text since the last ';', '{' or '}' outside functions. Inside a function
    // every brace is a Block and semicolons leave the header alone.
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
                    scope = {Scope::Function, DeclaredName(header), header};
                    std::string qualifier;
                    for (const Scope& outer : scopes)
                        if (outer.kind == Scope::Class)
                            qualifier += outer.name + "::";
                    // Names written inside classes are prefixed outer to inner, so "void Apply()
                    // {" inside class Sheet becomes "Sheet::Apply". A name already holding "::"
                    // stays as written.
                    if (scope.name.find("::") == std::string::npos)
                        scope.name = qualifier + scope.name;
                }
            }
            scopes.push_back(scope);
            opened.push_back(at);
            headerStart = at + 1;
        } else if (c == '}' && !scopes.empty()) {
            // A body's begin and end are the positions of its '{' and '}'. Bodies are listed in
            // the order their braces close.
            if (scopes.back().kind == Scope::Function)
                bodies.push_back({opened.back(), at, scopes.back().name, scopes.back().header});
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
        // Steps back over a separator and the word before it, again and again. For
        // "m_pSheet->m_bag.Add(" with name at 'A' this gives "m_pSheet->m_bag.". For
        // "GetBag().Add(" no word precedes the '.', so the result is empty.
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

void ForEachCall(const std::string& code, const std::vector<FunctionBody>& bodies, const std::set<std::string>& names,
                 const std::function<void(const CallInCode& call)>& each)
{
    // Looked up by a view of each word, none of them copied.
    const std::unordered_set<std::string_view> called(names.begin(), names.end());
    for (std::size_t at = 0; at < code.size();) {
        if (!IsWordChar(code[at])) {
            ++at;
            continue;
        }
        std::size_t wordEnd = at;
        while (wordEnd < code.size() && IsWordChar(code[wordEnd]))
            ++wordEnd;
        const std::size_t nameAt = at;
        const std::string_view word = std::string_view(code).substr(at, wordEnd - at);
        at = wordEnd;
        // Whole words are compared, so "DoAdd" never matches "Add".
        if (!called.count(word))
            continue;
        const std::size_t open = CallOpenAfter(code, wordEnd);
        if (open == std::string::npos)
            continue;
        // Functions do not nest in the list FunctionBodies builds, and the comparisons are strict.
        // A name in a declaration or default argument lies outside every body and is skipped.
        const auto body = std::find_if(bodies.begin(), bodies.end(), [&](const FunctionBody& function) {
            return function.begin < nameAt && nameAt < function.end;
        });
        if (body != bodies.end())
            each({&*body, std::string(word), nameAt, open, MatchingParenthesis(code, open)});
    }
}

std::vector<std::filesystem::path> ModuleSources(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> files;
    // The recursive iterator throws when root/src cannot be opened. Sorting gives the same order
    // on every file system.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "src")) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".cpp" || extension == ".h"))
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void WriteReached(std::ostream& out, const std::string& heading, const ReachedRows& reached, std::size_t all)
{
    // "Locks: 2 of 5" is followed by one indented line per reached place, each with the row that
    // reached it.
    out << heading << ": " << reached.size() << " of " << all << "\n";
    for (const auto& [name, row] : reached)
        out << "  " << name << "  <- " << row << "\n";
}

void WriteFailing(std::ostream& out, const std::string& title, const std::vector<std::string>& names)
{
    if (names.empty())
        return;
    out << title << ":\n";
    for (const std::string& name : names)
        out << "  " << name << "\n";
}

std::string PlaceOfCall(const std::source_location& where)
{
    const std::string file = where.file_name();
    // For "/w/src/dir/a.cpp" the slash is skipped, giving "src/dir/a.cpp:12:5". The last "/src/"
    // wins when there are several.
    std::size_t from = file.rfind("/src/");
    if (from != std::string::npos)
        ++from;
    else if (file.rfind("src/", 0) == 0)
        from = 0;
    else
        return "";
    return file.substr(from) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
}

} // namespace vqtest
