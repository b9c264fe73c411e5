/*
 * Validates text typed into string options and sets the matching edit control's case style. Each
 * Validate returns 0 or a VqsValidation message id, and SetStyle, where present, switches the edit
 * to uppercase or lowercase. Java names are checked by CheckJavaIdentifier, which CheckDottedName
 * calls once per dot-separated segment, and the path checks ask the file system through
 * GetFileAttributes. One const instance of each validator lives as long as the module, and
 * MakeStringValidators picks one by numeric kind.
 */
#include "shell/VqsOptCtrlStringValidators.h"

#include "names/VqsValidation.h"
#include "win/FileAttributes.h"
#include "win/LastError.h"

#include <algorithm>
#include <cstring>
#include <iterator>

using namespace VqsValidation;

namespace {

// Every keyword stands between TABs, so that a lookup of TAB + word + TAB finds whole words.
constexpr const char* kJavaKeywords =
    "\tabstract\tdefault\tif\tprivate\tthrow\tboolean\tdo\timplements\tprotected\tthrows\tbreak\tdouble\timport"
    "\tpublic\ttransient\tbyte\telse\tinstanceof\treturn\ttry\tcase\textends\tint\tshort\tvoid\tcatch\tfinal"
    "\tinterface\tstatic\tvolatile\tchar\tfinally\tlong\tsuper\twhile\tclass\tfloat\tnative\tswitch\tconst\tfor"
    "\tnew\tsynchronized\tcontinue\tgoto\tpackage\tthis\t";

constexpr const char* kJavaFirstCharacters = "_abcdefghijklmnopqrstuvwxyz";
constexpr const char* kJavaCharacters = "_1234567890abcdefghijklmnopqrstuvwxyz";

// strchr also finds the terminating '\0', so a NUL character is refused here rather than reported
// as a member of the set.
bool IsOneOf(char c, const char* characters) { return c != '\0' && std::strchr(characters, c) != nullptr; }

// Identifiers joined by dots; no segment may be empty.
UINT CheckDottedName(const CString& text, BOOL strict)
{
    if (!strict)
        return 0;
    CString copy = Trimmed(text);
    if (copy.IsEmpty())
        return kNotEmpty;
    // The appended dot ends the last segment, so the loop treats every segment the same way.
    // Example: "java.util" checks "java" and "util". In "a..b", or with a trailing dot as in "a.",
    // some segment has dot equal to start, which gives kInvalidSyntax.
    copy += '.';
    int start = 0;
    for (int dot = copy.Find('.'); dot >= 0; dot = copy.Find('.', start)) {
        if (dot == start)
            return kInvalidSyntax;
        if (const UINT message = CheckJavaIdentifier(copy.Mid(start, dot - start), strict))
            return message;
        start = dot + 1;
    }
    return 0;
}

// ERROR_SUCCESS when the file system knows the path.
DWORD FileQueryError(const CString& path)
{
    // GetLastError is read right after the failing call, before anything else can overwrite it.
    return GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
}

// The two case styles exclude each other, so each setter removes the other one while adding its
// own.
void SetUppercase(CEdit& edit) { edit.ModifyStyle(ES_LOWERCASE, ES_UPPERCASE); }
void SetLowercase(CEdit& edit) { edit.ModifyStyle(ES_UPPERCASE, ES_LOWERCASE); }

} // namespace

UINT CheckJavaIdentifier(const CString& text, BOOL strict)
{
    if (!strict)
        return 0;
    CString copy = Trimmed(text);
    if (copy.IsEmpty())
        return kNotEmpty;
    // Lowering first lets the character sets and the keyword list hold lowercase only. As a
    // result, "Class" is matched as the keyword "class" and refused with kIllegalTokens.
    copy.MakeLower();
    const std::string& bytes = copy.str();
    // bytes[0] exists because empty text already returned. A leading digit, as in "1x", fails
    // here.
    if (!IsOneOf(bytes[0], kJavaFirstCharacters))
        return kIllegalCharacters;
    if (!std::all_of(bytes.begin(), bytes.end(), [](char c) { return IsOneOf(c, kJavaCharacters); }))
        return kIllegalCharacters;
    // The TABs around the word keep a prefix from matching: "in" is searched as TAB in TAB, which
    // does not match "int".
    if (CString(kJavaKeywords).Find("\t" + copy + "\t") >= 0)
        return kIllegalTokens;
    return 0;
}

UINT VqsOptCtrlString::ValidatorEmpty::Validate(const CString&, BOOL) const { return 0; }

UINT VqsOptCtrlString::ValidatorID::Validate(const CString& text, BOOL) const { return CheckID(text); }

void VqsOptCtrlString::ValidatorID::SetStyle(CEdit& edit) const { SetUppercase(edit); }

UINT VqsOptCtrlString::ValidatorRepGroup::Validate(const CString& text, BOOL) const
{
    return CheckNoBlanksOrSeparators(text);
}

void VqsOptCtrlString::ValidatorRepGroup::SetStyle(CEdit& edit) const { SetUppercase(edit); }

UINT VqsOptCtrlString::ValidatorASCIIUppercase::Validate(const CString& text, BOOL strict) const
{
    return strict ? CheckASCII(text) : 0;
}

void VqsOptCtrlString::ValidatorASCIIUppercase::SetStyle(CEdit& edit) const { SetUppercase(edit); }

UINT VqsOptCtrlString::ValidatorNotNil::Validate(const CString& text, BOOL strict) const
{
    // Strict mode refuses empty or blank-only text; anything else passes.
    return strict && Trimmed(text).IsEmpty() ? kNotEmpty : 0;
}

UINT VqsOptCtrlString::ValidatorJavaVariable::Validate(const CString& text, BOOL strict) const
{
    return CheckJavaIdentifier(text, strict);
}

void VqsOptCtrlString::ValidatorJavaVariable::SetStyle(CEdit& edit) const { SetLowercase(edit); }

UINT VqsOptCtrlString::ValidatorJavaEmbedded::Validate(const CString& text, BOOL strict) const
{
    return CheckDottedName(text, strict);
}

void VqsOptCtrlString::ValidatorJavaEmbedded::SetStyle(CEdit& edit) const { SetLowercase(edit); }

// SetStyle leaves the edit's case style as it is.
void VqsOptCtrlString::ValidatorJavaVariableNoCase::SetStyle(CEdit&) const {}

void VqsOptCtrlString::ValidatorJavaEmbeddedNoCase::SetStyle(CEdit&) const {}

// A name the file system refuses outright is malformed; one that does not exist is not.
UINT VqsOptCtrlString::ValidatorDirectorySyntax::Validate(const CString& text, BOOL strict) const
{
    if (!strict)
        return 0;
    const CString path = Trimmed(text);
    if (path.IsEmpty())
        return kNotEmpty;
    return FileQueryError(path) == ERROR_INVALID_NAME ? kInvalidDirectoryName : 0;
}

UINT VqsOptCtrlString::ValidatorFileSyntax::Validate(const CString& text, BOOL strict) const
{
    if (!strict)
        return 0;
    const CString path = Trimmed(text);
    // Unlike the directory check, empty text passes here. A name without a dot, such as "readme",
    // is refused before the file system is asked.
    if (path.IsEmpty())
        return 0;
    if (path.Find('.') < 0 || FileQueryError(path) == ERROR_INVALID_NAME)
        return kInvalidFileName;
    return 0;
}

UINT VqsOptCtrlString::ValidatorFileExists::Validate(const CString& text, BOOL strict) const
{
    if (!strict)
        return 0;
    const CString path = Trimmed(text);
    if (path.IsEmpty())
        return kNotEmpty;
    if (path.Find('.') < 0)
        return kInvalidFileName;
    // Any other error code, such as access denied, and success both accept the path.
    switch (FileQueryError(path)) {
    case ERROR_INVALID_NAME:
        return kInvalidFileName;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return kFileDoesNotExist;
    default:
        return 0;
    }
}

UINT VqsOptCtrlString::ValidatorIDorNil::Validate(const CString& text, BOOL strict) const
{
    if (!strict)
        return 0;
    // Lenient mode accepts anything. Strict mode refuses empty text, and CheckID then sees the
    // untrimmed text.
    return Trimmed(text).IsEmpty() ? kNotEmpty : CheckID(text);
}

void VqsOptCtrlString::ValidatorIDorNil::SetStyle(CEdit& edit) const { SetUppercase(edit); }

UINT VqsOptCtrlString::ValidatorIDWithFirstDigitLetter::Validate(const CString& text, BOOL) const
{
    return CheckLettersAndDigits(Trimmed(text), kLettersAndDigits);
}

// Only trailing blanks are forgiven.
UINT VqsOptCtrlString::ValidatorIDAlphaNum::Validate(const CString& text, BOOL) const
{
    CString copy = text;
    copy.TrimRight();
    return CheckLettersAndDigits(copy, kLettersAndDigits);
}

void VqsOptCtrlString::ValidatorIDAlphaNum::SetStyle(CEdit& edit) const { SetUppercase(edit); }

UINT VqsOptCtrlString::ValidatorAlphaNumStar::Validate(const CString& text, BOOL) const
{
    const CString trimmed = Trimmed(text);
    // A lone "*" is accepted as it stands. Other text goes through the letters-and-digits check
    // with kLettersDigitsOrStar as its message.
    return trimmed == "*" ? 0 : CheckLettersAndDigits(trimmed, kLettersDigitsOrStar);
}

namespace {

// Made as the library loads and destroyed after the module's end: a function's static would be
// made at its first use, after the module started, and destroyed by a process's exit() before the
// end tells a dialog that uses it to end.
const VqsOptCtrlString::ValidatorEmpty g_empty{};
const VqsOptCtrlString::ValidatorID g_id{};
const VqsOptCtrlString::ValidatorRepGroup g_repGroup{};
const VqsOptCtrlString::ValidatorASCIIUppercase g_asciiUppercase{};
const VqsOptCtrlString::ValidatorNotNil g_notNil{};
const VqsOptCtrlString::ValidatorJavaVariable g_javaVariable{};
const VqsOptCtrlString::ValidatorJavaEmbedded g_javaEmbedded{};
const VqsOptCtrlString::ValidatorJavaVariableNoCase g_javaVariableNoCase{};
const VqsOptCtrlString::ValidatorJavaEmbeddedNoCase g_javaEmbeddedNoCase{};
const VqsOptCtrlString::ValidatorDirectorySyntax g_directorySyntax{};
const VqsOptCtrlString::ValidatorFileSyntax g_fileSyntax{};
const VqsOptCtrlString::ValidatorFileExists g_fileExists{};
const VqsOptCtrlString::ValidatorIDorNil g_idOrNil{};
const VqsOptCtrlString::ValidatorIDWithFirstDigitLetter g_idWithFirstDigitLetter{};
const VqsOptCtrlString::ValidatorIDAlphaNum g_idAlphaNum{};
const VqsOptCtrlString::ValidatorAlphaNumStar g_alphaNumStar{};
const VqsOptCtrlString::Validator* const kValidatorsByKind[] = {
    &g_empty,        &g_id,         &g_repGroup,   &g_asciiUppercase,         &g_notNil,     &g_javaVariable,
    &g_javaEmbedded, &g_javaVariableNoCase,         &g_javaEmbeddedNoCase,     &g_directorySyntax,
    &g_fileSyntax,   &g_fileExists, &g_idOrNil,    &g_idWithFirstDigitLetter, &g_idAlphaNum, &g_alphaNumStar};

} // namespace

const VqsOptCtrlString::Validator* MakeStringValidators(int kind)
{
    // The table has sixteen entries, kinds 0 to 15; for example, kind 11 is the file-exists
    // validator. Kind 16 or any negative kind falls back to the empty validator.
    if (kind < 0 || kind >= static_cast<int>(std::size(kValidatorsByKind)))
        return &g_empty;
    return kValidatorsByKind[kind];
}
