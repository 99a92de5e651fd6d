#pragma once
// The names of the page-range settings, shared by their XML form and their
// name-value form.

namespace Corvanta {
namespace VUD {
namespace PageRangePropsNames {

inline constexpr wchar_t kUseHeader[] = L"UseHeader";
inline constexpr wchar_t kUseFooter[] = L"UseFooter";
inline constexpr wchar_t kShowFirstHeader[] = L"ShowFirstHeader";
inline constexpr wchar_t kShowLastFooter[] = L"ShowLastFooter";
inline constexpr wchar_t kHeaderPos[] = L"HeaderPos";
inline constexpr wchar_t kFooterPos[] = L"FooterPos";
inline constexpr wchar_t kShiftEvenPages[] = L"ShiftEvenPages";
inline constexpr wchar_t kSplitMode[] = L"SplitMode";
inline constexpr wchar_t kNumOfSpacesToCutTokens[] = L"NumOfSpacesToCutTokens";

} // namespace PageRangePropsNames
} // namespace VUD
} // namespace Corvanta
