#pragma once
// One page of a conversion document: everything the engine learns about a
// page while it interprets its content and analyses its layout.
//
// The abstract base of the PDF page and the plain-text page. The content
// interpreter fills the drawing data (graphic lines, shapes, clip outlines,
// counters and flags), layout analysis the tokenizer, the header and footer
// marks and the z-order table, the custom spreadsheet code its share of the
// range's structure. This class declares all of them and implements the
// page's own operations: size, rotation, flushing, rendering for page
// images, token information.
//
// Coordinates of drawn content (lines, shapes, extents, search hits) are page
// units (points times the page's user unit) of the page as displayed: turned
// by its rotation, origin at the top left corner, y growing downwards.
// OffsetX, OffsetY, Width and Length describe the unrotated page box.
//
// A page keeps a plain pointer to its document and must not be used after
// the document is gone. Nothing here locks: a page, like its document, is
// used by one thread at a time.

#include "converter/ClipPoint.h"
#include "converter/ImageRect.h"
#include "converter/Layout/Iterator.h"
#include "converter/PageRangeProps.h"
#include "converter/Shape.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"
#include "converter/VGTable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;
class Section;
class Tokenizer;
namespace PDF {
class Annotations;
}

class Page {
public:
    using Ptr = std::shared_ptr<Page>;
    using ConstPtr = std::shared_ptr<const Page>;
    // A rendered page: rows of `stride` bytes, owned by the caller.
    using PixelBuffer = std::unique_ptr<unsigned char[]>;

    enum PageKind : std::int32_t {
        PK_UNKNOWN = 0, // not yet determined
        PK_IMAGE = 2,   // scanned content
        PK_TEXT = 3,    // text or vector content
    };

    // One search hit.
    struct SearchPOI {
        double Left = 0.0;
        double Right = 0.0;
        double Top = 0.0;
        double Bottom = 0.0;
    };

    // A graphic line that layout analysis or a writer took over (as an
    // underline, strike-out or table rule), by the z-order number of the
    // operator that drew it: wholly when iX and iY are -1, else at that place.
    struct ZOrdLineXY {
        std::int32_t iZOrder = 0;
        std::int32_t iX = -1;
        std::int32_t iY = -1;
    };

    // The outline of one drawn path.
    struct PathOutline {
        std::int32_t ZOrder = 0;
        std::vector<PointF> Outline;
    };

    // The custom spreadsheet structure of one page range, shared by its pages.
    struct CSData;

    // A page of `document` numbered `number`. ERR_WRONG_PARAM for a null
    // document or page 0.
    Page(Document* document, const PageNumber number);
    virtual ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    virtual PageKind GetPageKind(ProgressMonitor* monitor);
    void SetPageKind(PageKind kind) { Kind = kind; }
    PageNumber GetPageNo() const { return Number; }

    // The size as displayed when `rotated` (width and length exchanged for a
    // rotation of 90 or 270), else of the unrotated box.
    unsigned int GetPageWidth(bool rotated) const;
    unsigned int GetPageLength(bool rotated) const;

    // Whether the page goes to character recognition, by the document's OCR
    // mode. No OCR engine exists here, so callers also ask
    // OCR::IsEngineAvailable.
    bool IsForOCR() const;

    // Gives the page a tokenizer when it has none.
    virtual void Load();
    // With `flushDrawing`: drops the graphic lines, tables and path outlines
    // and clears DrawingCollected (shapes, clip outlines, counters and flags
    // stay: the interpreter resets them when it collects the drawing again).
    // Then drops the tokenizer when `dropTokenizer`, else deletes its tokens.
    virtual void Flush(bool flushDrawing, bool dropTokenizer);

    // Renders the rectangle x1, y1, x2, y2 (page units of the unrotated box)
    // turned clockwise by `rotation` at `dpi`, 3 bytes per pixel when `colour`
    // else 1; sets width, height and stride (width and height exchanged for 90
    // and 270, no padding).
    virtual PixelBuffer Render(double x1, double y1, double x2, double y2, unsigned short rotation, unsigned short dpi,
                               bool colour, unsigned int& width, unsigned int& height, unsigned int& stride) = 0;
    // Render, unchanged.
    virtual PixelBuffer RenderForOCR(double x1, double y1, double x2, double y2, unsigned short rotation,
                                     unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                     unsigned int& stride);
    // The whole page for a page image, sized by exactly one of `dpi`, the
    // requested `width` or the requested `height` (the pixel size on entry).
    // The rotation is reduced by ReduceRenderRotation. ERR_WRONG_PARAM for
    // any other sizing, a page of zero width or length, or a requested size
    // that gives a resolution of 0 or above 65535; nothing renders then.
    virtual PixelBuffer RenderForImgConversion(unsigned short rotation, unsigned short dpi, bool colour,
                                               unsigned int& width, unsigned int& height, unsigned int& stride);

    // The one rotation rule of every page render: 360 is subtracted while the
    // value is greater than 360; then 0, 90, 180 and 270 are accepted and
    // anything else is ERR_WRONG_PARAM raised at `function` and `line`.
    static unsigned short ReduceRenderRotation(unsigned int rotation, const char* function, unsigned line);

    // The page's token boxes (Document::GetTokenInfos); `infos` is emptied first.
    void GetTokenInfos(TokenInfos& infos, ProgressMonitor* monitor);

    // Empties the shape list; the cursor then refers to no list.
    void ClearShapes();
    void ClearBlockShapes();
    void ClearSearchPOIs();

    // Rotation. The effective rotation is the range's common rotation in the
    // custom spreadsheet mode while the range has one, else the page's own
    // (ERR_INCONSISTENCY in that mode for a page without range data).
    unsigned int GetPageRotation() const;
    unsigned int GetOriginalRotation() const { return OriginalRotation; }
    // True outside the custom spreadsheet mode; inside it, whether the range
    // lets its pages keep their own rotations.
    bool GetPageRotationEnabled() const;
    // Custom spreadsheet mode only (ERR_OBJ_NOT_SUPPORTED_OPERATION): gives
    // the range one common rotation, this page's, when disabling (the other
    // pages' selections turn with it), or lets the pages keep their own when
    // enabling.
    void SetPageRotationEnabled(bool enabled);
    bool GetPageRotationDetermined() const { return RotationDetermined; }
    void SetPageRotationDetermined(bool determined) { RotationDetermined = determined; }
    // Turns the page by `angle` degrees clockwise, its selection with it, and
    // drops its cached token boxes and search hits; a multiple of 360 changes
    // nothing. ERR_INCONSISTENCY when automatic rotation is off, the range's
    // rotation is common or the rotation is settled; ERR_WRONG_PARAM (extra
    // value the angle) for an angle that is no multiple of 90.
    void RotatePageClockwise(unsigned int angle);
    // Draws the page once so that the automatic rotation can turn it, with a
    // temporary whole-page selection; the document's selection map is
    // restored however the drawing ends, and the page's selection turned by
    // the turn applied, which is returned. ERR_INCONSISTENCY as for
    // RotatePageClockwise; ERR_NOT_INITIALIZED when the document has no
    // drawer.
    unsigned int DetectPageRotation(ProgressMonitor* monitor);

    // Graphic lines and the tables they frame.

    // Orders the first VGHorLineCount horizontal lines by the integer parts
    // of Y, then X1 (stable); the vertical lines by X, then Y1.
    void SortVectHorLines();
    void SortVectVertLines();
    // Record i, or null when i is not below the count.
    const VGHorLine* GetVGHorLine(unsigned long i) const;
    const VGVertLine* GetVGVertLine(unsigned long i) const;
    // The first vertical line standing at x whose ends lie within its end
    // tolerance of ya and yb (in either order); -1 for none.
    int VGVertLineNumAtPoints(float x, float ya, float yb) const;
    // Appends a copy of line i (a valid index) whose Source is i.
    void AddTableHLn(std::vector<VGHorLine>& lines, int i) const;
    void AddTableVLn(std::vector<VGVertLine>& lines, int i) const;
    // Removes the inner lines (never the first or the last record) whose
    // middle and position lie in the rectangle, bounds included in either
    // order; true when one went.
    static bool bDeleteHorLinesInsideRect(std::vector<VGHorLine>& lines, double xa, double xb, double ya, double yb);
    static bool bDeleteVertLinesInsideRect(std::vector<VGVertLine>& lines, double xa, double xb, double ya, double yb);
    // Rebuilds VGTables from the graphic lines around the selected text of
    // the tokenized page; sorts the line lists in place. A candidate met
    // while the page has no tokenizer gives no table.
    void RecognizeVgrTables();

    std::shared_ptr<PDF::Annotations> LinkAnnotations;
    std::int32_t OffsetX = 0;
    std::int32_t OffsetY = 0;
    bool DrawingCollected = false;
    bool HasHeaderTokens = false;
    bool HasFooterTokens = false;
    // The four line arrays; only the first count records are valid.
    std::vector<VGHorLine> VGHorLines;
    std::vector<VGHorLine> VGHorSegments;
    std::vector<VGVertLine> VGVertLines;
    std::vector<VGVertLine> VGVertSegments;
    std::int32_t VGHorLineCount = 0;
    std::int32_t VGVertLineCount = 0;
    std::int32_t VGHorSegmentCount = 0;
    std::int32_t VGVertSegmentCount = 0;
    std::vector<VGTable> VGTables;
    std::shared_ptr<std::list<Shape>> Shapes;
    Iterator<std::list<Shape>> ShapeCursor;
    // The smallest shape top in twips; -1 without shapes.
    std::int32_t TopmostShapePos = -1;
    // The writers' shapes anchored to paragraphs.
    std::shared_ptr<std::list<Shape>> BlockShapes;
    std::shared_ptr<std::list<ClipPoint>> ClipPoints;
    Iterator<std::list<ClipPoint>> ClipPointCursor;
    std::int32_t ImageZOrderFirst = 0;
    std::int32_t ImageZOrderLast = 0;
    // The z-order blocks: opaque fills that hide earlier text.
    std::shared_ptr<std::list<Shape>> PathShapes;
    std::int32_t PathZOrderFirst = 0;
    std::int32_t PathZOrderLast = 0;
    std::list<PathOutline> PathOutlines;
    // Glyphs drawn at 0, 90, 180 and 270 degrees, and all not at 0.
    std::int32_t GlyphsUpright = 0;
    std::int32_t Glyphs90 = 0;
    std::int32_t Glyphs180 = 0;
    std::int32_t Glyphs270 = 0;
    std::int32_t GlyphsNotUpright = 0;
    // -1 until counted.
    std::int32_t ImageCount = -1;
    std::int32_t PathPointCount = -1;
    bool NeedsBackgroundImage = false;
    bool HasImages = false;
    bool HasPaths = false;
    // The drawn extent; -1 when nothing is drawn.
    std::int32_t DrawingLeft = -1;
    std::int32_t DrawingRight = -1;
    std::int32_t DrawingTop = -1;
    std::int32_t DrawingBottom = -1;
    std::vector<ZOrdLineXY> ZOrderTable;
    std::list<ImageRect> ImageRects;
    bool HasShadingOrPattern = false;
    // Some image is left to the background picture.
    bool bImagesInBackground = false;
    std::shared_ptr<Tokenizer> PageTokenizer;
    PageNumber Number;
    unsigned int OriginalRotation = 0;
    unsigned int Rotation = 0;
    bool RotationDetermined = false;
    Document* OwnerDocument;
    unsigned int Width = 0;
    unsigned int Length = 0;
    PageKind Kind = PK_UNKNOWN;
    std::vector<SearchPOI> SearchPOIs;
    bool SearchPOIsLoaded = false;
    std::shared_ptr<CSData> RangeCSData;
    std::vector<int> HorLinesAuto;
    bool HorLinesAutoCalculated = false;
    std::vector<int> HorLinesCustom;

private:
    // The range data in the custom spreadsheet mode; ERR_INCONSISTENCY raised
    // at `function` when it is missing.
    CSData& Range(const char* function, unsigned line) const;
};

struct Page::CSData {
    explicit CSData(const PageRangeProps& props) : RangeProps(props) {}
    // A copy must not share sections with its source.
    CSData(const CSData&) = delete;
    CSData& operator=(const CSData&) = delete;

    // The range's table areas, ascending by top.
    std::vector<std::shared_ptr<Section>> Sections;
    PageRangeProps RangeProps;
    bool EvenShiftMeasuring = false;
    bool CustHorLinesEnabled = false;
    bool CustHorLinesCalculated = false;
    // The pages keep their own rotations; else they share PageRotation.
    bool PageRotationEnabled = true;
    unsigned int PageRotation = 0;
};

} // namespace VUD
} // namespace Corvanta
