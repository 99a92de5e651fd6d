/*
 * Builds the state a page's content starts from and the copies made of it. The page constructor
 * takes the matrix from PageMatrix and the first colour from the core's colour conversion. The
 * copy constructor carries the clip's version along with its path, since both copies hold the same
 * clip, and brings the colours in line with the alpha values.
 */
#include "converter/input/PDF/GraphicsState.h"

#include "converter/Error.h"
#include "converter/input/PDF/Draw.h"
#include "converter/input/PDF/Page.h"

#include "DOD/DAL/Colors.h"

#include <atomic>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

agg::trans_affine GraphicsState::PageMatrix(double unit, double width, double length, double x, double y,
                                            unsigned int rotation)
{
    // A point (x, y) goes to (a*x + c*y + e, b*x + d*y + f). With unit 1, length 792 and a box
    // origin of 0, rotation 0 takes (72, 720) to (72, 72), and rotation 90 takes it to (720, 72):
    // the axes trade places.
    switch (rotation) {
    case 0:
        return agg::trans_affine(unit, 0, 0, -unit, -x, length + y);
    case 90:
        return agg::trans_affine(0, unit, unit, 0, -y, -x);
    case 180:
        return agg::trans_affine(-unit, 0, 0, unit, width + x, -y);
    case 270:
        return agg::trans_affine(0, -unit, -unit, 0, length + y, width + x);
    default:
        return agg::trans_affine();
    }
}

std::uint64_t GraphicsState::NewClipVersion()
{
    // Shared by the page workers' interpreters: a number is never given
    // twice in a process.
    static std::atomic<std::uint64_t> last{0};
    // fetch_add returns the value before the addition, so the first version is 1. Relaxed order is
    // enough because only the uniqueness of the number matters.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

GraphicsState::GraphicsState(DOD::DAL::Core::Ptr core, std::shared_ptr<Page> page) : Core(std::move(core))
{
    if (!Core || !page)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CTM = PageMatrix(page->GetUserUnit(), page->GetPageWidth(false), page->GetPageLength(false), page->OffsetX,
                     page->OffsetY, page->GetPageRotation());
    StrokeColorSpace = DOD::ADP::ColorSpacePtr(new DOD::ADP::ColorSpace(DOD::ADP::ColorSpace::TYPE_DEVICE_GRAY));
    FillColorSpace = StrokeColorSpace;
    // DeviceGray's initial colour is black whatever the profiles say.
    std::vector<double> initial;
    DOD::DAL::Colors::GetDefaultColor(StrokeColorSpace, initial);
    std::vector<double> rgb;
    // When the conversion fails or gives fewer than three values, StrokeColor keeps its default,
    // opaque black.
    if (Core->Colors.ConvertColor(StrokeColorSpace, initial, DOD::DAL::CM_RGB, DOD::DAL::CS_SRGB, rgb,
                                  DOD::ADP::FunctionPtr(), DOD::ADP::FunctionPtr()) &&
        rgb.size() >= 3) {
        // Values are clamped to 0..1 and the fraction is cut, not rounded: 0.5 gives 127.
        auto byte = [](double v) { return static_cast<Color>(v <= 0 ? 0 : v >= 1 ? 255 : int(v * 255)); };
        StrokeColor = 0xFF000000u | byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
    }
    FillColor = StrokeColor;
}

GraphicsState::GraphicsState(const GraphicsState& other)
    : CTM(other.CTM), ClipPath(other.ClipPath), ClipVersion(other.ClipVersion), ClipFillRule(other.ClipFillRule),
      Core(other.Core), StrokeColorSpace(other.StrokeColorSpace), FillColorSpace(other.FillColorSpace),
      StrokeColor(other.StrokeColor), FillColor(other.FillColor), CharSpacing(other.CharSpacing),
      WordSpacing(other.WordSpacing), HorizScaling(other.HorizScaling), Leading(other.Leading),
      TextFont(other.TextFont), FontSize(other.FontSize), RenderMode(other.RenderMode), Rise(other.Rise),
      LineWidth(other.LineWidth), StrokeAlpha(other.StrokeAlpha), FillAlpha(other.FillAlpha)
{
    // An alpha value set after its colour reaches the colour here, so a copy's colours can differ
    // from those of its source.
    Draw::ApplyAlpha(StrokeColor, StrokeAlpha);
    Draw::ApplyAlpha(FillColor, FillAlpha);
}

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
