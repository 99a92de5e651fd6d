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
#include "converter/Section.h"
#include "converter/Shape.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"
#include "converter/VGTable.h"

#include <cstdint>
#include <list>
#include <memory>
#include <set>
#include <utility>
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

    // Draws the page at `scale` times its size from its next drawing on (1:
    // its own size), its measures scaled at once; a change drops what was
    // drawn at the former scale. False where the source keeps one size (the
    // plain-text pages), which leaves the page as it is. ERR_WRONG_PARAM for
    // a scale that is no positive finite number.
    virtual bool SetOutputScale(double scale);

    // Gives the page a tokenizer when it has none.
    virtual void Load();
    // With `flushDrawing`: drops the graphic lines, tables and path outlines
    // and the glyph baselines, and clears DrawingCollected (shapes, clip
    // outlines, counters and flags stay: the interpreter resets them when it
    // collects the drawing again).
    // Then drops the tokenizer when `dropTokenizer`, else deletes its tokens.
    virtual void Flush(bool flushDrawing, bool dropTokenizer);
    // The writer is done with the page for this conversion (it writes no
    // more of it): what the page holds of its document's objects may go,
    // to be read again if the page is used again. Nothing here.
    virtual void Release() {}
    // Whether the page holds nothing a build of it from its source would
    // not give it again, but for what its document keeps of a page it lets
    // go (Document::KeepPageState: a turn of a quarter, settled or not, and
    // the kind): no tokenizer, collected drawing, search hits, spreadsheet
    // range or row lines.
    virtual bool CanBeBuiltAgain() const;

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
    // Render, with what a reader shows over the page's content (a PDF
    // page's annotations) drawn as well: the page as shown, for page
    // images. Render unchanged where the page has nothing of the kind.
    virtual PixelBuffer RenderShown(double x1, double y1, double x2, double y2, unsigned short rotation,
                                    unsigned short dpi, bool colour, unsigned int& width, unsigned int& height,
                                    unsigned int& stride);

    // The one rotation rule of every page render: 360 is subtracted while the
    // value is greater than 360; then 0, 90, 180 and 270 are accepted and
    // anything else is ERR_WRONG_PARAM raised at `function` and `line`.
    static unsigned short ReduceRenderRotation(unsigned int rotation, const char* function, unsigned line);

    // Renders above this many bytes are refused before allocating.
    static constexpr std::uint64_t kMaxRenderBytes = std::uint64_t(2) << 30;
    // The buffer of a render of `w` x `h` points at `dpi`, `bytes` per pixel,
    // turned by `turn` (0, 90, 180 or 270): width and height (exchanged for
    // 90 and 270) and stride (no padding) are set and an uninitialised buffer
    // of stride x height bytes is returned (one byte when that is 0). Sizes
    // are reckoned in 64 bits: ERR_NOT_ENOUGH_MEMORY above kMaxRenderBytes,
    // before anything is allocated.
    static PixelBuffer AllocateRenderBuffer(double w, double h, unsigned short dpi, unsigned bytes, unsigned short turn,
                                            unsigned int& width, unsigned int& height, unsigned int& stride);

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

    // Custom spreadsheet mode: the structure of the page's range (sections,
    // column lines, header and footer), the page's row lines and the range
    // operations forwarded to the document. Implemented in
    // PageCustSpreadsheet.cpp. Unless a comment says otherwise, each
    // operation first fails with ERR_OBJ_NOT_SUPPORTED_OPERATION (extra value
    // 0) outside the mode, then makes its checks in the order listed (a failed
    // check changes nothing, its extra value is the offending argument), and
    // every edit of the shared structure ends with the document's
    // UpdateSelectionAfterCSEdit. Positions are integers in the page's
    // current orientation; the vertical extent is GetPageLength(true), the
    // horizontal one GetPageWidth(true).

    // One column line handed in or out as a list.
    struct VertLineExch {
        int Pos = 0;
        VertLine::ColumnType Type = VertLine::Default;
    };
    // (column line index, hit count) pairs.
    using HitCounts = std::vector<std::pair<std::size_t, std::size_t>>;
    // The row-line parameters of one section for a custom recalculation.
    struct HorLineCustCalcParam {
        Section::HorLinesCalcMode Mode = Section::Standard;
        std::size_t KeyColumn = 0;
        int Shift = 0;
    };
    using HorLineCustCalcParams = std::vector<HorLineCustCalcParam>;
    // Keeps a page's automatic row lines and their flag and puts them back
    // when it goes; does nothing for an empty pointer. No mode check.
    class AutoHorLinesAutoRestore {
    public:
        explicit AutoHorLinesAutoRestore(std::shared_ptr<Page> page);
        ~AutoHorLinesAutoRestore();
        AutoHorLinesAutoRestore(const AutoHorLinesAutoRestore&) = delete;
        AutoHorLinesAutoRestore& operator=(const AutoHorLinesAutoRestore&) = delete;

        std::shared_ptr<Page> SavedPage;
        std::vector<int> SavedLines;
        bool SavedCalculated = false;
    };

    // Sections. ERR_WRONG_PARAM for a section index at or past the count.
    // IsSkipped: every section skipped; ERR_INCONSISTENCY without sections.
    bool IsSkipped() const;
    // One skipped section at 0; the pages may be rotated one by one again.
    void MakeSkipped();
    std::size_t GetNumberOfSections() const;
    // Index of the section that starts at pos (a new one-column table when
    // none did). ERR_WRONG_PARAM for pos < 0.
    std::size_t AddSection(const int pos);
    // ERR_WRONG_PARAM also for section 0. A page left without table gets the
    // skipped-page reset.
    void DeleteSection(const std::size_t index);
    int GetSectTopPos(const std::size_t index) const;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for section 0; ERR_WRONG_PARAM for a
    // top not strictly between the neighbours' tops.
    void SetSectTopPos(const std::size_t index, int pos);
    // The next section's top, or the vertical extent for the last one.
    int GetSectBottomPos(const std::size_t index) const;
    // Moves the next section's top. ERR_OBJ_NOT_SUPPORTED_OPERATION for the
    // last section; ERR_WRONG_PARAM for a bottom not strictly between this
    // section's top and the top after the next.
    void SetSectBottomPos(const std::size_t index, int pos);
    bool IsSkippedSection(const std::size_t index) const;
    bool OptimizeSection(const std::size_t index);
    // Optionally merges skip columns of every section, then removes every
    // skipped section that follows a skipped one; true when anything changed.
    // No row lines are cleared and the selection is not updated.
    bool OptimizeStructure(bool optimizeSections);

    // Row-line clearing after structural edits.
    void ClearHorLinesAutoPage();
    void ClearHorLinesAutoRange();
    void ClearAndDisableHorLinesCustomRange();
    // The boundary below section `upper` changed: clears the range's
    // automatic row lines when the sections on its two sides may have made
    // them differently. No mode check; ERR_INCONSISTENCY when `upper` is the
    // last section.
    void ClearHorLinesAutoAfterSectEdit(const std::size_t upper);

    // Range operations of the document for this page.
    void CopyStructureFrom(const PageNumber source);
    void CopyStructureTo(const PageNumber target) const;
    bool IsFirstInRange() const;
    bool IsLastInRange() const;
    bool ExcludeFromTheRange(bool keepStructure);

    // Column lines of a section. ERR_WRONG_PARAM for a section or line index
    // out of range.
    std::size_t GetVertLinesMaxNum() const;
    // Recalculates the column lines of the range's tables (or of one
    // section) from the content; the sections concerned return to row-line
    // mode Standard and the range's automatic row lines are cleared.
    void RecalculateVertLines(ProgressMonitor* monitor);
    void RecalculateVertLines(const std::size_t section, ProgressMonitor* monitor);
    std::size_t GetNumberOfVertLines(const std::size_t section) const;
    // Index of the line at pos; an existing line keeps its type. The key
    // column moves along. ERR_WRONG_PARAM for pos < 0.
    std::size_t AddVertLine(const std::size_t section, const int pos, VertLine::ColumnType type);
    // A deleted key column ends KeyColumn mode. Line 0, the left edge, is
    // refused with ERR_WRONG_PARAM.
    void DeleteVertLine(const std::size_t section, const std::size_t line);
    int GetVertLinePos(const std::size_t section, const std::size_t line) const;
    // ERR_WRONG_PARAM (extra value the position) unless the position lies
    // strictly between the neighbouring lines' positions; line 0 stays at 0.
    void SetVertLinePos(const std::size_t section, const std::size_t line, const int pos);
    VertLine::ColumnType GetVertLineColumnType(const std::size_t section, const std::size_t line) const;
    void SetVertLineColumnType(const std::size_t section, const std::size_t line, VertLine::ColumnType type);
    std::vector<VertLineExch> GetVertLines(const std::size_t section) const;
    // The whole list; ERR_WRONG_PARAM for an empty list (0), a first
    // position other than 0 or positions not strictly ascending (the
    // position). A line keeping its index keeps its hit count.
    void SetVertLines(const std::size_t section, const std::vector<VertLineExch>& lines);
    // The lines after the first with hits, only while the range never splits
    // tokens; `out` is emptied first. True when it holds something.
    bool GetVertLineHitCounts(const std::size_t section, HitCounts& out) const;
    // Line left + 1 of the section changed: clears the range's automatic row
    // lines when the columns on its two sides are concerned. No mode check;
    // ERR_INCONSISTENCY when no line follows `left`.
    void ClearHorLinesAutoAfterVertLineEdit(const Section::ConstPtr& section, const std::size_t left);

    // Row lines. The current list is HorLinesCustom while the range uses
    // custom row lines, else HorLinesAuto. A line belongs to the section
    // whose band [top, bottom) holds it.
    // Calculates the automatic lines when they are not up to date.
    // ERR_INCONSISTENCY while custom row lines are on.
    void CalcPageHorLinesAuto(bool useCurrentTokens, ProgressMonitor* monitor) const;
    // Inserts pos into an ascending list without duplicates; its index.
    static std::size_t AddUniqueHorLine(std::vector<int>& lines, int pos);
    // Switches custom row lines on for the range; the first time (since they
    // were last cleared) every page starts from its automatic lines.
    void EnableCustHorLines(ProgressMonitor* monitor);
    // Recalculates the custom lines of the listed sections (all when empty)
    // with one parameter record per listed section, on this page or the
    // whole range. ERR_INCONSISTENCY while custom row lines are off.
    void RecalculateCustHorLines(bool wholeRange, const std::vector<std::size_t>& sections,
                                 const HorLineCustCalcParams& params, ProgressMonitor* monitor);
    bool IsCustHorLinesEnabled() const;
    // Keeps the custom lines for a later EnableCustHorLines.
    void DisableCustHorLines();
    // Counting calculates the automatic lines when needed; reading never.
    std::size_t GetNumberOfHorLines(ProgressMonitor* monitor) const;
    std::size_t GetNumberOfHorLines(const std::size_t section, ProgressMonitor* monitor) const;
    int GetHorLinePos(const std::size_t index) const;
    int GetHorLinePos(const std::size_t section, const std::size_t n) const;
    // Editing custom lines: ERR_OBJ_NOT_SUPPORTED_OPERATION while custom
    // row lines are off. AddHorLine returns the index in the page's list;
    // ERR_OUT_OF_RANGE for a position outside the section's band (its bottom
    // accepted). SetHorLinePos stores in place, without sorting.
    std::size_t AddHorLine(int pos);
    std::size_t AddHorLine(const std::size_t section, const int pos);
    void DeleteHorLine(const std::size_t index);
    void DeleteHorLine(const std::size_t section, const std::size_t n);
    void SetHorLinePos(const std::size_t index, const int pos);
    void SetHorLinePos(const std::size_t section, const std::size_t n, const int pos);
    // The automatic calculation's parameters of a section:
    // ERR_OBJ_NOT_SUPPORTED_OPERATION while custom row lines are on. A change
    // clears the range's automatic row lines.
    void GetHorLinesCalcParams(const std::size_t section, Section::HorLinesCalcMode& mode, std::size_t& keyColumn,
                               int& shift) const;
    // ERR_WRONG_PARAM for a KeyColumn key column at or past the number of
    // column lines, before anything is stored.
    void SetHorLinesCalcParams(const std::size_t section, const Section::HorLinesCalcMode mode,
                               const std::size_t keyColumn, const int shift);
    Section::HorLinesCalcMode GetHorLinesCalcMode(const std::size_t section) const;
    void SetHorLinesCalcMode(const std::size_t section, const Section::HorLinesCalcMode mode);
    // ERR_OBJ_NOT_SUPPORTED_OPERATION outside KeyColumn mode.
    std::size_t GetHorLinesCalcKeyColumn(const std::size_t section) const;
    void SetHorLinesCalcKeyColumn(const std::size_t section, const std::size_t keyColumn);
    int GetHorLinesShift(const std::size_t section) const;
    void SetHorLinesShift(const std::size_t section, const int shift);

    // Range properties, shared by the pages of the range; the setters only
    // store. Header and footer positions must keep HeaderPos < FooterPos and
    // be at least 0 (ERR_WRONG_PARAM, extra value the position).
    bool GetUseHeader() const;
    void SetUseHeader(bool use);
    bool GetUseFooter() const;
    void SetUseFooter(bool use);
    bool GetShowFirstHeader() const;
    void SetShowFirstHeader(bool show);
    bool GetShowLastFooter() const;
    void SetShowLastFooter(bool show);
    int GetHeaderPos() const;
    void SetHeaderPos(int pos);
    int GetFooterPos() const;
    void SetFooterPos(int pos);
    int GetEvenPagesShift() const;
    // ERR_OUT_OF_RANGE (extra value the shift) above
    // PageRangeProps::kMaxShiftEvenPages, the most a template holds.
    void SetEvenPagesShift(const int shift);
    PageRangeProps::SplitMode GetSplitMode() const;
    void SetSplitMode(PageRangeProps::SplitMode mode);
    // Turns the rectangle into a one-column table section between skipped
    // margins; returns its index. ERR_WRONG_PARAM for negative corners,
    // corners past the page's extents (compared unsigned), an empty width or
    // height, or a rectangle that no single section holds (extra value 0;
    // checked before anything changes).
    std::size_t AddTable(int x1, int y1, int x2, int y2, const bool recalculate, ProgressMonitor* monitor);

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
    std::shared_ptr<ShapeRecords> Shapes;
    Iterator<ShapeRecords> ShapeCursor;
    // The smallest shape top in twips; -1 without shapes.
    std::int32_t TopmostShapePos = -1;
    // The writers' shapes anchored to paragraphs.
    std::shared_ptr<ShapeRecords> BlockShapes;
    std::shared_ptr<std::list<ClipPoint>> ClipPoints;
    Iterator<std::list<ClipPoint>> ClipPointCursor;
    std::int32_t ImageZOrderFirst = 0;
    std::int32_t ImageZOrderLast = 0;
    // The z-order blocks: opaque fills that hide earlier text.
    std::shared_ptr<ShapeRecords> PathShapes;
    std::int32_t PathZOrderFirst = 0;
    std::int32_t PathZOrderLast = 0;
    std::list<PathOutline> PathOutlines;
    // Glyphs drawn at 0, 90, 180 and 270 degrees, and all not at 0.
    std::int32_t GlyphsUpright = 0;
    std::int32_t Glyphs90 = 0;
    std::int32_t Glyphs180 = 0;
    std::int32_t Glyphs270 = 0;
    std::int32_t GlyphsNotUpright = 0;
    // The baselines (whole points across the text's direction) of the
    // glyphs counted at 0, 90, 180 and 270 degrees: the text lines of each
    // orientation, which the automatic rotation weighs beside the counts.
    std::set<std::int32_t> GlyphBaselines[4];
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
    // Deep: a copy shares no section with its source.
    CSData(const CSData& other);
    CSData& operator=(const CSData& other);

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
