#pragma once
// The switches of one render: what is drawn and the quality trade-offs of
// text, images, strokes and shadings. A plain value; the renderer keeps its
// own copy.

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

struct RenderingOptions {
    bool Text = true;
    bool Images = true;
    bool FormXObjects = true;
    bool Paths = true;
    // Off: clipping paths (W, W*, text clipping, form boxes) never clip.
    bool Clipping = true;
    // Clips of many points, and clips set within them, are kept as
    // coverage drawn once and multiplied into each paint under them; off:
    // every clip is cut as a polygon, against the clip it is set within
    // and against each fill (the same picture but for the anti-aliasing of
    // pixels that two clip edges cross).
    bool CoverageClips = true;
    // Carried along for the caller; the renderer does not read it.
    bool Spare = false;
    // Off: the target's pixels are painted over as they come, not made
    // blank first (for a caller that only follows the operators through its
    // monitor and discards the pixels).
    bool ClearTarget = true;
    // Above 0: a grid of this spacing in page units over the background.
    double GridSpacing = 0.0;
    // Factor of the flattening scale of glyph outlines.
    double CurveApproximation = 2.0;
    // Patch meshes subdivided finely.
    bool FineShadings = true;
    // Images and stencil masks scaled down are resampled.
    bool SmoothImages = true;
    // Thin device strokes are widened to a minimum that depends on the scale.
    bool ThinStrokeWidening = true;
    // On: a stroke is a whole number of pixels wide (at least one), and its
    // segments that run along a pixel row or column lie on whole pixels, as
    // screen readers draw rules and borders: sharp and dark, never spread
    // in grey over two pixels.
    bool StrokeAdjustment = false;
    // Fill-only text of a plain colour may be drawn from cached glyph bitmaps.
    bool BitmapGlyphs = true;
    // Image XObjects go through the pre-reducing image path.
    bool ImagePreReduction = true;
    // On: optional content is shown as the document has it printed, not as
    // it has it viewed.
    bool PrintUsage = false;
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
