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
#include "converter/SkippedContent.h"
#include "converter/TokenInfo.h"
#include "converter/Types.h"
#include "converter/XML/Doc.h"
#include "converter/XML/Node.h"
#include "converter/output/PDF2Image.h"

#include <cstdint>
#include <functional>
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
        TF_Unknown = 0,    // never returned
        TF_7_0_CL = 1,     // root "Template"
        TF_7_0_Server = 2, // root "Quorlan" with a child "Parameters"
        TF_8_0 = 3,        // root "VUD", attribute Version "8.0"
    };

    // A new document with the root "VUD" (Version "8.0"); `root` is set to it.
    static XML::Doc CreateVUDDocAndNode(XML::Node& root);
    // Appends a "VUD" element (Version "8.0") to `parent` and returns it.
    static XML::Node CreateVUDNode(XML::Node& parent);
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

    // Opens a second document of the same source, with the options this one
    // has now and none of its other state, for converting pages on another
    // thread; may be called on any thread, also while this document is in
    // use. Empty when the source cannot be opened again exactly as this
    // document reads it (a changed document, a source that is no file).
    using Reopener = std::function<std::unique_ptr<Document>()>;
    virtual Reopener GetReopener() const { return Reopener(); }
    // The file the document was read from, as the system names it; empty
    // for a source that is no file. No conversion writes to it
    // (converter/OutputStaging.h).
    virtual std::string GetSourceFilePath() const { return std::string(); }
    // Takes the new options. A change of KeepOrigFontNames empties the output
    // font table (its ids become invalid); a change of a setting that
    // changes what layout analysis makes drops every page's tokens and
    // empties the token box cache. Other changes keep both.
    virtual void SetOptions(const Options& options);

    bool IsOCRDocument() const { return OCRDocument; }
    PageNumber GetPagesNum() const { return static_cast<PageNumber>(Pages.size()); }
    // Page n, the same object on every call (until DropPage); ERR_OUT_OF_RANGE
    // for 0 or a page past the last.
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

    // Which RTF writer ConvertToRTF uses.
    enum RTFFormat : int {
        RTF_Simple = 0,   // the simple RTF writer
        RTF_Standard = 1, // the word-processor writer, flowing
        RTF_Frames = 2,   // the word-processor writer, positioned frames
    };
    // Which DOCX layout ConvertToMSWord2007 writes.
    enum MSWord2007Format : int {
        MSWord2007_Standard = 0,
        MSWord2007_Frames = 1,
    };
    // How ConvertToMSExcel21 finds the table.
    enum MSExcel21Format : int {
        MSExcel21_Auto = 0,
        // Automatic over a one-range custom structure of the selected pages.
        MSExcel21_OneRange = 1,
    };

    // Whether a conversion may replace files that stand under its output
    // names (converter/OutputNames.h); false at construction, and kept for
    // every later conversion until changed. Without it an existing output
    // is refused (ERR_FILE_CREATE for page files, else ERR_FILE_SAVE; error
    // number EEXIST, the existing paths in the description).
    void SetReplaceExistingOutput(bool replace) { ReplaceExistingOutput = replace; }
    bool GetReplaceExistingOutput() const { return ReplaceExistingOutput; }

    // Conversion entry points: each checks the document's state, in this
    // order where it applies: an OCR engine (searchable PDF only,
    // ERR_FEATURE_NOT_AVAILABLE); the custom spreadsheet mode
    // (ERR_OBJ_NOT_SUPPORTED_OPERATION where the format refuses it, and for
    // the previews when it is off); a selection (ERR_NO_SELECTION); the
    // document type (searchable PDF only). A failed check changes nothing and
    // creates no file. Then the output names (GetOutputNames) are checked and
    // staged (OutputStaging: the source is never an output, existing names
    // are refused unless replacing is allowed), the writer of the format
    // converts the selected pages into the staging folder, and only a
    // conversion that succeeded puts its files in place; after a failure or a
    // cancel every existing file is as it was and no new one is left.
    // Options an entry point sets for its format are put back however the
    // conversion ends, and the writer's error, cancel included, passes
    // through.
    void ConvertToText(const std::wstring& path, ProgressMonitor* monitor);
    // The text of the selected pages into `text`; no file.
    void ConvertToText(std::wstring& text, ProgressMonitor* monitor, void* unused);
    void ConvertToRTF(const std::wstring& path, ProgressMonitor* monitor, RTFFormat format);
    void ConvertToMSWord2007(const std::wstring& path, ProgressMonitor* monitor, MSWord2007Format format);
    // With RotatedCharsToBkgrnd on.
    void ConvertToOOoWriter(const std::wstring& path, ProgressMonitor* monitor);
    // With RotatedCharsToBkgrnd on and, without an OCR engine,
    // ConvertImagePages on.
    void ConvertToMSPowerPoint2007(const std::wstring& path, ProgressMonitor* monitor);
    // DXF, or DWG when `dwg`; `variant` picks the true-colour kind. Vector
    // graphics go to the drawing as lines, nothing to a background picture,
    // no page to character recognition, no links, no shadings or tilings.
    void ConvertToACAD(const std::wstring& path, bool dwg, bool variant, ProgressMonitor* monitor);
    // With RotatedCharsToBkgrnd on.
    void ConvertToOOoImpress(const std::wstring& path, ProgressMonitor* monitor);
    // With RotatedCharsToBkgrnd on.
    void ConvertToHTML(const std::wstring& path, ProgressMonitor* monitor);
    void ConvertToXMLDocument(const std::wstring& path, ProgressMonitor* monitor);
    // Every argument goes to the image writer unchanged; it checks them.
    void ConvertToImages(const std::wstring& folder, const std::wstring& baseName, ProgressMonitor* monitor,
                         PDF2Image::ImageFormat format, bool grayscale, bool htmlIndex, unsigned short dpi,
                         unsigned int height, unsigned int width, Options::ImageQuality quality,
                         unsigned int frameDelay);
    // The spreadsheet entry points run in the custom spreadsheet mode too
    // and leave no token marked as selected, however they end.
    void ConvertToCSV(const std::wstring& path, ProgressMonitor* monitor);
    void ConvertToMSExcel2007(const std::wstring& path, ProgressMonitor* monitor);
    void ConvertToOOoCalc(const std::wstring& path, ProgressMonitor* monitor);
    // Format 1 outside the mode builds a one-range structure over the
    // selected pages for the conversion (ERR_OBJ_NOT_SUPPORTED_OPERATION for
    // pages that are not contiguous) and leaves the mode off and the
    // selection as it was, however it ends. Other formats than 0 and 1 do
    // nothing.
    void ConvertToMSExcel21(const std::wstring& path, ProgressMonitor* monitor, MSExcel21Format format);
    // Custom spreadsheet mode only: the CSV text or the cells of `range`
    // ((0, 0): all), no file.
    void ConvertToCSVPreview(std::wstring& text, ProgressMonitor* monitor, const PageRange& range);
    void ConvertToTablePreview(Table& table, ProgressMonitor* monitor, const PageRange& range);
    void ConvertToXMLSpreadsheet(const std::wstring& path, ProgressMonitor* monitor);
    // Needs an OCR engine, which this system lacks: ERR_FEATURE_NOT_AVAILABLE.
    void ConvertToSearchablePDF(const std::wstring& path, ProgressMonitor* monitor);

    // Conversion templates: the custom spreadsheet structure of the whole
    // document as XML. SaveTemplate appends a "Spreadsheet" element to
    // `node` with one "PageGroup" per range (runs of plain skipped one-page
    // ranges as one group), each with its "PageRange" text, properties and
    // sections; `all` also writes values equal to their defaults. It changes
    // nothing; ERR_OBJ_NOT_SUPPORTED_OPERATION outside the mode,
    // ERR_WRONG_PARAM for an invalid node, ERR_INCONSISTENCY (extra value the
    // page) for a page without range record, before anything is written.
    void SaveTemplate(XML::Node& node, bool all, ProgressMonitor* monitor) const;
    // Loads a template of any of the three dialects into the custom
    // spreadsheet mode: true when loaded, the mode then on with the
    // selection following the structure. False, nothing changed, for a
    // current template without "Spreadsheet". ERR_WRONG_PARAM for an invalid
    // root; ERR_WRONG_FORMAT for a malformed template (extra value the
    // offending page or top where there is one). A load that fails, by an
    // error, a cancel or false, leaves the document exactly as it was: the
    // mode, every range's structure, the pages' row lines and rotations,
    // the selection and the saved selection.
    bool LoadTemplate(const XML::Node& root, ProgressMonitor* monitor);
    // The older dialects: one table over the selected pages (all when none
    // is), which must follow each other (ERR_OBJ_NOT_SUPPORTED_OPERATION),
    // from the column list and properties of the root's "ExcelParams"
    // ("Template" roots; ERR_WRONG_FORMAT without) or "Parameters" ("Quorlan"
    // roots; ERR_WRONG_PARAM without). False without a column list.
    bool LoadTemplate_7_0_CL(const XML::Node& root, ProgressMonitor* monitor);
    bool LoadTemplate_7_0_Server(const XML::Node& root, ProgressMonitor* monitor);
    // No dialect leads here: false, nothing read.
    bool LoadTemplate_7_0_VORN(const XML::Node& root, ProgressMonitor* monitor);
    // Custom spreadsheet mode: the range of `page` takes one common rotation,
    // the page's, after the page's automatic rotation detection when it is
    // due. A page the detection turns has its saved selection turned with
    // it, so that the selection still covers the same content when the mode
    // ends.
    void SettleRangeRotation(Page& page, ProgressMonitor* monitor);

    // Text search over the tokens of the pages, tokenized with the default
    // options. Search finds the next hit of `text` from `page` onwards, page
    // after page with wrap-around, and returns its page and rectangle; the
    // caller continues by passing back the page returned. A search ends with
    // one call that returns false (the state is then reset and `page` is the
    // start page again); an empty text returns false and changes nothing.
    // Other text or flags than the running search's start a new search from
    // `page`. ERR_OUT_OF_RANGE (extra value the page) for 0 or a page past the
    // last, before anything changes; errors of drawing and analysis, cancel
    // included, pass through.
    bool Search(PageNumber& page, const std::wstring& text, bool matchCase, bool wholeWords, ProgressMonitor* monitor,
                double& left, double& top, double& right, double& bottom);
    // Ends the running search and clears every page's hits.
    void ResetSearch();
    // How many pages the running search has visited up to `page`.
    int GetProgressValue(PageNumber page) const;
    // Computes the page's hits unless they are loaded: draws and analyses the
    // page with default options and a whole-page selection of this page
    // alone. Options and selection map are restored and the page's tokens
    // dropped however it ends; a failure leaves the hits unloaded.
    // ERR_OUT_OF_RANGE for a page the document lacks, ERR_NOT_INITIALIZED
    // without a drawer.
    void LoadPagePOIs(PageNumber page, const std::wstring& text, bool matchCase, bool wholeWords,
                      ProgressMonitor* monitor);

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

    // Null where a source that builds its pages when first asked for them
    // (MakePage) has not built one yet.
    mutable std::vector<Page::Ptr> Pages;
    // Page n, for a source that builds its pages only when they are asked
    // for (a page worker's document); null for every other source.
    virtual Page::Ptr MakePage(PageNumber n) const
    {
        (void)n;
        return nullptr;
    }
    // The conversion is done with page n: a source that builds its pages
    // when asked drops it (and its selection), to build it again if asked
    // again; others keep it.
    virtual void DropPage(PageNumber n) { (void)n; }
    // Nothing holds page n now but the document: a source that builds its
    // pages when asked lets it go where building it again gives it as it
    // stands (Page::CanBeBuiltAgain), keeping its selection, its cached
    // token boxes and what the conversions found of it (KeepPageState);
    // others, and a document holding all its pages, keep it.
    virtual void PageDone(PageNumber n) { (void)n; }
    // Builds every page not built yet, and keeps all pages from then on:
    // for what works on the pages as one list (the custom spreadsheet
    // structure, templates, page edits).
    void HoldAllPages();
    bool HoldsAllPages() const { return AllPagesHeld; }
    // What a page let go keeps of the conversions' findings, and puts back
    // when it is built again: its rotation as turned, whether that is
    // settled, and its kind; one byte a page.
    void KeepPageState(const Page& page);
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
    // What the source could not read and the conversions left out.
    SkippedContent Skipped;
    std::wstring SearchText;
    bool SearchMatchCase = false;
    bool SearchWholeWords = false;
    PageNumber SearchStartPage = 1;
    unsigned int SearchHitIndex = 0;
    Options ConvOptions;
    // How dates in the text are read: 3 reads them day first (D/M/Y); 2, the
    // value at construction, month first.
    std::uint8_t DateMode = 2;
    bool ReplaceExistingOutput = false;

private:
    // KeepPageState's record by page: 0 for none, else 1 + the quarter
    // turns (bits 1-2), settled (bit 3) and the kind (bits 4-5: unknown,
    // image, text).
    mutable std::vector<std::uint8_t> KeptPageStates;
    bool AllPagesHeld = false;
    // Puts back what KeepPageState kept of page n.
    void RestorePageState(Page& page) const;
    // ERR_OBJ_NOT_SUPPORTED_OPERATION raised at `function` in the custom
    // spreadsheet mode.
    void RefuseInCustomMode(const char* function, unsigned line) const;
};

} // namespace VUD
} // namespace Corvanta
