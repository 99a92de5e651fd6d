/*
 * Translates the settings of a page range between their fields and two other forms: a single split
 * choice, and parallel lists of names and text values. The split choice has no field of its own;
 * it is computed from SplitKind and NumOfSpacesToCutTokens when asked for and taken apart into
 * them when set. The list loader passes its pairs one by one to the single-pair loader, which
 * picks the field by name, so their order is free. Loading does not check the split pair; only
 * asking for the split choice does.
 */
#include "converter/PageRangeProps.h"

#include "converter/Error.h"
#include "converter/PageRangePropsNames.h"
#include "converter/Util/Numbers.h"
#include "converter/Util/StringConv.h"

#include <sstream>

namespace Corvanta {
namespace VUD {

using namespace PageRangePropsNames;

PageRangeProps::SplitMode PageRangeProps::GetSplitMode() const
{
    switch (SplitKind) {
    case 0:
        return SplitNever;
    case 2:
        return SplitAlways;
    case 1:
        // The count is an offset into the enum: 2 gives SplitBetweenWords + 2 = 4, SplitAt3Spaces.
        // Without the range check, -1 would come out as SplitAlways and 3 as no enumerator at all.
        if (NumOfSpacesToCutTokens >= 0 && NumOfSpacesToCutTokens <= 2)
            return SplitMode(SplitBetweenWords + NumOfSpacesToCutTokens);
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, NumOfSpacesToCutTokens);
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, SplitKind);
    }
}

// SplitNever and SplitAlways leave NumOfSpacesToCutTokens as it was. Since operator== compares it
// too, two ranges that never split can still be unequal.
void PageRangeProps::SetSplitMode(SplitMode mode)
{
    switch (mode) {
    case SplitNever:
        SplitKind = 0;
        break;
    case SplitAlways:
        SplitKind = 2;
        break;
    case SplitBetweenWords:
    case SplitAt2Spaces:
    case SplitAt3Spaces:
        SplitKind = 1;
        NumOfSpacesToCutTokens = int(mode) - int(SplitBetweenWords);
        break;
    default:
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, int(mode));
    }
}

void PageRangeProps::Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values,
                          std::vector<bool>& firstFlags, std::vector<bool>& secondFlags, bool /*all*/) const
{
    names.clear();
    values.clear();
    names.reserve(10);
    values.reserve(10);
    auto add = [&](const wchar_t* name, const std::wstring& value) {
        names.push_back(name);
        values.push_back(value);
        firstFlags.push_back(true);
        secondFlags.push_back(false);
    };
    auto flag = [](bool b) { return std::wstring(b ? L"true" : L"false"); };
    auto number = [](int v) {
        std::wostringstream out;
        InitStreamStdLocale(out);
        out << v;
        return out.str();
    };
    add(kUseHeader, flag(UseHeader));
    add(kUseFooter, flag(UseFooter));
    add(kShowFirstHeader, flag(ShowFirstHeader));
    add(kShowLastFooter, flag(ShowLastFooter));
    add(kHeaderPos, number(HeaderPos));
    add(kFooterPos, number(FooterPos));
    add(kShiftEvenPages, number(ShiftEvenPages));
    // The stored kind goes out, not the enum value: SplitAlways is written as 2, although its
    // enumerator is 1.
    add(kSplitMode, number(SplitKind));
    add(kNumOfSpacesToCutTokens, number(NumOfSpacesToCutTokens));
}

void PageRangeProps::Load(const std::wstring& name, const std::wstring& value)
{
    // Checked before the name is looked up, so an empty value throws even under an unknown name.
    if (name.empty() || value.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    bool* flag = name == kUseHeader         ? &UseHeader
                 : name == kUseFooter       ? &UseFooter
                 : name == kShowFirstHeader ? &ShowFirstHeader
                 : name == kShowLastFooter  ? &ShowLastFooter
                                            : nullptr;
    if (flag) {
        if (CompareNoCaseASCII(value, std::wstring(L"true")))
            *flag = true;
        else if (CompareNoCaseASCII(value, std::wstring(L"false")))
            *flag = false;
        else
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        return;
    }
    const bool isShift = name == kShiftEvenPages;
    int* field = name == kHeaderPos                ? &HeaderPos
                 : name == kFooterPos              ? &FooterPos
                 : isShift                         ? &ShiftEvenPages
                 : name == kSplitMode              ? &SplitKind
                 : name == kNumOfSpacesToCutTokens ? &NumOfSpacesToCutTokens
                                                   : nullptr;
    // An unknown name returns before its value is parsed, so text that is no number does no harm
    // there.
    if (!field)
        return;
    // Parsed into a local, so a value that is refused leaves the field unchanged.
    std::int32_t number = 0;
    if (!Str2Int(value, true, 10, number))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // The XML reader refuses a larger shift, so storing one here would make a
    // settings file that cannot be read back.
    if (isShift && number > kMaxShiftEvenPages)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, number);
    *field = number;
}

void PageRangeProps::Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values)
{
    if (names.size() != values.size())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // When a name is repeated the last pair wins. A pair that throws ends the loop with the pairs
    // before it already applied.
    for (std::size_t i = 0; i < names.size(); ++i)
        Load(names[i], values[i]);
}

} // namespace VUD
} // namespace Corvanta
