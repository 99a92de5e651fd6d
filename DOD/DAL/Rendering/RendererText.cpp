// Text operators: the text object, the text state, positioning and showing.
//
// Glyphs of ordinary fonts are outlines taken at their device size from the
// glyph cache, placed in user space and collected into the current path;
// each string is then painted (filled, stroked, both, or not at all) as its
// rendering mode says, and added to the text clip in the clipping modes.
// Small upright glyphs of plain filled text are drawn as coverage bitmaps
// instead. Type 3 glyphs run their glyph procedures through the operator
// loop, guarded against procedures that show their own font. An uncoloured
// glyph (d1) is a shape painted in the fill colour, strokes included; one
// of plainly filled text whose box is small enough is drawn once per device
// matrix, quarter-pixel placement and inherited stroke state into coverage
// that every later use paints, so that glyphs set from other Type 3 glyphs
// do not run their procedures anew at each use.
//
// The text clip is made at ET from the strings shown in a clipping mode,
// whatever mode is in force at ET; a text object that showed nothing in a
// clipping mode leaves the clip alone.

#include "DOD/DAL/Rendering/NestedContent.h"
#include "DOD/DAL/Rendering/RenderBackend.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include "DOD/ADP/Content/ColorOperators.h"
#include "DOD/ADP/Content/TextOperators.h"
#include "DOD/DAL/Helpers/BasicFont.h"
#include "aggext/agg_span_image_filter_cmyk.h"

#include <agg_image_accessors.h>
#include <agg_pixfmt_rgba.h>
#include <agg_span_allocator.h>
#include <agg_span_image_filter_gray.h>
#include <agg_span_image_filter_rgba.h>
#include <agg_span_interpolator_linear.h>

#include <algorithm>
#include <cmath>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// Glyphs of one string between two abort checks.
constexpr std::size_t kGlyphsPerAbortCheck = 256;
// Outline glyphs collected before they are painted: a long string is
// painted in parts, so that its path does not grow without bound.
constexpr std::size_t kGlyphsPerPaint = 4096;
// The longest character code of any font.
constexpr std::size_t kMaxCodeBytes = 4;
// Upright glyphs below this many device pixels per em may be drawn as bitmaps.
constexpr double kMaxBitmapGlyphSize = 38.0;
// Uncoloured Type 3 glyphs are kept as coverage up to this many device
// pixels a side (their d1 box widened by this share of it each way), up to
// this many bytes in one render.
constexpr double kMaxKeptGlyphSide = 512;
constexpr double kKeptGlyphMargin = 0.25;
constexpr std::size_t kKeptGlyphBytes = std::size_t(32) << 20;

bool IsPattern(const ADP::ColorSpacePtr& space)
{
    return !space.IsEmpty() && space->type == ADP::ColorSpace::TYPE_PATTERN;
}

double MaxLinear(const agg::trans_affine& m)
{
    return std::max(std::max(std::fabs(m.sx), std::fabs(m.shy)), std::max(std::fabs(m.shx), std::fabs(m.sy)));
}

// T(tx, ty) x m.
void Translate(agg::trans_affine& m, double tx, double ty)
{
    agg::trans_affine t(1, 0, 0, 1, tx, ty);
    t.multiply(m);
    m = t;
}

// The text matrix moves to the next line: T(0, -TL) x Tlm.
void NextLine(RenderState& st)
{
    Translate(st.textLineMatrix, 0.0, -st.gs.leading);
    st.textMatrix = st.textLineMatrix;
}

class TextShower {
public:
    TextShower(Renderer& renderer, RenderState& st) : m_r(renderer), m_st(st) {}

    // Shows one string: lays it out, draws or collects its glyphs (unless
    // skip) and advances the text matrix.
    void Show(const std::string& bytes, bool skip);
    // The writing direction of the current font (true: horizontal).
    bool Horizontal(bool skip);

private:
    // Whether the text shown now is drawn (or clips): a failure of its font
    // then leaves it out of the picture, and is recorded as the font's.
    bool Drawn(bool skip) const { return !skip && m_st.gs.renderingMode != 3; }
    // Makes m_font the current font's.
    void LoadFont(bool skip);
    void RecordReplacedProgram();
    void ShowWithoutFont(const std::string& bytes);
    agg::trans_affine GlyphMatrix(const agg::trans_affine& fontMatrix) const;
    void RunGlyphProcedure(const Std::String& code, const agg::trans_affine& glyphMatrix);
    // Paints an uncoloured glyph (its procedure under `ctm`) from the
    // coverage kept for it, drawing that first; false when the glyph is
    // not kept (a box of no area or too large, text not plainly filled).
    bool DrawKeptGlyph(const ADP::Content::Operators::ConstPtr& procedure, const Operator_d1& d1,
                       const agg::trans_affine& ctm);
    bool DrawBitmapGlyph(FreeType::GID gid, const agg::trans_affine& glyphMatrix);
    template <class Pipe> void DrawBitmapGlyphWith(Pipe& pipe, const GlyphBitmap& bitmap, const agg::trans_affine& a);
    template <class Pipe>
    bool BlitBitmapGlyph(Pipe& pipe, const GlyphBitmap& bitmap, const agg::trans_affine& a,
                         const std::uint8_t colour[4]);
    void Paint(std::int32_t mode);

    Renderer& m_r;
    RenderState& m_st;
    Helpers::BasicFont::Ptr m_font;
    bool m_horizontal = true;
    bool m_type3 = false;
    // Of bitmap glyphs: each axis's share of the size they are taken at.
    double m_stretchX = 1.0;
    double m_stretchY = 1.0;
    // Whether the clip in force is one upright box (m_clip) or one small
    // convex polygon (m_convex, its points x, y in turn, turning as
    // m_turn says), found out at the first bitmap glyph drawn.
    enum class ClipBox { Unknown, Box, Convex, Other } m_clipBox = ClipBox::Unknown;
    double m_clip[4] = {0, 0, 0, 0};
    std::vector<double> m_convex;
    double m_turn = 0;
    bool ConvexClipHolds(double x1, double y1, double x2, double y2) const;
};

namespace {

// The points of `source` when it is one convex polygon of at most 64
// points (x, y in turn), and the sign of its turns; false otherwise.
template <class VS> bool ConvexPolygon(VS& source, std::vector<double>& points, double& turn)
{
    constexpr std::size_t kMaxPoints = 64;
    points.clear();
    source.rewind(0);
    double x = 0, y = 0;
    unsigned cmd;
    int subpaths = 0;
    while (!agg::is_stop(cmd = source.vertex(&x, &y))) {
        if (!agg::is_vertex(cmd))
            continue;
        if (agg::is_move_to(cmd) && ++subpaths > 1)
            return false;
        if (!std::isfinite(x) || !std::isfinite(y) || points.size() >= 2 * kMaxPoints)
            return false;
        // Repeated points make no edge.
        if (points.size() >= 2 && points[points.size() - 2] == x && points.back() == y)
            continue;
        points.push_back(x);
        points.push_back(y);
    }
    if (points.size() >= 4 && points[0] == points[points.size() - 2] && points[1] == points.back())
        points.resize(points.size() - 2);
    const std::size_t n = points.size() / 2;
    if (n < 3)
        return false;
    // Every turn the same way, and the edges going round once: their
    // directions change sign at most twice along each axis.
    turn = 0;
    int xChanges = 0, yChanges = 0;
    double lastDx = 0, lastDy = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n, k = (i + 2) % n;
        const double dx = points[2 * j] - points[2 * i], dy = points[2 * j + 1] - points[2 * i + 1];
        const double ex = points[2 * k] - points[2 * j], ey = points[2 * k + 1] - points[2 * j + 1];
        const double cross = dx * ey - dy * ex;
        if (cross != 0) {
            if (turn != 0 && (cross > 0) != (turn > 0))
                return false;
            turn = cross > 0 ? 1 : -1;
        }
        if (dx != 0) {
            xChanges += lastDx != 0 && (dx > 0) != (lastDx > 0);
            lastDx = dx;
        }
        if (dy != 0) {
            yChanges += lastDy != 0 && (dy > 0) != (lastDy > 0);
            lastDy = dy;
        }
    }
    return turn != 0 && xChanges <= 2 && yChanges <= 2;
}

} // namespace

// Whether the convex clip holds the box (x1, y1) to (x2, y2) with a pixel
// to spare each way: its pixels are then wholly inside the clip.
bool TextShower::ConvexClipHolds(double x1, double y1, double x2, double y2) const
{
    const std::size_t n = m_convex.size() / 2;
    const double xs[4] = {x1 - 1, x2 + 1, x2 + 1, x1 - 1}, ys[4] = {y1 - 1, y1 - 1, y2 + 1, y2 + 1};
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const double ax = m_convex[2 * i], ay = m_convex[2 * i + 1];
        const double dx = m_convex[2 * j] - ax, dy = m_convex[2 * j + 1] - ay;
        // A pixel off the edge's line at the nearest corner.
        const double spare = std::hypot(dx, dy);
        for (int c = 0; c < 4; ++c)
            if ((dx * (ys[c] - ay) - dy * (xs[c] - ax)) * m_turn < spare)
                return false;
    }
    return true;
}

bool TextShower::Horizontal(bool skip)
{
    if (m_st.gs.font.IsEmpty())
        return true;
    LoadFont(skip);
    return m_font->WriteModeIsHoriz();
}

void TextShower::LoadFont(bool skip)
{
    const ADP::Dictionary_FontPtr& font = m_st.gs.font;
    if (Drawn(skip))
        m_r.ReadResource(RenderError::RESOURCE_FONT, ObjectNumberOf(font),
                         [&] { m_font = m_st.core->Fonts.CacheFont(font); });
    else
        m_font = m_st.core->Fonts.CacheFont(font);
    RecordReplacedProgram();
}

// A font drawn with the installed font in place of its damaged program says
// so once per render.
void TextShower::RecordReplacedProgram()
{
    const Error& why = m_font->GetProgramError();
    if (why.IsEmpty())
        return;
    for (const auto& recorded : m_st.replacedFonts)
        if (recorded == m_font)
            return;
    m_st.replacedFonts.push_back(m_font);
    m_r.RecordError(why);
}

// Before any font: codes of one byte that advance by the spacings only.
void TextShower::ShowWithoutFont(const std::string& bytes)
{
    const GraphicsStateParams& gs = m_st.gs;
    for (char c : bytes) {
        const double s = gs.charSpacing + (c == ' ' ? gs.wordSpacing : 0.0);
        Translate(m_st.textMatrix, s * gs.horizontalScaling, 0.0);
    }
}

// M x F x Tm, F from the text state.
agg::trans_affine TextShower::GlyphMatrix(const agg::trans_affine& fontMatrix) const
{
    const GraphicsStateParams& gs = m_st.gs;
    // The horizontal scaling shapes the glyphs in both writing modes; only
    // the vertical advance is left unscaled.
    agg::trans_affine g = fontMatrix;
    g.multiply(agg::trans_affine(gs.fontSize * gs.horizontalScaling, 0, 0, gs.fontSize, 0, gs.rise));
    g.multiply(m_st.textMatrix);
    return g;
}

void TextShower::Show(const std::string& bytes, bool skip)
{
    RenderState& st = m_st;
    if (st.gs.font.IsEmpty()) {
        // A font the resources named before the file lost it leaves the
        // text out.
        if (st.gs.missingFont != 0 && Drawn(skip) && !bytes.empty())
            m_r.RecordError(Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE), RenderError::RESOURCE_FONT, st.gs.missingFont);
        ShowWithoutFont(bytes);
        return;
    }
    LoadFont(skip);
    m_horizontal = m_font->WriteModeIsHoriz();
    m_type3 = st.gs.font->subtype == ADP::Dictionary_Font::Type3;
    const std::int32_t mode = st.gs.renderingMode;
    const RenderingOptions& options = *st.options;

    agg::trans_affine fontMatrix;
    if (m_type3) {
        const auto& fm = st.gs.font->fontMatrix;
        fontMatrix = agg::trans_affine(fm[0], fm[1], fm[2], fm[3], fm[4], fm[5]);
    }

    // Outline size and placement of ordinary glyphs.
    bool draw = !skip && !m_type3 && mode != 3;
    bool bitmaps = false;
    double size = 0.0, flattening = 1.0;
    if (draw) {
        st.path.remove_all();
        agg::trans_affine g = GlyphMatrix(fontMatrix);
        agg::trans_affine d = g;
        d.multiply(st.gs.ctm);
        const double k = MaxLinear(d);
        const double x = MaxLinear(g);
        size = GlyphOutlines::OutlineSize(k);
        if (size == 0.0 || !(x > 0.0) || !std::isfinite(x)) {
            draw = false;
        } else {
            flattening = options.CurveApproximation * k / x;
            // Upright glyphs, also those stretched along one axis (a page
            // scaled to whole pixels both ways, horizontal scaling).
            bitmaps = options.BitmapGlyphs && mode == 0 && !IsPattern(st.gs.fillColorSpace) && d.shy == 0.0 &&
                      d.shx == 0.0 && k < kMaxBitmapGlyphSize && size == k;
            m_stretchX = std::fabs(d.sx) / k;
            m_stretchY = std::fabs(d.sy) / k;
            FreeType::Face::Ptr face = m_font->GetFace();
            if (!st.glyphs.Select(face, size)) {
                // The face refuses the size: the string still advances,
                // its glyphs left out.
                m_r.RecordError(Error(ERR_UNKNOWN, CORVANTA_HERE), RenderError::RESOURCE_FONT,
                                ObjectNumberOf(st.gs.font));
                draw = false;
            }
        }
    }

    // Outlines far outside the device are left out, those far larger than
    // it flattened by what it shows.
    const bool stroked = mode == 1 || mode == 2 || mode == 5 || mode == 6;
    const BoundedFlattening visible(st.gs.ctm, st.deviceClipBox,
                                    Backend::kMargin + (stroked ? Backend::StrokeReach(st.gs) : 0.0));
    bool refused = false;

    std::size_t glyphs = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        // Only the next code's bytes are looked at; copying the rest of a
        // long string for every code would take time quadratic in its
        // length.
        const std::string rest = bytes.substr(at, kMaxCodeBytes);
        std::size_t n = m_font->GetCharCodeSize(rest);
        // A code of no bytes would never end the string; a code longer than
        // what is left takes the rest.
        n = std::max<std::size_t>(1, std::min(n, rest.size()));
        const Std::String code = rest.substr(0, n);
        at += n;
        ++glyphs;
        if (glyphs % kGlyphsPerAbortCheck == 0)
            m_r.CheckAbort();
        if (draw && glyphs % kGlyphsPerPaint == 0)
            Paint(mode);

        if (!skip && m_type3) {
            RunGlyphProcedure(code, GlyphMatrix(fontMatrix));
        } else if (draw) {
            const FreeType::GID gid = m_font->GetGID(code);
            if (gid != 0) {
                agg::trans_affine g;
                if (!m_horizontal) {
                    // In vertical writing the current point is the glyph's
                    // vertical origin, which lies at its position vector
                    // (glyph space) from the origin the outline is drawn
                    // around.
                    double vx = 0, vy = 0;
                    m_font->GetPositionVector(code, vx, vy);
                    g = agg::trans_affine_translation(-vx, -vy);
                }
                g.multiply(GlyphMatrix(fontMatrix));
                // Glyph pixels at `size` pixels per em to user space.
                agg::trans_affine toUser(g.sx / size, g.shy / size, g.shx / size, g.sy / size, g.tx, g.ty);
                GlyphOutlines::Placement placement = GlyphOutlines::Placement::Appended;
                if (!bitmaps || !DrawBitmapGlyph(gid, g))
                    st.glyphs.Append(gid, toUser, flattening, st.path, &visible, &placement);
                if (placement == GlyphOutlines::Placement::TooLarge && !refused) {
                    // Said once a string.
                    refused = true;
                    m_r.RecordError(Error(ERR_OUT_OF_RANGE, CORVANTA_HERE), RenderError::RESOURCE_FONT,
                                    ObjectNumberOf(st.gs.font));
                }
            }
        }

        // Advance.
        const double w = m_font->GetWidth(code);
        double s = w * st.gs.fontSize + st.gs.charSpacing;
        if (n == 1 && code[0] == ' ')
            s += st.gs.wordSpacing;
        if (m_horizontal)
            Translate(st.textMatrix, s * st.gs.horizontalScaling, 0.0);
        else
            Translate(st.textMatrix, 0.0, s);
    }

    if (!skip && !m_type3 && !bytes.empty())
        Paint(mode);
}

void TextShower::Paint(std::int32_t mode)
{
    RenderState& st = m_st;
    switch (mode) {
    case 0:
    case 4:
        m_r.FillPath(true);
        break;
    case 1:
    case 5:
        m_r.StrokePath();
        break;
    case 2:
    case 6:
        m_r.StrokeAndFillPath(true);
        break;
    default:
        break;
    }
    if (mode >= 4 && mode <= 7) {
        st.textClipPath.concat_path(st.path);
        st.textClipUsed = true;
    }
    st.path.remove_all();
}

void TextShower::RunGlyphProcedure(const Std::String& code, const agg::trans_affine& glyphMatrix)
{
    RenderState& st = m_st;
    // A glyph procedure that shows its own font, or nesting too deep.
    NestingGuard::Scope guard(st.nestingGuard, m_font.get());
    if (!guard.Entered()) {
        m_r.RecordError(Error(ERR_PDF_STRUCTURE, CORVANTA_HERE));
        return;
    }
    agg::trans_affine ctm = glyphMatrix;
    ctm.multiply(st.gs.ctm);
    if (!MatrixUsable(glyphMatrix) || !MatrixUsable(ctm))
        return;
    ADP::Content::Operators::ConstPtr procedure;
    try {
        procedure = m_font->GetCharProc(code);
    } catch (const Error& error) {
        if (error.Code() == ERR_OBJECT_NOT_FOUND)
            return;
        throw;
    }
    if (!procedure)
        return;
    const Operator* first = nullptr;
    for (const Operator* op : procedure->GetOperators()) {
        if (op) {
            first = op;
            break;
        }
    }
    const bool uncoloured = first && first->GetTypeId() == OP_d1;
    if (uncoloured && DrawKeptGlyph(procedure, static_cast<const Operator_d1&>(*first), ctm))
        return;

    NestedContentRun run(st);
    Renderer::NestingScope where(m_r, "glyph");
    st.monitor = nullptr;
    if (!st.gs.font->resources.IsEmpty())
        st.resources = st.gs.font->resources;
    st.gs.ctm = ctm;
    st.patternBaseMatrix = ctm;
    st.uncolouredGlyph = uncoloured;
    // An uncoloured glyph is a shape painted in the fill colour, its
    // strokes too, as other readers paint it.
    if (uncoloured && !IsPattern(st.gs.fillColorSpace)) {
        GraphicsStateParams& gs = st.gs;
        gs.strokeColorSpace = gs.fillColorSpace;
        gs.strokeColor = gs.fillColor;
        gs.strokeTilingPattern = ADP::Stream_Pattern_Type1Ptr();
        gs.strokeShadingPattern = ADP::Dictionary_Pattern_Type2Ptr();
        gs.strokeAlpha = gs.fillAlpha;
        st.strokeCSName = st.fillCSName;
        st.LoadStrokeColor(gs.strokeColor);
    }
    m_r.IterateThroughOps(*procedure);
}

bool TextShower::DrawKeptGlyph(const ADP::Content::Operators::ConstPtr& procedure, const Operator_d1& d1,
                               const agg::trans_affine& ctm)
{
    RenderState& st = m_st;
    if (!st.options->BitmapGlyphs || st.gs.renderingMode != 0 || IsPattern(st.gs.fillColorSpace))
        return false;
    // The glyph's box (its strokes may reach a little beyond what the
    // producer wrote), placed at the quarter pixel nearest its origin.
    const double x1 = std::min(d1.llx, d1.urx), x2 = std::max(d1.llx, d1.urx);
    const double y1 = std::min(d1.lly, d1.ury), y2 = std::max(d1.lly, d1.ury);
    if (!(x2 > x1 && y2 > y1) || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1))
        return false;
    const double mx = (x2 - x1) * kKeptGlyphMargin, my = (y2 - y1) * kKeptGlyphMargin;
    agg::trans_affine placed = ctm;
    const double wholeX = std::floor(ctm.tx), wholeY = std::floor(ctm.ty);
    const int phaseX = int(std::lround((ctm.tx - wholeX) * 4)), phaseY = int(std::lround((ctm.ty - wholeY) * 4));
    placed.tx = wholeX + phaseX / 4.0;
    placed.ty = wholeY + phaseY / 4.0;
    double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
    for (int corner = 0; corner < 4; ++corner) {
        double x = corner % 2 ? x2 + mx : x1 - mx, y = corner / 2 ? y2 + my : y1 - my;
        placed.transform(&x, &y);
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    left = std::floor(left) - 1, top = std::floor(top) - 1;
    right = std::ceil(right) + 1, bottom = std::ceil(bottom) + 1;
    if (!(right - left <= kMaxKeptGlyphSide && bottom - top <= kMaxKeptGlyphSide))
        return false;
    // A glyph wholly off the target leaves no pixel; its box may lie beyond
    // what an int holds (a text matrix moved by 2^63), so it is never turned
    // into pixel coordinates.
    if (!(right > 0 && bottom > 0 && left < double(st.width) && top < double(st.height)))
        return true;
    const unsigned width = unsigned(right - left), height = unsigned(bottom - top);

    RenderState::KeptType3Glyph key;
    key.procedure = procedure;
    key.matrix[0] = ctm.sx, key.matrix[1] = ctm.shy, key.matrix[2] = ctm.shx, key.matrix[3] = ctm.sy;
    key.phaseX = phaseX, key.phaseY = phaseY;
    const GraphicsStateParams& gs = st.gs;
    key.lineWidth = gs.lineWidth, key.miterLimit = gs.miterLimit, key.dashPhase = gs.dashPhase;
    key.flatness = gs.flatness, key.lineCap = gs.lineCap, key.lineJoin = gs.lineJoin, key.dashArray = gs.dashArray;
    std::shared_ptr<const GlyphBitmap> kept;
    const auto found = st.type3Glyphs.find(key);
    if (found != st.type3Glyphs.end()) {
        kept = found->second;
    } else {
        // Black on white in gray, with the glyph's state: the coverage is
        // what the glyph darkened.
        auto bitmap = std::make_shared<GlyphBitmap>();
        bitmap->width = int(width);
        bitmap->rows = int(height);
        bitmap->coverage.assign(std::size_t(width) * height, 255);
        const agg::trans_affine pageCtm = st.gs.ctm;
        st.gs.ctm = placed;
        struct RestoreCtm {
            RenderState& st;
            agg::trans_affine ctm;
            ~RestoreCtm() { st.gs.ctm = ctm; }
        } restoreCtm{st, pageCtm};
        m_r.DrawOffscreen(CM_GRAY, CS_GRAY_GAMMA_2_2, bitmap->coverage.data(), width, height, int(left), int(top), true,
                          nullptr, [&] {
                              NestedContentRun run(st);
                              Renderer::NestingScope where(m_r, "glyph");
                              if (!st.gs.font->resources.IsEmpty())
                                  st.resources = st.gs.font->resources;
                              ADP::ColorSpacePtr black;
                              black.Reset(new ADP::ColorSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY));
                              st.gs.strokeColorSpace = st.gs.fillColorSpace = black;
                              st.gs.strokeColor = st.gs.fillColor = {0.0};
                              st.gs.strokeTilingPattern = st.gs.fillTilingPattern = ADP::Stream_Pattern_Type1Ptr();
                              st.gs.strokeShadingPattern = st.gs.fillShadingPattern =
                                  ADP::Dictionary_Pattern_Type2Ptr();
                              st.strokeCSName.clear();
                              st.fillCSName.clear();
                              st.LoadStrokeColor(st.gs.strokeColor);
                              st.LoadFillColor(st.gs.fillColor);
                              st.uncolouredGlyph = true;
                              m_r.IterateThroughOps(*procedure);
                          });
        for (std::uint8_t& v : bitmap->coverage)
            v = std::uint8_t(255 - v);
        bitmap->left = int(left - std::floor(placed.tx));
        bitmap->top = int(top - std::floor(placed.ty));
        if (st.type3GlyphBytes > kKeptGlyphBytes) {
            st.type3Glyphs.clear();
            st.type3GlyphBytes = 0;
        }
        st.type3GlyphBytes += bitmap->coverage.size();
        st.type3Glyphs.emplace(std::move(key), bitmap);
        kept = std::move(bitmap);
    }
    // Bitmap pixel (x, y down) to device space.
    const agg::trans_affine a =
        agg::trans_affine_translation(std::floor(placed.tx) + kept->left, std::floor(placed.ty) + kept->top);
    const PaintScope paint(m_st, false);
    m_st.WithPipeline([&](auto& pipe) { DrawBitmapGlyphWith(pipe, *kept, a); });
    return true;
}

template <class Pipe>
void TextShower::DrawBitmapGlyphWith(Pipe& pipe, const GlyphBitmap& bitmap, const agg::trans_affine& a)
{
    typedef typename Pipe::color_type Color;
    RenderState& st = m_st;
    // The glyph image: the fill colour with the coverage as alpha.
    const int channels = st.colorModel == CM_GRAY ? 1 : (st.colorModel == CM_CMYK ? 4 : 3);
    const int pixel = channels == 3 ? 4 : channels + 1;
    std::uint8_t colour[4] = {0, 0, 0, 0};
    {
        const std::vector<double>& v = st.gs.fillColor;
        for (int i = 0; i < channels && i < int(v.size()); ++i)
            colour[i] = channels == 1 ? ChannelTruncated(v[i]) : ChannelRounded(v[i]);
    }
    if (BlitBitmapGlyph(pipe, bitmap, a, colour))
        return;
    std::vector<std::uint8_t> image(std::size_t(bitmap.width) * bitmap.rows * pixel);
    for (std::size_t p = 0; p < std::size_t(bitmap.width) * bitmap.rows; ++p) {
        std::uint8_t* out = &image[p * pixel];
        for (int i = 0; i < channels; ++i)
            out[i] = colour[i];
        out[pixel - 1] = bitmap.coverage[p];
    }
    agg::rendering_buffer rows(image.data(), unsigned(bitmap.width), unsigned(bitmap.rows), bitmap.width * pixel);

    Rasterizer ras;
    ras.gamma(agg::gamma_none());
    ras.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    double xs[4] = {0, double(bitmap.width), double(bitmap.width), 0};
    double ys[4] = {0, 0, double(bitmap.rows), double(bitmap.rows)};
    for (int i = 0; i < 4; ++i) {
        a.transform(&xs[i], &ys[i]);
        if (i == 0)
            ras.move_to_d(xs[i], ys[i]);
        else
            ras.line_to_d(xs[i], ys[i]);
    }
    ras.close_polygon();
    agg::trans_affine inverse = a;
    inverse.invert();
    typedef agg::span_interpolator_linear<agg::trans_affine, 8> Interpolator;
    Interpolator interpolator(inverse);
    agg::span_allocator<Color> allocator;
    if constexpr (std::is_same<Color, agg::gray8>::value) {
        agg::pixfmt_alpha_blend_graya<agg::rendering_buffer> source(rows);
        agg::image_accessor_clip<decltype(source)> accessor(source, agg::gray8(255, 0));
        agg::span_image_filter_graya_nn<decltype(accessor), Interpolator> gen(accessor, interpolator);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    } else if constexpr (std::is_same<Color, agg::cmyka8>::value) {
        agg::pixfmt_alpha_blend_cmyka<agg::rendering_buffer> source(rows);
        agg::image_accessor_clip<decltype(source)> accessor(source, agg::cmyka8(0, 0, 0, 0, 0));
        agg::span_image_filter_cmyka_nn<decltype(accessor), Interpolator> gen(accessor, interpolator);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    } else {
        agg::pixfmt_rgba32 source(rows);
        agg::image_accessor_clip<agg::pixfmt_rgba32> accessor(source, agg::rgba8(255, 255, 255, 0));
        agg::span_image_filter_rgba_nn<decltype(accessor), Interpolator> gen(accessor, interpolator);
        m_r.ClipAndRender(ras, pipe.base, allocator, gen);
    }
}

// The common case of a bitmap glyph drawn straight into the target: upright,
// not mirrored, nothing closing the mask, the device box and the clip (when
// it is one upright box) holding the whole glyph. The coverage bytes are the
// covers of a solid span of the fill colour, which blends each pixel as the
// image route's span of that colour at the coverage's alpha does. False in
// every other case.
template <class Pipe>
bool TextShower::BlitBitmapGlyph(Pipe& pipe, const GlyphBitmap& bitmap, const agg::trans_affine& a,
                                 const std::uint8_t colour[4])
{
    typedef typename Pipe::color_type Color;
    const RenderState& st = m_st;
    if (a.sx != 1.0 || std::fabs(a.sy) != 1.0 || a.shx != 0.0 || a.shy != 0.0 || !st.clipMask.IsOpen() ||
        st.gs.clipCoverage)
        return false;
    // A clip that is one upright box counts as part of the device box.
    double box[4] = {st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]};
    if (st.gs.clipSet && st.gs.clipPolygon) {
        if (m_clipBox == ClipBox::Unknown) {
            ConstPathSource clip(*st.gs.clipPolygon);
            m_clipBox = Backend::AxisAlignedBox(clip, m_clip)   ? ClipBox::Box
                        : ConvexPolygon(clip, m_convex, m_turn) ? ClipBox::Convex
                                                                : ClipBox::Other;
        }
        if (m_clipBox == ClipBox::Other)
            return false;
        if (m_clipBox == ClipBox::Box) {
            box[0] = std::max(box[0], m_clip[0]);
            box[1] = std::max(box[1], m_clip[1]);
            box[2] = std::min(box[2], m_clip[2]);
            box[3] = std::min(box[3], m_clip[3]);
        }
    }
    // Bitmap row y covers device row top + y, or top - 1 - y where device
    // rows run up.
    const bool down = a.sy > 0.0;
    const double x1 = a.tx, x2 = a.tx + bitmap.width;
    const double y1 = down ? a.ty : a.ty - bitmap.rows, y2 = down ? a.ty + bitmap.rows : a.ty;
    if (!(x1 >= box[0] && y1 >= box[1] && x2 <= box[2] && y2 <= box[3]) || x1 < 0.0 || y1 < 0.0 ||
        x2 > double(st.width) || y2 > double(st.height))
        return false;
    // A convex clip counts where it holds the whole bitmap.
    if (st.gs.clipSet && st.gs.clipPolygon && m_clipBox == ClipBox::Convex && !ConvexClipHolds(x1, y1, x2, y2))
        return false;
    Color c;
    if constexpr (std::is_same<Color, agg::gray8>::value)
        c = agg::gray8(colour[0], 255);
    else if constexpr (std::is_same<Color, agg::cmyka8>::value)
        c = agg::cmyka8(colour[0], colour[1], colour[2], colour[3], 255);
    else
        c = agg::rgba8(colour[0], colour[1], colour[2], 255);
    const int left = int(x1), top = int(a.ty);
    for (int y = 0; y < bitmap.rows; ++y)
        pipe.base.blend_solid_hspan(left, down ? top + y : top - 1 - y, unsigned(bitmap.width), c,
                                    bitmap.coverage.data() + std::size_t(y) * std::size_t(bitmap.width));
    return true;
}

// Draws an upright glyph of one device pixel per glyph pixel (at its stretch) as a
// bitmap; false when FreeType gives none (the caller draws the outline).
// The glyph's origin is taken to the nearest quarter pixel across and the
// nearest whole pixel down, as other renderers place small glyphs: a line
// keeps its baseline on one row of pixels, and each glyph is rendered at
// one of four placements. The glyph is rendered moved by the quarters its
// origin then falls between device pixels, and the bitmap placed on whole
// pixels, so bitmap glyphs stand where their outlines would.
bool TextShower::DrawBitmapGlyph(FreeType::GID gid, const agg::trans_affine& glyphMatrix)
{
    agg::trans_affine d = glyphMatrix;
    d.multiply(m_st.gs.ctm);
    const double signX = d.sx < 0 ? -1.0 : 1.0, signY = d.sy < 0 ? -1.0 : 1.0;
    // A quarter that rounds up to the next pixel moves the origin instead,
    // so that it shares the bitmap of the glyph at that pixel.
    constexpr double steps = GlyphBitmapCache::kPlacementSteps;
    const double placedX = std::round(d.tx * steps) / steps;
    const double originX = std::floor(placedX), originY = std::round(d.ty);
    const GlyphBitmapCache::BitmapPtr kept =
        m_st.glyphs.Bitmap(gid, (placedX - originX) * signX, 0.0, m_stretchX, m_stretchY);
    if (!kept)
        return false;
    const GlyphBitmap& bitmap = *kept;
    if (bitmap.width <= 0 || bitmap.rows <= 0)
        return true;
    // Bitmap pixel (x, y down) to device space.
    const agg::trans_affine a(signX, 0, 0, -signY, originX + signX * bitmap.left, originY + signY * bitmap.top);
    const PaintScope paint(m_st, false);
    m_st.WithPipeline([&](auto& pipe) { DrawBitmapGlyphWith(pipe, bitmap, a); });
    return true;
}

} // namespace

void Renderer::DispatchText(const Operator* op, bool skip)
{
    RenderState& st = *m_state;
    GraphicsStateParams& gs = st.gs;
    const bool stateGate = st.pathOpen || st.pendingClip;
    switch (op->GetTypeId()) {
    case OP_BT:
        if (stateGate || st.inTextObject)
            return;
        st.inTextObject = true;
        st.textMatrix = agg::trans_affine();
        st.textLineMatrix = agg::trans_affine();
        st.textClipPath.remove_all();
        st.textClipUsed = false;
        return;
    case OP_ET:
        if (!st.inTextObject)
            return;
        st.inTextObject = false;
        if (st.textClipUsed)
            UpdateClippingPath(st.textClipPath, true);
        st.textClipPath.remove_all();
        st.textClipUsed = false;
        return;
    case OP_Tc:
        if (!stateGate)
            gs.charSpacing = static_cast<const Operator_Tc*>(op)->value;
        return;
    case OP_Tw:
        if (!stateGate)
            gs.wordSpacing = static_cast<const Operator_Tw*>(op)->value;
        return;
    case OP_Tz:
        if (!stateGate)
            gs.horizontalScaling = static_cast<const Operator_Tz*>(op)->value / 100.0;
        return;
    case OP_TL:
        if (!stateGate)
            gs.leading = static_cast<const Operator_TL*>(op)->value;
        return;
    case OP_Ts:
        if (!stateGate)
            gs.rise = static_cast<const Operator_Ts*>(op)->value;
        return;
    case OP_Tr:
        if (!stateGate)
            gs.renderingMode = static_cast<const Operator_Tr*>(op)->mode;
        return;
    case OP_Tf: {
        if (stateGate)
            return;
        if (st.resources.IsEmpty())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        const auto* tf = static_cast<const Operator_Tf*>(op);
        const auto& fonts = st.resources->m_Font;
        const auto found = fonts.Entries.find(tf->fontName);
        if (found != fonts.Entries.end() && !found->second.IsEmpty()) {
            gs.font = found->second;
            gs.missingFont = 0;
        } else {
            // The font in force stays; one whose entry a cut file dropped is
            // known by the object it named.
            const COS::ObjectNumber dropped = st.core->TypedDocument.GetDroppedReference(tf->fontName);
            gs.missingFont = dropped <= 0xFFFFFFFF ? static_cast<std::uint32_t>(dropped) : 0;
        }
        gs.fontSize = tf->fontSize;
        return;
    }
    case OP_Td:
    case OP_TD: {
        if (!st.inTextObject)
            return;
        // Td and TD are two instances of one template: each is read as
        // the type it is.
        double tx, ty;
        if (op->GetTypeId() == OP_TD) {
            const auto* tD = static_cast<const Operator_TD*>(op);
            tx = tD->tx;
            ty = tD->ty;
            gs.leading = -ty;
        } else {
            const auto* td = static_cast<const Operator_Td*>(op);
            tx = td->tx;
            ty = td->ty;
        }
        Translate(st.textLineMatrix, tx, ty);
        st.textMatrix = st.textLineMatrix;
        return;
    }
    case OP_Tm: {
        if (!st.inTextObject)
            return;
        const Matrix& m = static_cast<const Operator_Tm*>(op)->matrix;
        st.textLineMatrix = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
        st.textMatrix = st.textLineMatrix;
        return;
    }
    case OP_T_star:
        if (st.inTextObject)
            NextLine(st);
        return;
    case OP_Tj:
        if (st.inTextObject)
            TextShower(*this, st).Show(static_cast<const Operator_Tj*>(op)->text, skip);
        return;
    case OP_SingleQuote:
        if (!st.inTextObject)
            return;
        NextLine(st);
        TextShower(*this, st).Show(static_cast<const Operator_SingleQuote*>(op)->text, skip);
        return;
    case OP_DoubleQuote: {
        if (!st.inTextObject)
            return;
        const auto* dq = static_cast<const Operator_DoubleQuote*>(op);
        gs.wordSpacing = dq->wordSpacing;
        gs.charSpacing = dq->charSpacing;
        NextLine(st);
        TextShower(*this, st).Show(dq->text, skip);
        return;
    }
    case OP_TJ: {
        if (!st.inTextObject)
            return;
        TextShower shower(*this, st);
        const bool horizontal = shower.Horizontal(skip);
        for (const auto& item : static_cast<const Operator_TJ*>(op)->items) {
            if (!item.isNumber) {
                shower.Show(item.text, skip);
                continue;
            }
            const double d = -item.number / 1000.0 * gs.fontSize;
            if (horizontal)
                Translate(st.textMatrix, d * gs.horizontalScaling, 0.0);
            else
                Translate(st.textMatrix, 0.0, d);
        }
        return;
    }
    default: // d0, d1: the advance comes from the font's widths
        return;
    }
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
