#pragma once
// The graphics and text state of the PDF content interpreter: transformation,
// clip path, colours and their spaces, text parameters, line width and the
// two alpha values. The interpreter makes one per page pass from the page,
// copies it on q and drops the copy on Q.
//
// The transformation maps user space onto the displayed page in points, the
// origin at the top-left corner and y growing downwards. The clip path is in
// that page space. Colours are 0xAARRGGBB.
//
// The clip path carries a version: a number that no other clip path of the
// process had, renewed by ClipChanged whenever the path changes (the
// initial clip, an intersection with W or W*, a form's box) and shared
// with the copies that q and the forms make of the state, so that Q gives
// back the number of the clip it gives back. What is read from a clip (its
// box, contour, clipper operand and the fills clipped with it) is kept by
// that number instead of by comparing vertex lists. Whoever writes
// ClipPath calls ClipChanged.

#include "converter/Types.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/DAL/Core.h"

#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Font;
class Page;

class GraphicsState {
public:
    using Ptr = std::shared_ptr<GraphicsState>;

    // Fill rules of paths and clips (Clipper's fill types).
    enum FillRule : std::int32_t { EvenOdd = 0, NonZero = 1 };

    // The initial state of `page`: the matrix by the page's rotation, user
    // unit and box origin, an empty clip, DeviceGray colour spaces with opaque
    // black. ERR_WRONG_PARAM for a null core or page.
    GraphicsState(DOD::DAL::Core::Ptr core, std::shared_ptr<Page> page);
    // Copies every field (the clip path deeply; font and colour spaces
    // shared), then gives each colour the alpha byte of its alpha value.
    GraphicsState(const GraphicsState& other);
    GraphicsState& operator=(const GraphicsState&) = default;

    // The initial matrix of a page (a b c d e f) with user unit `unit`,
    // unrotated width and length, box origin x and y (times the unit) and
    // rotation; the identity for a rotation other than 0, 90, 180 and 270.
    static agg::trans_affine PageMatrix(double unit, double width, double length, double x, double y,
                                        unsigned int rotation);

    // A version no clip path had before (never 0).
    static std::uint64_t NewClipVersion();
    // ClipPath changed: it gets a new version.
    void ClipChanged() { ClipVersion = NewClipVersion(); }

    agg::trans_affine CTM;
    agg::path_storage ClipPath;
    std::uint64_t ClipVersion = NewClipVersion();
    std::int32_t ClipFillRule = NonZero;
    DOD::DAL::Core::Ptr Core;
    DOD::ADP::ColorSpacePtr StrokeColorSpace;
    DOD::ADP::ColorSpacePtr FillColorSpace;
    Color StrokeColor = 0xFF000000;
    Color FillColor = 0xFF000000;
    double CharSpacing = 0.0;
    double WordSpacing = 0.0;
    // Tz / 100.
    double HorizScaling = 1.0;
    double Leading = 0.0;
    std::shared_ptr<Font> TextFont;
    // -1 until a font size is set.
    double FontSize = -1.0;
    std::int32_t RenderMode = 0;
    double Rise = 0.0;
    double LineWidth = 1.0;
    double StrokeAlpha = 1.0;
    double FillAlpha = 1.0;
    // A soft mask is in force ("SMask" other than /None): what is painted
    // shows only where the mask lets it through.
    bool SoftMask = false;
    // A blend mode other than Normal (or Compatible) is in force: a fill
    // mixes with what lies under it.
    bool Blended = false;
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
