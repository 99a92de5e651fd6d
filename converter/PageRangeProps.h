#pragma once
// Header and footer bands, even-page shift and split mode of one page range of
// the custom spreadsheet mode; also the two defaults held by the conversion
// options.

#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

namespace XML {
class Node;
}

class PageRangeProps {
public:
    // The split choices as the application lists them; stored as the pair
    // (SplitKind, NumOfSpacesToCutTokens).
    enum SplitMode {
        SplitNever = 0,
        SplitAlways = 1,
        SplitBetweenWords = 2,
        SplitAt2Spaces = 3,
        SplitAt3Spaces = 4,
    };

    // Largest shift of the even pages that the XML reader accepts.
    static constexpr int kMaxShiftEvenPages = 200;

    bool UseHeader;
    bool UseFooter;
    bool ShowFirstHeader;
    bool ShowLastFooter;
    int HeaderPos;
    int FooterPos;
    int ShiftEvenPages;
    int SplitKind; // 0 never split, 1 split at spaces, 2 always split; key "SplitMode"
    int NumOfSpacesToCutTokens;

    constexpr explicit PageRangeProps(bool flags)
        : UseHeader(flags), UseFooter(flags), ShowFirstHeader(flags), ShowLastFooter(flags), HeaderPos(12),
          FooterPos(12), ShiftEvenPages(0), SplitKind(0), NumOfSpacesToCutTokens(1)
    {
    }
    constexpr PageRangeProps(const PageRangeProps&) = default;
    PageRangeProps& operator=(const PageRangeProps&) = default;

    void Reset(bool flags) { *this = PageRangeProps(flags); }

    bool operator==(const PageRangeProps& o) const
    {
        return UseHeader == o.UseHeader && UseFooter == o.UseFooter && ShowFirstHeader == o.ShowFirstHeader &&
               ShowLastFooter == o.ShowLastFooter && HeaderPos == o.HeaderPos && FooterPos == o.FooterPos &&
               ShiftEvenPages == o.ShiftEvenPages && SplitKind == o.SplitKind &&
               NumOfSpacesToCutTokens == o.NumOfSpacesToCutTokens;
    }
    bool operator!=(const PageRangeProps& o) const { return !(*this == o); }

    // ERR_INCONSISTENCY when the stored pair names no split mode.
    SplitMode GetSplitMode() const;
    // ERR_WRONG_PARAM (extra value: the mode) for a value outside 0 to 4.
    void SetSplitMode(SplitMode mode);

    // XML form: a child "PageRangeProps" of `parent`. With `all` false the
    // integers equal to their defaults are left out.
    bool Save(XML::Node& parent, bool all) const;
    // Reads the child "PageRangeProps" of `parent`; false (nothing changed)
    // when there is none.
    bool Load(const XML::Node& parent);

    // Older template dialects: variables of `node` itself.
    bool Load_7_0_VORN(const XML::Node& node);
    bool Load_7_0_CL(const XML::Node& node);
    bool Load_7_0_Server(const XML::Node& node);

    // Name/value form: nine pairs, always all of them. Empties `names` and
    // `values`; appends true to `firstFlags` and false to `secondFlags` per pair.
    void Save(std::vector<std::wstring>& names, std::vector<std::wstring>& values, std::vector<bool>& firstFlags,
              std::vector<bool>& secondFlags, bool all) const;
    // Sets the field that `name` names; an unknown name changes nothing.
    void Load(const std::wstring& name, const std::wstring& value);
    void Load(const std::vector<std::wstring>& names, const std::vector<std::wstring>& values);

private:
    enum class Dialect { VORN, CL, Server };
    bool LoadOldDialect(const XML::Node& node, Dialect dialect);
};

} // namespace VUD
} // namespace Corvanta
