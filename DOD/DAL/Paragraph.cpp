/*
 * Builds a paragraph token by token and keeps it as rows of tokens, each stored with the
 * measurements taken from it. An offered token is read into Facts, tested against the last token
 * and the rows so far, appended to the last row or as a new one, and then Refresh clears the
 * shared-property flags it breaks. The tests work on the kept Facts, while bounds and property
 * getters ask the live tokens. Refresh only clears flags; a setter raises its own again and ends
 * with ReadAll, so that the kept Facts match the changed tokens. The constructors store the first
 * token, which is what makes front() and back() valid everywhere else.
 */
#include "DOD/DAL/Paragraph.h"

#include "DOD/Util/Error.h"

#include <cmath>
#include <limits>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// With f = 700, d = 1 and size 12 the top is 712. Comparing tops rather than baselines makes the
// font size count in the row tests.
double Top(const Matrix& m, double size)
{
    return m.f + size * m.d;
}

} // namespace

Paragraph::Paragraph(Core::Ptr core, Content::Ptr content, TextToken::Ptr first)
    : m_core(std::move(core)), m_content(std::move(content))
{
    if (!first)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Read before the move on the next line, which leaves `first` empty.
    const Facts facts = Read(*first);
    m_rows.push_back({Entry{std::move(first), facts}});
}

// Takes Facts the caller has already read, which must be those of `first`. The token is not
// checked here, so it must not be empty.
Paragraph::Paragraph(Core::Ptr core, Content::Ptr content, TextToken::Ptr first, const Facts& facts)
    : m_core(std::move(core)), m_content(std::move(content))
{
    m_rows.push_back({Entry{std::move(first), facts}});
}

// The reference is valid only while the caller's pointer keeps the token alive.
const TextToken& Paragraph::Checked(const TextToken::ConstPtr& token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    return *token;
}

Paragraph::Facts Paragraph::Read(const TextToken& token)
{
    // The colour fields keep their defaults: with coloursKnown false, Refresh compares the colour
    // values themselves instead of the operators.
    Facts facts;
    token.GetTransformationMatrix(facts.placement);
    Token::OpIt found;
    facts.size = token.GetFontInfo(found, facts.font);
    facts.width = token.GetTextWidth();
    facts.chars = token.GetNumberOfChars();
    return facts;
}

// --- Recognition ---------------------------------------------------------------------

bool Paragraph::AddTextTokenToEnd(TextToken::Ptr token, const RecognizingParams& params)
{
    const Facts facts = Read(Checked(token));
    return Add(token, facts, params);
}

// Chooses between the last row and a new one. The checks run before the rows are touched, so a
// refused token leaves the paragraph as it was.
bool Paragraph::Add(const TextToken::Ptr& token, const Facts& n, const RecognizingParams& params)
{
    if (params.FontChangeBreaks != 0 && FontChanged(n))
        return false;
    // A token on the last row that fails the spacing test is refused outright; it is not tried as
    // a new row. The size, distance and alignment tests apply to new rows only, so a larger or
    // smaller word may join a row.
    if (SameRow(Last().facts, n, params)) {
        if (params.CheckHorizontalSpacing && !HorizontalSpacingOk(n, params))
            return false;
        m_rows.back().push_back(Entry{token, n});
    } else {
        if (params.CheckFontSize && !FontSizeOk(n, params))
            return false;
        if (params.CheckVerticalSpacing && !NewVerticalSpacingOk(n, params))
            return false;
        if (params.CheckLeftAlignment && !LeftAligned(n, params))
            return false;
        m_rows.push_back({Entry{token, n}});
    }
    // Refresh compares with the first token of the paragraph. The token is already in the rows
    // here, so an error while reading colours passes out with the token taken.
    Refresh(*token, n);
    return true;
}

// Compares base font names, so two font dictionaries with the same name count as one font.
// m_sameFont is stricter and compares the dictionaries' references.
bool Paragraph::FontChanged(const Facts& n) const
{
    const Std::String last = m_core->Fonts.CacheFont(Last().facts.font)->GetBaseFontName();
    return m_core->Fonts.CacheFont(n.font)->GetBaseFontName() != last;
}

bool Paragraph::SameRow(const Facts& t1, const Facts& t2, const RecognizingParams& params)
{
    const double h1 = t1.placement.a * t1.size;
    const double h2 = t2.placement.a * t2.size;
    // With factor 0.5 and heights 12 and 10, tops less than 6 apart share a row. The comparison is
    // strict, so two tokens of zero height never do.
    return params.SameRowFactor * std::max(h1, h2) > std::fabs(Top(t1.placement, t1.size) - Top(t2.placement, t2.size));
}

bool Paragraph::HorizontalSpacingOk(const Facts& n, const RecognizingParams& params) const
{
    const Facts& l = Last().facts;
    // The gap runs from the end of the last token to the start of the new one. If the last starts
    // at 100 with a = 1, width 50 and size 10, it ends at 150, and factor 0.2 accepts a start from
    // 148 on.
    const double gap = n.placement.e - l.placement.e - l.placement.a * l.width;
    // Only going back is limited: a word drawn by its own operator has no
    // spacing of the writer's to measure its gap against (no kerning before
    // the space), so a limit on the gap forward would give it a paragraph of
    // its own.
    return gap >= -params.HorizontalSpacingFactor * l.placement.a * l.size;
}

bool Paragraph::FontSizeOk(const Facts& n, const RecognizingParams& params) const
{
    const Facts& l = Last().facts;
    // Compares sizes after scaling, so size 1 under a = 12 equals size 12 under a = 1.
    return std::fabs(n.size * n.placement.a - l.size * l.placement.a) <= params.FontSizeTolerance;
}

bool Paragraph::NewVerticalSpacingOk(const Facts& n, const RecognizingParams& params) const
{
    const Facts& l = Last().facts;
    // Add has already ruled this out; it answers for callers of the public test, where a token on
    // the last row has no new row distance to judge.
    if (SameRow(l, n, params))
        return true;
    // Positive when the new token is lower. A token above the last one gives a negative distance,
    // which passes the upper limit below.
    const double dist = Top(l.placement, l.size) - Top(n.placement, n.size);
    if (dist > params.RowDistanceFactor * n.placement.a * n.size)
        return false;
    // With one row there is no earlier distance to compare with, so the limit above decides alone.
    if (m_rows.size() < 2)
        return true;
    const Facts& p = m_rows[m_rows.size() - 2].front().facts;
    const double prev = Top(p.placement, p.size) - Top(l.placement, l.size);
    // Limits growth only: after a distance of 14, factor 0.5 accepts up to 21, and a smaller
    // distance passes.
    return dist - prev <= prev * params.RowSpacingGrowthFactor;
}

bool Paragraph::LeftAligned(const Facts& n, const RecognizingParams& params) const
{
    if (m_rows.empty())
        return true;
    const double offset = std::fabs(m_rows.back().front().facts.placement.e - n.placement.e);
    // One row gives no settled left edge yet, so the tolerance follows its width: a row 200 wide
    // with factor 0.1 allows an offset of 20 either way, enough for a first-line indent.
    if (m_rows.size() == 1)
        return offset <= params.SingleRowAlignFactor * RowWidth(0);
    if (offset <= params.LeftAlignTolerance)
        return true;
    // Rows beside a dropped capital start to its right. The first row below it returns to the
    // capital's own edge, so that edge is accepted as well as the last row's.
    if (params.DetectDroppedCapitals && HasDroppedCapital(params))
        return params.LeftAlignTolerance > std::fabs(m_rows.front().front().facts.placement.e - n.placement.e);
    return false;
}

// Measures from the kept Facts, so recognition need not ask the tokens again;
// GetRowWidthInDeviceSpace does the same sum on the live tokens.
double Paragraph::RowWidth(std::size_t index) const
{
    const Facts& f = m_rows[index].front().facts;
    const Facts& r = m_rows[index].back().facts;
    if (m_rows[index].size() == 1)
        return f.placement.a * f.width;
    // From the first start to the last end, gaps included: starts at 100 and 180 with a last width
    // of 20 give 100.
    return r.placement.e - f.placement.e + r.placement.a * r.width;
}

bool Paragraph::HasDroppedCapital(const RecognizingParams& params) const
{
    const auto& row = m_rows.front();
    if (row.size() < 2)
        return false;
    const Facts& t0 = row[0].facts;
    const Facts& t1 = row[1].facts;
    // With ratio 1.5 and following text of size 12, a single character must be larger than 18;
    // exactly 18 is not enough.
    return t0.chars == 1 && t0.placement.a * t0.size > params.DroppedCapitalRatio * t1.placement.a * t1.size;
}

// Compares the token with the first one only, which is enough because the flags mean equality with
// the first. A cleared flag stays cleared, so its property is not compared again.
void Paragraph::Refresh(const TextToken& token, const Facts& n)
{
    const Entry& first = m_rows.front().front();
    const Facts& f0 = first.facts;
    // Exact equality of the unscaled font sizes, without the tolerance that FontSizeOk gives.
    // Written as a negation so that a size that is not a number counts as different.
    if (m_sameSize && !(f0.size == n.size))
        m_sameSize = false;
    if (m_sameFont) {
        // A font written directly into the resources has no handle.
        if (f0.font.IsEmpty() || n.font.IsEmpty() || !f0.font.IsIndirect() || !n.font.IsIndirect())
            m_sameFont = false;
        else
            m_sameFont = f0.font.GetRef() == n.font.GetRef();
    }
    if (!m_sameStroke && !m_sameFill)
        return;
    // Entries 0 and 1 of colourOps belong to the stroke colour, 2 and 3 to the fill colour. Both
    // must match; a false result only means that the colours have to be read.
    const auto sameOps = [&](int from) {
        return f0.coloursKnown && n.coloursKnown && f0.colourOps[from] == n.colourOps[from] &&
               f0.colourOps[from + 1] == n.colourOps[from + 1];
    };
    const auto differ = [](const std::vector<double>& x, const std::vector<double>& y) {
        if (x.size() != y.size())
            return true;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!(x[i] == y[i]))
                return true;
        return false;
    };
    const bool strokeSame = sameOps(0), fillSame = sameOps(2);
    // Leaves before any colour is read when matching operators already settle every flag still
    // set.
    if ((!m_sameStroke || strokeSame) && (!m_sameFill || fillSame))
        return;
    // Only the two tokens read here need to be there (checking every token
    // at each addition would make recognition grow with the square of a
    // long paragraph).
    if (first.token->IsNull() || token.IsNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // The first token's colours are kept for later calls, so a long paragraph reads them once.
    // ReadAll drops them, since a setter may have changed them.
    if (!m_firstColoursRead) {
        first.token->GetStrokeColor(CM_RGB, CS_SRGB, m_firstStroke);
        first.token->GetFillColor(CM_RGB, CS_SRGB, m_firstFill);
        m_firstColoursRead = true;
    }
    std::vector<double> colour;
    if (m_sameStroke && !strokeSame) {
        token.GetStrokeColor(CM_RGB, CS_SRGB, colour);
        m_sameStroke = !differ(m_firstStroke, colour);
    }
    if (m_sameFill && !fillSame) {
        token.GetFillColor(CM_RGB, CS_SRGB, colour);
        m_sameFill = !differ(m_firstFill, colour);
    }
}

// --- The tests with tokens -------------------------------------------------------------

bool Paragraph::IsFontChanged(TextToken::ConstPtr token) const
{
    // This and the tests below read the offered token anew at each call and ignore the switches of
    // RecognizingParams, which only Add consults.
    return FontChanged(Read(Checked(token)));
}

bool Paragraph::SameRowAsLastToken(TextToken::ConstPtr token, const RecognizingParams& params) const
{
    return SameRow(Last().facts, Read(Checked(token)), params);
}

bool Paragraph::IsHorizontalSpacingOk(TextToken::ConstPtr token, const RecognizingParams& params) const
{
    return HorizontalSpacingOk(Read(Checked(token)), params);
}

bool Paragraph::IsFontSizeOk(TextToken::ConstPtr token, const RecognizingParams& params) const
{
    return FontSizeOk(Read(Checked(token)), params);
}

bool Paragraph::IsNewVerticalSpacingOk(TextToken::ConstPtr token, const RecognizingParams& params) const
{
    return NewVerticalSpacingOk(Read(Checked(token)), params);
}

bool Paragraph::IsLeftAligned(TextToken::ConstPtr token, const RecognizingParams& params) const
{
    return LeftAligned(Read(Checked(token)), params);
}

bool Paragraph::SameRow(TextToken::ConstPtr first, TextToken::ConstPtr second, const RecognizingParams& params)
{
    return SameRow(Read(Checked(first)), Read(Checked(second)), params);
}

void Paragraph::RefreshProperties(TextToken::ConstPtr token)
{
    const TextToken& t = Checked(token);
    // The token need not be in the paragraph; the rows stay as they are.
    Refresh(t, Read(t));
}

// --- Rows and bounds ---------------------------------------------------------------------

void Paragraph::CheckTextTokens() const
{
    for (const auto& row : m_rows)
        for (const Entry& e : row)
            if (e.token->IsNull())
                throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

std::uint32_t Paragraph::GetNumberOfRows() const
{
    // An erased operator is reported here even though the count itself does not need the tokens.
    CheckTextTokens();
    return static_cast<std::uint32_t>(m_rows.size());
}

void Paragraph::GetRow(std::uint32_t index, Row& row) const
{
    if (index >= m_rows.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, index);
    // Cleared only after the range check, so a bad index leaves the caller's row untouched.
    row.clear();
    for (const Entry& e : m_rows[index])
        row.push_back(e.token);
}

double Paragraph::GetRowWidthInDeviceSpace(std::uint32_t index) const
{
    if (index >= m_rows.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE, index);
    const TextToken& f = *m_rows[index].front().token;
    Matrix mf;
    f.GetTransformationMatrix(mf);
    if (m_rows[index].size() == 1)
        return mf.a * f.GetTextWidth();
    const TextToken& r = *m_rows[index].back().token;
    Matrix mr;
    r.GetTransformationMatrix(mr);
    return mr.e - mf.e + mr.a * r.GetTextWidth();
}

void Paragraph::GetBoundingRectangle(RectangleDoubles& rect) const
{
    // Checked once for all tokens, because GetRowWidthInDeviceSpace does not check the ones it
    // reads.
    CheckTextTokens();
    double left = std::numeric_limits<double>::max();
    // From the lowest double, so that a paragraph at negative x keeps its
    // real right edge.
    double right = std::numeric_limits<double>::lowest();
    for (std::uint32_t i = 0; i < m_rows.size(); ++i) {
        Matrix m;
        m_rows[i].front().token->GetTransformationMatrix(m);
        if (m.e < left)
            left = m.e;
        const double end = m.e + GetRowWidthInDeviceSpace(i);
        if (end > right)
            right = end;
    }
    const TextToken& first = *m_rows.front().front().token;
    Matrix top;
    first.GetTransformationMatrix(top);
    Matrix bottom;
    m_rows.back().front().token->GetTransformationMatrix(bottom);
    rect.x1 = left;
    // The bottom is the baseline of the last row's first token, so descenders reach below the
    // rectangle. A first row at 700 with d = 1 and size 12 and a last row at 660 give 660 to 712.
    rect.y1 = bottom.f;
    rect.x2 = right;
    rect.y2 = top.d * first.GetFontSize() + top.f;
}

TextToken::Ptr Paragraph::GetFirstTextToken() const
{
    return m_rows.front().front().token;
}

TextToken::Ptr Paragraph::GetLastTextToken() const
{
    return m_rows.back().back().token;
}

TextToken::Ptr Paragraph::GetFirstTokenOfRowBeforeLastRow() const
{
    if (m_rows.size() < 2)
        return nullptr;
    return m_rows[m_rows.size() - 2].front().token;
}

// --- Shared properties ---------------------------------------------------------------------

bool Paragraph::GetFontSize(double& size) const
{
    CheckTextTokens();
    if (!m_sameSize)
        return false;
    // The font size as set, without the scaling of the placement. `size` is left alone when the
    // tokens differ.
    size = GetFirstTextToken()->GetFontSize();
    return true;
}

Font::Ptr Paragraph::GetFont() const
{
    CheckTextTokens();
    if (!m_sameFont)
        return nullptr;
    return GetFirstTextToken()->GetFont();
}

bool Paragraph::GetStrokeColor(ColorModel model, ColorSpace space, std::vector<double>& components) const
{
    CheckTextTokens();
    if (!m_sameStroke)
        return false;
    GetFirstTextToken()->GetStrokeColor(model, space, components);
    return true;
}

bool Paragraph::GetFillColor(ColorModel model, ColorSpace space, std::vector<double>& components) const
{
    CheckTextTokens();
    if (!m_sameFill)
        return false;
    GetFirstTextToken()->GetFillColor(model, space, components);
    return true;
}

// Also discards any known colour operators, as Read returns Facts without them; after a colour
// setter they might no longer be the ones in force.
void Paragraph::ReadAll()
{
    for (auto& row : m_rows)
        for (Entry& e : row)
            e.facts = Read(*e.token);
    m_firstColoursRead = false;
}

void Paragraph::SetFontSize(double size)
{
    // Checked before the first change, so an erased token stops the setter while all tokens still
    // have their old size.
    CheckTextTokens();
    for (auto& row : m_rows)
        for (Entry& e : row)
            e.token->SetFontSize(size);
    // Raised only after every token has taken the size. ReadAll must follow, because the kept
    // sizes and widths are what later offered tokens are tested against.
    m_sameSize = true;
    ReadAll();
}

void Paragraph::SetFont(Font::ConstPtr font)
{
    CheckTextTokens();
    for (auto& row : m_rows)
        for (Entry& e : row)
            e.token->SetFont(font);
    // Set here because Refresh never raises a flag, even though all tokens now share the font.
    m_sameFont = true;
    ReadAll();
}

void Paragraph::SetStrokeColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckTextTokens();
    for (auto& row : m_rows)
        for (Entry& e : row)
            e.token->SetStrokeColor(model, space, components);
    // True whatever the stroke colours were before; the fill flag keeps its state.
    m_sameStroke = true;
    ReadAll();
}

void Paragraph::SetFillColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    CheckTextTokens();
    for (auto& row : m_rows)
        for (Entry& e : row)
            e.token->SetFillColor(model, space, components);
    m_sameFill = true;
    ReadAll();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
