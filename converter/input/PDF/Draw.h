#pragma once
// The content interpreter of the PDF source. It walks the typed operators of
// a page with the graphics state, the text matrices, the current path and
// the clip path, and hands glyphs to the glyph collector, image glyphs to the
// page's tokenizer, lines, shapes, image rectangles and statistics to the
// conversion page.
//
// A page is drawn in one of two ways. The glyph pass walks the operators
// itself (DrawOperator). The background pass renders the page through the
// page renderer with this object as its monitor: the renderer asks, operator
// by operator, whether to paint (BeforeOperatorProcessing), brackets form
// XObjects with EnteringXObjectForm/ExitingXObjectForm and polls Abort. Both
// passes run the same handlers and number the operators alike: from 1 in
// every drawing, each operator of the page and of every interpreted form
// XObject takes the next number, the Do that enters a form included.
//
// Damaged content ends only its own operator: the graphics state, the text
// matrices, the clip, the saved-state stack with its floor and the resource
// stack are put back as they were before it, the failure is recorded (the
// first kMaxRecordedErrors in full, all of them counted) and the pass goes
// on. A cancel (ERR_ABORTED) and broken invariants of the interpreter's own
// state (ERR_INCONSISTENCY) end the pass.
//
// The saved-state stack keeps at most kMaxSavedStates states: beyond that a
// q only counts and its Q only uncounts. Form XObjects nest at most
// kMaxFormDepth deep and never inside themselves; a form refused so is
// skipped and recorded.
//
// One page pass runs at a time, on the thread that converts the document.

#include "converter/ClipPoint.h"
#include "converter/ImageRect.h"
#include "converter/Layout/Draw.h"
#include "converter/ProgressMonitor.h"
#include "converter/Types.h"
#include "converter/input/PDF/DrawClip.h"
#include "converter/input/PDF/DrawClipReads.h"
#include "converter/input/PDF/DrawPath.h"
#include "converter/input/PDF/DrawShapes.h"
#include "converter/input/PDF/GraphicsState.h"

#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/Content/Operators.h"
#include "DOD/ADP/Dictionary_InteractiveForm_Field.h"
#include "DOD/DAL/Rendering/OptionalContent.h"
#include "DOD/DAL/Rendering/Renderer.h"

#include <agg_conv_curve.h>
#include <agg_conv_transform.h>
#include <agg_curves.h>
#include <agg_path_storage.h>
#include <agg_trans_affine.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {
namespace PDF {

class Document;
class Font;
class Form;
class Image;
struct LinePath;
class Page;
class Resource;

// One operator of a page pass that failed and was skipped.
struct DrawError {
    std::int32_t code = 0;
    // The operator's type id (DOD::ADP::Content::OperatorTypeId).
    std::int32_t operatorType = 0;
    // Its z-order number.
    std::int32_t zOrder = 0;
    // The code is the PDF library's (DOD::ErrorCode), else the engine's.
    bool library = false;
};

// Adds the rectangle (page points, y down) to `rects`: a zero-width or
// zero-height one is widened by 1 on each side; without `merge` or into an
// empty list it goes to the front as a new entry; with `merge` it grows the
// first entry it meets, and that entry then takes in every other entry it
// meets, until none is left to meet (a new entry only when it met none).
void AddImageRect(int left, int top, int right, int bottom, std::list<ImageRect>& rects, int zOrder, bool merge);

class Draw : public VUD::Draw, public DOD::DAL::Rendering::Monitor {
public:
    using OperatorList = DOD::ADP::Content::Operators::OperatorList;
    using Operator = DOD::ADP::Content::Operator;

    static constexpr std::size_t kMaxRecordedErrors = 100;
    static constexpr std::size_t kMaxSavedStates = DOD::DAL::Rendering::Renderer::kMaxSavedStates;
    static constexpr std::size_t kMaxFormDepth = 64;
    // The operator type a skipped annotation appearance is recorded under.
    static constexpr std::int32_t kAnnotationError = -1;
    // A background picture above this many pixels is rendered at the largest
    // resolution that stays within it.
    static constexpr std::uint64_t kMaxBackgroundPixels = std::uint64_t(128) << 20;

    // ERR_WRONG_PARAM for a null document.
    explicit Draw(Document* document);
    ~Draw() override;

    // Draws page `page`: the background picture when `type` is
    // BackgroundImage (the operators decided one by one while the renderer
    // paints), else the glyph pass. The switches: `backgroundPass` (text
    // goes to the picture only as the options ask), `imagesAsTokens` (images
    // above 10 x 10 pixels become image glyphs and stay out of the picture),
    // `glyphPass` (the tokenization drawings: no paint decisions, and path
    // painting skipped once the page's drawing is collected and z-order is
    // off).
    ImageConverter::Ptr DrawThePage(PageNumber page, PageTokenizationType type, bool backgroundPass,
                                    bool imagesAsTokens, bool glyphPass, Options::FormConversionMethod method,
                                    ProgressMonitor* monitor) override;

    // The base's, and what the driver keeps for the page being drawn (the
    // PDF page, the fonts' codes of the page pass).
    void LetGoOfPage(const VUD::Page* page) override;

    // Whether a BackgroundImage drawing paints its picture (the default).
    // Off, the page is interpreted as it is for the picture, with the same
    // shapes, lines and counts, but plain path painting is left out and no
    // picture is returned: for callers that only want what the pass records.
    void SetPaintBackground(bool paint) { m_PaintBackground = paint; }

    // While on, the background picture of a page drawn from the same
    // operators (compared by the bytes they were read from), the same
    // resources, box, size, rotation and clipping option as the last picture
    // rendered, and whose operators the pass decides alike, is that picture
    // again (a new converter sharing its pixels) without rendering, and so
    // is a blank picture for a page none of whose operators paints: the
    // operators are still interpreted one by one, with the same records and
    // counts. Only pages the renderer asks about once per operator qualify
    // (no form, image, shading or colour space operators). For one run
    // over an unchanging document; off drops the kept picture.
    void SetReuseRepeatedBackgrounds(bool reuse);
    // The page of `page` was released (Page::Release): the picture kept for
    // the next page, which may hold a part of it, lets it go when it goes.
    void PageReleased(const DOD::ADP::Dictionary_PagePtr& page);

    // The renderer's monitor.
    bool BeforeOperatorProcessing(const Operator& op) override;
    // A form entered by the renderer takes the number of its Do and is
    // interpreted like one entered by Do; one that cannot be found or is
    // refused keeps the state balanced and its operators are painted as
    // they are, without numbers.
    void EnteringXObjectForm(const std::string& name) override;
    // ERR_INCONSISTENCY when no form is open.
    void ExitingXObjectForm(const std::string& name) override;
    bool Abort() override;

    // Interprets the operator at `position` (null entries are passed over).
    void DrawOperator(OperatorList::const_iterator position);
    // Interprets `op` as the glyph pass does; the answer is whether a
    // renderer would paint it. Failures of damaged data are recorded.
    bool DrawOperator(const Operator& op);

    // The turn the automatic rotation gives a page whose glyphs ran c0, c90,
    // c180 and c270 times at those angles: 0 unless the turned ones are more
    // than ten times the upright ones; then the angle that has more than
    // each of the other two, checked in the order 90, 270, 180.
    static unsigned int AutoRotationAngle(std::int32_t c0, std::int32_t c90, std::int32_t c180, std::int32_t c270);
    // The turn, clockwise from the page as its content draws it (before the
    // file's /Rotate), that sets the page's body text upright. `glyphs[k]`
    // and `lines[k]` are the glyphs and the text lines drawn at k x 90
    // degrees in the content; `fileTurn` is the page's own /Rotate. The
    // turned text is the body when its glyphs are more than ten times the
    // upright ones (AutoRotationAngle), or when they outnumber the upright
    // ones, the upright text is a few lines at most (a running head, a
    // folio, a caption) and the turned text in the direction of the turn
    // runs in more than a few lines that read as text (kLineGlyphs glyphs a
    // line on average: not the short labels of a drawing) or that the file
    // itself shows upright. Where the file shows the page turned that way
    // and the upright text is one line of fewer than kLineGlyphs glyphs (a
    // running head and its folio), turned lines that read as text are the
    // body however few they are. A few turned lines (axis labels, margin notes,
    // turned column headings) beside upright text leave the page as drawn,
    // whichever way the file shows it.
    static unsigned int BodyTextTurn(const std::int32_t glyphs[4], const std::int32_t lines[4], unsigned int fileTurn);
    // At most this many lines are "a few lines" for BodyTextTurn.
    static constexpr std::int32_t kFewLines = 3;
    // The glyphs a line of text has at least on average for BodyTextTurn.
    static constexpr std::int32_t kLineGlyphs = 20;
    // The lines that a set of baseline keys (whole points) stand for:
    // keys more than two points apart start a new line.
    static std::int32_t LinesOf(const std::set<std::int32_t>& baselines);

    // The failures of the current (or last) page pass.
    const std::vector<DrawError>& GetErrors() const { return m_Errors; }
    std::size_t GetErrorCount() const { return m_ErrorCount; }

    // --- Graphics state ---------------------------------------------------
    void DrawOperator_q();
    void DrawOperator_Q();
    void DrawOperator_cm(const DOD::ADP::Content::Operator_cm& op);
    void DrawOperator_w(const DOD::ADP::Content::Operator_w& op);
    void DrawOperator_gs(const DOD::ADP::Content::Operator_gs& op);
    void DrawOperator_Tc(double value);
    void DrawOperator_Tw(double value);

    // --- Colours ----------------------------------------------------------
    void DrawOperator_CS(const DOD::ADP::Content::Operator_CS& op);
    void DrawOperator_cs(const DOD::ADP::Content::Operator_cs& op);
    void DrawOperator_SC(const DOD::ADP::Content::Operator_SC& op);
    void DrawOperator_SCN(const DOD::ADP::Content::Operator_SCN& op);
    void DrawOperator_sc(const DOD::ADP::Content::Operator_sc& op);
    void DrawOperator_scn(const DOD::ADP::Content::Operator_scn& op);
    void DrawOperator_G(const DOD::ADP::Content::Operator_G& op);
    void DrawOperator_g(const DOD::ADP::Content::Operator_g& op);
    void DrawOperator_RG(const DOD::ADP::Content::Operator_RG& op);
    void DrawOperator_rg(const DOD::ADP::Content::Operator_rg& op);
    void DrawOperator_K(const DOD::ADP::Content::Operator_K& op);
    void DrawOperator_k(const DOD::ADP::Content::Operator_k& op);
    // The colour of components (or of the initial colour) in the current
    // stroke or fill space, or in `space`, with alpha 0xFF. Components come
    // back from the conversion clamped into 0..1.
    Color GetStrokeColor(const std::vector<double>& components) const;
    Color GetFillColor(const std::vector<double>& components) const;
    Color GetDefaultStrokeColor() const;
    Color GetDefaultFillColor() const;
    Color GetColor(DOD::ADP::ColorSpacePtr space, const std::vector<double>& components) const;
    Color GetDefaultColor(DOD::ADP::ColorSpacePtr space) const;
    // colour = int(alpha x 255) << 24 | colour & 0xFFFFFF (alpha clamped
    // into 0..1); returns it.
    static Color ApplyAlpha(Color& colour, double alpha);

    // --- Images, XObjects, marked content ---------------------------------
    void DrawOperator_sh(const DOD::ADP::Content::Operator_sh& op);
    bool DrawOperator_BI(const DOD::ADP::Content::Operator_BI_ID_EI& op);
    bool DrawOperator_Do(const DOD::ADP::Content::Operator_Do& op);
    // Marked content: BMC and BDC open a section, EMC closes the innermost
    // one the current content opened (an EMC without one is ignored). A
    // section tagged OC whose optional content the document does not show
    // hides what it holds: nothing in it is painted or converted, while
    // its state changes (text positions included) apply as usual. A BDC
    // whose inline properties carry an ActualText gives the replacement
    // text of the glyphs in its section, unless an enclosing section
    // already does; the span ends with the EMC of that section.
    void DrawOperator_BMC();
    void DrawOperator_BDC(const DOD::ADP::Content::Operator_BDC& op);
    void DrawOperator_EMC();
    // Whether content is hidden here by an enclosing section.
    bool ContentHidden() const { return m_HidingSections > 0; }
    // Whether an XObject (a form or an image) is shown by its own "OC".
    bool XObjectShown(const DOD::ADP::Memory::SwapableRef* ref);
    // Places an image under the current matrix and clip; the answer is
    // whether the renderer paints it.
    bool SubFunc_DrawOperators_Do_and_BI(std::shared_ptr<Image> image);

    // --- Shared steps of the painting operators ---------------------------
    // The fill step of f, f*, B, B*, b and b*; empties the path (after
    // applying a pending clip) when `emptyPath`.
    bool SubFunc_DrawOperators_f_and_f_star(bool emptyPath);
    // The fill step keeping the path, then the stroke step.
    bool SubFunc_DrawOperators_B_and_B_star();
    // Applies a pending clip: the clip becomes its intersection with the
    // current path under the current matrix, by the rule of the W or W* that
    // asked for it.
    void SubFunc_SetClippingPaths();

    // --- Interpreter state (read by the handler blocks below and tests) ---
    // The page's content operators in the current pass.
    ProgressMonitorWrapper* pProgress = nullptr;
    std::int32_t iProgressStep = 0;
    // The current path, user space.
    agg::path_storage aggPath;
    // Fill rule of the current path (GraphicsState::FillRule).
    std::int32_t iFillRule = GraphicsState::NonZero;
    bool bClipPending = false;
    // The rule of the W or W* that made the pending clip.
    std::int32_t iClipFillRule = GraphicsState::NonZero;
    std::int32_t iZOrder = 0;
    std::int32_t iLastImageOp = -1;
    bool bCountVectorPoints = true;
    bool bCountImages = true;
    bool bBackgroundPass = false;
    bool bImagesAsTokens = false;
    bool bGlyphPass = false;
    // The page being drawn is an image page (text only in rendering mode 3
    // over an image): its invisible text is collected as its text.
    bool bInvisibleTextIsPageText = false;
    // The text being shown is invisible text on a page that is no image
    // page (ShowText): it is collected, and kept only where a picture of
    // most of the page, drawn before or after it, lies under or over it
    // (KeepScanTextLayer).
    bool bInvisibleLayer = false;
    // The annotations' appearances are being drawn: what they paint lies
    // over the page's text and hides none of it.
    bool bAnnotationPass = false;
    // Those glyphs, kept aside.
    GlyphSorter oInvisibleGlyphs;
    // The pictures drawn in this pass as tokens (their boxes on the page)
    // and the z-order of each, and the page's size as they were drawn.
    struct PagePicture {
        std::int32_t zOrder;
        PictureBox box;
    };
    std::vector<PagePicture> vPagePictures;
    double dPicturesPageWidth = 0.0;
    double dPicturesPageLength = 0.0;
    // Drops the invisible glyphs of this pass that no picture of most of
    // the page lies under or over: a scan's text layer is the page's text,
    // other invisible text is not.
    void KeepScanTextLayer();
    // The text shown is mirrored left to right: its glyphs stand upright
    // and each one's box runs leftwards from its origin.
    bool bMirroredText = false;
    // The resources in force outside each form being interpreted.
    std::vector<std::shared_ptr<Resource>> vFormResources;
    // States saved by q, and how many q went beyond kMaxSavedStates.
    std::vector<GraphicsState::Ptr> vStates;
    std::size_t uStatesOverflow = 0;
    // Entries of vStates that Q may not remove (the current form's floor).
    std::size_t uStackFloor = 0;
    GraphicsState::Ptr pState;
    agg::trans_affine mtxText;
    agg::trans_affine mtxTextLine;
    Document* pPDFDocument;
    std::shared_ptr<Page> pPDFPage;
    // Displayed width and length of the page in points.
    double dPageWidth = 0.0;
    double dPageLength = 0.0;
    std::u16string sActualText;
    bool bActualTextActive = false;
    bool bPatternColor = false;
    bool bFormHasFill = false;

    // --- Paths and clipping -----------------------------------------------
    // Path construction (user space, curves flattened at once; see DrawPath.h).
    void DrawOperator_m(const DOD::ADP::Content::Operator_m& op);
    void DrawOperator_l(const DOD::ADP::Content::Operator_l& op);
    void DrawOperator_c(const DOD::ADP::Content::Operator_c& op);
    void DrawOperator_v(const DOD::ADP::Content::Operator_v& op);
    void DrawOperator_y(const DOD::ADP::Content::Operator_y& op);
    void DrawOperator_h();
    void DrawOperator_re(const DOD::ADP::Content::Operator_re& op);
    // Painting: the answer is whether the renderer paints the operator. Each
    // applies a pending clip and empties the path.
    // The stroke step: graphic lines of the stroke, then the paint decision
    // by the page's z-order table, shapes for the output and the survey.
    bool DrawOperator_S();
    bool DrawOperator_s();
    bool DrawOperator_f();
    bool DrawOperator_f_star();
    bool DrawOperator_B();
    bool DrawOperator_B_star();
    bool DrawOperator_b();
    bool DrawOperator_b_star();
    void DrawOperator_n();
    // Clip requests, applied by the next painting operator or n under their
    // own rule.
    void DrawOperator_W();
    void DrawOperator_W_star();
    // The bounding rectangle of the clip path: (left, bottom), (right,
    // bottom), (right, top), (left, top) in page points, never below 0.
    void GetClipRect(PointF rect[4]) const;
    // The current path through the current matrix, intersected with the clip
    // path when `clip` is set, appended as GetPathPointsAGG appends it (the
    // path under the interpreter's fill rule, the clip under its own).
    void GetCurrentPathPoints(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                              int& subpathCount, bool clip);
    // The outline of a painted path as records of the page's shape list (see
    // PDF::ShapeToSHAP in DrawPath.h); nothing without a page.
    void ShapeToSHAP(PointF* points, int n, int zOrder, int widthEMU, Color colour, bool closed,
                     const unsigned char* flags);
    // --- end of Paths and clipping ----------------------------------------

    // --- Text -------------------------------------------------------------
    // The text state operators. Tc and Tw share the handlers above.
    void DrawOperator_BT();
    void DrawOperator_Tc(const DOD::ADP::Content::Operator_Tc& op) { DrawOperator_Tc(op.value); }
    void DrawOperator_Tw(const DOD::ADP::Content::Operator_Tw& op) { DrawOperator_Tw(op.value); }
    void DrawOperator_Tz(const DOD::ADP::Content::Operator_Tz& op);
    void DrawOperator_TL(const DOD::ADP::Content::Operator_TL& op);
    // A name the resources lack selects the document's fallback font.
    void DrawOperator_Tf(const DOD::ADP::Content::Operator_Tf& op);
    void DrawOperator_Tr(const DOD::ADP::Content::Operator_Tr& op);
    void DrawOperator_Ts(const DOD::ADP::Content::Operator_Ts& op);
    void DrawOperator_Td(const DOD::ADP::Content::Operator_Td& op);
    void DrawOperator_TD(const DOD::ADP::Content::Operator_TD& op);
    void DrawOperator_Tm(const DOD::ADP::Content::Operator_Tm& op);
    void DrawOperator_T_star();
    // The text-showing operators: every visible character becomes a glyph
    // of the glyph collector (its Unicode value, or the pending ActualText's
    // next unit; a ligature as its letters when UnicodeExpandLigatures is
    // not 0) and moves the text position. Text shown without a font uses
    // the document's fallback font. The answer tells a renderer whether to
    // paint the operator: in the background pass only text that goes to the
    // background (RotatedCharsToBkgrnd and turned) is painted.
    bool DrawOperator_Tj(const DOD::ADP::Content::Operator_Tj& op, bool background);
    bool DrawOperator_SingleQuote(const DOD::ADP::Content::Operator_SingleQuote& op, bool background);
    bool DrawOperator_DoubleQuote(const DOD::ADP::Content::Operator_DoubleQuote& op, bool background);
    bool DrawOperator_TJ(const DOD::ADP::Content::Operator_TJ& op, bool background);
    // The direction in whole degrees (0 to 359, 0 upright) of text drawn
    // with `m` (text matrix times CTM) at `fontSize`; `rotated` tells whether
    // it counts as turned text. With `snap`, angles within 3 degrees of 90,
    // 180 and 270 become those.
    static int TextAngle(const agg::trans_affine& m, double fontSize, bool snap, bool& rotated);
    // TextAngle and MirroredUpright of the last text matrix shown, by the
    // bits of its linear part: the lines of a page share their direction.
    struct TextDirection {
        bool valid = false;
        double linear[4] = {0, 0, 0, 0};
        bool negative = false;
        bool snap = false;
        int angle = 0;
        bool rotated = false;
        bool mirrored = false;
    } oLastTextDirection;
    // Ends an ActualText sequence: the units no glyph took become glyphs of
    // zero width at the end of the last glyph that took one (dropped when
    // none did).
    void FlushActualText();
    // The page's form widgets as pictures (method 3) or control tokens
    // (method 2), after the page content.
    void DrawFormWidgets(Options::FormConversionMethod method);
    // The normal appearances of the page's annotations, drawn over the page
    // content as printing shows them: every annotation that is neither
    // hidden nor kept off the screen, and the widgets that `method` does
    // not bring in as pictures or control tokens. With `into` (the page
    // picture of the background pass), each is also rendered into it, the
    // same handlers deciding what the picture holds of it as for the page
    // content.
    void DrawAnnotationAppearances(Options::FormConversionMethod method,
                                   const DOD::DAL::Rendering::PixArray* into = nullptr);
    // The page picture with the parts of the annotations' appearances that
    // the page picture holds (their pictures, the shapes no writer draws)
    // drawn over a copy of `background`, as DrawWidgetsOnBackground does
    // for the widgets.
    ImageConverter::Ptr DrawAnnotationsOnBackground(const ImageConverter::Ptr& background,
                                                    Options::FormConversionMethod method);

    // The last glyph that took a unit of the pending ActualText: where it
    // ends, its baseline and what it was drawn with.
    struct ActualTextEnd {
        bool bValid = false;
        float fX = 0.0f;
        float fY = 0.0f;
        float fHeight = 0.0f;
        Color uColor = 0;
        std::shared_ptr<VUD::Font> pFont;
        std::int32_t iZOrder = 0;
        std::int32_t iRotation = 0;
    } oActualTextEnd;
    // Widgets the last page pass skipped because their appearance failed to
    // render.
    std::size_t uFailedWidgets = 0;

private:
    // One element of a text-showing operator: a number or a string.
    struct TextItem {
        bool bNumber;
        double dNumber;
        const std::string* pText;
    };
    bool ShowText(const TextItem* items, std::size_t count, bool background);
    // Counts one text unit drawn at `angle` from (x, y) on the page in the
    // page's orientation counters, and its baseline among the text lines of
    // that orientation (spaces do not count).
    void CountGlyphAngle(UCS2Char unit, int angle, double x, double y);
    // The baseline CountGlyphAngle last put into each orientation's set, and
    // the set's size then: the glyphs of a line meet the set only once.
    struct CountedBaseline {
        const std::set<std::int32_t>* set = nullptr;
        std::size_t size = 0;
        std::int32_t value = 0;
        // The position across the baseline it was rounded from.
        double across = 0.0;
    } aCountedBaselines[4];
    // Emits the units of one code at text-space origin under `trm`, the
    // advance scaled by `scaleX` and the height by `scaleY` (the lengths of
    // the text's axes on the page); with `joins`, each glyph joins the
    // character drawn before it (Glyph::bJoinsPrevious). A Type 3 glyph is
    // as tall as the size where its font's unit is its em
    // (bType3UnitIsEm), as every other glyph is; in a font of other units
    // it is as tall as its advance is long, and one without an advance (a
    // mark, a vowel sign drawn under its consonant) takes `type3Height`,
    // an advance in text space, instead, so that it keeps a height of its
    // own (the size, where the font has no advances at all).
    void EmitGlyph(const std::u16string& units, std::size_t count, double w0, int angle, double scaleX, double scaleY,
                   bool type3, bool joins = false, double type3Height = 0.0);
    bool GlyphVisible(double left, double top, double right, double bottom);
    // GlyphVisible under a clip that is no rectangle: the box met with the
    // clip path.
    bool GlyphVisibleInClipPath(double left, double top, double right, double bottom);
    // The clip of the current state as a rectangle, when it is one
    // (recomputed once per text-showing operator).
    bool bClipIsRect = false;
    bool bClipEmpty = false;
    double aClipRect[4] = {0, 0, 0, 0};
    void PrepareClip();
    // The normal appearance of a text field, combo box or list box made
    // from its value (of a push button from its caption) where readers
    // make it: the widget has no normal
    // appearance for its state (`stored` empty), or the form asks readers
    // to make them ("NeedAppearances"; LibreOffice writes every field's
    // appearance empty and sets it). A stream in memory only, joining no
    // document; empty for other widgets, for a stored appearance the form
    // does not ask to replace (an empty one too: readers show it empty),
    // and where the value cannot be laid out.
    DOD::ADP::Stream_XObject_FormPtr GeneratedAppearance(const DOD::ADP::Dictionary_InteractiveForm_FieldPtr& widget,
                                                         const DOD::ADP::Stream_XObject_FormPtr& stored);
    // The appearance a widget (locked by the caller) shows: the one
    // GeneratedAppearance makes, else its stored normal appearance for its
    // state; empty for none.
    DOD::ADP::Stream_XObject_FormPtr ShownAppearance(const DOD::ADP::Dictionary_InteractiveForm_FieldPtr& widget);
    // Draws one appearance stream placed on `rect` (x1, y1, x2, y2 in the
    // page's default space) as page content.
    void DrawAppearance(const DOD::ADP::Stream_XObject_FormPtr& stream, const double rect[4],
                        const DOD::ADP::Dictionary_ResourcePtr& formResources,
                        const DOD::DAL::Rendering::PixArray* into = nullptr);
    void DrawWidget(const DOD::ADP::Dictionary_InteractiveForm_FieldPtr& widget, const agg::trans_affine& ctm,
                    const DOD::ADP::Dictionary_ResourcePtr& formResources, Options::FormConversionMethod method,
                    std::vector<const void*>& parents);
    // The page picture of a page whose widgets travel as pictures, while
    // its pictures are in the page picture: the widgets' appearances are
    // drawn over a copy of `background` (the page content never holds
    // them, and no writer writes them apart then). `background` itself may
    // be the remembered picture of another pass and is left as it is.
    ImageConverter::Ptr DrawWidgetsOnBackground(const ImageConverter::Ptr& background);
    // The answers of a font with one-byte codes, per byte, kept while the
    // font lives: a font is the same font on every page that names it.
    struct SimpleFontCodes {
        struct Entry {
            bool known = false;
            std::uint8_t size = 0;
            UCS2Char unicode = 0;
            // The second unit of a character beyond U+FFFF (unicode holds
            // the first), else 0.
            UCS2Char low = 0;
            // What the map gives after the character, and whether that is
            // combining marks only (else further letters).
            std::u16string further;
            bool marks = false;
            double width = 0;
        };
        // Not held: the document lets go of a font no page uses any more.
        std::weak_ptr<Font> font;
        Entry codes[256];
        // The mean of the font's positive advances (-1 until needed), the
        // height of a Type 3 glyph without an advance of its own.
        double meanWidth = -1.0;
    };
    std::map<const Font*, SimpleFontCodes> mFontCodes;
    const VUD::Page* pCodesPage = nullptr;
    SimpleFontCodes& CodesOf(const std::shared_ptr<Font>& font);
    // The steps of ShowText (DrawText.cpp), over what they share about the
    // text shown and about the code being read; ShowText runs them in order.
    struct TextShowing;
    struct ShownCode;
    void ReadShownFont(TextShowing& ts);
    void SetTextDirection(TextShowing& ts);
    void DecideTextCollection(TextShowing& ts, bool background);
    bool bReadCode(const TextShowing& ts, const std::string& text, std::size_t pos, ShownCode& sc);
    void ReadCodeCharacter(TextShowing& ts, ShownCode& sc);
    void SetCodeUnits(TextShowing& ts, ShownCode& sc);
    void EmitCode(TextShowing& ts, ShownCode& sc);
    void CountCodeAngles(const TextShowing& ts, const ShownCode& sc);
    void MoveTextAlong(double tx);
    void StepText(const TextShowing& ts, double advance);
    // Whether the unit of the Type 3 font of the text being shown is its
    // em (see EmitGlyph).
    bool bType3UnitIsEm = false;
    // Whether its box alone tells that unit (PDF::Font::Type3EmByBox).
    bool bType3EmByBox = false;
    // The units of the pending ActualText that glyphs have taken.
    std::size_t uActualTextUsed = 0;
    // RemapChar and the ligature test of every character value met, by the
    // two options they depend on: bit 31 set when computed, bit 16 when the
    // value is a ligature, the low 16 bits the remapped value. Kept in
    // blocks of kCharBlock values, each made when a value of it is first
    // met: a page of one script holds a block or two, not the table of
    // every value (each page worker has a table of its own).
    static constexpr std::size_t kCharBlock = 256;
    std::vector<std::unique_ptr<std::uint32_t[]>> vCharCache;
    int iCharCacheKey = -1;
    std::uint32_t CharInfo(UCS2Char u);

public:
    // The character values and device colours the text and colour tables
    // hold room for now (made as pages need them).
    std::size_t CharInfoEntries() const;
    std::size_t DeviceColorEntries() const { return m_deviceColors.size(); }

    // --- end of Text ------------------------------------------------------

    // --- Graphic lines and shapes -----------------------------------------
    // The current path as the writers draw it: shapes, a z-order block or
    // the survey's measures, by the switches (DrawShapes.h). Reads the path
    // and the state without changing them.
    void DrawPathForRTF(Color colour, bool fill, bool zOrderPass, int zOrder, bool countPoints, bool survey);
    // Whether the current path (one subpath of 2 to 4 points) lies on a
    // horizontal graphic line that the page's z-order table marks as taken
    // over by an underline or strike-out.
    bool PathInsideZordU();
    // Records the horizontal, respectively vertical, graphic lines of the
    // current path in the page's lists (DrawLines.h); `colour` is 0x00BBGGRR,
    // `filled` is set by the fill step (the path is then clipped). Only the
    // pass that collects the page's drawing records lines.
    void AddHorLineToArr(unsigned long colour, bool filled);
    void AddVertLineToArr(unsigned long colour, bool filled);
    // AddHorLineToArr and then AddVertLineToArr, as asked, from one read of
    // the path.
    void AddLinesToArr(unsigned long colour, bool filled, bool horizontal, bool vertical);
    // Reads the current path for the line recorders; false when no lines
    // are to be recorded.
    bool ReadLinePath(LinePath& path, unsigned long colour, bool filled);
    // The current path through the current matrix, intersected with the
    // clip path, appended as GetPathPointsAGG appends it. The steps of one
    // painting operator (lines, shapes, blocks) and the page's later passes
    // read the same clipped path: a read is kept by the operator's number
    // and given again while the path, the matrix, the clip path and both
    // rules are the same (DrawClipReads.h).
    void ReadCurrentPathClipped(std::vector<PointF>& points, std::vector<unsigned char>& flags, int& pointCount,
                                int& subpathCount);
    // The contour of the clip path, as GetClipContour reads it into empty
    // lists, with its bounds; kept while the clip path is the same (its
    // version), valid until the clip changes.
    const ClipContour& ReadClipContour();
    // --- end of Graphic lines and shapes ----------------------------------

private:
    // The clipped reads of the passes over one page (DrawClipReads.h),
    // emptied for another page.
    ClippedReads m_ClippedReads;
    PageNumber m_ClippedReadsPage = 0;
    // What is read from the clip path while it stays the same: its
    // version (GraphicsState::ClipVersion, 0 before the first) and, once
    // asked for, the contour of ReadClipContour and the rectangle of
    // GetClipRect.
    struct ClipRead {
        std::uint64_t version = 0;
        bool contourRead = false;
        ClipContour contour;
        bool rectRead = false;
        PointF rect[4];
    };
    // The record of the current clip path, renewed when the clip changed.
    ClipRead& CurrentClipRead() const;
    mutable ClipRead m_ClipRead;

    // One entered form: its stream key (null when it was not found or was
    // refused), the floor and the state it restores.
    struct FormEntry {
        const void* key = nullptr;
        std::size_t floor = 0;
        std::size_t sectionsFloor = 0;
        bool interpreted = false;
        GraphicsState::Ptr saved;
    };

    std::vector<FormEntry> m_Forms;

    // The open marked-content sections, innermost last.
    struct MarkedSection {
        bool hides = false;
        // It opened the ActualText span in force.
        bool ownsActualText = false;
    };
    std::vector<MarkedSection> m_Sections;
    std::size_t m_HidingSections = 0;
    // Entries of m_Sections that the current content may close (those of
    // the content that runs a form stay open).
    std::size_t m_SectionsFloor = 0;
    // What the document's optional-content configuration shows (read for
    // each page pass).
    DOD::DAL::Rendering::OptionalContent m_OptionalContent;
    // Closes the innermost section.
    void CloseSection();
    // Closes the sections above `floor`.
    void CloseSectionsTo(std::size_t floor);
    std::set<const void*> m_FormsInside;
    // How many entered forms (renderer) were not interpreted.
    std::size_t m_UninterpretedForms = 0;
    std::vector<DrawError> m_Errors;
    std::size_t m_ErrorCount = 0;
    // Set while the renderer drives the pass.
    bool m_Rendering = false;
    bool m_PaintBackground = true;
    // Pixel buffers of earlier background pictures, taken again by a picture
    // of the same size once no picture holds them any more: a page's render
    // then writes into memory already mapped. Two, so that a writer may keep
    // the last picture while the next one is rendered.
    struct PictureBuffer {
        std::shared_ptr<unsigned char[]> bytes;
        std::uint64_t size = 0;
    };
    PictureBuffer m_PictureBuffers[2];
    static constexpr std::uint64_t kMaxKeptPictureBytes = std::uint64_t(48) << 20;
    std::shared_ptr<unsigned char[]> TakePictureBuffer(std::uint64_t size);

    // What the last picture of a qualifying page was rendered from, and the
    // picture (its own converter: callers may crop theirs).
    struct RenderedBackground {
        ImageConverter::Ptr picture;
        std::string source;
        std::uint64_t revision = 0;
        DOD::ADP::Dictionary_ResourcePtr resources;
        double box[4] = {0, 0, 0, 0};
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::int32_t rotation = 0;
        bool clipping = false;
        // BeforeOperatorProcessing's answer for each operator, in order.
        std::vector<bool> paints;
        // The page's dictionary, and whether the page was released while the
        // resources held here (a part of it, where they are direct) kept it
        // loaded: it is released once they go.
        DOD::ADP::Dictionary_PagePtr page;
        bool releaseWhenReplaced = false;
    };
    RenderedBackground m_LastBackground;
    // The last picture becomes `next`; a page released while the last one
    // kept it is released now.
    void ReplaceLastBackground(RenderedBackground&& next);
    // A blank picture of the size last wanted, for pages whose operators
    // paint nothing.
    ImageConverter::Ptr m_BlankBackground;
    bool m_ReuseBackgrounds = false;
    // The renderer's monitor calls for the operators of `list`, made without
    // a renderer: the answers, with the renderer's abort checks between.
    std::vector<bool> DecideOperators(const OperatorList& list);

    // Steps 1 to 4 of one operator (numbering, progress, filters, handler).
    bool Interpret(const Operator& op);
    bool Dispatch(const Operator& op);
    // Interpret with the failure rule of damaged content.
    bool RunGuarded(const Operator& op);
    void RecordError(std::int32_t code, bool library, std::int32_t operatorType);
    // Inside a catch block: records the failure being handled under
    // `operatorType` when it ends only what was being read, and rethrows
    // any other (an abort, a broken invariant, a foreign exception).
    void RecordHandledFailure(std::int32_t operatorType);
    // Enters a form (saves the state, sets the stack floor, applies the
    // form's matrix and resources). Without `interpret`, or for a form that
    // is refused while the renderer draws, only the state and resources are
    // saved for the matching exit. False for a form refused in the glyph
    // pass (nothing entered then).
    bool EnterForm(const std::shared_ptr<Form>& form, bool interpret);
    // ERR_INCONSISTENCY when no form is open.
    void ExitForm();
    // Records the clip contours of an image whose visible box is given
    // (page points) as clip points of the page: 1 when any was recorded,
    // with its clip id; 0 when the clip is its bounding rectangle or leaves
    // nothing; -1 when its contours are too many to join within bounds.
    int RecordClipContours(double left, double top, double width, double height, const PointF clipRect[4],
                           std::int32_t& clipId);
    // Pops the saved states down to `depth`.
    void PopStatesTo(std::size_t depth);
    // The page pass of DrawThePage from the start of a (re-)drawing.
    // Records the failure that ended the drawing of `page` and leaves the
    // page empty (with `picture`, only its picture); rethrows a failure that
    // must end the conversion, and one after which no selected page is left.
    void LeavePageEmpty(PageNumber page, const std::exception_ptr& error, bool picture);
    ImageConverter::Ptr DrawPage(PageNumber page, PageTokenizationType type, Options::FormConversionMethod method,
                                 ProgressMonitor* monitor, double scale);
    // The graphics state a page's content starts from: the page's own
    // space, clipped to the displayed page.
    std::shared_ptr<GraphicsState> InitialState() const;
    ImageConverter::Ptr RenderBackground(double scale);
    // The automatic rotation after a glyph pass; true when the page turned.
    bool AutoRotate();
    // Sets a colour of one side, its alpha byte from that side's alpha.
    void SetStroke(Color colour);
    void SetFill(Color colour);
    void SetColorSpace(const std::string& name, bool stroke);
    Color ConvertComponents(DOD::ADP::ColorSpacePtr space, const std::vector<double>& components) const;
    std::shared_ptr<Resource> CurrentResources() const;
    // The colour of the device colour operators (g, rg, k and their stroke
    // forms): one space object of each device family serves them all, and
    // the colours already converted are kept, since a chart or a plot sets
    // one of a few colours before each of its marks, millions of times.
    DOD::ADP::ColorSpacePtr DeviceColorSpace(DOD::ADP::ColorSpace::Type type);
    Color DeviceColor(DOD::ADP::ColorSpace::Type type, const double* components, int count);
    void SetDeviceColor(DOD::ADP::ColorSpace::Type type, const double* components, int count, bool stroke);
    struct ConvertedDeviceColor {
        int type = -1;
        std::uint64_t bits[4] = {};
        Color colour = 0;
    };
    // Direct-mapped by the components' bits; a clash only converts again.
    static constexpr std::size_t kDeviceColors = 512;
    std::vector<ConvertedDeviceColor> m_deviceColors;
    DOD::ADP::ColorSpacePtr m_deviceSpaces[3];
};

} // namespace PDF
} // namespace VUD
} // namespace Corvanta
