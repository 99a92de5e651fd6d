// The XML form of the page-range settings, apart from the rest of the class
// so that a program that never reads or writes XML does not link the XML
// library.

#include "converter/PageRangeProps.h"

#include "converter/Error.h"
#include "converter/PageRangePropsNames.h"
#include "converter/XML/Node.h"

namespace Corvanta {
namespace VUD {

using namespace PageRangePropsNames;

namespace {

const wchar_t kElement[] = L"PageRangeProps";

// The values Save may leave out. They have to equal what Reset(true) gives in Load, because an
// omitted integer is restored from there: a HeaderPos of 12 is not written and comes back as 12.
const PageRangeProps kDefaults(true);

} // namespace

bool PageRangeProps::Save(XML::Node& parent, bool all) const
{
    if (!parent.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    XML::Node node = parent.AddNode(kElement);
    node.AddVar(kUseHeader, UseHeader);
    node.AddVar(kUseFooter, UseFooter);
    node.AddVar(kShowFirstHeader, ShowFirstHeader);
    node.AddVar(kShowLastFooter, ShowLastFooter);
    // The four flags above are written whatever `all` says; only the integers from here on can be
    // omitted.
    if (all || HeaderPos != kDefaults.HeaderPos)
        node.AddVar(kHeaderPos, HeaderPos);
    if (all || FooterPos != kDefaults.FooterPos)
        node.AddVar(kFooterPos, FooterPos);
    if (all || ShiftEvenPages != kDefaults.ShiftEvenPages)
        node.AddVar(kShiftEvenPages, ShiftEvenPages);
    if (all || SplitKind != kDefaults.SplitKind)
        node.AddVar(kSplitMode, SplitKind);
    if (all || NumOfSpacesToCutTokens != kDefaults.NumOfSpacesToCutTokens)
        node.AddVar(kNumOfSpacesToCutTokens, NumOfSpacesToCutTokens);
    return true;
}

bool PageRangeProps::Load(const XML::Node& parent)
{
    if (!parent.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const XML::Node node = parent.GetNode(kElement);
    if (!node.IsValid())
        return false;
    // Done only once the child is known to exist, so that a false return leaves the object as it
    // was.
    Reset(true);
    node.GetVar(kUseHeader, UseHeader);
    node.GetVar(kUseFooter, UseFooter);
    node.GetVar(kShowFirstHeader, ShowFirstHeader);
    node.GetVar(kShowLastFooter, ShowLastFooter);
    node.GetVar(kHeaderPos, HeaderPos);
    node.GetVar(kFooterPos, FooterPos);
    // Bands at the same position switch both off, and a footer position below the header position
    // is an error. With only one band in use the order is not checked. Both positions default to
    // 12, so an element with both flags true and no positions loads with both bands off.
    if (UseHeader && UseFooter) {
        if (HeaderPos == FooterPos) {
            UseHeader = false;
            UseFooter = false;
        } else if (FooterPos < HeaderPos) {
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        }
    }
    node.GetVar(kSplitMode, SplitKind);
    node.GetVar(kNumOfSpacesToCutTokens, NumOfSpacesToCutTokens);
    // Read into a local so that the limit is tested before the field changes: 200 is stored, 201
    // throws.
    int shift = 0;
    if (node.GetVar(kShiftEvenPages, shift)) {
        if (shift > kMaxShiftEvenPages)
            throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, shift);
        ShiftEvenPages = shift;
    }
    return true;
}

// Reads the settings from variables of `node` itself, with one routine for the three dialects.
// ShowFirstHeader and ShowLastFooter are not read here and stay true from the reset.
bool PageRangeProps::LoadOldDialect(const XML::Node& node, Dialect dialect)
{
    Reset(true);
    // There is no separate flag in these dialects: a band is in use exactly when its line variable
    // is found.
    UseHeader = node.GetVar(L"YHLine1", HeaderPos);
    UseFooter = node.GetVar(L"YHLine2", FooterPos);
    if (UseHeader && UseFooter) {
        if (HeaderPos == FooterPos) {
            UseHeader = false;
            UseFooter = false;
        } else if (HeaderPos > FooterPos) {
            throw Error(ERR_WRONG_FORMAT, CORVANTA_HERE);
        }
    }
    // This dialect takes only the two lines; shift, split kind and space count keep their reset
    // values 0, 0 and 1.
    if (dialect == Dialect::Server)
        return true;
    int shift = 0;
    if (node.GetVar(L"XShiftEvenPages", shift)) {
        // The limit holds for VORN alone: a shift of 250 throws there but is stored for CL.
        if (dialect == Dialect::VORN && shift > kMaxShiftEvenPages)
            throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, shift);
        ShiftEvenPages = shift;
    }
    // Both numbers are stored as read; GetSplitMode is where a pair that names no mode throws.
    node.GetVar(L"iVLinesSplit", SplitKind);
    node.GetVar(L"iKSpacesToCutTokens", NumOfSpacesToCutTokens);
    return true;
}

bool PageRangeProps::Load_7_0_VORN(const XML::Node& node)
{
    // Tested ahead of the shared reader, whose first step resets every field, so an invalid node
    // leaves the settings untouched.
    if (!node.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return LoadOldDialect(node, Dialect::VORN);
}

bool PageRangeProps::Load_7_0_CL(const XML::Node& node)
{
    if (!node.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return LoadOldDialect(node, Dialect::CL);
}

bool PageRangeProps::Load_7_0_Server(const XML::Node& node)
{
    if (!node.IsValid())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return LoadOldDialect(node, Dialect::Server);
}

} // namespace VUD
} // namespace Corvanta
