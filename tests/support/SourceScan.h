// Reading the module's sources as the reach checks do: the code without its comments, literals
// and preprocessor lines, the functions by their bodies, and the calls of given names in them,
// each with the receiver it is written on.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <source_location>
#include <string>
#include <vector>

namespace vqtest {

bool IsWordChar(char c);
// The text with its comments, literals and preprocessor lines made blanks, its lines kept.
std::string CodeOnly(const std::string& text);
int LineAt(const std::string& code, std::size_t at);
int ColumnAt(const std::string& code, std::size_t at);
std::size_t MatchingParenthesis(const std::string& code, std::size_t open);

// A function of the text: where its body starts and ends, its name (qualified by the classes it
// is written in) and what stands before its body (its declaration, the parameters included).
struct FunctionBody {
    std::size_t begin;
    std::size_t end;
    std::string name;
    std::string header;
};
std::vector<FunctionBody> FunctionBodies(const std::string& code);

// The receiver a call's name follows, as written ("m_pSheet->m_bag.", "VqsLockBag::").
std::string ReceiverBefore(const std::string& code, std::size_t name);

// A call of one of the names inside a function body, its template arguments given or not: the
// function, where the name and its parentheses stand.
struct CallInCode {
    const FunctionBody* function;
    std::string name;
    std::size_t nameAt;
    std::size_t open;
    std::size_t close;
};
void ForEachCall(const std::string& code, const std::vector<FunctionBody>& bodies, const std::set<std::string>& names,
                 const std::function<void(const CallInCode& call)>& each);

std::string FileText(const std::filesystem::path& path);
// The module's source files under `root`/src, in order.
std::vector<std::filesystem::path> ModuleSources(const std::filesystem::path& root);

// A reach check's report: the places reached of all, each with the row that reached it, then each
// list of what fails under its title (none when it is empty).
using ReachedRows = std::vector<std::pair<std::string, std::string>>;
void WriteReached(std::ostream& out, const std::string& heading, const ReachedRows& reached, std::size_t all);
void WriteFailing(std::ostream& out, const std::string& title, const std::vector<std::string>& names);

// "src/dir/file.cpp:123:45" for a source location in the module's sources, whichever way the
// compiler named the file (absolute, or relative to the build folder); empty for a place outside
// src/.
std::string PlaceOfCall(const std::source_location& where);

} // namespace vqtest
