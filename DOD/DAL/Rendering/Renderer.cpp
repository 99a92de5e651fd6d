/*
 * Runs a list of page content operators against a pixel array, one at a time, so that a failing
 * operator costs only its own effect. A render call checks its arguments, and DoRender then resets
 * the shared RenderState, maps the page to pixels, paints background and grid, and hands the
 * operators to the loop. The loop applies option gates, optional content and the monitor's answer
 * before RunGuarded dispatches the operator, records a failure and puts the state back. An abort
 * is the exception that ends the whole render. However a render ends, its clips, saved states,
 * tiles and shared image data are released, while the recorded errors stay for the caller.
 */
#include "DOD/DAL/Rendering/Renderer.h"

#include "DOD/COS/Filter/AbortCheck.h"

#include "DOD/DAL/Rendering/RenderBackend.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

using namespace ADP::Content;

namespace {

// What an operator that fails must not leave changed.
struct Checkpoint {
    // A full copy of the graphics state. Making it is the main cost of a checkpoint and the reason
    // NeedsCheckpoint exists.
    GraphicsStateParams gs;
    bool pathOpen, pendingClip, inTextObject, uncolouredGlyph, insidePatternCell, uncolouredPattern;
    agg::filling_rule_e pendingClipRule;
    ADP::Dictionary_ResourcePtr resources;
    // The saved states and the nesting are remembered by depth only: Restore can drop what was
    // pushed since, but cannot bring back what was popped.
    std::size_t savedCount, uncountedSaves, stackFloor, nestingDepth;
    agg::trans_affine textMatrix, textLineMatrix, patternBaseMatrix;
    std::string strokeCSName, fillCSName;

    explicit Checkpoint(const RenderState& st)
        : gs(st.gs), pathOpen(st.pathOpen), pendingClip(st.pendingClip), inTextObject(st.inTextObject),
          uncolouredGlyph(st.uncolouredGlyph), insidePatternCell(st.insidePatternCell),
          uncolouredPattern(st.uncolouredPattern), pendingClipRule(st.pendingClipRule), resources(st.resources),
          savedCount(st.saved.size()), uncountedSaves(st.uncountedSaves), stackFloor(st.stackFloor),
          nestingDepth(st.nesting.size()), textMatrix(st.textMatrix), textLineMatrix(st.textLineMatrix),
          patternBaseMatrix(st.patternBaseMatrix), strokeCSName(st.strokeCSName), fillCSName(st.fillCSName)
    {
    }

    // Moves the copies out of the checkpoint, so it may be called once only.
    void Restore(RenderState& st)
    {
        st.gs = std::move(gs);
        st.pathOpen = pathOpen;
        st.pendingClip = pendingClip;
        st.inTextObject = inTextObject;
        st.uncolouredGlyph = uncolouredGlyph;
        st.insidePatternCell = insidePatternCell;
        st.uncolouredPattern = uncolouredPattern;
        st.pendingClipRule = pendingClipRule;
        st.resources = resources;
        if (st.saved.size() > savedCount)
            st.saved.resize(savedCount);
        st.uncountedSaves = uncountedSaves;
        st.stackFloor = stackFloor;
        if (st.nesting.size() > nestingDepth)
            st.nesting.resize(nestingDepth);
        st.textMatrix = textMatrix;
        st.textLineMatrix = textLineMatrix;
        st.patternBaseMatrix = patternBaseMatrix;
        st.strokeCSName = std::move(strokeCSName);
        st.fillCSName = std::move(fillCSName);
        // The pipeline's renderers hold their own packed colour beside gs, so putting gs back is
        // not enough: without this reload the next fill would still use the failed operator's
        // colour. Inside an uncoloured pattern the colours of gs are not loaded.
        if (!st.uncolouredPattern) {
            st.LoadStrokeColor(st.gs.strokeColor);
            st.LoadFillColor(st.gs.fillColor);
        }
    }
};

// Operators that cannot fail but by running out of memory, and that a
// checkpoint would only slow down.
bool NeedsCheckpoint(std::int32_t type)
{
    // These tests are ranges over the operator type ids and depend on the order of that
    // enumeration. A new id placed inside a range silently loses its checkpoint.
    if (type >= OP_q && type <= OP_i)
        return false;
    if (type >= OP_m && type <= OP_re)
        return false;
    if (type >= OP_S && type <= OP_W_star)
        return false;
    if (type >= OP_MP || type <= OP_UNDOCUMENTED)
        return false;
    return true;
}

// The range stops at OP_n, short of OP_W_star, which ends the wider range in NeedsCheckpoint.
// RunGuarded uses it to decide whether a failed operator still has to use up the path.
bool IsPainting(std::int32_t type)
{
    return type >= OP_S && type <= OP_n;
}

// False for a NaN or an infinity anywhere in the list, true for an empty list.
bool Finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

// Drops the fraction: 0.5 gives 127.5 and so 127. The test is written as !(v > 0) so that a NaN
// becomes 0 as well, since converting it to an integer would be undefined.
std::uint8_t ChannelTruncated(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return std::uint8_t(v * 255.0);
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 and so 128, one more than ChannelTruncated.
// Values outside 0 to 1 and NaN are handled the same way in both.
std::uint8_t ChannelRounded(double v)
{
    if (!(v > 0))
        return 0;
    if (v >= 1)
        return 255;
    return std::uint8_t(v * 255.0 + 0.5);
}

namespace {

// Loads `color` into the stroke or fill renderer of the model's pipeline.
void LoadColor(RenderState& st, const std::vector<double>& color, bool stroke)
{
    // The lambda is generic because each colour model has its own pipeline type. The pixel type is
    // taken from the pipeline, so PackColor produces the layout that its renderers expect.
    st.WithPipeline([&](auto& p) {
        using Color = typename std::remove_reference_t<decltype(p)>::color_type;
        (stroke ? p.stroke : p.fill).color(PackColor<Color>(color));
    });
}

} // namespace

void RenderState::LoadStrokeColor(const std::vector<double>& color)
{
    LoadColor(*this, color, true);
}

void RenderState::LoadFillColor(const std::vector<double>& color)
{
    LoadColor(*this, color, false);
}

// A zero determinant means the matrix flattens the plane to a line or a point and has no inverse.
// The determinant is tested for finiteness too, because finite elements can overflow in the
// product, as 1e200 * 1e200 does.
bool RenderState::CtmUsable() const
{
    const agg::trans_affine& m = gs.ctm;
    if (!Finite({m.sx, m.shy, m.shx, m.sy, m.tx, m.ty}))
        return false;
    const double det = m.sx * m.sy - m.shy * m.shx;
    return det != 0 && std::isfinite(det);
}

namespace Backend {

// Piecewise linear in r, with pieces that meet at their ends so the result does not jump: both
// sides give 0.6 at 0.2, 1.2 at 0.5, 0.6 at 1, 0.34 at 2 and 0.24 at 3. It peaks at r = 0.5 and
// reaches 0 at r = 9, where the max keeps it from going negative. Changing one coefficient means
// changing its neighbour.
double ThinStrokeMinimum(double r)
{
    if (r <= 0.2)
        return 0.6;
    if (r <= 0.5)
        return 2 * r + 0.2;
    if (r <= 1)
        return -1.2 * r + 1.8;
    if (r <= 2)
        return -0.26 * r + 0.86;
    if (r <= 3)
        return -0.1 * r + 0.54;
    return std::max(0.0, -0.04 * r + 0.36);
}

} // namespace Backend

// --- Construction -------------------------------------------------------------------

Renderer::Renderer(Core::Ptr core, ADP::Dictionary_ResourcePtr resources, const ADP::Content::Operators& operators,
                   const RenderingOptions& options)
    : m_core(std::move(core)), m_operators(operators), m_options(options), m_state(new RenderState)
{
    // Must come before the lines below, which take addresses inside the core.
    if (!m_core)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    RenderState& st = *m_state;
    st.core = m_core;
    // The state holds plain pointers to members of the core and to this renderer's own m_options,
    // so it must not outlive either.
    st.functions = &m_core->FunctionEvaluator;
    st.colors = &m_core->Colors;
    st.options = &m_options;
    st.resources = std::move(resources);
}

Renderer::~Renderer() = default;

// Adds one part to the path that Record writes into an error's `where`, for as long as the scope
// lives. Being a scope, it also takes the part off when an exception passes through.
Renderer::NestingScope::NestingScope(Renderer& renderer, const std::string& part) : m_renderer(renderer)
{
    renderer.m_state->nesting.push_back(part);
}

Renderer::NestingScope::~NestingScope()
{
    // Popping an empty vector would be undefined, so a list that was emptied meanwhile is left
    // alone.
    if (!m_renderer.m_state->nesting.empty())
        m_renderer.m_state->nesting.pop_back();
}

// --- Errors and abort -------------------------------------------------------------

void Renderer::Record(const Error& error, std::int32_t operatorType)
{
    // Counts every failure, including those beyond kMaxRecordedErrors that are not stored, so it
    // can exceed the size of m_errors.
    ++m_errorCount;
    // The note about the failing resource is taken and cleared in one go, so that a later error
    // with no resource of its own does not inherit it.
    Failing failing = m_failing;
    m_failing = Failing();
    RenderState& st = *m_state;
    // A resource of no object of its own (an inline image, a direct font)
    // that a pattern's cell lacks is the pattern's loss: the cell is drawn
    // once per tile, the pattern recorded once.
    if (st.insidePatternCell && st.cellPattern != 0 && failing.resource != RenderError::RESOURCE_NONE &&
        failing.object == 0) {
        failing.resource = RenderError::RESOURCE_PATTERN;
        failing.object = st.cellPattern;
    }
    // With the list full and no monitor listening nobody would see the entry, so the work of
    // building it is saved. A monitor still hears of every failure.
    const bool kept = m_errors.size() < kMaxRecordedErrors;
    if (!kept && !st.monitor)
        return;
    RenderError e;
    e.code = error.Code();
    e.operatorType = operatorType;
    e.resource = failing.resource;
    e.object = failing.object;
    // Joins the nesting from the outside in: the parts "page" and "X" give "page/X".
    for (const std::string& part : st.nesting) {
        if (!e.where.empty())
            e.where += '/';
        e.where += part;
    }
    // Only the first entry of the error's trace is taken over. An error without entries leaves
    // function and line at their defaults.
    if (error.count) {
        e.function = error.entries[0].function;
        e.line = error.entries[0].line;
    }
    // The monitor has to be told first, because storing the entry moves its strings away.
    if (st.monitor)
        st.monitor->OperatorFailed(e);
    if (kept)
        m_errors.push_back(std::move(e));
}

void Renderer::RecordError(const Error& error)
{
    // The back of m_running is the innermost operator at work. Outside of any operator, as while
    // the background is painted, the type is 0.
    Record(error, m_running.empty() ? 0 : m_running.back());
}

// Leaves the resource in m_failing, where Record picks it up and clears it at once.
void Renderer::RecordError(const Error& error, RenderError::Resource resource, std::uint32_t object)
{
    m_failing.resource = resource;
    m_failing.object = object;
    RecordError(error);
}

// An interval of 0 switches the check off. An event takes precedence, and the monitor is asked
// only when there is none. The answer leaves as an ERR_ABORTED error, the one code that RunGuarded
// passes on instead of recording.
void Renderer::CheckAbort()
{
    RenderState& st = *m_state;
    if (st.checkInterval == 0)
        return;
    bool stop = false;
    if (st.abortEvent)
        stop = st.abortEvent->IsSignalled();
    else if (st.monitor)
        stop = st.monitor->Abort();
    if (stop)
        throw Error(ERR_ABORTED, CORVANTA_HERE);
}

// --- The render call ------------------------------------------------------------------

void Renderer::Render(PixArray array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                      double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                      BoxAdjustment adjustment, Monitor* monitor, std::size_t checkInterval)
{
    // The monitor is borrowed for this call only. The overload called below does not clear it, so
    // both ways out of here do, or the state would keep a pointer that the caller may have let go.
    RenderState& st = *m_state;
    st.monitor = monitor;
    try {
        Render(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation, adjustment,
               Event::Ptr(), checkInterval);
    } catch (...) {
        st.monitor = nullptr;
        throw;
    }
    st.monitor = nullptr;
}

void Renderer::Render(PixArray array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                      double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                      BoxAdjustment adjustment, Event::Ptr abortEvent, std::size_t checkInterval)
{
    // With an interval of 0 the event would never be looked at, so the combination is refused.
    if (abortEvent && checkInterval == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Has to come before the order test: comparisons with NaN are false, so a NaN would pass
    // `pageX1 >= pageX2` unnoticed.
    if (!Finite({pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2}))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (pageX1 >= pageX2 || pageY1 >= pageY2 || renderX1 >= renderX2 || renderY1 >= renderY2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // Brings the angle into 0 to 359. The remainder keeps the sign of the angle, hence the second
    // step: -90 stays -90 and becomes 270, while 450 becomes 90.
    rotation %= 360;
    if (rotation < 0)
        rotation += 360;
    if (rotation % 90 != 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, rotation);

    // Cleared only after the arguments have passed, so a refused call leaves the errors of the
    // previous render readable.
    m_errors.clear();
    m_errorCount = 0;
    m_running.clear();
    m_failing = Failing();
    RenderState& st = *m_state;
    st.replacedFonts.clear();
    // Runs on each way out, so a failed render leaves no clip, saved state or tile behind for the
    // next one. The converted colours are kept on purpose: DoRender drops them itself when the
    // model or space changes. The errors and replaced fonts stay too.
    auto end = [&] {
        st.saved.clear();
        st.uncountedSaves = 0;
        st.stackFloor = 0;
        st.abortEvent.reset();
        st.checkInterval = 0;
        st.clipMask.Release();
        st.nesting.clear();
        st.sharedImageBuffer.reset();
        st.gs.softMask.reset();
        st.softMasks.clear();
        st.patternTiles.clear();
        st.patternTileBytes = 0;
    };
    try {
        // Decoders that run long in a codec (JBIG2) ask the same abort check
        // while they work.
        const COS::Filter::AbortCheckScope decodes([&st] {
            // Same order of precedence as CheckAbort, but answers the decoder with a bool instead
            // of throwing. The scope lives inside the try block, so it is gone before end() runs.
            if (st.checkInterval == 0)
                return false;
            if (st.abortEvent)
                return st.abortEvent->IsSignalled();
            return st.monitor && st.monitor->Abort();
        });
        DoRender(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation, adjustment,
                 std::move(abortEvent), checkInterval);
    } catch (const std::bad_alloc&) {
        // Memory running out outside any guarded operator reaches the caller as the same Error
        // type as every other failure.
        end();
        throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE);
    } catch (...) {
        end();
        throw;
    }
    end();
}

namespace {

// The colour must also be opaque, which the comparison of the colour channels alone would not
// show.
bool IsBlank(const agg::gray8& c, std::uint8_t blank)
{
    return c.v == blank && c.a == 255;
}

bool IsBlank(const agg::rgba8& c, std::uint8_t blank)
{
    return c.r == blank && c.g == blank && c.b == blank && c.a == 255;
}

bool IsBlank(const agg::cmyka8& c, std::uint8_t blank)
{
    return c.c == blank && c.m == blank && c.y == blank && c.k == blank && c.a == 255;
}

// The solid fill colour is opaque and has `blank` in every channel, and
// the fill colour space is no pattern.
bool FillPaintsBlank(RenderState& st, std::uint8_t blank)
{
    if (!st.clipMask.IsOpen() || (!st.gs.fillColorSpace.IsEmpty() &&
                                  st.gs.fillColorSpace->type == ADP::ColorSpace::TYPE_PATTERN))
        return false;
    bool result = false;
    // Compares the packed colour in the renderer, so the test sees the bytes after conversion and
    // rounding, not the values the operator was given.
    st.WithPipeline([&](auto& p) { result = IsBlank(p.fill.color(), blank); });
    return result;
}

} // namespace

// Order matters here: the pipelines need the target and the clip mask, the device box needs the
// matrix, and the background and grid need all of them. The page's operators come last, from a
// fresh colour state.
void Renderer::DoRender(PixArray& array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                        double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                        BoxAdjustment adjustment, Event::Ptr abortEvent, std::size_t checkInterval)
{
    RenderState& st = *m_state;
    const unsigned W = array.width, H = array.height;

    // The model and space; converted colours of another render do not fit.
    st.colorModel = array.colorModel;
    st.colorSpace = array.colorSpace;
    // The cache survives from one render to the next while model and space stay the same, which
    // spares repeated conversions for the pages of one job.
    if (st.cacheModel != st.colorModel || st.cacheSpace != st.colorSpace) {
        st.colorCache.clear();
        st.cacheModel = st.colorModel;
        st.cacheSpace = st.colorSpace;
    }

    st.saved.clear();
    st.uncountedSaves = 0;
    st.stackFloor = 0;
    st.gs.Reset();
    st.pathOpen = st.pendingClip = st.clipBeforePath = st.inTextObject = false;
    st.abortEvent = std::move(abortEvent);
    st.checkInterval = checkInterval;
    st.insidePatternCell = st.uncolouredPattern = false;
    st.patternCellRuns = 0;
    // The outermost part of every error's `where`.
    st.nesting.assign(1, "page");
    st.markedSections.clear();
    st.hidingSections = 0;
    st.markedFloor = 0;
    st.optionalContent = m_core ? OptionalContent(*m_core, m_options.PrintUsage ? OptionalContent::Usage::Print
                                                                                : OptionalContent::Usage::View)
                                : OptionalContent();

    // Visible box in page space.
    double vx1 = std::max(pageX1, renderX1), vx2 = std::min(pageX2, renderX2);
    double vy1 = std::max(pageY1, renderY1), vy2 = std::min(pageY2, renderY2);

    // Target rows: white, or no ink for CMYK.
    st.width = W;
    st.height = H;
    // The byte that means an empty page: 0 is no ink in CMYK, 255 is white in gray and RGB.
    const std::uint8_t blank = st.colorModel == CM_CMYK ? 0 : 255;
    // The stride may be negative, for rows stored from the bottom up, so its size is taken, in 64
    // bits so that the smallest 32-bit value can be negated. Whole rows are cleared, padding
    // included.
    const std::size_t rowBytes = std::max<std::size_t>(std::size_t(std::llabs(std::int64_t(array.stride))), 1);
    if (m_options.ClearTarget)
        for (unsigned r = 0; r < H; ++r)
            std::memset(array.Row(r), blank, rowBytes);
    st.target.attach(array.buffer, W, H, array.stride);

    st.clipMask.Reset(W, H);

    // All three are dropped first, so that exactly one pipeline exists afterwards and none refers
    // to the buffer of an earlier render.
    st.gray.reset();
    st.rgb.reset();
    st.cmyk.reset();
    switch (st.colorModel) {
    case CM_GRAY:
        st.gray.reset(new GrayPipeline(st.target, st.clipMask));
        break;
    case CM_RGB:
        st.rgb.reset(new RGBPipeline(st.target, st.clipMask));
        break;
    case CM_CMYK:
        st.cmyk.reset(new CMYKPipeline(st.target, st.clipMask));
        break;
    default:
        throw Error(ERR_NOT_IMPLEMENTED, CORVANTA_HERE, st.colorModel);
    }
    st.clipRasterized.reset();
    for (Rasterizer* r : {&st.strokeRasterizer, &st.fillRasterizer, &st.clipRasterizer}) {
        r->reset();
        r->gamma(agg::gamma_none());
        r->filling_rule(agg::fill_non_zero);
    }
    st.path.remove_all();

    // Scales and the page-to-device mapping.
    const double dx = pageX2 - pageX1, dy = pageY2 - pageY1;
    const double Wd = W, Hd = H;
    st.scaleX = Wd / dx;
    st.scaleY = Hd / dy;
    st.maxScale = std::max(st.scaleX, st.scaleY);
    agg::trans_affine& ctm = st.gs.ctm;
    // The page's corner (pageX1, pageY1) lands on (0, 0) without rotation, on (0, H) at 90, (W, H)
    // at 180 and (W, 0) at 270 degrees. At 90 and 270 the page's height runs along the array's
    // width, hence Wd / dy. For a page of 200 by 100 on an array of 50 by 100 at 90 degrees, the
    // point (200, 0) goes to y = -200 * 100 / 200 + 100 = 0 and x = 0.
    switch (rotation) {
    case 90:
        ctm = agg::trans_affine(0, -Hd / dx, Wd / dy, 0, -pageY1 * Wd / dy, Hd + pageX1 * Hd / dx);
        break;
    case 180:
        ctm = agg::trans_affine(-Wd / dx, 0, 0, -Hd / dy, Wd + pageX1 * Wd / dx, Hd + pageY1 * Hd / dy);
        break;
    case 270:
        ctm = agg::trans_affine(0, Hd / dx, -Wd / dy, 0, Wd + pageY1 * Wd / dy, -pageX1 * Hd / dx);
        break;
    default:
        ctm = agg::trans_affine(Wd / dx, 0, 0, Hd / dy, -pageX1 * Wd / dx, -pageY1 * Hd / dy);
        break;
    }

    // The device box of the visible box, adjusted to whole pixels.
    const bool visible = vx1 < vx2 && vy1 < vy2;
    // Ordered as least x, least y, greatest x, greatest y. It stays all zero when the two boxes do
    // not meet, which gives the rasterizers an empty clip box.
    double box[4] = {0, 0, 0, 0};
    if (visible) {
        // All four corners are mapped and the extremes taken, because a rotation can make any
        // corner the least or the greatest.
        double xs[4] = {vx1, vx1, vx2, vx2}, ys[4] = {vy1, vy2, vy1, vy2};
        for (int i = 0; i < 4; ++i)
            ctm.transform(&xs[i], &ys[i]);
        box[0] = *std::min_element(xs, xs + 4);
        box[2] = *std::max_element(xs, xs + 4);
        box[1] = *std::min_element(ys, ys + 4);
        box[3] = *std::max_element(ys, ys + 4);
        auto nearest = [](double v) { return std::round(v); };
        // An extent from 10.3 to 20.7 becomes 11 to 20 inward, and 10 to 21 both outward and
        // nearest. Inward can turn a box inside out: 10.3 to 10.8 becomes 11 to 10, which the test
        // for nothing visible catches further down.
        switch (adjustment) {
        case BA_INWARD:
            box[0] = std::ceil(box[0]);
            box[1] = std::ceil(box[1]);
            box[2] = std::floor(box[2]);
            box[3] = std::floor(box[3]);
            break;
        case BA_OUTWARD:
            box[0] = std::floor(box[0]);
            box[1] = std::floor(box[1]);
            box[2] = std::ceil(box[2]);
            box[3] = std::ceil(box[3]);
            break;
        case BA_NEAREST:
            for (double& v : box)
                v = nearest(v);
            break;
        default:
            break;
        }
        // The snapped box is mapped back to page space, so that the background and grid drawn from
        // vx1 to vy2 end on the same pixel edges as the clip. Without adjustment the visible box
        // already fits.
        if (adjustment >= BA_INWARD && adjustment <= BA_NEAREST) {
            agg::trans_affine inverse = ctm;
            inverse.invert();
            double px[4] = {box[0], box[0], box[2], box[2]}, py[4] = {box[1], box[3], box[1], box[3]};
            for (int i = 0; i < 4; ++i)
                inverse.transform(&px[i], &py[i]);
            vx1 = *std::min_element(px, px + 4);
            vx2 = *std::max_element(px, px + 4);
            vy1 = *std::min_element(py, py + 4);
            vy2 = *std::max_element(py, py + 4);
        }
    }
    for (int i = 0; i < 4; ++i)
        st.deviceClipBox[i] = box[i];
    st.clipRasterized.reset();
    for (Rasterizer* r : {&st.strokeRasterizer, &st.fillRasterizer, &st.clipRasterizer})
        r->clip_box(box[0], box[1], box[2], box[3]);

    // The first clip: the whole array, not in force.
    st.gs.clipPolygon = WholeArea(W, H);
    st.gs.clipCoverage.reset();
    st.gs.clipSet = false;

    // Nothing visible: the buffer stays as filled.
    if (!visible || box[0] >= box[2] || box[1] >= box[3] || W == 0 || H == 0)
        return;

    // Background, through the ordinary handlers.
    const std::vector<double>& bg = array.background;
    if (st.colorModel == CM_GRAY) {
        ADP::Content::Operator_g gop(bg[0]);
        Operator_g(&gop);
    } else if (st.colorModel == CM_CMYK) {
        ADP::Content::Operator_k kop(bg[0], bg[1], bg[2], bg[3]);
        Operator_k(&kop);
    } else {
        ADP::Content::Operator_rg rgop(bg[0], bg[1], bg[2]);
        Operator_rg(&rgop);
    }
    // A background of the rows' own colour paints nothing: blending a
    // colour over itself keeps every byte, whatever the coverage.
    if (!FillPaintsBlank(st, blank)) {
        ADP::Content::Operator_re re(vx1, vy1, vx2 - vx1, vy2 - vy1);
        Operator_re(&re);
        Operator_f(nullptr, false);
    }

    // Grid.
    const double s = m_options.GridSpacing;
    // Draws a red frame around the visible box and then black lines at multiples of the spacing,
    // counted from the page's origin in both directions. With a spacing of 25 and a box from 0 to
    // 100 the lines are at 25, 50 and 75: the loops start one step off the origin and stop short
    // of the edge. A spacing of zero, below zero or not finite means no grid.
    if (s > 0 && std::isfinite(s)) {
        ADP::Content::Operator_RG red(1, 0, 0);
        Operator_RG(&red);
        ADP::Content::Operator_re re(vx1, vy1, vx2 - vx1, vy2 - vy1);
        Operator_re(&re);
        Operator_S(nullptr, false);
        ADP::Content::Operator_RG black(0, 0, 0);
        Operator_RG(&black);
        // Bounds the number of steps in each direction, so that a tiny spacing on a large page
        // cannot keep the loops running almost without end.
        const double limit = 100000;
        st.path.remove_all();
        for (double x = s; x < vx2 && x / s < limit; x += s) {
            st.path.move_to(x, vy1);
            st.path.line_to(x, vy2);
        }
        for (double x = -s; x > vx1 && -x / s < limit; x -= s) {
            st.path.move_to(x, vy1);
            st.path.line_to(x, vy2);
        }
        for (double y = s; y < vy2 && y / s < limit; y += s) {
            st.path.move_to(vx1, y);
            st.path.line_to(vx2, y);
        }
        for (double y = -s; y > vy1 && -y / s < limit; y -= s) {
            st.path.move_to(vx1, y);
            st.path.line_to(vx2, y);
        }
        // The lines were put into the path directly, past the path operators, so the path has to
        // be marked open by hand before it is stroked.
        if (st.path.total_vertices()) {
            st.pathOpen = true;
            Operator_S(nullptr, false);
        }
        st.path.remove_all();
        st.pathOpen = false;
    }

    // The background and grid went through the ordinary colour handlers and left their colours
    // behind; the page must not start with those.
    StartInDeviceBlack();

    // Taken before any operator runs, so it holds the plain page mapping, whatever the page later
    // does to its matrix.
    st.patternBaseMatrix = st.gs.ctm;
    IterateThroughOps(m_operators);
}

void Renderer::StartInDeviceBlack()
{
    RenderState& st = *m_state;
    const ADP::ColorSpace::Type family = st.colorModel == CM_GRAY   ? ADP::ColorSpace::TYPE_DEVICE_GRAY
                                         : st.colorModel == CM_CMYK ? ADP::ColorSpace::TYPE_DEVICE_CMYK
                                                                    : ADP::ColorSpace::TYPE_DEVICE_RGB;
    // Two separate colour space objects of one family, so a single set of initial components
    // serves both. The spaces are in place before the colour handlers run, and the names are
    // cleared because these spaces were not chosen by name.
    ADP::ColorSpacePtr stroke, fill;
    stroke.Reset(new ADP::ColorSpace(family));
    fill.Reset(new ADP::ColorSpace(family));
    st.gs.strokeColorSpace = stroke;
    st.gs.fillColorSpace = fill;
    std::vector<double> initial;
    Colors::GetDefaultColor(stroke, initial);
    st.strokeCSName.clear();
    st.fillCSName.clear();
    Operator_SC(initial, std::string());
    Operator_sc(initial, std::string());
}

// --- The operator loop ------------------------------------------------------------------

void Renderer::IterateThroughOps(const ADP::Content::Operators& operators)
{
    RenderState& st = *m_state;
    const auto& list = operators.GetOperators();
    // Marked-content sections do not reach beyond the content they are
    // opened in: those this content leaves open end with it, and its EMC
    // closes none of the content that runs it.
    struct Sections {
        // If the outer content has two sections open, nested content runs with a floor of 2: its
        // stray EMC finds 2 > 2 false and closes nothing. The destructor puts the old floor back,
        // also when an abort passes through.
        RenderState& st;
        std::size_t floor;
        explicit Sections(RenderState& s) : st(s), floor(s.markedFloor) { st.markedFloor = st.markedSections.size(); }
        ~Sections()
        {
            while (st.markedSections.size() > st.markedFloor)
                Close();
            st.markedFloor = floor;
        }
        void Close()
        {
            // hidingSections counts just the open sections that hide, so content stays hidden
            // until the outermost of them closes.
            if (st.markedSections.back())
                --st.hidingSections;
            st.markedSections.pop_back();
        }
    } sections(st);
    std::size_t n = 0;
    for (const Operator* op : list) {
        if (!op)
            continue;
        // Counts the operators of this list only, from 1. With an interval of 100 the check comes
        // before the 100th, 200th and so on; a nested list starts its own count.
        ++n;
        if (st.checkInterval != 0 && n % st.checkInterval == 0)
            CheckAbort();
        const std::int32_t type = op->GetTypeId();
        if (type == OP_BMC || type == OP_BDC) {
            const bool hides = type == OP_BDC && st.optionalContent.HasGroups() &&
                               !st.optionalContent.ShowsSection(static_cast<const Operator_BDC&>(*op), st.resources);
            // A section that hides nothing is pushed as well, or its EMC would close the wrong
            // one.
            st.markedSections.push_back(hides);
            if (hides)
                ++st.hidingSections;
        } else if (type == OP_EMC && st.markedSections.size() > st.markedFloor) {
            sections.Close();
        }
        // Content that the document's optional content hides is not
        // painted; what it changes of the state still applies.
        const bool hidden = st.hidingSections > 0;

        // Option gates.
        bool formDo = false;
        // A gated operator is dropped altogether: neither does its change of state apply nor is
        // the monitor asked, unlike one that is merely hidden or skipped.
        if (!m_options.Text &&
            ((type >= OP_BT && type <= OP_Ts) || (type >= OP_Td && type <= OP_TJ) || type == OP_d0 || type == OP_d1))
            continue;
        // The range runs up to OP_W_star, so switching paths off also drops that operator's
        // clipping.
        if (!m_options.Paths && ((type >= OP_m && type <= OP_re) || (type >= OP_S && type <= OP_W_star)))
            continue;
        if (type == OP_BI_ID_EI && !m_options.Images)
            continue;
        // The name is looked up ahead of the run, because whether the Do paints an image or a form
        // decides which option gates it. Since this happens outside RunGuarded, failures are
        // recorded here and the loop goes on.
        if (type == OP_Do) {
            if (st.resources.IsEmpty()) {
                Record(Error(ERR_PDF_STRUCTURE, CORVANTA_HERE), type);
                continue;
            }
            const auto& name = static_cast<const ADP::Content::Operator_Do*>(op)->name;
            try {
                const auto& xobjects = st.resources->m_XObject;
                if (xobjects.Entries1.count(name) && !m_options.Images)
                    continue;
                if (xobjects.Entries3.count(name)) {
                    if (!m_options.FormXObjects)
                        continue;
                    formDo = true;
                }
            } catch (const Error& error) {
                Record(error, type);
                continue;
            }
            // A hidden form is not entered: the monitor is asked about its
            // Do as about any operator that is not painted.
            if (formDo && (hidden || !FormShown(name))) {
                if (st.monitor)
                    st.monitor->BeforeOperatorProcessing(*op);
                continue;
            }
        }
        bool skip = false;
        // For a form that will be entered the monitor is not asked at this point. A refusal does
        // not drop the operator: it still runs with skip set, so that its effect on the state is
        // kept.
        if (st.monitor && !formDo)
            skip = !st.monitor->BeforeOperatorProcessing(*op);
        RunGuarded(*op, skip || hidden);
    }
}

// Answers true whenever there is doubt: no groups, an unknown name, an empty entry or an
// exception. The Do then runs, and any failure is recorded there under its operator.
bool Renderer::FormShown(const std::string& name)
{
    RenderState& st = *m_state;
    if (!st.optionalContent.HasGroups())
        return true;
    try {
        const auto& forms = st.resources->m_XObject.Entries3;
        const auto found = forms.find(name);
        if (found == forms.end() || found->second.IsEmpty())
            return true;
        return st.optionalContent.ShowsXObject(found->second.GetRef());
    } catch (...) {
        // A form that cannot be read fails when it is run.
        return true;
    }
}

void Renderer::RunGuarded(const Operator& op, bool skip)
{
    RenderState& st = *m_state;
    const std::int32_t type = op.GetTypeId();
    // Built before the try block, so running out of memory while copying is left to the caller and
    // not recorded against this operator.
    std::unique_ptr<Checkpoint> checkpoint;
    if (NeedsCheckpoint(type))
        checkpoint.reset(new Checkpoint(st));
    // Popped on every handled way out, because RecordError takes the innermost running operator
    // from the back. Operators nest when one of them runs content of its own.
    m_running.push_back(type);
    try {
        Dispatch(op, skip);
        m_running.pop_back();
        // A failure that a handler caught and got over names nothing.
        m_failing = Failing();
        return;
    } catch (const Error& error) {
        m_running.pop_back();
        // Passed on without recording or restoring, through every level of nesting, up to the
        // render call, which clears up.
        if (error.Code() == ERR_ABORTED)
            throw;
        // Recorded before the checkpoint is restored, since Record reads the pattern's state as
        // the operator left it.
        Record(error, type);
    } catch (const std::bad_alloc&) {
        m_running.pop_back();
        Record(Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE), type);
    } catch (const std::exception&) {
        m_running.pop_back();
        Record(Error(ERR_UNKNOWN, CORVANTA_HERE), type);
    }
    if (checkpoint)
        checkpoint->Restore(st);
    // A painting operator has no checkpoint, but must use up its path even when it fails.
    // Otherwise the next one would paint the old path along with its own.
    if (IsPainting(type)) {
        st.path.remove_all();
        st.pathOpen = st.pendingClip = st.clipBeforePath = false;
    }
}

// Only the operators that can paint are given skip; path painting among them has to run
// regardless, so that the path and a pending clip are dealt with. The rest just change the state
// and take the operator alone.
void Renderer::Dispatch(const Operator& op, bool skip)
{
    const Operator* p = &op;
    switch (op.GetTypeId()) {
    case OP_q:
        return Operator_q(p);
    case OP_Q:
        return Operator_Q(p);
    case OP_cm:
        return Operator_cm(p);
    case OP_w:
        return Operator_w(p);
    case OP_J:
        return Operator_J(p);
    case OP_j:
        return Operator_j(p);
    case OP_M:
        return Operator_M(p);
    case OP_d:
        return Operator_d(p);
    case OP_ri:
        return Operator_ri(p);
    case OP_i:
        return Operator_i(p);
    case OP_gs:
        return Operator_gs(p);
    case OP_m:
        return Operator_m(p);
    case OP_l:
        return Operator_l(p);
    case OP_c:
        return Operator_c(p);
    case OP_v:
        return Operator_v(p);
    case OP_y:
        return Operator_y(p);
    case OP_h:
        return Operator_h(p);
    case OP_re:
        return Operator_re(p);
    case OP_S:
        return Operator_S(p, skip);
    case OP_s:
        return Operator_s(p, skip);
    case OP_f:
        return Operator_f(p, skip);
    case OP_f_star:
        return Operator_f_star(p, skip);
    case OP_B:
        return Operator_B(p, skip);
    case OP_B_star:
        return Operator_B_star(p, skip);
    case OP_b:
        return Operator_b(p, skip);
    case OP_b_star:
        return Operator_b_star(p, skip);
    case OP_n:
        return Operator_n(p, skip);
    case OP_W:
        return Operator_W(p);
    case OP_W_star:
        return Operator_W_star(p);
    case OP_BT:
    case OP_ET:
    case OP_Tc:
    case OP_Tw:
    case OP_Tz:
    case OP_TL:
    case OP_Tf:
    case OP_Tr:
    case OP_Ts:
    case OP_Td:
    case OP_TD:
    case OP_Tm:
    case OP_T_star:
    case OP_Tj:
    case OP_SingleQuote:
    case OP_DoubleQuote:
    case OP_TJ:
    case OP_d0:
    case OP_d1:
        return DispatchText(p, skip);
    case OP_CS:
        return Operator_CS(p);
    case OP_cs:
        return Operator_cs(p);
    case OP_SC:
        return Operator_SC(p);
    case OP_SCN:
        return Operator_SCN(p);
    case OP_sc:
        return Operator_sc(p);
    case OP_scn:
        return Operator_scn(p);
    case OP_G:
        return Operator_G(p);
    case OP_g:
        return Operator_g(p);
    case OP_RG:
        return Operator_RG(p);
    case OP_rg:
        return Operator_rg(p);
    case OP_K:
        return Operator_K(p);
    case OP_k:
        return Operator_k(p);
    case OP_sh:
        return Operator_sh(p, skip);
    case OP_BI_ID_EI:
        return Operator_BI_ID_EI(p, skip);
    case OP_Do:
        return Operator_Do(p, skip);
    case OP_UNDOCUMENTED:
        // An inline image whose data the content list could not decode is
        // kept as it came: the picture lacks it.
        if (!skip && m_options.Images && static_cast<const Operator_Undocumented&>(op).name == COS::Content::kInlineImageName)
            ReadResource(RenderError::RESOURCE_INLINE_IMAGE, 0,
                         [] { throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE); });
        return;
    default:
        // Marked content, compatibility sections, operators outside the
        // model and place-holders do not change the picture.
        return;
    }
}

// Finds which cells of a tiling touch a rectangle: its corners go through m, and the extent is
// divided by the steps. tileRange receives the first column, first row, last column and last row,
// both ends included.
void Renderer::TransformCoords(int x1, int y1, int x2, int y2, const Matrix& m, double xstep, double ystep,
                               const std::vector<double>* bbox)
{
    RenderState& st = *m_state;
    // Zeroed first, so that the early return for an unusable step leaves a defined range and not
    // that of the previous call.
    for (double& v : st.tileRange)
        v = 0;
    // A zero step would divide by zero. NaN passes the comparison with 0 and is caught by
    // isfinite.
    if (!(xstep != 0) || !(ystep != 0) || !std::isfinite(xstep) || !std::isfinite(ystep))
        return;
    const double cx[4] = {double(x1), double(x1), double(x2), double(x2)};
    const double cy[4] = {double(y1), double(y2), double(y1), double(y2)};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const double px = m.a * cx[i] + m.c * cy[i] + m.e;
        const double py = m.b * cx[i] + m.d * cy[i] + m.f;
        if (i == 0 || px < minX)
            minX = px;
        if (i == 0 || px > maxX)
            maxX = px;
        if (i == 0 || py < minY)
            minY = py;
        if (i == 0 || py > maxY)
            maxY = py;
    }
    if (bbox && bbox->size() == 4 && Finite({(*bbox)[0], (*bbox)[1], (*bbox)[2], (*bbox)[3]})) {
        // Tile (c, r) covers the BBox moved by (c * xstep, r * ystep).
        const double bx1 = std::min((*bbox)[0], (*bbox)[2]), bx2 = std::max((*bbox)[0], (*bbox)[2]);
        const double by1 = std::min((*bbox)[1], (*bbox)[3]), by2 = std::max((*bbox)[1], (*bbox)[3]);
        // A cell touches the extent if its far edge reaches minX and its near edge does not pass
        // maxX. For an extent from 0 to 100, a BBox from 0 to 10 and a step of 30, c1 = -10 / 30 =
        // -0.33 and c2 = 100 / 30 = 3.33, so columns 0 to 3 remain.
        double c1 = (minX - bx2) / xstep, c2 = (maxX - bx1) / xstep, r1 = (minY - by2) / ystep,
               r2 = (maxY - by1) / ystep;
        // A negative step reverses the order: with -30 the same numbers give 0.33 and -3.33, which
        // become columns -3 to 0.
        if (c1 > c2)
            std::swap(c1, c2);
        if (r1 > r2)
            std::swap(r1, r2);
        // Rounded inwards, because the bounds are exact and a cell beyond them does not touch the
        // extent.
        st.tileRange[0] = std::ceil(c1);
        st.tileRange[1] = std::ceil(r1);
        st.tileRange[2] = std::floor(c2);
        st.tileRange[3] = std::floor(r2);
        return;
    }
    // Without a usable BBox the size of a cell is unknown, so the range is rounded outwards and
    // may hold a cell too many: an extent from 0 to 100 with a step of 30 gives columns 0 to 4.
    double c1 = minX / xstep, c2 = maxX / xstep, r1 = minY / ystep, r2 = maxY / ystep;
    if (c1 > c2)
        std::swap(c1, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    st.tileRange[0] = std::floor(c1);
    st.tileRange[1] = std::floor(r1);
    st.tileRange[2] = std::ceil(c2);
    st.tileRange[3] = std::ceil(r2);
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
