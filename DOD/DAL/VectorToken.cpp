/*
 * Reads and edits one path of a PDF content stream: a run of construction operators ended by the
 * painting operator, which is the token's key operator. Queries find a subpath's begin with
 * FindBegin, measure it with ScanSubpath and step to a line or point with Walk; no scan result is
 * kept, so indices refer to the operator list as it is at the call. Edits check the index first,
 * turn a rectangle into lines where needed, then change the list through Content. Hit test and
 * bounds flatten the subpaths to polygons with SubpathPoints and bring in the current
 * transformation matrix.
 */
#include "DOD/DAL/VectorToken.h"

#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;

namespace {

// Both start a subpath, but re is a complete closed one in a single operator, so code that walks
// on from a begin handles it apart.
bool IsBegin(std::int32_t t)
{
    return t == OP_m || t == OP_re;
}
// Operators that draw one line or curve and carry its end point. h also draws a line but has no
// coordinates, so callers test for it separately.
bool IsSegment(std::int32_t t)
{
    return t == OP_l || t == OP_c || t == OP_v || t == OP_y;
}
// These close the current subpath before painting, so the last line of such a path exists without
// an h; ScanSubpath counts it.
bool IsClosingPainting(std::int32_t t)
{
    return t == OP_s || t == OP_b || t == OP_b_star;
}
// A clip operator stands between the last construction operator and the painting operator. It
// draws nothing, so walks over lines have to step across it.
bool IsClip(std::int32_t t)
{
    return t == OP_W || t == OP_W_star;
}
// The range test needs the type ids from OP_S to OP_n to be contiguous and to belong to painting
// operators alone.
bool IsPainting(std::int32_t t)
{
    return t >= OP_S && t <= OP_n;
}

// The end point of a begin or segment operator; false for others.
bool EndPoint(const Operator* op, Point& p)
{
    switch (Token::TypeOf(op)) {
    case OP_m:
        p = {static_cast<const Operator_m*>(op)->x, static_cast<const Operator_m*>(op)->y};
        return true;
    case OP_l:
        p = {static_cast<const Operator_l*>(op)->x, static_cast<const Operator_l*>(op)->y};
        return true;
    case OP_c:
        p = {static_cast<const Operator_c*>(op)->x3, static_cast<const Operator_c*>(op)->y3};
        return true;
    case OP_v:
        p = {static_cast<const Operator_v*>(op)->x3, static_cast<const Operator_v*>(op)->y3};
        return true;
    case OP_y:
        p = {static_cast<const Operator_y*>(op)->x3, static_cast<const Operator_y*>(op)->y3};
        return true;
    // re and h end up here too: a rectangle has no single end point, and h ends at the subpath's
    // begin, which the operator itself does not store.
    default:
        return false;
    }
}

// Sets the end point of a begin or segment operator in place.
void SetEndPoint(Operator* op, const Point& p)
{
    // Changes the operator directly, so the caller has to call BackupOperator first. The control
    // points of a curve stay where they are; the end alone moves.
    switch (Token::TypeOf(op)) {
    case OP_m:
        static_cast<Operator_m*>(op)->x = p.x;
        static_cast<Operator_m*>(op)->y = p.y;
        break;
    case OP_l:
        static_cast<Operator_l*>(op)->x = p.x;
        static_cast<Operator_l*>(op)->y = p.y;
        break;
    case OP_c:
        static_cast<Operator_c*>(op)->x3 = p.x;
        static_cast<Operator_c*>(op)->y3 = p.y;
        break;
    case OP_v:
        static_cast<Operator_v*>(op)->x3 = p.x;
        static_cast<Operator_v*>(op)->y3 = p.y;
        break;
    case OP_y:
        static_cast<Operator_y*>(op)->x3 = p.x;
        static_cast<Operator_y*>(op)->y3 = p.y;
        break;
    // A rectangle is refused here, which is why the editing methods get their begin from
    // EditableBegin.
    default:
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    }
}

// Makes the operator that ReplacePainting hands to Content. A type that is not listed gives n,
// which paints nothing.
Operator* NewPainting(std::int32_t type)
{
    switch (type) {
    case OP_S:
        return new Operator_S();
    case OP_s:
        return new Operator_s();
    case OP_f:
        return new Operator_f();
    case OP_f_star:
        return new Operator_f_star();
    case OP_B:
        return new Operator_B();
    case OP_B_star:
        return new Operator_B_star();
    case OP_b:
        return new Operator_b();
    case OP_b_star:
        return new Operator_b_star();
    default:
        return new Operator_n();
    }
}

// The painting operator that keeps the path but does not close it.
std::int32_t OpenForm(std::int32_t type)
{
    // The fill rule survives: b* becomes B*, not B. Types that do not close come back unchanged.
    switch (type) {
    case OP_s:
        return OP_S;
    case OP_b:
        return OP_B;
    case OP_b_star:
        return OP_B_star;
    default:
        return type;
    }
}

} // namespace

VectorToken::VectorToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : PathToken(TOKEN_VECTOR, std::move(core), std::move(content), keyOperator)
{
    // This test has to come before the type check, which dereferences the iterator and the
    // operator behind it.
    if (keyOperator == List().end() || !*keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (!(*keyOperator)->IsPathPaintingOperator())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, (*keyOperator)->GetTypeId());
}

// --- Walks --------------------------------------------------------------------------

Token::OpIt VectorToken::NextInRun(OpIt it) const
{
    // Steps to the next operator that is not OP_NULL and stops at the key operator. At the key it
    // returns its argument unchanged, which callers read as the end of the run.
    const OpIt key = GetKeyOperator();
    if (it == key)
        return it;
    ++it;
    while (it != key && TypeOf(*it) == OP_NULL)
        ++it;
    return it;
}

Token::OpIt VectorToken::PreviousReal(OpIt it) const
{
    // Looks back through the whole list, not just this token's run; List().end() means that no
    // real operator precedes.
    const OpIt first = List().begin();
    while (it != first) {
        --it;
        if (TypeOf(*it) != OP_NULL)
            return it;
    }
    return List().end();
}

bool VectorToken::FindNextPathBeginOperator(OpIt& it) const
{
    // The search starts behind `it`, so a begin at `it` itself is not reported. When there is none
    // before the key operator, `it` keeps its value.
    CheckKeyOperator();
    OpIt at = it;
    for (;;) {
        const OpIt next = NextInRun(at);
        if (next == at || next == GetKeyOperator())
            return false;
        at = next;
        if (IsBegin(TypeOf(*at))) {
            it = at;
            return true;
        }
    }
}

bool VectorToken::FindPrevPathBeginOperator(OpIt& it) const
{
    CheckKeyOperator();
    // The token's first operator is still examined, as the step back comes before the test;
    // nothing before it is.
    const OpIt first = GetTokenFirstOp();
    OpIt at = it;
    while (at != first) {
        --at;
        if (IsBegin(TypeOf(*at))) {
            it = at;
            return true;
        }
    }
    return false;
}

std::uint32_t VectorToken::GetNumSubpaths() const
{
    // One subpath per begin operator, even if nothing is drawn from it: "0 0 m 5 5 l 1 1 3 3 re S"
    // has two.
    CheckKeyOperator();
    std::uint32_t count = 0;
    const OpIt key = GetKeyOperator();
    for (OpIt it = GetTokenFirstOp(); it != key; ++it)
        count += IsBegin(TypeOf(*it)) ? 1 : 0;
    return count;
}

Token::OpIt VectorToken::FindBegin(std::uint32_t subpath) const
{
    CheckKeyOperator();
    const OpIt first = GetTokenFirstOp();
    const std::int32_t start = TypeOf(*first);
    // Segments before any begin operator have no start point.
    if (IsSegment(start) || start == OP_h)
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    // A path with no begin operator has zero subpaths, so even subpath 0 is refused here.
    if (subpath >= GetNumSubpaths())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    OpIt it = first;
    // The run may start with something other than a begin, such as an OP_NULL entry; subpath 0 is
    // then the first begin after it.
    if (!IsBegin(start))
        FindNextPathBeginOperator(it);
    // The results can be ignored, since the range check has shown that enough begins follow.
    for (std::uint32_t k = 0; k < subpath; ++k)
        FindNextPathBeginOperator(it);
    return it;
}

VectorToken::Scan VectorToken::ScanSubpath(const OpIt& begin) const
{
    // Counts the lines and finds the operator that ends the subpath. "m l l S" gives 2 lines,
    // open, end at S; "m l l h S" gives 3, closed, end at h; "m l l s" gives 3, closed, end at s.
    Scan scan;
    // A rectangle counts as four lines without a walk, and its end is its own operator.
    if (TypeOf(*begin) == OP_re) {
        scan.lines = 4;
        scan.closed = true;
        scan.end = begin;
        return scan;
    }
    OpIt it = begin;
    for (;;) {
        const OpIt next = NextInRun(it);
        if (next == it) {
            scan.end = it;
            return scan;
        }
        it = next;
        const std::int32_t t = TypeOf(*it);
        if (IsSegment(t)) {
            ++scan.lines;
        } else if (t == OP_h || IsClosingPainting(t)) {
            // The closing line counts as a line of its own, even when its length is zero.
            ++scan.lines;
            scan.closed = true;
            scan.end = it;
            return scan;
        } else if (IsBegin(t) || IsPainting(t)) {
            // The next begin, or a painting operator that does not close, ends an open subpath.
            // Clip operators match no branch and are passed over without being counted.
            scan.end = it;
            return scan;
        }
    }
}

Token::OpIt VectorToken::Walk(OpIt it, std::uint32_t steps, bool skipClip) const
{
    // With skipClip a step that lands on a clip operator goes one further. In "m l W s" two steps
    // from m reach s with it and W without it. At the key operator further steps have no effect.
    for (std::uint32_t i = 0; i < steps; ++i) {
        it = NextInRun(it);
        if (skipClip && IsClip(TypeOf(*it)))
            it = NextInRun(it);
    }
    return it;
}

void VectorToken::CheckLine(std::uint32_t line, std::uint32_t subpath) const
{
    // Lines run from 0 to lines - 1, the closing line included.
    if (line >= ScanSubpath(FindBegin(subpath)).lines)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
}

void VectorToken::CheckPoint(std::uint32_t point, std::uint32_t subpath, std::uint32_t* lines) const
{
    const Scan scan = ScanSubpath(FindBegin(subpath));
    // With n lines an open subpath has points 0 to n. A closed one has 0 to n - 1, because its
    // last line ends at point 0 again.
    if (point > scan.lines || (scan.closed && point == scan.lines))
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    if (lines)
        *lines = scan.lines;
}

Point VectorToken::PointOf(const OpIt& begin, std::uint32_t point) const
{
    // Corners go round from the rectangle's origin: "10 20 30 40 re" gives (10,20), (40,20),
    // (40,60), (10,60). The modulo brings point 4 back to the first corner.
    if (TypeOf(*begin) == OP_re) {
        const auto& re = static_cast<const Operator_re&>(**begin);
        const Point corners[4] = {
            {re.x, re.y}, {re.x + re.width, re.y}, {re.x + re.width, re.y + re.height}, {re.x, re.y + re.height}};
        return corners[point % 4];
    }
    // Point k is the end point of the operator k steps behind the begin, with m itself as point 0.
    return EndPointAt(Walk(begin, point, true));
}

Point VectorToken::EndPointAt(const OpIt& at) const
{
    Point p;
    // An h or a painting operator has no end point to read; code that wants the end of a closing
    // line has to ask for point 0 instead.
    if (!EndPoint(*at, p))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    return p;
}

bool VectorToken::ControlPointsAt(const OpIt& at, Point& c1, Point& c2) const
{
    const Operator* op = *at;
    switch (Token::TypeOf(op)) {
    case OP_c: {
        const auto& c = static_cast<const Operator_c&>(*op);
        c1 = {c.x1, c.y1}, c2 = {c.x2, c.y2};
        return true;
    }
    // For y the second control point coincides with the end point, so x3 and y3 serve as both.
    case OP_y: {
        const auto& c = static_cast<const Operator_y&>(*op);
        c1 = {c.x1, c.y1}, c2 = {c.x3, c.y3};
        return true;
    }
    // For v the first control point is the current point, which is read from the end of the
    // operator before it. If that one has no end point, such as h or re, the curve has no known
    // start and the call throws.
    case OP_v: {
        const auto& c = static_cast<const Operator_v&>(*op);
        const OpIt before = PreviousReal(at);
        Point start;
        if (before == List().end() || !EndPoint(*before, start))
            throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
        c1 = start, c2 = {c.x2, c.y2};
        return true;
    }
    default:
        return false;
    }
}

// --- Reading ------------------------------------------------------------------------

bool VectorToken::IsSubpathClosed(std::uint32_t subpath) const
{
    // Closed means closed by re, h or a closing painting operator. A subpath filled with f counts
    // as open although the fill treats it as closed.
    return ScanSubpath(FindBegin(subpath)).closed;
}

std::uint32_t VectorToken::GetNumLines(std::uint32_t subpath) const
{
    return ScanSubpath(FindBegin(subpath)).lines;
}

std::uint32_t VectorToken::GetNumPoints(std::uint32_t subpath) const
{
    const Scan scan = ScanSubpath(FindBegin(subpath));
    // "m l l S" has 2 lines and 3 points; "m l l h S" has 3 lines and 3 points.
    return scan.lines + (scan.closed ? 0 : 1);
}

void VectorToken::GetPoint(double& x, double& y, std::uint32_t point, std::uint32_t subpath) const
{
    CheckPoint(point, subpath);
    const Point p = PointOf(FindBegin(subpath), point);
    x = p.x;
    y = p.y;
}

void VectorToken::GetLineBegin(double& x, double& y, std::uint32_t line, std::uint32_t subpath) const
{
    CheckLine(line, subpath);
    // Line k starts at point k, also for the closing line, so no case needs special treatment
    // here.
    const Point p = PointOf(FindBegin(subpath), line);
    x = p.x;
    y = p.y;
}

void VectorToken::GetLineEnd(double& x, double& y, std::uint32_t line, std::uint32_t subpath) const
{
    CheckLine(line, subpath);
    const OpIt begin = FindBegin(subpath);
    const Scan scan = ScanSubpath(begin);
    const Point p = PointOf(begin, scan.closed && line + 1 == scan.lines ? 0 : line + 1);
    x = p.x;
    y = p.y;
}

bool VectorToken::GetControlPoints(double& x1, double& y1, double& x2, double& y2, std::uint32_t line,
                                   std::uint32_t subpath) const
{
    CheckLine(line, subpath);
    const OpIt begin = FindBegin(subpath);
    // The sides of a rectangle are straight, and walking on from re would reach operators of the
    // next subpath.
    if (TypeOf(*begin) == OP_re)
        return false;
    Point c1, c2;
    // Line k is drawn by the operator k + 1 steps behind the begin. For a straight line the four
    // outputs keep their values.
    if (!ControlPointsAt(Walk(begin, line + 1, true), c1, c2))
        return false;
    x1 = c1.x, y1 = c1.y, x2 = c2.x, y2 = c2.y;
    return true;
}

// --- Editing ------------------------------------------------------------------------

void VectorToken::ReplaceRectangleWithLines(OpIt& it)
{
    CheckKeyOperator();
    if (it == List().end() || TypeOf(*it) != OP_re)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    // Taken by value, because the operator is replaced below while its numbers are still needed.
    const auto re = static_cast<const Operator_re&>(**it);
    Content& content = *GetContent();
    content.InsertOperator(it, new Operator_m(re.x, re.y));
    // InsertOperator puts the new operator before `it`, so right after the first insertion the
    // entry before `it` is the new m.
    const OpIt m = std::prev(it);
    content.InsertOperator(it, new Operator_l(re.x + re.width, re.y));
    content.InsertOperator(it, new Operator_l(re.x + re.width, re.y + re.height));
    content.InsertOperator(it, new Operator_l(re.x, re.y + re.height));
    // The rectangle's own entry becomes the h. "10 20 30 40 re" ends as 10 20 m, 40 20 l, 40 60 l,
    // 10 60 l, h, the corner order of PointOf, so point and line numbers checked before the change
    // still fit.
    content.ReplaceOperator(it, new Operator_h());
    it = m;
}

Token::OpIt VectorToken::EditableBegin(std::uint32_t subpath)
{
    // Gives the begin as an m whose point can be changed. The rectangle is rewritten even if the
    // edit then finds nothing to do.
    OpIt begin = FindBegin(subpath);
    if (TypeOf(*begin) == OP_re)
        ReplaceRectangleWithLines(begin);
    return begin;
}

Token::OpIt VectorToken::BeforePainting() const
{
    const OpIt key = GetKeyOperator();
    // New construction operators have to go before a W or W*, which must stay next to the painting
    // operator: in "m l W s" the place is before W, without a clip it is before the key operator.
    const OpIt before = PreviousReal(key);
    if (before != List().end() && IsClip(TypeOf(*before)))
        return before;
    return key;
}

void VectorToken::ReplacePainting(std::int32_t type)
{
    // Callers read GetKeyOperator again after this call, so the replacement has to leave the
    // token's key position usable.
    GetContent()->ReplaceOperator(GetKeyOperator(), NewPainting(type));
}

// Writes the closing line as an ordinary l to `p0`, so that the begin can move or the subpath be
// split without changing where that line ends. "m l l h S" becomes "m l l l S", and "m l l s"
// becomes "m l l l S". An open subpath is left alone.
void VectorToken::MakeClosingExplicit(const OpIt& end, const Point& p0)
{
    const std::int32_t t = TypeOf(*end);
    if (t == OP_h) {
        GetContent()->ReplaceOperator(end, new Operator_l(p0.x, p0.y));
    } else if (IsClosingPainting(t)) {
        GetContent()->InsertOperator(BeforePainting(), new Operator_l(p0.x, p0.y));
        ReplacePainting(OpenForm(t));
    }
}

void VectorToken::AddSubpath(double x, double y)
{
    CheckKeyOperator();
    // The new begin goes before the path's first operator, so the existing subpaths follow it. It
    // draws nothing until it is given a line.
    GetContent()->InsertOperator(GetTokenFirstOp(), new Operator_m(x, y));
}

void VectorToken::DeleteSubpath(std::uint32_t subpath)
{
    const OpIt begin = FindBegin(subpath);
    // The last remaining subpath cannot be deleted, so the painting operator keeps a path to
    // paint.
    if (GetNumSubpaths() < 2)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    Content& content = *GetContent();
    if (TypeOf(*begin) == OP_re) {
        content.EraseOperator(begin);
        return;
    }
    OpIt it = begin;
    for (;;) {
        // Construction operators alone are erased; whatever else stands between them stays. The
        // walk goes on from the erased entry, so EraseOperator must leave the iterator usable.
        if ((*it)->IsPathConstructionOperator())
            content.EraseOperator(it);
        const OpIt next = NextInRun(it);
        const std::int32_t t = TypeOf(*next);
        // Stops before the next subpath's begin or the painting operator, neither of which belongs
        // to the deleted subpath.
        if (next == it || IsBegin(t) || IsPainting(t))
            return;
        it = next;
    }
}

void VectorToken::CloseSubpath(std::uint32_t subpath)
{
    const OpIt begin = FindBegin(subpath);
    if (TypeOf(*begin) == OP_re)
        return;
    Content& content = *GetContent();
    OpIt it = begin;
    for (;;) {
        const OpIt next = NextInRun(it);
        if (next == it)
            return;
        it = next;
        switch (TypeOf(*it)) {
        // When another subpath follows, or the path is not painted, an explicit h has to do the
        // closing.
        case OP_m:
        case OP_re:
        case OP_n:
            content.InsertOperator(it, new Operator_h());
            return;
        case OP_h:
        case OP_s:
        case OP_b:
        case OP_b_star:
        // Filling closes open subpaths by itself, so f and f* need no change; IsSubpathClosed goes
        // on reporting the subpath as open.
        case OP_f:
        case OP_f_star:
            return;
        // Reaching the painting operator means that this is the last subpath, the one its closing
        // form closes: S becomes s, B becomes b, B* becomes b*.
        case OP_S:
            ReplacePainting(OP_s);
            return;
        case OP_B:
            ReplacePainting(OP_b);
            return;
        case OP_B_star:
            ReplacePainting(OP_b_star);
            return;
        default:
            break;
        }
    }
}

void VectorToken::MovePointTo(double x, double y, std::uint32_t point, std::uint32_t subpath)
{
    CheckPoint(point, subpath);
    // Moving a corner of a rectangle moves that corner alone: with "10 20 30 40 re", moving point
    // 2 to (50,70) turns "40 60 l" into "50 70 l" and leaves the other three.
    const OpIt begin = EditableBegin(subpath);
    const OpIt at = Walk(begin, point, true);
    const std::int32_t t = TypeOf(*at);
    Content& content = *GetContent();
    if (IsBegin(t) || IsSegment(t)) {
        // The operator is changed directly, so Content has to be told beforehand. Moving point 0
        // also moves the end of a closing h, which follows the begin.
        content.BackupOperator(at, Content::Replace);
        SetEndPoint(*at, {x, y});
    } else if (t == OP_h || IsClosingPainting(t)) {
        // A closing operator holds no coordinates; its end is the point of the begin.
        content.BackupOperator(begin, Content::Replace);
        SetEndPoint(*begin, {x, y});
    } else if (!IsClip(t)) {
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    }
}

void VectorToken::DeletePoint(std::uint32_t point, std::uint32_t subpath)
{
    std::uint32_t lines = 0;
    CheckPoint(point, subpath, &lines);
    // A subpath that is a lone m has one point and cannot lose it.
    if (lines == 0)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    const OpIt begin = EditableBegin(subpath);
    const OpIt at = Walk(begin, point, true);
    const std::int32_t t = TypeOf(*at);
    Content& content = *GetContent();
    if (IsSegment(t)) {
        // The neighbours are joined directly: deleting point 1 of "0 0 m 5 0 l 5 5 l" leaves "0 0
        // m 5 5 l".
        content.EraseOperator(at);
    } else if (t == OP_m) {
        const OpIt next = NextInRun(at);
        Point p;
        // Point 0 cannot be erased, as the subpath needs its m. The m takes over the next point
        // and the segment to it goes: "0 0 m 5 0 l 5 5 l" becomes "5 0 m 5 5 l". If no segment
        // follows, nothing changes.
        if (next != at && IsSegment(TypeOf(*next)) && EndPoint(*next, p)) {
            content.BackupOperator(at, Content::Replace);
            SetEndPoint(*at, p);
            content.EraseOperator(next);
        }
    } else {
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    }
}

void VectorToken::AddPoint(double x, double y, std::uint32_t point, std::uint32_t subpath)
{
    CheckPoint(point, subpath);
    const OpIt begin = EditableBegin(subpath);
    const OpIt at = Walk(begin, point, true);
    const std::int32_t t = TypeOf(*at);
    Content& content = *GetContent();
    if (IsSegment(t)) {
        // The new point takes the given number and the old one moves up: (2,3) added at point 1 of
        // "0 0 m 5 0 l" gives "0 0 m 2 3 l 5 0 l".
        content.InsertOperator(at, new Operator_l(x, y));
    } else if (t == OP_m) {
        Point old;
        EndPoint(*at, old);
        // Before point 0 there is no line to split, so the m moves to the new point and a line
        // leads from there to the old begin: "0 0 m 5 0 l" becomes "2 3 m 0 0 l 5 0 l".
        content.BackupOperator(at, Content::Replace);
        SetEndPoint(*at, {x, y});
        content.InsertOperator(std::next(at), new Operator_l(old.x, old.y));
    } else {
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    }
}

void VectorToken::DeleteLine(std::uint32_t line, std::uint32_t subpath)
{
    CheckLine(line, subpath);
    const OpIt begin = EditableBegin(subpath);
    const Scan scan = ScanSubpath(begin);
    // Read before any change, as the closing line has to end here even after the begin has moved.
    const Point p0 = PointOf(begin, 0);
    Content& content = *GetContent();
    // The begin moves to the end of the first line. For "0 0 m 4 0 l 4 3 l h" the result is "4 0 m
    // 4 3 l 0 0 l"; had the h stayed, it would now close to (4,0).
    if (line == 0) {
        if (scan.closed)
            MakeClosingExplicit(scan.end, p0);
        const OpIt next = NextInRun(begin);
        Point p;
        if (next == begin || !IsSegment(TypeOf(*next)) || !EndPoint(*next, p))
            return;
        content.BackupOperator(begin, Content::Replace);
        SetEndPoint(*begin, p);
        content.EraseOperator(next);
        return;
    }
    if (line + 1 == scan.lines) {
        // Deleting the closing line just opens the subpath: h is erased, or s becomes S. The
        // points stay as they are.
        if (scan.closed) {
            const std::int32_t t = TypeOf(*scan.end);
            if (t == OP_h)
                content.EraseOperator(scan.end);
            else if (IsClosingPainting(t))
                ReplacePainting(OpenForm(t));
            return;
        }
        const OpIt at = Walk(begin, line + 1, false);
        if (IsSegment(TypeOf(*at)))
            content.EraseOperator(at);
        return;
    }
    if (scan.closed)
        MakeClosingExplicit(scan.end, p0);
    const OpIt at = Walk(begin, line + 1, false);
    Point p;
    if (!IsSegment(TypeOf(*at)) || !EndPoint(*at, p))
        return;
    content.ReplaceOperator(at, new Operator_m(p.x, p.y));
}

void VectorToken::SetLineBegin(double x, double y, std::uint32_t line, std::uint32_t subpath)
{
    CheckLine(line, subpath);
    const OpIt begin = EditableBegin(subpath);
    const Scan scan = ScanSubpath(begin);
    const Point p0 = PointOf(begin, 0);
    Content& content = *GetContent();
    if (line == 0) {
        if (scan.closed)
            MakeClosingExplicit(scan.end, p0);
        content.BackupOperator(begin, Content::Replace);
        SetEndPoint(*begin, {x, y});
        return;
    }
    if (line + 1 == scan.lines) {
        if (scan.closed) {
            const std::int32_t t = TypeOf(*scan.end);
            if (t == OP_h) {
                content.InsertOperator(scan.end, new Operator_m(x, y));
                content.ReplaceOperator(scan.end, new Operator_l(p0.x, p0.y));
            } else if (IsClosingPainting(t)) {
                ReplacePainting(OpenForm(t));
                // Fetched after the replacement, since without a clip this place is the painting
                // operator itself. Both insertions go before the same entry, so m precedes l.
                const OpIt before = BeforePainting();
                content.InsertOperator(before, new Operator_m(x, y));
                content.InsertOperator(before, new Operator_l(p0.x, p0.y));
            }
            return;
        }
        const OpIt at = Walk(begin, line + 1, false);
        if (IsSegment(TypeOf(*at)))
            content.InsertOperator(at, new Operator_m(x, y));
        return;
    }
    // A middle line whose operator is no segment has no begin to move:
    // nothing changes, the closing line included.
    const OpIt at = Walk(begin, line + 1, false);
    if (!IsSegment(TypeOf(*at)))
        return;
    if (scan.closed)
        MakeClosingExplicit(scan.end, p0);
    // The m before the segment detaches it from the line before, which keeps its end.
    content.InsertOperator(at, new Operator_m(x, y));
}

void VectorToken::SetLineEnd(double x, double y, std::uint32_t line, std::uint32_t subpath)
{
    CheckLine(line, subpath);
    const OpIt begin = EditableBegin(subpath);
    const Scan scan = ScanSubpath(begin);
    const Point p0 = PointOf(begin, 0);
    Content& content = *GetContent();
    // No line follows the last one, so its end can move without a new begin behind it. A closing
    // line becomes an l to the new point, which leaves the subpath open.
    if (line > 0 && line + 1 == scan.lines) {
        if (scan.closed) {
            const std::int32_t t = TypeOf(*scan.end);
            if (t == OP_h) {
                content.ReplaceOperator(scan.end, new Operator_l(x, y));
            } else if (IsClosingPainting(t)) {
                ReplacePainting(OpenForm(t));
                content.InsertOperator(BeforePainting(), new Operator_l(x, y));
            }
            return;
        }
        const OpIt at = Walk(begin, line + 1, false);
        if (IsSegment(TypeOf(*at))) {
            content.BackupOperator(at, Content::Replace);
            SetEndPoint(*at, {x, y});
        }
        return;
    }
    // A line whose operator is no segment has no end to move; the closing
    // line becomes one when it is made explicit.
    const OpIt target = Walk(begin, line + 1, false);
    if (!IsSegment(TypeOf(*target)) && !(scan.closed && target == scan.end))
        return;
    if (scan.closed)
        MakeClosingExplicit(scan.end, p0);
    // Walked again because the closing line may have moved: with s as the end, `target` is the
    // painting operator, while the new l stands before it.
    const OpIt at = Walk(begin, line + 1, false);
    Point q;
    if (!IsSegment(TypeOf(*at)) || !EndPoint(*at, q))
        return;
    content.BackupOperator(at, Content::Replace);
    SetEndPoint(*at, {x, y});
    content.InsertOperator(std::next(at), new Operator_m(q.x, q.y));
}

void VectorToken::SetControlPoints(double x1, double y1, double x2, double y2, std::uint32_t line,
                                   std::uint32_t subpath)
{
    CheckLine(line, subpath);
    const OpIt begin = EditableBegin(subpath);
    const Point p0 = PointOf(begin, 0);
    // Skips a clip operator so that the closing line of "m l W s" is found at s.
    const OpIt at = Walk(begin, line + 1, true);
    const std::int32_t t = TypeOf(*at);
    Content& content = *GetContent();
    Point end;
    switch (t) {
    case OP_l:
    case OP_v:
    case OP_y:
        // l, v and y cannot hold two free control points, so they become a c with the same end: "5
        // 0 l" with (1,2) and (3,2) gives "1 2 3 2 5 0 c".
        EndPoint(*at, end);
        content.ReplaceOperator(at, new Operator_c(x1, y1, x2, y2, end.x, end.y));
        return;
    case OP_c: {
        content.BackupOperator(at, Content::Replace);
        auto& c = static_cast<Operator_c&>(**at);
        c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
        return;
    }
    // The closing line is replaced by a curve back to the begin, so the subpath is no longer
    // closed by an operator.
    case OP_h:
        content.ReplaceOperator(at, new Operator_c(x1, y1, x2, y2, p0.x, p0.y));
        return;
    case OP_s:
    case OP_b:
    case OP_b_star:
        content.InsertOperator(BeforePainting(), new Operator_c(x1, y1, x2, y2, p0.x, p0.y));
        ReplacePainting(OpenForm(t));
        return;
    default:
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE);
    }
}

// --- Painting and clipping modes ----------------------------------------------------

Token::OpIt VectorToken::OperatorBeforePainting() const
{
    // Gives the entry directly before the key operator, whatever it is; unlike PreviousReal it
    // does not skip OP_NULL.
    const OpIt key = GetKeyOperator();
    if (key == List().begin())
        return List().end();
    return std::prev(key);
}

Token::OpIt VectorToken::LastPathOperator() const
{
    const OpIt before = OperatorBeforePainting();
    // One clip operator is stepped over, so the result is the operator behind which a closing h
    // belongs.
    if (before == List().end() || !IsClip(TypeOf(*before)))
        return before;
    if (before == List().begin())
        return List().end();
    return std::prev(before);
}

PathMode VectorToken::GetPathMode() const
{
    CheckKeyOperator();
    const OpIt before = OperatorBeforePainting();
    if (before == List().end())
        return PM_NORMAL;
    const std::int32_t t = TypeOf(*before);
    return t == OP_W ? PM_CLIP_NONZERO : t == OP_W_star ? PM_CLIP_EVENODD : PM_NORMAL;
}

void VectorToken::SetPathMode(PathMode mode)
{
    const PathMode current = GetPathMode();
    if (current == mode && mode != PM_NORMAL)
        return;
    // Without a clip there is nothing to remove, and a mode other than the two clip modes adds
    // nothing.
    if (current == PM_NORMAL && mode != PM_CLIP_NONZERO && mode != PM_CLIP_EVENODD)
        return;
    Content& content = *GetContent();
    // The old clip goes first, so that changing from W to W* leaves one clip operator before the
    // painting operator.
    if (current != PM_NORMAL)
        content.EraseOperator(OperatorBeforePainting());
    if (mode == PM_CLIP_EVENODD)
        content.InsertOperator(GetKeyOperator(), new Operator_W_star());
    else if (mode == PM_CLIP_NONZERO)
        content.InsertOperator(GetKeyOperator(), new Operator_W());
}

RenderingMode VectorToken::GetRenderingMode() const
{
    const std::int32_t t = KeyOperator().GetTypeId();
    int mode = 0;
    switch (t) {
    case OP_f:
    case OP_f_star:
        mode = RM_FILL;
        break;
    case OP_S:
    case OP_s:
        mode = RM_STROKE;
        break;
    case OP_B:
    case OP_B_star:
    case OP_b:
    case OP_b_star:
        mode = RM_FILL_STROKE;
        break;
    case OP_n:
        mode = RM_INVISIBLE;
        break;
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, t);
    }
    // The clipping modes are the four basic ones plus 4, so "W f" gives RM_FILL + 4. This needs
    // the basic modes to lie below 4, as does the `mode % 4` in SetRenderingMode.
    if (GetPathMode() != PM_NORMAL)
        mode += 4;
    return static_cast<RenderingMode>(mode);
}

void VectorToken::SetRenderingMode(RenderingMode mode)
{
    const RenderingMode current = GetRenderingMode();
    if (mode == current)
        return;
    if (mode < 0 || mode > 7)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(mode));
    // Fill rule and closing are read from the old operator before it is replaced, as the new one
    // may express neither.
    const std::int32_t now = KeyOperator().GetTypeId();
    const bool evenOdd = now == OP_f_star || now == OP_B_star || now == OP_b_star;
    const bool closing = IsClosingPainting(now);
    std::int32_t painting = now;
    bool needsClose = false;
    switch (mode % 4) {
    // f has no closing form, so a closing done by s or b has to be made up for by an h.
    case RM_FILL:
        painting = evenOdd ? OP_f_star : OP_f;
        needsClose = closing;
        break;
    case RM_STROKE:
        painting = closing ? OP_s : OP_S;
        break;
    case RM_FILL_STROKE:
        // Keeps both properties where it can: s becomes b, b* stays b*, S becomes B, f* becomes
        // B*.
        painting = closing ? (now == OP_b_star ? OP_b_star : OP_b) : (evenOdd ? OP_B_star : OP_B);
        break;
    default:
        painting = OP_n;
        needsClose = closing;
        break;
    }
    Content& content = *GetContent();
    if (painting != now)
        ReplacePainting(painting);
    const bool clipped = GetPathMode() != PM_NORMAL;
    // The clip follows the mode on its own account. An existing one keeps its rule; a new one
    // takes the rule of the old painting operator, so f* gets W*.
    if (mode < 4 && clipped)
        content.EraseOperator(OperatorBeforePainting());
    else if (mode >= 4 && !clipped)
        content.InsertOperator(GetKeyOperator(),
                               evenOdd ? static_cast<Operator*>(new Operator_W_star()) : new Operator_W());
    // "m l l s" set to RM_FILL ends as "m l l h f".
    if (needsClose)
        AddPathCloseOp();
}

void VectorToken::AddClipOp(bool evenOdd)
{
    // An existing clip is kept even if its rule differs; changing the rule takes SetPathMode.
    if (GetPathMode() != PM_NORMAL)
        return;
    GetContent()->InsertOperator(GetKeyOperator(),
                                 evenOdd ? static_cast<Operator*>(new Operator_W_star()) : new Operator_W());
}

void VectorToken::RemoveClipOp()
{
    // A mode other than PM_NORMAL means that the entry before the key operator is the clip, so
    // exactly that one is erased.
    if (GetPathMode() != PM_NORMAL)
        GetContent()->EraseOperator(OperatorBeforePainting());
}

void VectorToken::AddPathCloseOp()
{
    CheckKeyOperator();
    const OpIt last = LastPathOperator();
    if (last == List().end())
        return;
    const std::int32_t t = TypeOf(*last);
    // A subpath that ends in h or re is closed already, so repeated calls add no second h.
    if (t == OP_h || t == OP_re)
        return;
    // Inserted behind the last construction operator, and so before a W or W* that follows it.
    GetContent()->InsertOperator(std::next(last), new Operator_h());
}

void VectorToken::RemovePathCloseOp()
{
    CheckKeyOperator();
    const OpIt last = LastPathOperator();
    // Removes an explicit h; a closing done by s, b or b* stays.
    if (last != List().end() && TypeOf(*last) == OP_h)
        GetContent()->EraseOperator(last);
}

// --- Hit test and bounds ------------------------------------------------------------

void VectorToken::GetCurve(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                           Points& out, int level, int limit)
{
    // Flattens a Bezier curve by halving it repeatedly. A call that returns early leaves the
    // curve's end to its caller, which adds it as the start of the second half or at its own end.
    // Points may therefore repeat, which gives edges of no length.
    out.push_back({x1, y1});
    // With a limit of 2 levels 0 to 2 may split, so a curve gives at most eight pieces.
    if (level > limit)
        return;
    // De Casteljau's construction: averaging neighbours three times gives the curve's middle. For
    // (0,0), (0,4), (4,4), (4,0) it passes through (1,3) and (3,3) to (2,3).
    const double x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double x34 = (x3 + x4) / 2, y34 = (y3 + y4) / 2;
    const double x123 = (x12 + x23) / 2, y123 = (y12 + y23) / 2;
    const double x234 = (x23 + x34) / 2, y234 = (y23 + y34) / 2;
    const double x1234 = (x123 + x234) / 2, y1234 = (y123 + y234) / 2;
    // The whole curve is split once without a flatness test; an S-shaped curve has its middle on
    // its chord and could pass for a straight line.
    if (level > 0) {
        const double pi = std::acos(-1.0);
        const auto fold = [pi](double a) {
            a = std::fabs(a);
            return a >= pi ? 2 * pi - a : a;
        };
        const auto angle = [&](double ax, double ay, double bx, double by, double cx, double cy) {
            return fold(std::atan2(cy - by, cx - bx) - std::atan2(by - ay, bx - ax));
        };
        const double dx = x4 - x1, dy = y4 - y1;
        const double d2 = std::fabs((x2 - x4) * dy - (y2 - y4) * dx);
        const double d3 = std::fabs((x3 - x4) * dy - (y3 - y4) * dx);
        // d2 and d3 are the chord length times a control point's distance from the chord, and t
        // holds the squared chord length. Comparing squares with t thus tests a distance of
        // 0.0005, whatever the chord's length.
        const double t = 2.5e-7 * (dx * dx + dy * dy);
        if (d2 > 10.0 && d3 > 10.0) {
            if ((d2 + d3) * (d2 + d3) <= t && angle(x1, y1, x2, y2, x3, y3) + angle(x2, y2, x3, y3, x4, y4) < 15.0) {
                out.push_back({x1234, y1234});
                return;
            }
        } else if (d2 > 10.0) {
            if (d2 * d2 <= t && angle(x1, y1, x2, y2, x3, y3) < 15.0) {
                out.push_back({x2, y2});
                out.push_back({x3, y3});
                return;
            }
        } else if (d3 > 10.0) {
            if (d3 * d3 <= t && angle(x2, y2, x3, y3, x4, y4) < 15.0) {
                out.push_back({x2, y2});
                out.push_back({x3, y3});
                return;
            }
        } else {
            // With both control points close to the chord, or a very short chord, the curve's
            // middle is compared with the chord's middle instead, again within 0.0005.
            const double ex = x1234 - (x1 + x4) / 2, ey = y1234 - (y1 + y4) / 2;
            if (ex * ex + ey * ey <= 2.5e-7) {
                out.push_back({x1234, y1234});
                return;
            }
        }
    }
    GetCurve(x1, y1, x12, y12, x123, y123, x1234, y1234, out, level + 1, limit);
    GetCurve(x1234, y1234, x234, y234, x34, y34, x4, y4, out, level + 1, limit);
    out.push_back({x4, y4});
}

std::vector<Token::OpIt> VectorToken::FindBegins() const
{
    CheckKeyOperator();
    const OpIt first = GetTokenFirstOp();
    const OpIt key = GetKeyOperator();
    std::vector<OpIt> begins;
    // One pass collects the begins, so walking over the subpaths does not have to search from the
    // start for each.
    for (OpIt it = first; it != key; ++it)
        if (IsBegin(TypeOf(*it)))
            begins.push_back(it);
    const std::int32_t start = TypeOf(*first);
    // Segments without a start point are refused as in FindBegin, but only when a begin follows; a
    // path with no begin gives an empty list.
    if (!begins.empty() && (IsSegment(start) || start == OP_h))
        throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
    return begins;
}

Points VectorToken::PointsOfSubpath(const OpIt& begin) const
{
    const Scan scan = ScanSubpath(begin);
    const bool rectangle = TypeOf(*begin) == OP_re;
    // Point k of the subpath, where `at` is the operator k steps on from
    // its begin (a rectangle's corners need no walk).
    const auto pointAt = [&](std::uint32_t k, const OpIt& at) {
        return rectangle ? PointOf(begin, k) : EndPointAt(at);
    };
    Points p;
    // A lone m gives its one point; leaving here also keeps `lines - 1` below from going under
    // zero.
    if (scan.lines == 0 && !scan.closed) {
        p.push_back(pointAt(0, begin));
        return p;
    }
    // Every line starts at the point its predecessor ended on; only the
    // last open one adds its end, and a closed subpath ends at point 0.
    const std::uint32_t last = scan.lines - 1 - (scan.closed ? 1 : 0);
    OpIt from = begin;
    for (std::uint32_t j = 0; j < scan.lines; ++j) {
        // Steps on from the previous operator rather than from the begin. For a rectangle the
        // result goes unused, as its corners come from PointOf.
        const OpIt to = Walk(from, 1, true);
        const Point b = pointAt(j, from);
        // Evaluated on demand, because asking for the end of a line that does not need one could
        // throw.
        const auto end = [&] { return scan.closed && j + 1 == scan.lines ? pointAt(0, begin) : pointAt(j + 1, to); };
        Point c1, c2;
        if (!rectangle && ControlPointsAt(to, c1, c2)) {
            const Point e = end();
            GetCurve(b.x, b.y, c1.x, c1.y, c2.x, c2.y, e.x, e.y, p, 0, 2);
        } else {
            p.push_back(b);
            if (j == last)
                p.push_back(end());
        }
        from = to;
    }
    return p;
}

std::vector<Points> VectorToken::SubpathPoints() const
{
    std::vector<Points> all;
    for (const OpIt& begin : FindBegins())
        all.push_back(PointsOfSubpath(begin));
    return all;
}

double VectorToken::SameSide(const Points& segment, const Point& p, const Point& q)
{
    if (segment.size() < 2)
        return 0;
    const Point& a = segment[0];
    const Point& b = segment[1];
    const auto cross = [&](const Point& r) { return (r.y - a.y) * (b.x - a.x) - (r.x - a.x) * (b.y - a.y); };
    // Positive when both points lie on the same side of the line through the segment, negative
    // when on opposite sides, zero when one lies on it. For (0,0)-(4,0) the points (1,2) and
    // (1,-3) give 8 * -12 = -96.
    return cross(p) * cross(q);
}

bool VectorToken::Intersect(const Points& a, const Points& b)
{
    if (a.size() < 2 || b.size() < 2)
        return false;
    // Each segment has to separate the ends of the other. Segments that merely touch give zero and
    // do not count.
    return SameSide(a, b[0], b[1]) < 0 && SameSide(b, a[0], a[1]) < 0;
}

bool VectorToken::IsInsideCrossingNumber(const Points& polygon, double x, double y)
{
    bool inside = false;
    const std::size_t n = polygon.size();
    const Point point{x, y};
    for (std::size_t i = 0; i < n; ++i) {
        const Point& a = polygon[i];
        // The modulo joins the last point to the first, so an open subpath is tested as if closed.
        // A single point is its own neighbour and is skipped as a level edge.
        const Point& b = polygon[(i + 1) % n];
        // Half-open in y: an edge counts only when exactly one of its ends
        // lies above the point, so the two edges meeting at a vertex level
        // with the point count once between them, and a level edge never.
        if ((a.y > y) == (b.y > y))
            continue;
        // The edge crosses the line y somewhere between its ends' x; a
        // point right of both ends and the test point lie on opposite sides
        // of the edge exactly when the crossing is right of the test point.
        const double right = std::max({a.x, b.x, x});
        // Adding the magnitude as well as 1 keeps the point strictly to the right: -5 gives 1 and
        // 3 gives 7, and for very large values, where adding 1 alone would be lost in rounding, it
        // still moves.
        const Point beyond{right + std::fabs(right) + 1, y};
        if (SameSide({a, b}, point, beyond) < 0)
            inside = !inside;
    }
    return inside;
}

bool VectorToken::IsInside(double x, double y) const
{
    const Matrix ctm = GetCTMCacheRef().GetMatrix();
    // Without an inverse the point cannot be brought into the path's own space, so nothing is hit.
    if (ctm.IsBad())
        return false;
    // The point is moved into the path's space once, which spares transforming the path's points.
    ctm.Inverted().TransformPoint(x, y);
    // Subpaths are tested one by one and one hit is enough, so a point in a hole formed by an
    // inner subpath counts as inside, whatever the painting operator's fill rule.
    for (const Points& polygon : SubpathPoints())
        if (IsInsideCrossingNumber(polygon, x, y))
            return true;
    return false;
}

void VectorToken::GetBoundingRectangle(RectangleDoubles& rect) const
{
    const Matrix m = GetCTMCacheRef().GetMatrix();
    const double big = std::numeric_limits<double>::max();
    // Starts inside out, so that the first point sets all four sides. A path without points leaves
    // it so, with x1 greater than x2.
    rect = RectangleDoubles{big, big, -big, -big};
    for (const Points& polygon : SubpathPoints())
        for (Point p : polygon) {
            // Points are transformed before they are compared, so a rotated path gets the upright
            // box of its real points. Line width does not enter.
            m.TransformPoint(p.x, p.y);
            rect.x1 = std::min(rect.x1, p.x);
            rect.y1 = std::min(rect.y1, p.y);
            rect.x2 = std::max(rect.x2, p.x);
            rect.y2 = std::max(rect.y2, p.y);
        }
}

void VectorToken::GetBoundingArea(RectangleDoubles& rect, Matrix& m) const
{
    const DecomposedMatrix cache = GetCTMCacheRef();
    // The caller gets this part of the matrix separately; `rect` does not include it.
    m = cache.GetDecomposedPart();
    const Matrix n = cache.GetNonDecomposedPart();
    const double big = std::numeric_limits<double>::max();
    double minX = big, minY = big, maxX = -big, maxY = -big;
    bool any = false;
    for (const Points& polygon : SubpathPoints())
        for (const Point& p : polygon) {
            any = true;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
    // Without points the result is a zero rectangle, not the inside-out one that
    // GetBoundingRectangle leaves.
    if (!any) {
        rect = RectangleDoubles();
        return;
    }
    // The box is taken in the path's own space first and then carried through the remaining part
    // of the matrix.
    rect = BoundsOf(n, minX, minY, maxX, maxY);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
