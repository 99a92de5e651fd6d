#pragma once
// The page renderer: runs one content-stream operator list (a page's
// contents, an appearance stream) with its resources into a caller's pixel
// buffer, anti-aliased, in gray, RGB or CMYK.
//
// A renderer is built for one operator list, which must outlive it, and may
// render it several times, into different buffers, boxes and rotations. The
// caller holds the document's lock during Render; the renderer locks
// nothing and shares only the abort event with other threads.
//
// Device space: the page box is mapped onto the whole pixel array; at
// rotation 0 the page's lower edge is device row 0; rotations are multiples
// of 90 degrees, clockwise.
//
// One bad operator does not end the page. A handler that fails (a missing
// or damaged resource, a colour that cannot be converted, ...) ends only its
// own operator: the graphics state, the path flags, the current resources,
// the saved-state stack and its floor are put back as they were before it,
// the failure is recorded with the operator's type and where it was nested
// (page, form, pattern cell, glyph), and the loop goes on. Render returns
// after the whole list; GetErrors holds the first kMaxRecordedErrors
// failures and GetErrorCount all of them; a monitor is told of each one as
// it is recorded. A failure to read an image, an inline image, a shading or
// a pattern names that resource (and its object), so that a caller can
// tell what the picture lacks. Only ERR_ABORTED and the render call's own
// argument checks end a render with an exception.
//
// Operators are handled by family, each family in its own source file
// (state, paths, colours, clipping; text, images and XObjects, shadings and
// patterns); the dispatch in Renderer.cpp hands each operator to its family.
// Nested content (forms, pattern cells, Type 3 glyphs) runs through
// IterateThroughOps with its own operator counter, its own resources and a
// stack floor that keeps its Q from popping the caller's states.

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_Pattern_Type2.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Shading.h"
#include "DOD/ADP/Stream_Pattern_Type1.h"
#include "DOD/ADP/Stream_XObject_Form.h"
#include "DOD/DAL/BoxAdjustment.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/Rendering/PixArray.h"
#include "DOD/DAL/Rendering/RenderingOptions.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/Event.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace agg {
struct trans_affine;
}

namespace Corvanta {
namespace DOD {
namespace DAL {
namespace Rendering {

struct RenderError;

// Implemented by a caller that watches a render; never owned or deleted by
// the renderer.
class Monitor {
public:
    // Before each operator that passes the option gates, except Do of a
    // form: false skips the operator's painting (state changes still apply).
    virtual bool BeforeOperatorProcessing(const ADP::Content::Operator& op) = 0;
    virtual void EnteringXObjectForm(const std::string& name) = 0;
    virtual void ExitingXObjectForm(const std::string& name) = 0;
    // Asked at each abort check of a render without abort event.
    virtual bool Abort() = 0;
    // Told of each failure as it is recorded, also of those beyond the
    // first kMaxRecordedErrors; must not throw.
    virtual void OperatorFailed(const RenderError&) {}

protected:
    ~Monitor() = default;
};

// One operator that failed and was skipped.
struct RenderError {
    // What could not be read, when the failure is one of a resource that
    // the picture then lacks.
    enum Resource : std::int32_t {
        RESOURCE_NONE = 0,
        RESOURCE_IMAGE = 1,        // an image XObject (its stencil mask or soft mask included)
        RESOURCE_INLINE_IMAGE = 2, // an inline image, also one whose data the content list could not decode
        RESOURCE_SHADING = 3,      // a shading drawn by sh
        RESOURCE_PATTERN = 4,      // a tiling or shading pattern painted with
        RESOURCE_FONT = 5          // a font whose text is left out of the picture
    };
    ErrorCode code = ERR_SUCCESS;
    // The operator's type id (ADP::Content::OperatorTypeId).
    std::int32_t operatorType = 0;
    Resource resource = RESOURCE_NONE;
    // The resource's object number; 0 for an inline image, a direct object
    // or no resource.
    std::uint32_t object = 0;
    // Where it ran: "page", then one "/" part per nesting level, such as
    // "page/form Fm1/pattern P0".
    std::string where;
    // The raising function and line.
    std::string function;
    unsigned line = 0;
};

struct RenderState;
struct SoftMaskPixels;
class GraphicsStateParams;

class Renderer {
public:
    enum ClipType : std::int32_t { CLIP_FILL = 0, CLIP_STROKE = 1 };
    static constexpr std::size_t kMaxRecordedErrors = 100;
    // Saved states beyond this depth are only counted.
    static constexpr std::size_t kMaxSavedStates = 4096;

    // ERR_WRONG_PARAM for a null core. Empty resources are allowed:
    // operators that need them fail when they run.
    Renderer(Core::Ptr core, ADP::Dictionary_ResourcePtr resources, const ADP::Content::Operators& operators,
             const RenderingOptions& options);
    virtual ~Renderer();

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Renders the operator list. The page box (pageX1..pageX2, pageY1..
    // pageY2) is mapped onto the whole array; only its intersection with the
    // render box is drawn. ERR_WRONG_PARAM for an abort event with interval
    // 0, an empty, inverted or non-finite box, a rotation that is not a
    // multiple of 90; ERR_ABORTED when the event is signalled at a check
    // (every checkInterval operators, and in long handlers).
    void Render(PixArray array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                double renderX2, double renderY1, double renderY2, std::int32_t rotation, BoxAdjustment adjustment,
                Event::Ptr abortEvent, std::size_t checkInterval);
    // The same, asking `monitor` (may be null) instead of an event.
    void Render(PixArray array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                double renderX2, double renderY1, double renderY2, std::int32_t rotation, BoxAdjustment adjustment,
                Monitor* monitor, std::size_t checkInterval);

    // The failures of the last render, in order (at most kMaxRecordedErrors)
    // and how many there were.
    const std::vector<RenderError>& GetErrors() const { return m_errors; }
    std::size_t GetErrorCount() const { return m_errorCount; }

    // The operator loop; re-entered by nested content.
    void IterateThroughOps(const ADP::Content::Operators& operators);

    // Asks the abort event or the monitor (when the render checks at all);
    // throws ERR_ABORTED when it says stop. For handlers that run long
    // (between image bands, glyphs, pattern cells, triangles, patches).
    void CheckAbort();

    // Records a failure of the operator now running without ending it (for
    // a handler that skips part of its work, as gs skips a refused entry).
    void RecordError(const Error& error);
    // The same, as a failure of the resource named (see ReadResource).
    void RecordError(const Error& error, RenderError::Resource resource, std::uint32_t object);

    // Runs `read`, the reading and drawing of one resource (an image, a
    // shading, a pattern; `object` its object number, 0 for none): a
    // failure in it is recorded as that resource's.
    template <class Read> void ReadResource(RenderError::Resource resource, std::uint32_t object, Read&& read)
    {
        try {
            read();
        } catch (...) {
            if (m_failing.resource == RenderError::RESOURCE_NONE) {
                m_failing.resource = resource;
                m_failing.object = object;
            }
            throw;
        }
    }

    // Nested content: pushes "kind name" onto the place errors are recorded
    // at; the returned object pops it.
    class NestingScope {
    public:
        NestingScope(Renderer& renderer, const std::string& part);
        ~NestingScope();
        NestingScope(const NestingScope&) = delete;
        NestingScope& operator=(const NestingScope&) = delete;

    private:
        Renderer& m_renderer;
    };

    // --- Graphics state (RendererState.cpp) ----------------------------------
    void Operator_q(const ADP::Content::Operator* op);
    void Operator_Q(const ADP::Content::Operator* op);
    void Operator_cm(const ADP::Content::Operator* op);
    void Operator_w(const ADP::Content::Operator* op);
    void Operator_J(const ADP::Content::Operator* op);
    void Operator_j(const ADP::Content::Operator* op);
    void Operator_M(const ADP::Content::Operator* op);
    void Operator_d(const ADP::Content::Operator* op);
    void Operator_ri(const ADP::Content::Operator* op);
    void Operator_i(const ADP::Content::Operator* op);
    void Operator_gs(const ADP::Content::Operator* op);

    // --- Paths (RendererPaths.cpp) ---------------------------------------------
    void Operator_m(const ADP::Content::Operator* op);
    void Operator_l(const ADP::Content::Operator* op);
    void Operator_c(const ADP::Content::Operator* op);
    void Operator_v(const ADP::Content::Operator* op);
    void Operator_y(const ADP::Content::Operator* op);
    void Operator_h(const ADP::Content::Operator* op);
    void Operator_re(const ADP::Content::Operator* op);
    void Operator_S(const ADP::Content::Operator* op, bool skip);
    void Operator_s(const ADP::Content::Operator* op, bool skip);
    void Operator_f(const ADP::Content::Operator* op, bool skip);
    void Operator_f_star(const ADP::Content::Operator* op, bool skip);
    void Operator_B(const ADP::Content::Operator* op, bool skip);
    void Operator_B_star(const ADP::Content::Operator* op, bool skip);
    void Operator_b(const ADP::Content::Operator* op, bool skip);
    void Operator_b_star(const ADP::Content::Operator* op, bool skip);
    void Operator_n(const ADP::Content::Operator* op, bool skip);
    void Operator_W(const ADP::Content::Operator* op);
    void Operator_W_star(const ADP::Content::Operator* op);
    // The close step without the path-open check.
    void Operator_h();
    // Paint the current path with the current state (nonZero: winding rule).
    void StrokePath();
    void FillPath(bool nonZero);
    void StrokeAndFillPath(bool nonZero);
    // The stroke or fill of the current path in the side's colour or pattern.
    void PaintPath(bool stroke, bool nonZero);

    // --- Colours (RendererColors.cpp) -------------------------------------------
    void Operator_CS(const ADP::Content::Operator* op);
    void Operator_cs(const ADP::Content::Operator* op);
    void Operator_SC(const ADP::Content::Operator* op);
    void Operator_sc(const ADP::Content::Operator* op);
    void Operator_SCN(const ADP::Content::Operator* op);
    void Operator_scn(const ADP::Content::Operator* op);
    void Operator_G(const ADP::Content::Operator* op);
    void Operator_g(const ADP::Content::Operator* op);
    void Operator_RG(const ADP::Content::Operator* op);
    void Operator_rg(const ADP::Content::Operator* op);
    void Operator_K(const ADP::Content::Operator* op);
    void Operator_k(const ADP::Content::Operator* op);
    // The core colour operations of each side.
    void Operator_SC(const std::vector<double>& components, const std::string& patternName);
    void Operator_sc(const std::vector<double>& components, const std::string& patternName);

    // --- Text, images and XObjects, shadings (their own files) ---------------
    // Text object, state, positioning and showing operators and d0/d1.
    void DispatchText(const ADP::Content::Operator* op, bool skip);
    void Operator_BI_ID_EI(const ADP::Content::Operator* op, bool skip);
    void Operator_Do(const ADP::Content::Operator* op, bool skip);
    void Operator_sh(const ADP::Content::Operator* op, bool skip);

    // --- Back end (RenderBackend.h) -------------------------------------------
    // Feeds a device-space vertex source to `rasterizer`, or, for a paint in
    // a tiling pattern outside a pattern cell, turns its coverage into the
    // clip mask and sets the tile range.
    template <class Ras, class Source>
    void SetRasterizer(Ras& rasterizer, ADP::Stream_Pattern_Type1Ptr pattern, ADP::ColorSpacePtr colorSpace,
                       Source& source);
    // Loads the graphics state's dash array and phase into an AGG dasher.
    template <class Dash> void InitDashes(Dash& dash) const;
    // Adds `path` (user space) filled or stroked, cut to the clip, to the
    // rasterizer (nonZero: the fill rule of the path in the intersection).
    template <class Path, class Ras> void ClipPath(Path& path, Ras& rasterizer, ClipType type, bool nonZero);
    // Narrows the clip to `path` (user space) under the fill rule.
    template <class Path> void UpdateClippingPath(Path& path, bool nonZero);
    // Renders the rasterizer's area with the generator's pixels, limited to
    // the clip (images, masks, glyph bitmaps).
    template <class Ras, class Base, class Alloc, class Gen>
    void ClipAndRender(Ras& rasterizer, Base& base, Alloc& allocator, Gen& generator);
    // The tile range covering a device box, mapped by `deviceToPattern`
    // (a b c d e f) into pattern space with the given steps; with the cell's
    // BBox (x1 y1 x2 y2), exactly the tiles whose BBox meets the box, also
    // where the BBox reaches beyond one step.
    void TransformCoords(int x1, int y1, int x2, int y2, const Matrix& deviceToPattern, double xstep, double ystep,
                         const std::vector<double>* bbox = nullptr);

    // --- Patterns (RendererPatterns.cpp) ----------------------------------------
    // Draws the cells of the tile range through the clip mask, then opens
    // the mask again.
    void DrawPatternType1(ADP::Stream_Pattern_Type1Ptr pattern, ADP::ColorSpacePtr& colorSpace);
    // Draws the visible cells of a pattern paint from tiles of
    // device pixels, each drawn once per placement within a pixel (kept
    // for later paints); false, having drawn nothing, where the paint must
    // be drawn cell by cell.
    bool DrawCellsFromTiles(const ADP::Stream_Pattern_Type1Ptr& pattern, const agg::trans_affine& toDevice,
                            const double range[4], const GraphicsStateParams& start, bool uncoloured,
                            const std::function<void(const agg::trans_affine&)>& startCell,
                            const std::function<void()>& runCell);
    // Paints the shading pattern's shading, placed by its matrix and the
    // pattern base matrix, into the region the rasterizer holds.
    template <class Ras> void DrawPatternType2(ADP::Dictionary_Pattern_Type2Ptr pattern, Ras& region);
    // Paints a shading into the region (device space) under the CTM.
    template <class Ras> void DrawShading(ADP::ShadingPtr shading, Ras& region);
    // Runs a form XObject's content under the current state, clipped to its
    // BBox (`name` is where its failures are recorded).
    void RunForm(const ADP::Stream_XObject_FormPtr& form, const std::string& name);
    // The soft mask of an ExtGState's SMask dictionary under the current
    // CTM, in the render's device pixels (RendererTransparency.cpp).
    std::shared_ptr<const SoftMaskPixels> MakeSoftMask(const ADP::Dictionary_SoftMaskPtr& mask);
    // Draws a group (a form XObject) into a buffer of width x height pixels
    // of `model` (rows packed) that holds the device pixels from (x, y) on,
    // over what the buffer holds: a soft mask's group from the default
    // state, a transparency group (`inherit`) from the current one; the
    // content is shown to `monitor` (may be null) and its failures recorded
    // under `name`.
    void DrawGroup(const ADP::Stream_XObject_FormPtr& form, ColorModel model, DAL::ColorSpace space,
                   std::uint8_t* buffer, unsigned width, unsigned height, int x, int y, bool inherit, Monitor* monitor,
                   const std::string& name);
    // Runs `draw` with the render's target, clip mask and device box
    // replaced by the buffer (DrawGroup's set-up), all put back however it
    // ends.
    void DrawOffscreen(ColorModel model, DAL::ColorSpace space, std::uint8_t* buffer, unsigned width, unsigned height,
                       int x, int y, bool inherit, Monitor* monitor, const std::function<void()>& draw);
    // Paints a transparency group form as one object: drawn on its own and
    // composited with the state's ca and soft mask; false when it is drawn
    // as its objects are (opaque and unmasked, or too large).
    bool PaintTransparencyGroup(const ADP::Stream_XObject_FormPtr& form, const std::string& name);

    // The render's internals, for the handler files and the back end.
    RenderState& State() { return *m_state; }

private:
    friend class NestingScope;

    Core::Ptr m_core;
    const ADP::Content::Operators& m_operators;
    RenderingOptions m_options;
    std::unique_ptr<RenderState> m_state;
    std::vector<RenderError> m_errors;
    std::size_t m_errorCount = 0;
    // The type of the operator running at each loop level.
    std::vector<std::int32_t> m_running;
    // The resource a failure on its way to the operator's record belongs
    // to (set by ReadResource, taken by Record).
    struct Failing {
        RenderError::Resource resource = RenderError::RESOURCE_NONE;
        std::uint32_t object = 0;
    } m_failing;

    void DoRender(PixArray& array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                  double renderX2, double renderY1, double renderY2, std::int32_t rotation, BoxAdjustment adjustment,
                  Event::Ptr abortEvent, std::size_t checkInterval);
    // Sets both colour spaces to the output model's device space and both
    // colours to black, as content starts.
    void StartInDeviceBlack();
    void Dispatch(const ADP::Content::Operator& op, bool skip);
    void RunGuarded(const ADP::Content::Operator& op, bool skip);
    // Whether the form XObject of this name in the current resources is
    // shown by its optional content ("OC").
    bool FormShown(const std::string& name);
    void Record(const Error& error, std::int32_t operatorType);
};

} // namespace Rendering
} // namespace DAL
} // namespace DOD
} // namespace Corvanta
