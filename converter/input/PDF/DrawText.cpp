// The text operators of the content interpreter: the text state, the text
// matrices, and the glyphs of text-showing operators.

#include "converter/input/PDF/Draw.h"

#include "converter/CharRemap.h"
#include "converter/Error.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Font.h"
#include "converter/input/PDF/Page.h"
#include "converter/input/PDF/Resource.h"

#include "DOD/DAL/Helpers/BasicFont.h"

#include "aggext/agg_conv_clipper.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Corvanta {
namespace VUD {
namespace PDF {

namespace DC = DOD::ADP::Content;

namespace {

constexpr double kPi = 3.14159265359;
// The longest character code of any PDF font, in bytes.
constexpr std::size_t kMaxCodeBytes = 4;

int NormaliseAngle(double x)
{
    if (x == 0 || !std::isfinite(x))
        return 0;
    x = std::fmod(x, 360.0);
    if (x < 0)
        x += 360;
    int angle = static_cast<int>(std::floor(x + 0.5));
    return angle >= 360 ? 0 : angle;
}

// Whether the text matrix `m` mirrors text left to right and nothing more:
// its baseline runs right to left while its glyphs stand upright (the
// reversed E of the XeTeX logo). A page shows such a glyph upright, on its
// line, as the readers read it; a baseline turned half round with upright
// glyphs is no text turned upside down.
bool MirroredUpright(const agg::trans_affine& m, double fontSize)
{
    const double sy = fontSize < 0 ? -m.sy : m.sy;
    const double g = std::atan2(-m.shy, m.sx) * 180.0 / kPi;
    const double a = std::atan2(-m.shx, -sy) * 180.0 / kPi;
    return std::fabs(a) < 3.0 && std::fabs(std::fabs(g) - 180.0) < 3.0;
}

int SnapAngle(int angle)
{
    if (std::abs(angle - 270) < 3)
        return 270;
    if (std::abs(angle - 90) < 3)
        return 90;
    if (std::abs(angle - 180) < 3)
        return 180;
    return angle;
}

} // namespace

// --- Text state -----------------------------------------------------------------

void Draw::DrawOperator_BT()
{
    mtxText.reset();
    mtxTextLine.reset();
}

void Draw::DrawOperator_Tz(const DC::Operator_Tz& op)
{
    pState->HorizScaling = op.value / 100.0;
}

void Draw::DrawOperator_TL(const DC::Operator_TL& op)
{
    pState->Leading = op.value;
}

void Draw::DrawOperator_Tf(const DC::Operator_Tf& op)
{
    const std::shared_ptr<Resource> resources = CurrentResources();
    pState->TextFont = resources ? resources->GetObjectNamedFont(op.fontName.c_str()) : nullptr;
    pState->FontSize = op.fontSize;
}

void Draw::DrawOperator_Tr(const DC::Operator_Tr& op)
{
    pState->RenderMode = op.mode;
}

void Draw::DrawOperator_Ts(const DC::Operator_Ts& op)
{
    pState->Rise = op.value;
}

void Draw::DrawOperator_Td(const DC::Operator_Td& op)
{
    mtxTextLine = agg::trans_affine_translation(op.tx, op.ty) * mtxTextLine;
    mtxText = mtxTextLine;
}

void Draw::DrawOperator_TD(const DC::Operator_TD& op)
{
    pState->Leading = -op.ty;
    mtxTextLine = agg::trans_affine_translation(op.tx, op.ty) * mtxTextLine;
    mtxText = mtxTextLine;
}

void Draw::DrawOperator_Tm(const DC::Operator_Tm& op)
{
    const DOD::Matrix& m = op.matrix;
    mtxTextLine = agg::trans_affine(m.a, m.b, m.c, m.d, m.e, m.f);
    mtxText = mtxTextLine;
}

void Draw::DrawOperator_T_star()
{
    mtxTextLine = agg::trans_affine_translation(0, -pState->Leading) * mtxTextLine;
    mtxText = mtxTextLine;
}

// --- Text showing ---------------------------------------------------------------

bool Draw::DrawOperator_Tj(const DC::Operator_Tj& op, bool background)
{
    const TextItem item{false, 0.0, &op.text};
    return ShowText(&item, 1, background);
}

bool Draw::DrawOperator_SingleQuote(const DC::Operator_SingleQuote& op, bool background)
{
    DrawOperator_T_star();
    const TextItem item{false, 0.0, &op.text};
    return ShowText(&item, 1, background);
}

bool Draw::DrawOperator_DoubleQuote(const DC::Operator_DoubleQuote& op, bool background)
{
    DrawOperator_Tw(op.wordSpacing);
    DrawOperator_Tc(op.charSpacing);
    DrawOperator_T_star();
    const TextItem item{false, 0.0, &op.text};
    return ShowText(&item, 1, background);
}

bool Draw::DrawOperator_TJ(const DC::Operator_TJ& op, bool background)
{
    std::vector<TextItem> items;
    items.reserve(op.items.size());
    for (const DC::Operator_TJ::Item& item : op.items)
        items.push_back(TextItem{item.isNumber, item.number, item.isNumber ? nullptr : &item.text});
    return ShowText(items.data(), items.size(), background);
}

int Draw::TextAngle(const agg::trans_affine& m, double fontSize, bool snap, bool& rotated)
{
    const double sx = m.sx, shy = m.shy, shx = m.shx;
    const double sy = fontSize < 0 ? -m.sy : m.sy;
    const double g = std::atan2(-shy, sx) * 180.0 / kPi;
    const double a = std::atan2(-shx, -sy) * 180.0 / kPi;
    const double d = std::fabs(g - a);
    const double j = (g + a) / 2.0;
    int angle = 0;
    rotated = false;
    if (d < 3) {
        // Text turned by less than 3 degrees either way (the text layer of
        // a page scanned a little askew) is upright text on its line.
        angle = std::fabs(std::remainder(j, 360.0)) < 3.0 ? 0 : NormaliseAngle(j);
        if (snap)
            angle = SnapAngle(angle);
        rotated = angle > 0;
    } else if (std::fabs(g) < 1 && std::fabs(a) < 30) {
        angle = 0;
    } else if (d > 90) {
        angle = NormaliseAngle(g);
        if (snap)
            angle = SnapAngle(angle);
    } else {
        angle = NormaliseAngle(j);
        rotated = true;
    }
    return angle;
}

void Draw::PrepareClip()
{
    // A rectangle with axis-parallel edges is intersected by arithmetic; any
    // other clip goes through the polygon clipper.
    bClipIsRect = false;
    bClipEmpty = false;
    agg::path_storage& clip = pState->ClipPath;
    double xs[6], ys[6];
    unsigned n = 0, polygons = 0;
    bool simple = true;
    clip.rewind(0);
    double x = 0, y = 0;
    for (unsigned cmd = clip.vertex(&x, &y); !agg::is_stop(cmd); cmd = clip.vertex(&x, &y)) {
        if (agg::is_move_to(cmd)) {
            if (++polygons > 1) {
                simple = false;
                break;
            }
        }
        if (agg::is_vertex(cmd)) {
            if (n == 6 || agg::is_curve(cmd)) {
                simple = false;
                break;
            }
            xs[n] = x;
            ys[n] = y;
            ++n;
        }
    }
    if (n == 0) {
        bClipEmpty = true;
        return;
    }
    if (!simple)
        return;
    // A closing vertex equal to the first one adds nothing.
    while (n > 4 && xs[n - 1] == xs[0] && ys[n - 1] == ys[0])
        --n;
    if (n != 4)
        return;
    for (unsigned i = 0; i < 4; ++i) {
        const unsigned k = (i + 1) % 4;
        if (xs[i] != xs[k] && ys[i] != ys[k])
            return;
    }
    aClipRect[0] = *std::min_element(xs, xs + 4);
    aClipRect[1] = *std::min_element(ys, ys + 4);
    aClipRect[2] = *std::max_element(xs, xs + 4);
    aClipRect[3] = *std::max_element(ys, ys + 4);
    bClipIsRect = true;
}

inline bool Draw::GlyphVisible(double left, double top, double right, double bottom)
{
    if (bClipEmpty)
        return false;
    const double width = right - left, height = bottom - top;
    if (bClipIsRect) {
        // What the clipper answers for two rectangles: their intersection,
        // at its resolution of a hundredth of a point.
        const double dx = std::min(right, aClipRect[2]) - std::max(left, aClipRect[0]);
        const double dy = std::min(bottom, aClipRect[3]) - std::max(top, aClipRect[1]);
        return dx >= 0.005 && dy >= 0.005 && dx >= 0.3 * width && dy >= 0.3 * height;
    }
    return GlyphVisibleInClipPath(left, top, right, bottom);
}

bool Draw::GlyphVisibleInClipPath(double left, double top, double right, double bottom)
{
    const double width = right - left, height = bottom - top;
    agg::path_storage box;
    box.move_to(left, top);
    box.line_to(right, top);
    box.line_to(right, bottom);
    box.line_to(left, bottom);
    box.close_polygon();
    agg::conv_clipper<agg::path_storage, agg::path_storage> intersection(
        box, pState->ClipPath, agg::clipper_and, agg::clipper_non_zero,
        static_cast<agg::clipper_PolyFillType>(pState->ClipFillRule), 2);
    // A clip of many points is read for the clipper once, not per glyph.
    intersection.prepared(nullptr, m_ClippedReads.ClipOperand(pState->ClipPath, pState->ClipVersion));
    intersection.rewind(0);
    double vx[3], vy[3];
    unsigned n = 0;
    double x = 0, y = 0;
    for (unsigned cmd = intersection.vertex(&x, &y); !agg::is_stop(cmd) && n < 3; cmd = intersection.vertex(&x, &y))
        if (agg::is_vertex(cmd)) {
            vx[n] = x;
            vy[n] = y;
            ++n;
        }
    if (n < 3)
        return false;
    double dx = 0, dy = 0;
    for (unsigned i = 1; i < 3; ++i) {
        dx = std::max(dx, std::fabs(vx[i] - vx[i - 1]));
        dy = std::max(dy, std::fabs(vy[i] - vy[i - 1]));
    }
    return dx >= 0.3 * width && dy >= 0.3 * height;
}

inline std::uint32_t Draw::CharInfo(UCS2Char u)
{
    const Options& options = pDocument->ConvOptions;
    const int key = (options.GetShowInvalidUnicodeChars() ? 1 : 0) | (options.GetInvalidUnicodeCharsFromOCR() ? 2 : 0);
    if (key != iCharCacheKey || vCharCache.empty()) {
        vCharCache.clear();
        vCharCache.resize(0x10000 / kCharBlock);
        iCharCacheKey = key;
    }
    std::unique_ptr<std::uint32_t[]>& block = vCharCache[u / kCharBlock];
    if (!block)
        block.reset(new std::uint32_t[kCharBlock]());
    std::uint32_t& info = block[u % kCharBlock];
    if (!(info & 0x80000000u)) {
        const UCS2Char remapped = RemapChar(u, options);
        std::u16string units;
        const bool ligature =
            remapped != 0 && DOD::DAL::Helpers::BasicFont::UnicodeSingleToMultiple(remapped, units) && !units.empty();
        info = 0x80000000u | (ligature ? 0x10000u : 0u) | remapped;
    }
    return info;
}

std::size_t Draw::CharInfoEntries() const
{
    std::size_t entries = 0;
    for (const std::unique_ptr<std::uint32_t[]>& block : vCharCache)
        entries += block ? kCharBlock : 0;
    return entries;
}

inline void Draw::CountGlyphAngle(UCS2Char unit, int angle, double x, double y)
{
    if (unit == 32 || !pPage)
        return;
    VUD::Page& page = *pPage;
    if (angle == 0 || angle == 90 || angle == 180 || angle == 270) {
        // The baseline runs along x for text across the page and along y
        // for text up or down it. Beyond a few hundred lines the count only
        // needs to know that they are many.
        std::set<std::int32_t>& baselines = page.GlyphBaselines[angle / 90];
        const double across = angle % 180 == 0 ? y : x;
        // The set only grows here (or is emptied): at the size it had after
        // the last baseline went in, that baseline is still in it, and the
        // glyphs after it on its line add nothing.
        CountedBaseline& last = aCountedBaselines[angle / 90];
        const bool counted = last.set == &baselines && last.size == baselines.size();
        if (!(counted && across == last.across) && baselines.size() < 512 && std::isfinite(across) &&
            std::fabs(across) < 1e7) {
            const std::int32_t baseline = static_cast<std::int32_t>(std::lround(across));
            if (!counted || last.value != baseline)
                baselines.insert(baseline);
            last.set = &baselines;
            last.size = baselines.size();
            last.value = baseline;
            last.across = across;
        }
    }
    switch (angle) {
    case 0:
        ++page.GlyphsUpright;
        break;
    case 90:
        ++page.Glyphs90;
        ++page.GlyphsNotUpright;
        break;
    case 180:
        ++page.Glyphs180;
        ++page.GlyphsNotUpright;
        break;
    case 270:
        ++page.Glyphs270;
        ++page.GlyphsNotUpright;
        break;
    default:
        ++page.GlyphsNotUpright;
        break;
    }
}

void Draw::EmitGlyph(const std::u16string& units, std::size_t count, double w0, int angle, double scaleX, double scaleY,
                     bool type3, bool joins, double type3Height)
{
    GraphicsState& state = *pState;
    const double th = state.HorizScaling;
    // The sign of a negative size is in the glyph's angle (ShowText).
    const double tfs = std::fabs(state.FontSize);
    // Trm = [Th x Tfs, 0, 0, Tfs, 0, rise] x Tm x CTM; the origin is its
    // translation, the point (0, rise) of text space.
    double x = 0, y = state.Rise;
    mtxText.transform(&x, &y);
    state.CTM.transform(&x, &y);
    // The advance runs along the text's x axis and the height along its y
    // axis, each as long as the matrix makes it: text squeezed or stretched
    // one way has glyphs of its own proportions.
    const double w = w0 * tfs * th * scaleX;
    // A mirrored glyph's origin is its right edge.
    if (bMirroredText && angle == 0)
        x -= w;
    double h = tfs * th * scaleY;
    // In a font measured by its box alone, a glyph with an advance under a
    // tenth of the em (an arrow pointing nearly up or down) keeps the
    // height of its advance, as in a font of other units: as tall as the
    // size, it would be a sliver narrower than any word.
    if (type3 && (!bType3UnitIsEm || (bType3EmByBox && w0 > 0 && w0 < 0.1))) {
        if (w0 != 0)
            h = th * w;
        else if (type3Height > 0)
            h = th * type3Height * tfs * th * scaleX;
    }
    // The advance on the page already holds the horizontal scaling; each
    // unit takes an equal share of it.
    const double r = count ? w / static_cast<double>(count) : 0.0;
    const Color colour = state.FillColor;
    const bool clipping = pDocument->ConvOptions.GetUseClippingPath();
    const double t = angle * kPi / 180.0;
    const double cosT = angle == 0 ? 1.0 : std::cos(t), sinT = angle == 0 ? 0.0 : std::sin(t);
    // Where what a replacement text leaves over is put at EMC: after the
    // last glyph of its sequence.
    auto noteActualTextEnd = [&](double endX, double endY) {
        if (!bActualTextActive)
            return;
        oActualTextEnd.bValid = true;
        oActualTextEnd.fX = static_cast<float>(endX);
        oActualTextEnd.fY = static_cast<float>(endY);
        oActualTextEnd.fHeight = static_cast<float>(h);
        oActualTextEnd.uColor = colour;
        oActualTextEnd.pFont = state.TextFont;
        oActualTextEnd.iZOrder = iZOrder;
        oActualTextEnd.iRotation = angle;
    };
    if (count == 0) {
        // A glyph of the sequence that takes none of the text's units.
        noteActualTextEnd(x + w * cosT, y - w * sinT);
        return;
    }

    // The box of `shares` shares of the advance from (xk, yk).
    struct Box {
        double left, top, right, bottom;
    };
    auto boxAt = [&](float xk, float yk, double shares) {
        const double a = shares * r;
        Box b;
        if (angle == 0) {
            const double cx = xk + a / 2, cy = y - h / 2;
            b.left = cx - std::fabs(a) / 2;
            b.right = cx + std::fabs(a) / 2;
            b.top = cy - std::fabs(h) / 2;
            b.bottom = cy + std::fabs(h) / 2;
        } else {
            const double x2 = xk + a * cosT - h * sinT;
            const double y2 = yk - (h * cosT + a * sinT);
            b.left = std::min<double>(xk, x2);
            b.right = std::max<double>(xk, x2);
            b.top = std::min<double>(yk, y2);
            b.bottom = std::max<double>(yk, y2);
        }
        return b;
    };
    const auto high = [](char16_t c) { return c >= 0xD800 && c <= 0xDBFF; };
    const auto low = [](char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; };
    bool shown = true;
    for (std::size_t k = 0; k < count; ++k) {
        // Each unit takes an equal share of the advance, along the baseline
        // (y grows downwards, so a turned baseline rises with sin t).
        const float xk = static_cast<float>(x + k * r * cosT);
        const float yk = static_cast<float>(y - k * r * sinT);
        const Box box = boxAt(xk, yk, 1.0);
        const double left = box.left, right = box.right;
        const UCS2Char unit = units[k];
        // A character beyond U+FFFF is two units, each with half its box:
        // the clip decides on the whole character, for both units at once
        // (a character the clip cuts keeps both halves or neither).
        const bool secondHalf = k > 0 && low(unit) && high(units[k - 1]);
        if (clipping && !secondHalf) {
            const bool pair = k + 1 < count && high(unit) && low(units[k + 1]);
            const Box whole = pair ? boxAt(xk, yk, 2.0) : box;
            // A glyph without advance (a combining mark) or without height
            // has no area to clip: its box is tested a quarter of the font
            // height wide on the degenerate side.
            const double reach = 0.125 * std::fabs(h);
            const bool flatX = whole.right - whole.left < 0.01, flatY = whole.bottom - whole.top < 0.01;
            shown =
                GlyphVisible(flatX ? whole.left - reach : whole.left, flatY ? whole.top - reach : whole.top,
                             flatX ? whole.right + reach : whole.right, flatY ? whole.bottom + reach : whole.bottom);
        }
        if (clipping && !shown)
            continue;
        if (!pGlyphSorter)
            throw Error(ERR_NOT_INITIALIZED, CORVANTA_HERE);
        GlyphSorter& sorter = bInvisibleLayer ? oInvisibleGlyphs : *pGlyphSorter;
        sorter.AppendGlyph(unit, xk, yk, static_cast<float>(r), static_cast<float>(h), colour, state.TextFont, iZOrder,
                           angle);
        if (joins)
            sorter.SetLastGlyphJoins();
        // Of a glyph the clip cuts, the page shows only the part inside:
        // that part belongs to the cell the clip bounds, not the cell
        // beside it that the rest of the glyph would reach into.
        if (clipping && bClipIsRect && angle == 0 && (left < aClipRect[0] || right > aClipRect[2])) {
            const double inkLeft = std::max(left, aClipRect[0]);
            const double inkRight = std::max(inkLeft, std::min(right, aClipRect[2]));
            sorter.SetLastGlyphInk(static_cast<float>(inkLeft), static_cast<float>(inkRight));
        }
        if (!bInvisibleLayer)
            CountGlyphAngle(unit, angle, xk, yk);
        noteActualTextEnd(xk + r * cosT, yk - r * sinT);
    }
}

// What the steps of ShowText share: the font and how its codes are read,
// the text's direction and scale on the page, and what becomes of its
// glyphs.
struct Draw::TextShowing {
    explicit TextShowing(GraphicsState& graphicsState) : state(graphicsState) {}
    GraphicsState& state;
    // The font shown, as it was when the operator started.
    const Font* font = nullptr;
    // A Type 3 font.
    bool type3 = false;
    // A font of one-byte codes (any but a composite one), whose answers are
    // kept per byte in `cache`.
    bool simple = false;
    SimpleFontCodes* cache = nullptr;
    // Text space to the page: the text matrix, the CTM, and a half turn for
    // a negative size.
    agg::trans_affine m;
    // The text's angle on the page, in degrees.
    int angle = 0;
    // Vertical writing (a -V CMap).
    bool vertical = false;
    // Hidden text: it only moves the text position.
    bool hidden = false;
    // Turned text that goes into the background picture.
    bool backgroundText = false;
    // The lengths of the text space's axes on the page.
    double scaleX = 0.0;
    double scaleY = 0.0;
    // The horizontal scaling and the font size (its sign kept).
    double th = 0.0;
    double tfs = 0.0;
    // Ligatures are expanded into their letters.
    bool expand = false;
    // The glyphs are collected for the page's tokenizer.
    bool collect = false;
    // The glyphs only count for the page's orientation.
    bool countOnly = false;
    // The units of the code being shown.
    std::u16string units;
};

// One code of a string being shown and the character it stands for.
struct Draw::ShownCode {
    // The string's bytes from the code on, and the code's length in bytes.
    std::size_t remaining = 0;
    std::size_t size = 1;
    // The code's advance in text space units (thousandths of an em).
    double w0 = 0;
    // A one-byte code's character as the font's cache answers it.
    UCS2Char fontValue = 0;
    UCS2Char fontLow = 0;
    const SimpleFontCodes::Entry* fontEntry = nullptr;
    std::string code;
    UCS2Char u = 0;
    // The second unit of a character beyond U+FFFF: the glyph stands for
    // the pair.
    UCS2Char low = 0;
    // Combining marks the font's map gives after the character: they are
    // drawn on it, without an advance of their own. Further letters the map
    // gives the glyph share its advance with the character.
    std::u16string marks;
    std::u16string letters;
    // Letters the map gives after a character that is a mark (an entry "mai
    // tho, sara am" of a glyph without advance): they follow the mark on its
    // base, as the mark's own units.
    std::u16string joined;

    // Ready for the next code, with `left` bytes of the string from it on:
    // as a new one, its strings' room kept.
    void Start(std::size_t left)
    {
        remaining = left;
        size = 1;
        w0 = 0;
        fontValue = 0;
        fontLow = 0;
        fontEntry = nullptr;
        code.clear();
        u = 0;
        low = 0;
        marks.clear();
        letters.clear();
        joined.clear();
    }
};

bool Draw::ShowText(const TextItem* items, std::size_t count, bool background)
{
    TextShowing ts(*pState);
    GraphicsState& state = ts.state;
    ReadShownFont(ts);
    SetTextDirection(ts);
    // Hidden text is not painted and gives no glyphs; it only moves the
    // text position.
    ts.hidden = ContentHidden();
    if (background && (!ts.backgroundText || ts.hidden))
        return false;
    if (background)
        pDocument->BackgroundPicture = true;
    DecideTextCollection(ts, background);
    std::size_t i = 0;
    // The numbers before the first string: one move, spacing counted once.
    if (i < count && items[i].bNumber) {
        double sum = 0;
        for (; i < count && items[i].bNumber; ++i)
            sum += items[i].dNumber;
        StepText(ts, (-sum / 1000.0) * ts.tfs + state.CharSpacing);
    }
    // One code's record serves every code in turn.
    ShownCode sc;
    while (i < count) {
        if (items[i].bNumber) {
            // Numbers after a string whose last code did not take them.
            StepText(ts, (-items[i].dNumber / 1000.0) * ts.tfs + state.CharSpacing);
            ++i;
            continue;
        }
        const std::string& text = *items[i].pText;
        ++i;
        std::size_t pos = 0;
        while (pos < text.size()) {
            sc.Start(text.size() - pos);
            if (!bReadCode(ts, text, pos, sc)) {
                ++pos;
                continue;
            }
            ReadCodeCharacter(ts, sc);
            SetCodeUnits(ts, sc);
            const double ws = sc.code.size() == 1 && sc.code[0] == ' ' ? state.WordSpacing : 0.0;
            double adj = 0;
            if (sc.size >= sc.remaining) {
                for (; i < count && items[i].bNumber; ++i)
                    adj += items[i].dNumber;
            }
            if (ts.collect && (!ts.units.empty() || bActualTextActive))
                EmitCode(ts, sc);
            else if (ts.countOnly)
                CountCodeAngles(ts, sc);
            StepText(ts, (sc.w0 - adj / 1000.0) * ts.tfs + state.CharSpacing + ws);
            pos += std::min(sc.size, sc.remaining);
        }
    }
    return !ts.hidden;
}

// Text shown before any font, or after a Tf the resources could not answer,
// is read with the document's fallback font, as an unknown font name is.
void Draw::ReadShownFont(TextShowing& ts)
{
    GraphicsState& state = ts.state;
    if (!state.TextFont) {
        state.TextFont = pPDFDocument->GetDefaultFont();
        if (!state.TextFont)
            throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
        // No Tf at all: no size either.
        if (state.FontSize < 0)
            state.FontSize = 1.0;
    }
    ts.font = state.TextFont.get();
    const Font& font = *ts.font;
    const DOD::ADP::Dictionary_Font::Subtype fontType =
        font.GetBasicFont() ? font.GetBasicFont()->GetFontType() : DOD::ADP::Dictionary_Font::Type0;
    ts.type3 = fontType == DOD::ADP::Dictionary_Font::Type3;
    // Fonts other than composite ones have one-byte codes.
    ts.simple = fontType != DOD::ADP::Dictionary_Font::Type0;
    ts.cache = ts.simple ? &CodesOf(state.TextFont) : nullptr;
    // A Type 3 font whose unit is its em is tracked at its size (see Font).
    bType3UnitIsEm = ts.type3 && font.useTextSize;
    bType3EmByBox = bType3UnitIsEm && font.Type3EmByBox();
}

// The text's direction on the page: its angle, and whether it is turned,
// vertical or mirrored.
void Draw::SetTextDirection(TextShowing& ts)
{
    GraphicsState& state = ts.state;
    const Font& font = *ts.font;
    const Options& options = pDocument->ConvOptions;
    // A negative size scales text space by -1 both ways: glyphs of the
    // absolute size, set along the text matrix turned half round.
    ts.m = mtxText * state.CTM;
    if (state.FontSize < 0)
        ts.m = agg::trans_affine(-1.0, 0.0, 0.0, -1.0, 0.0, 0.0) * ts.m;
    const double size = std::fabs(state.FontSize);
    const bool toBackground = options.GetRotatedCharsToBkgrnd();
    // Both answers depend on the matrix's linear part alone, and exactly
    // (a zero's sign included): a matrix of the same bits has them already.
    const double linear[4] = {ts.m.sx, ts.m.shy, ts.m.shx, ts.m.sy};
    TextDirection& direction = oLastTextDirection;
    if (!direction.valid || direction.snap != toBackground || direction.negative != (size < 0) ||
        std::memcmp(direction.linear, linear, sizeof linear) != 0) {
        direction.valid = true;
        std::memcpy(direction.linear, linear, sizeof linear);
        direction.snap = toBackground;
        direction.negative = size < 0;
        direction.angle = TextAngle(ts.m, size, toBackground, direction.rotated);
        direction.mirrored = MirroredUpright(ts.m, size);
    }
    bool rotated = direction.rotated;
    ts.angle = direction.angle;
    // Vertical writing (a -V CMap) stands its glyphs a quarter turn from
    // the text direction: they are turned unless that sets them upright,
    // as on a page the automatic rotation has turned.
    ts.vertical = font.GetBasicFont() && !font.GetBasicFont()->WriteModeIsHoriz();
    if (ts.vertical)
        rotated = (ts.angle + 270) % 360 != 0;
    bMirroredText = !ts.vertical && !rotated && direction.mirrored;
    if (bMirroredText)
        ts.angle = 0;
    // Invisible text (a scan's text layer) paints nothing into the picture:
    // turned or not, it is collected as text.
    ts.backgroundText = toBackground && rotated && ts.state.RenderMode != DC::TEXT_RENDER_INVISIBLE;
}

// Whether the glyphs are collected for the tokenizer or only counted for
// the page's orientation.
void Draw::DecideTextCollection(TextShowing& ts, bool background)
{
    GraphicsState& state = ts.state;
    const Options& options = pDocument->ConvOptions;
    const agg::trans_affine& m = ts.m;
    ts.scaleX = std::sqrt(m.sx * m.sx + m.shy * m.shy);
    ts.scaleY = std::sqrt(m.shx * m.shx + m.sy * m.sy);
    ts.th = state.HorizScaling;
    ts.tfs = state.FontSize;
    ts.expand = options.GetUnicodeExpandLigatures() != 0;
    const bool invisible = (state.RenderMode == DC::TEXT_RENDER_INVISIBLE && !bInvisibleTextIsPageText) || ts.hidden;
    // Invisible text of a page that is no image page is collected all the
    // same: where a later picture of the page covers it, it is the scan's
    // text layer (Tokenizer::CoverByLaterDrawing); the tokenizer drops it
    // elsewhere. It counts for no orientation.
    bInvisibleLayer = invisible && !ts.hidden;
    ts.collect = (!invisible || bInvisibleLayer) && !ts.backgroundText && pPage && pPage->PageTokenizer &&
                 !pPage->PageTokenizer->bTokenized;
    if (ts.collect)
        PrepareClip();
    // Turned text that goes into the background picture is not collected,
    // but it counts for the page's orientation all the same: a page whose
    // text mostly runs sideways is turned before its text would be lost.
    ts.countOnly = !ts.collect && ts.backgroundText && !background && !invisible && pPage && pPage->PageTokenizer &&
                   !pPage->PageTokenizer->bTokenized;
}

// mtxText = trans_affine_translation(tx, 0) * mtxText, the product
// written out term by term as agg forms it (the same operations, so the
// same values), once per glyph.
inline void Draw::MoveTextAlong(double tx)
{
    agg::trans_affine& m = mtxText;
    const double sx = 1.0 * m.sx + 0.0 * m.shx;
    const double shx = 0.0 * m.sx + 1.0 * m.shx;
    const double x = tx * m.sx + 0.0 * m.shx + m.tx;
    const double shy = 1.0 * m.shy + 0.0 * m.sy;
    const double sy = 0.0 * m.shy + 1.0 * m.sy;
    const double y = tx * m.shy + 0.0 * m.sy + m.ty;
    m.sx = sx;
    m.shy = shy;
    m.shx = shx;
    m.sy = sy;
    m.tx = x;
    m.ty = y;
}

// Moves the text position by `advance` along the writing direction:
// vertical writing advances down the text space's y axis
// (mtxText = trans_affine_translation(0, ty) * mtxText).
inline void Draw::StepText(const TextShowing& ts, double advance)
{
    if (ts.vertical) {
        mtxText.tx += advance * mtxText.shx;
        mtxText.ty += advance * mtxText.sy;
    } else {
        MoveTextAlong(advance * ts.th);
    }
}

// The code at `pos` of `text`: its length and advance (a one-byte code's
// character too, from the font's cache); false for a code of no length.
inline bool Draw::bReadCode(const TextShowing& ts, const std::string& text, std::size_t pos, ShownCode& sc)
{
    const Font& font = *ts.font;
    if (ts.simple) {
        // One byte a code: the font's answers are kept per byte.
        const unsigned char byte = static_cast<unsigned char>(text[pos]);
        SimpleFontCodes::Entry& entry = ts.cache->codes[byte];
        if (!entry.known) {
            sc.code.assign(1, static_cast<char>(byte));
            entry.size = static_cast<std::uint8_t>(std::min<std::size_t>(font.GetCharCodeSize(sc.code), 1));
            entry.width = font.GetCharWidth_(sc.code);
            entry.unicode = font.GetUnicodeValue(sc.code);
            if (entry.unicode >= 0xD800 && entry.unicode <= 0xDBFF) {
                const std::u16string pair = font.GetSupplementaryChar(sc.code);
                if (pair.size() == 2)
                    entry.low = pair[1];
            }
            entry.further = font.GetFurtherChars(sc.code, entry.marks);
            entry.known = true;
        }
        sc.size = entry.size;
        if (sc.size == 0)
            return false;
        sc.w0 = entry.width;
        sc.fontValue = entry.unicode;
        sc.fontLow = entry.low;
        sc.fontEntry = &entry;
        // The one-byte code, without the general assignment's call.
        sc.code.clear();
        sc.code.push_back(static_cast<char>(byte));
    } else {
        const std::string window = text.substr(pos, std::min(sc.remaining, kMaxCodeBytes));
        sc.size = font.GetCharCodeSize(window);
        if (sc.size == 0)
            return false;
        sc.code = window.substr(0, std::min(sc.size, window.size()));
        sc.w0 = font.GetCharWidth_(sc.code);
    }
    return true;
}

// The character of the code: from the pending replacement text, else from
// the font's map, with the marks and letters the map gives after it.
inline void Draw::ReadCodeCharacter(TextShowing& ts, ShownCode& sc)
{
    const Font& font = *ts.font;
    if (bActualTextActive) {
        // The replacement text stands for every glyph of its
        // sequence: once it is used up, the sequence's further glyphs
        // (pieces the font draws a character with) give nothing. A
        // glyph without an advance (a mark, the first piece of a vowel
        // drawn in two) takes only marks, so that a letter goes to
        // the next glyph that has a width: LibreOffice draws Thai
        // "U+0E49 U+0E33" as tone mark, nikhahit and sara aa.
        // Hidden glyphs take none of it: the text stands for what
        // the section shows.
        if (!ts.hidden && uActualTextUsed < sActualText.size() &&
            (sc.w0 != 0 || IsCombiningMark(static_cast<unsigned short>(sActualText[uActualTextUsed])))) {
            sc.u = sActualText[uActualTextUsed++];
            if (sc.u >= 0xD800 && sc.u <= 0xDBFF && uActualTextUsed < sActualText.size() &&
                sActualText[uActualTextUsed] >= 0xDC00 && sActualText[uActualTextUsed] <= 0xDFFF)
                sc.low = sActualText[uActualTextUsed++];
            if (uActualTextUsed == sActualText.size()) {
                sActualText.clear();
                uActualTextUsed = 0;
            }
        }
    } else if (ts.simple) {
        sc.u = sc.fontValue;
        sc.low = sc.fontLow;
        if (sc.fontEntry && !sc.fontEntry->further.empty())
            (sc.fontEntry->marks ? sc.marks : sc.letters) = sc.fontEntry->further;
    } else {
        sc.u = font.GetUnicodeValue(sc.code);
        if (sc.u >= 0xD800 && sc.u <= 0xDBFF) {
            const std::u16string pair = font.GetSupplementaryChar(sc.code);
            if (pair.size() == 2)
                sc.low = pair[1];
        }
        bool onlyMarks = false;
        std::u16string further = font.GetFurtherChars(sc.code, onlyMarks);
        (onlyMarks ? sc.marks : sc.letters) = std::move(further);
    }
}

// The units the glyph stands for: a lone surrogate as the replacement
// character, a ligature expanded where asked, the map's further letters
// after them.
inline void Draw::SetCodeUnits(TextShowing& ts, ShownCode& sc)
{
    // A surrogate without its other half is no character: it is
    // written as the replacement character.
    const bool lone = (sc.u >= 0xD800 && sc.u <= 0xDFFF) && !(sc.low && sc.u <= 0xDBFF);
    const std::uint32_t info = sc.low || lone ? 0 : CharInfo(sc.u);
    if (!sc.low && !lone)
        sc.u = static_cast<UCS2Char>(info & 0xFFFF);
    ts.units.clear();
    if (lone) {
        ts.units.assign(1, u'\xFFFD');
    } else if (sc.low) {
        ts.units = {static_cast<char16_t>(sc.u), static_cast<char16_t>(sc.low)};
    } else if (sc.u != 0) {
        if (ts.expand && (info & 0x10000u))
            DOD::DAL::Helpers::BasicFont::UnicodeSingleToMultiple(sc.u, ts.units);
        else
            ts.units.push_back(static_cast<char16_t>(sc.u));
    }
    if (!sc.letters.empty() && !sc.low && !lone && IsCombiningMark(static_cast<unsigned short>(sc.u)))
        sc.joined.swap(sc.letters);
    if (!lone && !ts.units.empty())
        ts.units += sc.letters;
}

// The glyphs of the code, with its marks and joined letters, for the
// tokenizer.
inline void Draw::EmitCode(TextShowing& ts, ShownCode& sc)
{
    const Font& font = *ts.font;
    if (ts.vertical) {
        // The glyph stands centred under the text position and
        // reads down the column: a glyph turned by 270 degrees
        // whose advance is the vertical displacement.
        const agg::trans_affine at = mtxText;
        MoveTextAlong(-0.5 * ts.tfs);
        EmitGlyph(ts.units, ts.units.size(), -sc.w0, (ts.angle + 270) % 360, ts.scaleY, ts.scaleX, ts.type3);
        if (!sc.marks.empty())
            EmitGlyph(sc.marks, sc.marks.size(), 0.0, (ts.angle + 270) % 360, ts.scaleY, ts.scaleX, ts.type3);
        if (!sc.joined.empty())
            EmitGlyph(sc.joined, sc.joined.size(), 0.0, (ts.angle + 270) % 360, ts.scaleY, ts.scaleX, ts.type3, true);
        mtxText = at;
    } else {
        // A Type 3 glyph without an advance, and the marks the
        // map puts on a glyph, are as tall as the font's glyphs
        // (the base's advance, else the font's mean advance).
        double height = 0.0;
        if (ts.type3 && ts.cache && !(sc.w0 > 0)) {
            if (ts.cache->meanWidth < 0) {
                double sum = 0;
                int widths = 0;
                for (int c = 0; c < 256; ++c) {
                    const double cw = font.GetCharWidth_(std::string(1, static_cast<char>(c)));
                    if (cw > 0 && std::isfinite(cw)) {
                        sum += cw;
                        ++widths;
                    }
                }
                ts.cache->meanWidth = widths ? sum / widths : 0.0;
            }
            height = ts.cache->meanWidth;
        }
        EmitGlyph(ts.units, ts.units.size(), sc.w0, ts.angle, ts.scaleX, ts.scaleY, ts.type3, false, height);
        if (!sc.marks.empty() || !sc.joined.empty()) {
            // Over the middle of the character they belong to.
            const agg::trans_affine at = mtxText;
            MoveTextAlong(0.5 * sc.w0 * ts.tfs * ts.th);
            const double markHeight = sc.w0 > 0 ? sc.w0 : height;
            if (!sc.marks.empty())
                EmitGlyph(sc.marks, sc.marks.size(), 0.0, ts.angle, ts.scaleX, ts.scaleY, ts.type3, false, markHeight);
            if (!sc.joined.empty())
                EmitGlyph(sc.joined, sc.joined.size(), 0.0, ts.angle, ts.scaleX, ts.scaleY, ts.type3, true, markHeight);
            mtxText = at;
        }
    }
}

// The code's units counted for the page's orientation at the glyph's
// origin.
void Draw::CountCodeAngles(const TextShowing& ts, const ShownCode& sc)
{
    GraphicsState& state = ts.state;
    // The text position on the page: the origin of the glyph.
    double x = 0, y = state.Rise;
    mtxText.transform(&x, &y);
    state.CTM.transform(&x, &y);
    const int counted = ts.vertical ? (ts.angle + 270) % 360 : ts.angle;
    for (const char16_t unit : ts.units)
        CountGlyphAngle(unit, counted, x, y);
    if (!ts.units.empty()) {
        for (const char16_t unit : sc.marks + sc.joined)
            CountGlyphAngle(unit, counted, x, y);
    }
}

void Draw::KeepScanTextLayer()
{
    const std::shared_ptr<Glyphs> layer = oInvisibleGlyphs.pGlyphs;
    if (!layer || layer->empty())
        return;
    if (pGlyphSorter && pGlyphSorter->pGlyphs) {
        pGlyphSorter->pGlyphs->HoldFontsOf(*layer);
        // The pictures of most of the page, alone or with the strips
        // beside them.
        std::vector<PictureBox> boxes;
        for (const PagePicture& p : vPagePictures)
            boxes.push_back(p.box);
        const std::vector<bool> ofPage = PicturesOfMostOfPage(boxes, dPicturesPageWidth, dPicturesPageLength);
        std::vector<PagePicture> scans;
        for (std::size_t k = 0; k < vPagePictures.size(); ++k)
            if (ofPage[k])
                scans.push_back(vPagePictures[k]);
        for (const VUD::Glyph& g : *layer) {
            const double cx = g.fX + g.fWidth / 2.0, cy = g.fY - g.fHeight / 2.0;
            // Before the picture or over it: an OCR program may write
            // either order.
            const bool scanned = std::any_of(scans.begin(), scans.end(), [&](const PagePicture& p) {
                return cx >= p.box.left && cx <= p.box.right && cy >= p.box.top && cy <= p.box.bottom;
            });
            if (!scanned)
                continue;
            pGlyphSorter->AppendGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, g.pFont, g.iZOrder,
                                      g.iRotation);
            pGlyphSorter->SetLastGlyphInk(g.fInkLeft, g.fInkRight);
            if (g.bJoinsPrevious)
                pGlyphSorter->SetLastGlyphJoins();
        }
    }
    oInvisibleGlyphs.DeleteGlyphs();
}

void Draw::FlushActualText()
{
    if (oActualTextEnd.bValid && uActualTextUsed < sActualText.size() && pGlyphSorter) {
        const ActualTextEnd& end = oActualTextEnd;
        for (std::size_t k = uActualTextUsed; k < sActualText.size(); ++k) {
            const char16_t unit = sActualText[k];
            const UCS2Char u = RemapChar(unit, pDocument->ConvOptions);
            if (u == 0)
                continue;
            pGlyphSorter->AppendGlyph(u, end.fX, end.fY, 0.0f, end.fHeight, end.uColor, end.pFont, end.iZOrder,
                                      end.iRotation);
            // The sequence's last character, drawn just before, takes it.
            pGlyphSorter->SetLastGlyphJoins();
        }
    }
    oActualTextEnd = ActualTextEnd();
    uActualTextUsed = 0;
}

Draw::SimpleFontCodes& Draw::CodesOf(const std::shared_ptr<Font>& font)
{
    // A new page lets go of the answers of fonts the document no longer
    // holds.
    if (pCodesPage != pPage.get()) {
        for (auto it = mFontCodes.begin(); it != mFontCodes.end();)
            it = it->second.font.expired() ? mFontCodes.erase(it) : std::next(it);
        pCodesPage = pPage.get();
    }
    SimpleFontCodes& codes = mFontCodes[font.get()];
    if (codes.font.owner_before(font) || font.owner_before(codes.font) || codes.font.expired()) {
        codes = SimpleFontCodes();
        codes.font = font;
    }
    return codes;
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
