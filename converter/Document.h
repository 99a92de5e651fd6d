#pragma once
// The conversion engine's view of one open document.
//
// The abstract base of the two sources, the PDF document and the plain-text
// document. It owns the document's conversion pages, its own copy of the
// conversion options, the output font table all writers share, the user's
// selection, the per-page cache of token boxes, the state of a running text
// search, the custom spreadsheet mode flag, and the flags through which a
// running conversion talks to the content interpreter and layout analysis.
// The writers receive a pointer to it and pull pages, options and fonts
// through it.
//
// Pages are shared with callers through GetPage and keep a plain pointer back
// to their document: no page may be used after its document is gone. A
// document is not thread-safe: one thread at a time works on it (the
// application serialises its calls), and nothing else may run on it while a
// conversion runs.
//
// Selections and token boxes are page units of the page as displayed (turned
// by its rotation, origin at the top left, y growing downwards).

#include "converter/FontTrackers.h"
#include "converter/Options.h"
#include "converter/Page.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Draw;
class ProgressMonitor;

class Document {
public:
    // Which source made the document.
    enum DocumentType {
        DT_PDF = 0,
        DT_TEXT = 2,
    };

    // One selected rectangle of a page.
    struct Selection {
        double Top = 0.0;
        double Bottom = 0.0;
        double Left = 0.0;
        double Right = 0.0;
    };
    // The rectangles of one page, in the order given.
    using PageSelections = std::vector<Selection>;

    // The dialect of a settings or template document, by its root element.
    enum TemplateFormat {
        TemplateFormat_7_0_CL = 1,     // root "Template"
        TemplateFormat_7_0_Server = 2, // root "Quorlan" with a child "Parameters"
        TemplateFormat_8_0 = 3,        // root "VUD", attribute Version "8.0"
    };

    // A new document with the root "VUD" (Version "8.0"); `root` is set to it.
    static XML::Doc CreateVUDDocAndNode(XML::Node& root);
    // The root element of `doc` after the format check.
    static XML::Node ReadVUDNode(const XML::Doc& doc);
    // ERR_WRONG_FORMAT for any root that is none of the three dialects.
    static TemplateFormat GetTemplateFormat(const XML::Node& root);

    // Only the sources construct a document. ERR_UNKNOWN when the output
    // font table cannot start FreeType.
    Document(DocumentType type, const Options& options);
    // Drops every page's tokenizer, first to last, then the members.
    virtual ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // Each source releases its cached resources (fonts, images, forms).
    virtual void FlushResources() = 0;
    // Takes the new options. A change of KeepOrigFontNames empties the output
    // font table (its ids become invalid); a change of a setting that
    // changes what layout analysis makes drops every page's tokens and
    // empties the token box cache. Other changes keep both.
    virtual void SetOptions(const Options& options);

    bool IsOCRDocument() const { return OCRDocument; }
    PageNumber GetPagesNum() const { return static_cast<PageNumber>(Pages.size()); }
    // Page n, the same object on every call; ERR_OUT_OF_RANGE for 0 or a page
    // past the last.
    Page::Ptr GetPage(PageNumber n) const;
    // Page::Flush with the same values on every page, first to last.
    void FlushAllPages(bool flushDrawing, bool dropTokenizer);
    bool IsCustSpreadsheetModeEnabled() const { return CustSpreadsheetMode; }

    // Selection. The operations that change or read the rectangles refuse to
    // run in the custom spreadsheet mode (ERR_OBJ_NOT_SUPPORTED_OPERATION);
    // invalid pages fail with ERR_WRONG_PARAM, extra value the page, as each
    // says. A page counts as selected when it has an entry, however many
    // rectangles it holds.
    PageSelections GetSelection(const PageNumber page) const;
    // Creates the page's entry (also for an empty list) and replaces its
    // rectangles. ERR_WRONG_PARAM for 0 or a page past the last.
    void SetSelection(const PageNumber page, const PageSelections& list);
    // One whole-page rectangle, measured as displayed. ERR_WRONG_PARAM for 0,
    // ERR_OUT_OF_RANGE for a page past the last.
    void SelectPage(const PageNumber page);
    void SelectAllPages();
    // ERR_WRONG_PARAM for 0.
    void ClearSelection(const PageNumber page);
    void ClearAllSelections();
    // Allowed in the custom spreadsheet mode. ERR_WRONG_PARAM for 0.
    bool IsAnythingSelectedOnPage(const PageNumber page) const;
    bool IsAnythingSelected() const { return !Selections.empty(); }
    unsigned int GetNumberOfSelectedPages() const { return static_cast<unsigned int>(Selections.size()); }

    // Sets the selection mark (Token::bActive) of every non-empty token that
    // lies in a rectangle of its page, on `page` or, for 0, on every selected
    // page; marks are never cleared here. ERR_INCONSISTENCY for a selected
    // page with a rectangle but without tokenizer (marks set before stay).
    void MarkAllSelectedTokens(const PageNumber page);
    // Clears the selection mark of every token of every page that has a
    // tokenizer.
    void UnMarkAllSelectedTokens() const;
    // The boxes of the page's text, image and control tokens, from the cache
    // or from a fresh drawing of the page (the tokens are dropped afterwards,
    // also when the drawing fails). ERR_WRONG_PARAM for 0 or a page past the
    // last; ERR_NOT_INITIALIZED without a drawer.
    void GetTokenInfos(const PageNumber page, TokenInfos& infos, ProgressMonitor* monitor);
    // Those of GetTokenInfos that lie in one of the page's rectangles; empty
    // without drawing for a page without selection.
    void GetSelectedTokenInfos(const PageNumber page, TokenInfos& infos, ProgressMonitor* monitor);
    void ClearPageTokenInfos(const PageNumber page) { TokenInfosCache.erase(page); }
    // Whether the token ranges (a1, a2) and (b1, b2) overlap the selection
    // ranges (s1, s2) and (t1, t2), each strictly: ranges that only touch do
    // not overlap.
    static bool TokenIsSelected(double a1, double a2, double b1, double b2, double s1, double s2, double t1, double t2);

    // Turns the page's rectangles by `angle` (a multiple of 90) clockwise,
    // measured on its current displayed size; a page without entry is left
    // alone. ERR_OUT_OF_RANGE for a page the document lacks, ERR_WRONG_PARAM
    // (extra value the angle) for another angle.
    void RotateSelectionClockwise(const PageNumber page, unsigned int angle);
    // The same on the displayed width and length given.
    void RotateSelectionClockwise(const PageNumber page, double width, double length, unsigned int angle);

    // Custom spreadsheet mode: page ranges sharing one structure record
    // (Page::CSData), the automatic first structure, and the column and row
    // lines calculated from the content. Implemented in
    // DocumentCustSpreadsheet.cpp. While the mode is on every page has a
    // record, the pages of a range are a maximal run of pages pointing to the
    // same record, and the selection follows the structures.

    // The first structure EnableCustSpreadsheetMode builds from the
    // selection; any value above ForecastOneRange acts as ForecastEachPage.
    enum CustSpreadsheetForecastType : std::int32_t {
        ForecastNone = 0,         // every page a skipped range of its own
        ForecastSimilarPages = 1, // runs of consecutive similar selected pages
        ForecastOneRange = 2,     // all selected pages, which must be consecutive
        ForecastEachPage = 3,     // every selected page a range of its own
    };

    // Saves the selection (selecting every page when it is empty), builds the
    // structures with a table band around each range's selection and its
    // column lines, and makes the selection follow them. Nothing when the
    // mode is on. Any failure switches the mode off again, restores the
    // selection and is passed on (ERR_ABORTED for a cancel).
    void EnableCustSpreadsheetMode(const CustSpreadsheetForecastType forecast, ProgressMonitor* monitor);
    // ClearCSStructs and the saved selection back; nothing when off.
    void DisableCustSpreadsheetMode();
    // Builds the records and switches the mode on. ERR_INCONSISTENCY when on;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION for ForecastOneRange over pages that do
    // not follow each other.
    void CreateCSStructs(const CustSpreadsheetForecastType forecast);
    // Switches the mode off and drops every page's record and row lines; the
    // selection stays. ERR_INCONSISTENCY when off.
    void ClearCSStructs();

    // Range operations: ERR_OBJ_NOT_SUPPORTED_OPERATION when the mode is off;
    // ERR_WRONG_PARAM (extra value the page) for a page the document lacks.
    PageRange GetPageRange(const PageNumber page) const;
    bool IsPageFirstInRange(const PageNumber page) const;
    bool IsPageLastInRange(const PageNumber page) const;
    // The pages of `target` join the range of `source`, which lies inside
    // target or next to it (ERR_WRONG_PARAM otherwise, and for a target of
    // source alone).
    void CopyPageStructure(const PageNumber source, const PageRange& target);
    // Takes pages of one range out of it, as one range with a copy of the
    // structure or as skipped pages of their own; false, nothing changed,
    // when they are the whole range.
    bool ExcludePagesFromTheRange(const PageRange& pages, bool keepStructure);
    // Page::OptimizeStructure on each range; true when any changed.
    bool OptimizePageStructure(bool optimizeSections);
    // The selection of the page's range becomes the rectangles of its tables
    // (neighbouring rectangles of equal extent merged). ERR_OUT_OF_RANGE for
    // a page the document lacks.
    void UpdateSelectionAfterCSEdit(const PageNumber page);

    // Column lines through the spreadsheet writer's analysis: every table
    // section of a range, or of every range for range.first 0; one section
    // of a range; the range's even-page shift. ERR_INCONSISTENCY
    // (RecalculateVertLinesShift: ERR_WRONG_PARAM) when `range` is not
    // exactly one range; the selection marks of all tokens are cleared
    // afterwards.
    void RecalculateVertLines(const PageRange& range, bool wholeWidth, ProgressMonitor* monitor);
    void RecalculateVertLines(const PageRange& range, const std::size_t section, bool wholeWidth,
                              ProgressMonitor* monitor);
    // ERR_WRONG_PARAM also for a range of one page.
    void RecalculateVertLinesShift(const PageRange& range, ProgressMonitor* monitor);
    void ClearVertLinesHitCounts();
    // The row lines of `page` for the listed sections (all when empty):
    // the page's custom lines while the range uses them, else its automatic
    // ones; lines inside the listed bands are replaced. With custom row lines
    // `params` holds one record per listed section (ERR_WRONG_PARAM
    // otherwise); a listed index past the sections or given twice is
    // ERR_WRONG_PARAM. `useCurrentTokens` works on the sequential tokens the
    // page's tokenizer holds; otherwise the page is drawn and analysed anew.
    // No mode check.
    void CalcPageSectHorLines(const PageNumber page, std::vector<std::size_t> sections,
                              Page::HorLineCustCalcParams params, const bool useCurrentTokens,
                              ProgressMonitor* monitor);

    std::vector<Page::Ptr> Pages;
    // The document consists of scanned page images (never without OCR engine).
    bool OCRDocument = false;
    DocumentType Type;
    std::shared_ptr<Draw> Drawer;
    FontTrackers OutputFonts;
    bool CustSpreadsheetMode = false;
    // Set by the word-processor writer for a whole CAD (or other) conversion.
    bool CADConversion = false;
    bool NonCADConversion = false;
    // Per page converted, the writers' copies of LinesToRTF and ImagesToBkgrnd.
    bool LinesToOutput = false;
    bool ImagesToBackground = false;
    // Content of the page being drawn must go into its background picture.
    bool BackgroundPicture = false;
    // Running header and footer texts found by the word-processor writer.
    std::vector<std::u16string> HeaderTexts;
    std::vector<std::u16string> FooterTexts;
    std::map<PageNumber, PageSelections> Selections;
    // The selection as it was when the custom spreadsheet mode started.
    std::map<PageNumber, PageSelections> SavedSelections;
    std::map<PageNumber, TokenInfos> TokenInfosCache;
    std::wstring SearchText;
    bool SearchMatchCase = false;
    bool SearchWholeWords = false;
    PageNumber SearchStartPage = 1;
    unsigned int SearchHitIndex = 0;
    Options ConvOptions;
    // How dates in the text are read: 3 reads them day first (D/M/Y); 2, the
    // value at construction, month first.
    std::uint8_t DateMode = 2;

private:
    // ERR_OBJ_NOT_SUPPORTED_OPERATION raised at `function` in the custom
    // spreadsheet mode.
    void RefuseInCustomMode(const char* function, unsigned line) const;
};

} // namespace VUD
} // namespace Corvanta
