/*
 * Checks text typed into combo-box options. Each validator class returns 0 for acceptable text or
 * a VqsValidation message id, and the strict flag turns on the checks that apply only to a final
 * value. One const instance of each class lives as long as the module, and MakeComboValidators
 * hands out the one for a numeric kind.
 */
#include "shell/VqsOptCtrlComboValidators.h"

#include "names/VqsValidation.h"

#include <algorithm>
#include <cctype>
#include <iterator>

using namespace VqsValidation;

namespace {

bool IsBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// The strict tests for a pack name.
UINT CheckReservedWord(const CString& text, BOOL strict)
{
    // Lenient checking skips the pack-name tests. A leading blank is refused before any trimming,
    // so " default" gives kStartWithLetter, while "Default  " trims to a case-insensitive match
    // and gives kReservedPackName.
    if (!strict)
        return 0;
    if (!text.IsEmpty() && IsBlank(text[0]))
        return kStartWithLetter;
    CString word = text;
    word.TrimRight();
    return word.CompareNoCase("default") == 0 ? kReservedPackName : 0;
}

bool IsLetterOrHyphen(char c) { return IsLetter(c) || c == '-'; }

bool IsLetterDigitOrHyphen(char c) { return IsLetterOrDigit(c) || c == '-'; }

} // namespace

UINT VqsOptCtrlCombo::ValidatorEmpty::Validate(const CString&, BOOL) const { return 0; }

UINT VqsOptCtrlCombo::ValidatorIDorNil::Validate(const CString& text, BOOL) const { return CheckID(text); }

UINT VqsOptCtrlCombo::ValidatorID::Validate(const CString& text, BOOL strict) const
{
    if (const UINT message = CheckID(text))
        return message;
    CString rest = text;
    rest.TrimLeft();
    // Empty or blank-only text is refused only in strict mode, and only after CheckID has passed
    // it.
    return strict && rest.IsEmpty() ? kNotEmpty : 0;
}

UINT VqsOptCtrlCombo::ValidatorReservedWord::Validate(const CString& text, BOOL strict) const
{
    // Identifier errors win; the reserved-word check runs only on text that already passed them.
    if (const UINT message = ValidatorID::Validate(text, strict))
        return message;
    return CheckReservedWord(text, strict);
}

UINT VqsOptCtrlCombo::ValidatorReservedWordorNil::Validate(const CString& text, BOOL strict) const
{
    if (const UINT message = ValidatorIDorNil::Validate(text, strict))
        return message;
    return CheckReservedWord(text, strict);
}

UINT VqsOptCtrlCombo::ValidatorIDWithHypen::Validate(const CString& text, BOOL) const
{
    const CString trimmed = Trimmed(text);
    if (trimmed.IsEmpty())
        return 0;
    // Example: "-ab1" passes, "1ab" fails here with kStartWithLetter, and "a_b" passes this test
    // but fails the all-characters test with kLettersAndDigits. Blank text was already accepted
    // above.
    if (!IsLetterOrHyphen(trimmed[0]))
        return kStartWithLetter;
    const std::string& bytes = trimmed.str();
    return std::all_of(bytes.begin(), bytes.end(), IsLetterDigitOrHyphen) ? 0 : kLettersAndDigits;
}

UINT VqsOptCtrlCombo::ValidatorIDWithFirstDigitLetter::Validate(const CString& text, BOOL) const
{
    return CheckLettersAndDigits(Trimmed(text), kLettersAndDigits);
}

namespace {

// Made as the library loads and destroyed after the module's end, as the string validators are.
const VqsOptCtrlCombo::ValidatorEmpty g_empty{};
const VqsOptCtrlCombo::ValidatorID g_id{};
const VqsOptCtrlCombo::ValidatorIDorNil g_idOrNil{};
const VqsOptCtrlCombo::ValidatorReservedWord g_reservedWord{};
const VqsOptCtrlCombo::ValidatorReservedWordorNil g_reservedWordOrNil{};
const VqsOptCtrlCombo::ValidatorIDWithHypen g_idWithHyphen{};
const VqsOptCtrlCombo::ValidatorIDWithFirstDigitLetter g_idWithFirstDigitLetter{};
const VqsOptCtrlCombo::Validator* const kValidatorsByKind[] = {
    &g_empty, &g_id, &g_idOrNil, &g_reservedWord, &g_reservedWordOrNil, &g_idWithHyphen, &g_idWithFirstDigitLetter};

} // namespace

const VqsOptCtrlCombo::Validator* MakeComboValidators(int kind)
{
    // Kinds index the table in order, 0 to 6. A kind of -1 or 7 falls back to the validator that
    // accepts everything.
    if (kind < 0 || kind >= static_cast<int>(std::size(kValidatorsByKind)))
        return &g_empty;
    return kValidatorsByKind[kind];
}
