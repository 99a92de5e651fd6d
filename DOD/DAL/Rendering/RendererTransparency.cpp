// Transparency groups and the soft masks of the graphics state.
//
// A transparency group form painted under an opacity below 1 or a soft mask
// is drawn on its own, opaque and unmasked, into the device pixels of its
// box, twice: over no colour (0 in every channel) and over full colour (255
// in every channel). Where the group leaves the opacity a and the colour c,
// the first gives a * c and the second a * c + (1 - a) * 255, so both are
// known; the group is then composited onto the page as one object, through
// the clip, the opacity (ca) and the soft mask. Blend modes are not applied
// and groups are composited as non-knockout (with Normal blending isolated
// and non-isolated groups come out the same).
//
// Soft masks of the graphics state: the mask's group (a form XObject) is
// drawn on its own, in the render's device pixels under the CTM of the gs
// that sets it, and turned into one opacity byte per pixel: the luminosity
// of the group drawn over its backdrop colour, or the group's own opacity
// (found as the difference between the group drawn over black and over
// white). The transfer function, when given, maps each value. Outside the
// group's BBox the mask has the value of the backdrop alone.
//
// The group is drawn with the default graphics state (the CTM aside),
// without the page's clip and without the running pattern paint's mask, as
// content of its own: it is not shown to the render's monitor.

#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_GroupAttributes.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Memory/AutoLockPtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/Colors.h"
#include "DOD/DAL/Functions.h"
#include "DOD/DAL/Rendering/RenderBackend.h"
#include "DOD/DAL/Rendering/RenderState.h"

#include <agg_bounding_rect.h>
#include <agg_span_allocator.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

namespace {

// The largest transparency group drawn on its own (device pixels of its
// box); a larger one is drawn object by object.
constexpr std::uint64_t kMaxGroupPixels = std::uint64_t(1) << 25;

// The pixels of a group drawn over no colour and over full colour, as
// colours with opacity.
template <class Color> class GroupSpan {
public:
    GroupSpan(const std::uint8_t* low, const std::uint8_t* high, int x1, int y1, unsigned width, unsigned height,
              unsigned channels)
        : m_low(low), m_high(high), m_x1(x1), m_y1(y1), m_width(width), m_height(height), m_channels(channels)
    {
    }
    // Composites with the Multiply blend mode over `backdrop` (the render's
    // pixels; `subtractive` for CMYK, whose inks multiply as complements)
    // instead of Normal.
    void Multiply(const agg::rendering_buffer* backdrop, bool subtractive)
    {
        m_backdrop = backdrop;
        m_subtractive = subtractive;
    }
    void prepare() {}
    void generate(Color* span, int x, int y, unsigned len)
    {
        if (m_backdrop) {
            GenerateMultiplied(span, x, y, len);
            return;
        }
        const int row = y - m_y1;
        for (unsigned i = 0; i < len; ++i) {
            const int column = x + int(i) - m_x1;
            std::uint8_t c[4] = {0, 0, 0, 0};
            unsigned a = 0;
            if (row >= 0 && unsigned(row) < m_height && column >= 0 && unsigned(column) < m_width) {
                const std::size_t at = (std::size_t(row) * m_width + unsigned(column)) * m_channels;
                int spread = 0;
                for (unsigned k = 0; k < m_channels; ++k)
                    spread = std::max(spread, int(m_high[at + k]) - int(m_low[at + k]));
                a = unsigned(255 - std::clamp(spread, 0, 255));
                if (a != 0)
                    for (unsigned k = 0; k < m_channels; ++k)
                        c[k] = std::uint8_t(std::min(255u, (m_low[at + k] * 255u + a / 2) / a));
            }
            Set(span[i], c, std::uint8_t(a));
        }
    }

private:
    // The group's colour and opacity at one pixel of its box.
    unsigned At(int x, int y, std::uint8_t* c) const
    {
        const int row = y - m_y1, column = x - m_x1;
        if (row < 0 || unsigned(row) >= m_height || column < 0 || unsigned(column) >= m_width)
            return 0;
        const std::size_t at = (std::size_t(row) * m_width + unsigned(column)) * m_channels;
        int spread = 0;
        for (unsigned k = 0; k < m_channels; ++k)
            spread = std::max(spread, int(m_high[at + k]) - int(m_low[at + k]));
        const unsigned a = unsigned(255 - std::clamp(spread, 0, 255));
        if (a != 0)
            for (unsigned k = 0; k < m_channels; ++k)
                c[k] = std::uint8_t(std::min(255u, (m_low[at + k] * 255u + a / 2) / a));
        return a;
    }

    // backdrop x (1 - a + a x colour), channel by channel, given opaque:
    // the clip's coverage then blends it with the backdrop.
    void GenerateMultiplied(Color* span, int x, int y, unsigned len)
    {
        const bool rowInside = y >= 0 && unsigned(y) < m_backdrop->height();
        const std::uint8_t* row = rowInside ? m_backdrop->row_ptr(y) : nullptr;
        for (unsigned i = 0; i < len; ++i) {
            const int px = x + int(i);
            std::uint8_t c[4] = {0, 0, 0, 0}, out[4] = {0, 0, 0, 0};
            const unsigned a = row && px >= 0 && unsigned(px) < m_backdrop->width() ? At(px, y, c) : 0;
            if (a == 0) {
                Set(span[i], out, 0);
                continue;
            }
            const std::uint8_t* b = row + std::size_t(px) * m_channels;
            for (unsigned k = 0; k < m_channels; ++k) {
                const unsigned bk = m_subtractive ? 255u - b[k] : b[k];
                const unsigned ck = m_subtractive ? 255u - c[k] : c[k];
                const unsigned r = (bk * (255u * 255u - a * (255u - ck)) + 255u * 255u / 2) / (255u * 255u);
                out[k] = std::uint8_t(m_subtractive ? 255u - r : r);
            }
            Set(span[i], out, 255);
        }
    }

    static void Set(agg::gray8& p, const std::uint8_t* c, std::uint8_t a) { p = agg::gray8(c[0], a); }
    static void Set(agg::rgba8& p, const std::uint8_t* c, std::uint8_t a) { p = agg::rgba8(c[0], c[1], c[2], a); }
    static void Set(agg::cmyka8& p, const std::uint8_t* c, std::uint8_t a)
    {
        p = agg::cmyka8(c[0], c[1], c[2], c[3], a);
    }

    const std::uint8_t* m_low;
    const std::uint8_t* m_high;
    int m_x1, m_y1;
    unsigned m_width, m_height, m_channels;
    const agg::rendering_buffer* m_backdrop = nullptr;
    bool m_subtractive = false;
};

// Whether a form's own graphics states ask for the Multiply blend mode
// (highlight annotations' appearances do, so the text under them shows):
// the form is then drawn on its own and multiplied onto the page as one
// object.
bool MultipliesOntoThePage(const ADP::Stream_XObject_Form& form)
{
    if (form.resources.IsEmpty())
        return false;
    ADP::Memory::AutoLockPtr lock(form.resources);
    for (const auto& entry : form.resources->m_ExtGState.Entries) {
        if (entry.second.IsEmpty())
            continue;
        ADP::Memory::AutoLockPtr stateLock(entry.second);
        const auto& state = *entry.second.operator->();
        if (!state.blendMode.IsEmpty() && state.blendMode->Value == "Multiply")
            return true;
    }
    return false;
}

// Hands a monitor's answers on and keeps them.
class RecordingMonitor : public Monitor {
public:
    explicit RecordingMonitor(Monitor* monitor) : m_monitor(monitor) {}
    bool BeforeOperatorProcessing(const ADP::Content::Operator& op) override
    {
        const bool paint = m_monitor->BeforeOperatorProcessing(op);
        answers.push_back(paint);
        return paint;
    }
    void EnteringXObjectForm(const std::string& name) override { m_monitor->EnteringXObjectForm(name); }
    void ExitingXObjectForm(const std::string& name) override { m_monitor->ExitingXObjectForm(name); }
    bool Abort() override { return m_monitor->Abort(); }
    void OperatorFailed(const RenderError& error) override { m_monitor->OperatorFailed(error); }

    std::vector<bool> answers;
    Monitor* m_monitor;
};

// Gives the kept answers again, in order; tells the monitor nothing but
// asks it whether to stop.
class ReplayingMonitor : public Monitor {
public:
    explicit ReplayingMonitor(const RecordingMonitor& recorded) : m_recorded(recorded) {}
    bool BeforeOperatorProcessing(const ADP::Content::Operator&) override
    {
        return m_next < m_recorded.answers.size() ? m_recorded.answers[m_next++] : false;
    }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return m_recorded.m_monitor->Abort(); }

private:
    const RecordingMonitor& m_recorded;
    std::size_t m_next = 0;
};

// Lets a soft mask's group paint everything (the mask is no part of what
// the render's monitor sorts out) and asks the monitor only whether to stop.
class AbortOnlyMonitor : public Monitor {
public:
    explicit AbortOnlyMonitor(Monitor* monitor) : m_monitor(monitor) {}
    bool BeforeOperatorProcessing(const ADP::Content::Operator&) override { return true; }
    void EnteringXObjectForm(const std::string&) override {}
    void ExitingXObjectForm(const std::string&) override {}
    bool Abort() override { return m_monitor->Abort(); }

private:
    Monitor* m_monitor;
};

// Soft masks kept per render.
constexpr std::size_t kKeptSoftMasks = 8;
// The largest mask drawn (device pixels of its box): a larger one fails its
// gs entry, which is recorded, and the paints go on unmasked.
constexpr std::uint64_t kMaxSoftMaskPixels = std::uint64_t(1) << 26;

// The backdrop colour as 8-bit RGB: gray, RGB or CMYK components by their
// number (anything else black).
void BackdropRGB(const std::vector<double>& bc, std::uint8_t rgb[3])
{
    auto byte = [](double v) { return std::uint8_t(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0) * 255.0 + 0.5); };
    double r = 0, g = 0, b = 0;
    if (bc.size() == 1) {
        r = g = b = bc[0];
    } else if (bc.size() == 3) {
        r = bc[0], g = bc[1], b = bc[2];
    } else if (bc.size() == 4) {
        const double k = bc[3];
        r = (1 - bc[0]) * (1 - k), g = (1 - bc[1]) * (1 - k), b = (1 - bc[2]) * (1 - k);
    }
    rgb[0] = byte(r), rgb[1] = byte(g), rgb[2] = byte(b);
}

std::uint8_t Luminosity(const std::uint8_t* rgb)
{
    return std::uint8_t((30u * rgb[0] + 59u * rgb[1] + 11u * rgb[2] + 50u) / 100u);
}

// The device box (inclusive pixels within 0..width-1, 0..height-1) of a
// form's BBox under its matrix and `ctm`; the whole device without a BBox.
// False when it is empty.
bool FormBox(const ADP::Stream_XObject_Form& form, const agg::trans_affine& ctm, unsigned width, unsigned height,
             int box[4])
{
    box[0] = 0, box[1] = 0, box[2] = int(width) - 1, box[3] = int(height) - 1;
    if (!form.bBox.IsEmpty()) {
        const ADP::Rectangle& b = *form.bBox.operator->();
        const Matrix& fm = form.matrix;
        agg::trans_affine m(fm.a, fm.b, fm.c, fm.d, fm.e, fm.f);
        m.multiply(ctm);
        double xs[4] = {b.LowerLeftX.GetAsDouble(), b.LowerLeftX.GetAsDouble(), b.UpperRightX.GetAsDouble(),
                        b.UpperRightX.GetAsDouble()};
        double ys[4] = {b.LowerLeftY.GetAsDouble(), b.UpperRightY.GetAsDouble(), b.LowerLeftY.GetAsDouble(),
                        b.UpperRightY.GetAsDouble()};
        for (int i = 0; i < 4; ++i)
            m.transform(&xs[i], &ys[i]);
        const double lx = *std::min_element(xs, xs + 4), hx = *std::max_element(xs, xs + 4);
        const double ly = *std::min_element(ys, ys + 4), hy = *std::max_element(ys, ys + 4);
        if (!(std::isfinite(lx) && std::isfinite(hx) && std::isfinite(ly) && std::isfinite(hy)))
            return false;
        box[0] = std::max(box[0], int(std::max(std::floor(lx), -1.0)));
        box[1] = std::max(box[1], int(std::max(std::floor(ly), -1.0)));
        box[2] = std::min(box[2], int(std::min(std::ceil(hx), double(width))));
        box[3] = std::min(box[3], int(std::min(std::ceil(hy), double(height))));
    }
    return box[2] >= box[0] && box[3] >= box[1];
}

} // namespace

bool Renderer::PaintTransparencyGroup(const ADP::Stream_XObject_FormPtr& formRef, const std::string& name)
{
    RenderState& st = *m_state;
    if (st.uncolouredPattern)
        return false;
    ADP::Memory::AutoLockPtr lock(formRef);
    const ADP::Stream_XObject_Form& form = *formRef.operator->();
    const bool multiply = MultipliesOntoThePage(form);
    if (!multiply) {
        if (AlphaByte(st.gs.fillAlpha) == 255 && !st.gs.softMask)
            return false;
        if (form.group.IsEmpty())
            return false;
    }
    int box[4];
    if (!FormBox(form, st.gs.ctm, st.width, st.height, box))
        return true;
    // Only the part the clip can show.
    box[0] = std::max(box[0], int(std::floor(st.deviceClipBox[0])));
    box[1] = std::max(box[1], int(std::floor(st.deviceClipBox[1])));
    box[2] = std::min(box[2], int(std::ceil(st.deviceClipBox[2])) - 1);
    box[3] = std::min(box[3], int(std::ceil(st.deviceClipBox[3])) - 1);
    if (st.gs.clipSet && st.gs.clipCoverage) {
        const int* b = st.gs.clipCoverage->box;
        box[0] = std::max(box[0], b[0]);
        box[1] = std::max(box[1], b[1]);
        box[2] = std::min(box[2], b[2]);
        box[3] = std::min(box[3], b[3]);
    } else if (st.gs.clipSet && st.gs.clipPolygon) {
        agg::rect_d bounds;
        ConstPathSource clip(*st.gs.clipPolygon);
        if (agg::bounding_rect_single(clip, 0, &bounds.x1, &bounds.y1, &bounds.x2, &bounds.y2)) {
            box[0] = std::max(box[0], int(std::floor(bounds.x1)));
            box[1] = std::max(box[1], int(std::floor(bounds.y1)));
            box[2] = std::min(box[2], int(std::ceil(bounds.x2)));
            box[3] = std::min(box[3], int(std::ceil(bounds.y2)));
        }
    }
    if (box[2] < box[0] || box[3] < box[1])
        return true;
    const unsigned w = unsigned(box[2] - box[0] + 1), h = unsigned(box[3] - box[1] + 1);
    if (std::uint64_t(w) * h > kMaxGroupPixels)
        return false;
    const unsigned channels = st.colorModel == CM_GRAY ? 1 : st.colorModel == CM_CMYK ? 4 : 3;
    const std::size_t n = std::size_t(w) * h * channels;
    std::vector<std::uint8_t> low(n, 0), high(n, 255);
    {
        // The render's monitor sees the group's content once, in the first
        // drawing; the second is given the same answers. Failures are
        // recorded once.
        RecordingMonitor first(st.monitor);
        DrawGroup(formRef, st.colorModel, st.colorSpace, low.data(), w, h, box[0], box[1], true,
                  st.monitor ? &first : nullptr, name);
        ReplayingMonitor second(first);
        const std::vector<RenderError> errors = m_errors;
        const std::size_t errorCount = m_errorCount;
        DrawGroup(formRef, st.colorModel, st.colorSpace, high.data(), w, h, box[0], box[1], true,
                  st.monitor ? &second : nullptr, name);
        m_errors = errors;
        m_errorCount = errorCount;
    }

    // The group as one object, through the clip, ca and the soft mask.
    const PaintScope paint(st, false);
    Rasterizer ras;
    ras.gamma(agg::gamma_none());
    ras.clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
    agg::path_storage rect;
    rect.move_to(box[0], box[1]);
    rect.line_to(box[2] + 1, box[1]);
    rect.line_to(box[2] + 1, box[3] + 1);
    rect.line_to(box[0], box[3] + 1);
    rect.close_polygon();
    ras.add_path(rect);
    st.WithPipeline([&](auto& pipe) {
        using Color = typename std::remove_reference_t<decltype(pipe)>::color_type;
        GroupSpan<Color> gen(low.data(), high.data(), box[0], box[1], w, h, channels);
        if (multiply)
            gen.Multiply(&st.target, st.colorModel == CM_CMYK);
        agg::span_allocator<Color> allocator;
        ClipAndRender(ras, pipe.base, allocator, gen);
    });
    return true;
}

std::shared_ptr<const SoftMaskPixels> Renderer::MakeSoftMask(const ADP::Dictionary_SoftMaskPtr& maskRef)
{
    RenderState& st = *m_state;
    ADP::Memory::AutoLockPtr maskLock(maskRef);
    const ADP::Dictionary_SoftMask& mask = *maskRef.operator->();
    if (mask.m_G.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const bool luminosity = mask.m_S == ADP::SOFT_MASK_LUMINOSITY;

    std::vector<double> bc;
    if (!mask.m_BC.IsEmpty())
        for (const auto& v : *mask.m_BC.operator->())
            bc.push_back(v.IsEmpty() ? 0.0 : v->GetAsDouble());

    ADP::Memory::AutoLockPtr formLock(mask.m_G);
    const ADP::Stream_XObject_Form& form = *mask.m_G.operator->();

    // The box: the group's BBox in device pixels, within the render.
    int box[4];
    bool inside = FormBox(form, st.gs.ctm, st.width, st.height, box);

    // A mask made before for the same dictionary under the same CTM, over
    // at least this box.
    const void* key = maskRef.GetRef() ? static_cast<const void*>(maskRef.GetRef()) : static_cast<const void*>(&mask);
    std::size_t made = 0;
    for (const RenderState::KeptSoftMask& kept : st.softMasks)
        if (kept.dictionary == key && kept.ctm == st.gs.ctm && kept.width == st.width && kept.height == st.height) {
            const SoftMaskPixels& p = *kept.pixels;
            if (!inside || (p.x1 <= box[0] && p.y1 <= box[1] && p.x2 >= box[2] && p.y2 >= box[3]))
                return kept.pixels;
            ++made;
        }

    // Only what the clip in force shows: whatever is painted under this
    // mask lies within it (the clip narrows until the state that set the
    // mask is restored, and that restores the mask as well). A clip of a
    // quarter of the box or more, or a mask drawn twice already within
    // other clips, gets the whole box, for every clip to come.
    int clip[4];
    if (inside && made < 2 && Backend::ClipBounds(st, clip)) {
        const int cx1 = std::max(box[0], clip[0]), cy1 = std::max(box[1], clip[1]);
        const int cx2 = std::min(box[2], clip[2]), cy2 = std::min(box[3], clip[3]);
        const double whole = double(box[2] - box[0] + 1) * double(box[3] - box[1] + 1);
        if (cx2 < cx1 || cy2 < cy1) {
            inside = false;
        } else if (double(cx2 - cx1 + 1) * double(cy2 - cy1 + 1) * 4 <= whole) {
            box[0] = cx1, box[1] = cy1, box[2] = cx2, box[3] = cy2;
        }
    }

    // The transfer function as a table of the 256 values.
    std::uint8_t transfer[256];
    for (unsigned i = 0; i < 256; ++i)
        transfer[i] = std::uint8_t(i);
    if (!mask.m_TR.IsEmpty()) {
        std::vector<double> in(256), out(256);
        for (unsigned i = 0; i < 256; ++i)
            in[i] = i / 255.0;
        st.functions->Execute(mask.m_TR, in.data(), in.size(), out.data(), out.size());
        for (unsigned i = 0; i < 256; ++i)
            transfer[i] = AlphaByte(out[i]);
    } else if (!mask.m_TRName.IsEmpty() && mask.m_TRName->Value != "Identity" && mask.m_TRName->Value != "Default") {
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    }

    // The group's colour components: a group of one is drawn in gray, whose
    // value is its luminosity; any other in RGB. A backdrop of another
    // number of components than the group's is left out (black).
    unsigned components = 0;
    if (!form.group.IsEmpty()) {
        ADP::Memory::AutoLockPtr groupLock(form.group);
        const ADP::ColorSpacePtr& space = form.group->colorSpace;
        if (!space.IsEmpty())
            components = Colors::GetNumberOfComponents(space);
    }
    const bool grayGroup = components == 1;
    if (components != 0 && bc.size() != components)
        bc.clear();

    auto pixels = std::make_shared<SoftMaskPixels>();
    AbortOnlyMonitor abortOnly(st.monitor);
    std::uint8_t backdrop[3] = {0, 0, 0};
    BackdropRGB(bc, backdrop);
    pixels->outside = transfer[luminosity ? Luminosity(backdrop) : 0];

    const int x1 = box[0], y1 = box[1], x2 = box[2], y2 = box[3];
    if (inside) {
        const unsigned w = unsigned(x2 - x1 + 1), h = unsigned(y2 - y1 + 1);
        if (std::uint64_t(w) * h > kMaxSoftMaskPixels)
            throw Error(ERR_NOT_ENOUGH_MEMORY, CORVANTA_HERE, std::int64_t(std::uint64_t(w) * h));
        pixels->x1 = x1, pixels->y1 = y1, pixels->x2 = x2, pixels->y2 = y2;
        pixels->values.resize(std::size_t(w) * h);
        std::uint8_t* out = pixels->values.data();
        const std::size_t n = std::size_t(w) * h;
        if (luminosity && grayGroup) {
            std::memset(out, bc.size() == 1 ? backdrop[0] : Luminosity(backdrop), n);
            DrawGroup(mask.m_G, CM_GRAY, CS_GRAY_GAMMA_2_2, out, w, h, x1, y1, false, st.monitor ? &abortOnly : nullptr,
                      "group");
            for (std::size_t i = 0; i < n; ++i)
                out[i] = transfer[out[i]];
        } else if (luminosity) {
            std::vector<std::uint8_t> rgb(n * 3);
            for (std::size_t i = 0; i < n; ++i)
                std::memcpy(&rgb[i * 3], backdrop, 3);
            DrawGroup(mask.m_G, CM_RGB, CS_SRGB, rgb.data(), w, h, x1, y1, false, st.monitor ? &abortOnly : nullptr,
                      "group");
            for (std::size_t i = 0; i < n; ++i)
                out[i] = transfer[Luminosity(&rgb[i * 3])];
        } else {
            // Over black a pixel becomes a * c, over white a * c + 1 - a.
            std::vector<std::uint8_t> black(n, 0);
            DrawGroup(mask.m_G, CM_GRAY, CS_GRAY_GAMMA_2_2, black.data(), w, h, x1, y1, false,
                      st.monitor ? &abortOnly : nullptr, "group");
            std::memset(out, 255, n);
            DrawGroup(mask.m_G, CM_GRAY, CS_GRAY_GAMMA_2_2, out, w, h, x1, y1, false, st.monitor ? &abortOnly : nullptr,
                      "group");
            for (std::size_t i = 0; i < n; ++i) {
                const int a = 255 - (int(out[i]) - int(black[i]));
                out[i] = transfer[std::clamp(a, 0, 255)];
            }
        }
    }

    if (st.softMasks.size() >= kKeptSoftMasks)
        st.softMasks.erase(st.softMasks.begin());
    st.softMasks.push_back({key, st.gs.ctm, st.width, st.height, pixels});
    return pixels;
}

void Renderer::DrawGroup(const ADP::Stream_XObject_FormPtr& form, ColorModel model, DAL::ColorSpace space,
                         std::uint8_t* buffer, unsigned width, unsigned height, int x, int y, bool inherit,
                         Monitor* monitor, const std::string& name)
{
    DrawOffscreen(model, space, buffer, width, height, x, y, inherit, monitor, [&] {
        if (inherit) {
            RunForm(form, name);
        } else {
            NestingScope where(*this, "soft mask");
            RunForm(form, name);
        }
    });
}

void Renderer::DrawOffscreen(ColorModel model, DAL::ColorSpace space, std::uint8_t* buffer, unsigned width,
                             unsigned height, int x, int y, bool inherit, Monitor* monitor,
                             const std::function<void()>& draw)
{
    RenderState& st = *m_state;
    // What the group's drawing replaces, put back however it ends.
    struct Restore {
        RenderState& st;
        ColorModel colorModel;
        DAL::ColorSpace colorSpace;
        std::unique_ptr<GrayPipeline> gray;
        std::unique_ptr<RGBPipeline> rgb;
        std::unique_ptr<CMYKPipeline> cmyk;
        agg::rendering_buffer target;
        ClipMask clipMask;
        unsigned width, height;
        double deviceClipBox[4];
        bool insidePatternCell, uncolouredPattern;
        Monitor* monitor;
        std::size_t hidingSections;
        GraphicsStateParams gs;
        agg::trans_affine patternBaseMatrix;
        std::string strokeCSName, fillCSName;

        explicit Restore(RenderState& s)
            : st(s), colorModel(s.colorModel), colorSpace(s.colorSpace), gray(std::move(s.gray)), rgb(std::move(s.rgb)),
              cmyk(std::move(s.cmyk)), target(s.target), clipMask(std::move(s.clipMask)), width(s.width),
              height(s.height), insidePatternCell(s.insidePatternCell), uncolouredPattern(s.uncolouredPattern),
              monitor(s.monitor), hidingSections(s.hidingSections), gs(s.gs), patternBaseMatrix(s.patternBaseMatrix),
              strokeCSName(s.strokeCSName), fillCSName(s.fillCSName)
        {
            std::copy(s.deviceClipBox, s.deviceClipBox + 4, deviceClipBox);
        }
        ~Restore()
        {
            st.colorModel = colorModel;
            st.colorSpace = colorSpace;
            st.gray = std::move(gray);
            st.rgb = std::move(rgb);
            st.cmyk = std::move(cmyk);
            st.target = target;
            st.clipMask = std::move(clipMask);
            st.width = width;
            st.height = height;
            std::copy(deviceClipBox, deviceClipBox + 4, st.deviceClipBox);
            st.insidePatternCell = insidePatternCell;
            st.uncolouredPattern = uncolouredPattern;
            st.monitor = monitor;
            st.hidingSections = hidingSections;
            st.gs = std::move(gs);
            st.patternBaseMatrix = patternBaseMatrix;
            st.strokeCSName = std::move(strokeCSName);
            st.fillCSName = std::move(fillCSName);
            st.clipRasterized.reset();
            st.colorCache.clear();
            for (Rasterizer* r : {&st.strokeRasterizer, &st.fillRasterizer, &st.clipRasterizer})
                r->clip_box(st.deviceClipBox[0], st.deviceClipBox[1], st.deviceClipBox[2], st.deviceClipBox[3]);
            if (!st.uncolouredPattern) {
                st.LoadStrokeColor(st.gs.strokeColor);
                st.LoadFillColor(st.gs.fillColor);
            }
        }
    } restore(st);

    const unsigned pixelBytes = model == CM_RGB ? 3 : model == CM_CMYK ? 4 : 1;
    st.colorModel = model;
    st.colorSpace = space;
    st.colorCache.clear();
    st.target.attach(buffer, width, height, int(width * pixelBytes));
    st.clipMask = ClipMask();
    st.clipMask.Reset(width, height);
    if (model == CM_RGB)
        st.rgb.reset(new RGBPipeline(st.target, st.clipMask));
    else if (model == CM_CMYK)
        st.cmyk.reset(new CMYKPipeline(st.target, st.clipMask));
    else
        st.gray.reset(new GrayPipeline(st.target, st.clipMask));
    st.width = width;
    st.height = height;
    st.deviceClipBox[0] = st.deviceClipBox[1] = 0;
    st.deviceClipBox[2] = width;
    st.deviceClipBox[3] = height;
    st.clipRasterized.reset();
    for (Rasterizer* r : {&st.strokeRasterizer, &st.fillRasterizer, &st.clipRasterizer})
        r->clip_box(0, 0, width, height);
    st.insidePatternCell = st.uncolouredPattern = false;
    st.monitor = monitor;
    st.hidingSections = 0;

    // The CTM moved to the buffer's corner; a soft mask's group starts from
    // the default state, a transparency group (and a kept Type 3 glyph)
    // from the current one, opaque and unmasked (the group as a whole is
    // composited with those). The clip is applied when the group is
    // composited.
    agg::trans_affine ctm = st.gs.ctm;
    ctm.multiply(agg::trans_affine_translation(-double(x), -double(y)));
    if (!inherit)
        st.gs.Reset();
    st.gs.ctm = ctm;
    st.gs.strokeAlpha = st.gs.fillAlpha = 1.0;
    st.gs.softMask.reset();
    st.gs.clipPolygon = WholeArea(width, height);
    st.gs.clipCoverage.reset();
    st.gs.clipSet = false;
    if (inherit) {
        st.LoadStrokeColor(st.gs.strokeColor);
        st.LoadFillColor(st.gs.fillColor);
    } else {
        StartInDeviceBlack();
    }
    st.patternBaseMatrix = ctm;
    draw();
}

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
