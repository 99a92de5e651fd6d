#pragma once
// The word-processor, presentation and CAD writer: one object performs one
// whole conversion of the selected pages of a conversion document, in its
// constructor, and is deleted at once.
//
// The run: argument checks, template check, the output opened (a DOCX
// package at the output path, guarded by outputRemover until it is complete;
// an RTF body gathered in memory or in a disk buffer), then every selected
// page in ascending number through page preparation (draw, mark, layout
// analysis, token positions, margins, the page's opening in the format) and
// the page body (the token loop that hands every block to its writer, the
// page end of the format), and last the closing step that assembles the file.
// Progress: page n reports 4n-4 and 4n-3 while it is prepared and 4n-2 and
// 4n-1 in its body, on a range of 0 to 4 x the selected pages; a cancel ends
// the run with ERR_ABORTED. Any failure leaves nothing behind: the package
// output and the disk buffers are removed by their guards, the RTF file is
// created only at the end and removed when its assembly fails.
//
// The run's source files: PDF2Document.cpp (the run, closing steps and
// handlers), PDF2DocumentPage.cpp (page preparation and the page body),
// PDF2DocumentDOCX.cpp (DOCX package, sections, runs, text boxes and the
// archive members), PDF2DocumentRTF.cpp (RTF document assembly).
//
// Drawing shapes are written by PDF2DocumentShapes.cpp (ShapesToRTF),
// pictures by PDF2DocumentPictures.cpp (PutBitmapToRtfDocx), running headers
// and footers are found by PDF2DocumentHeadFoot.cpp (CalcHeadersFooters).
// Ruled and layout tables are written by
// PDF2DocumentTables.cpp, column paragraphs by PDF2DocumentColumns.cpp, text
// boxes and word art by PDF2DocumentTextBoxes.cpp. Paragraphs (Word_RTF_ParagraphNew,
// PDF2DocumentParagraph.cpp) and run text (PDF2DocumentRuns.cpp) are written
// in RTF and DOCX. PDF2DocumentODT.cpp holds the OpenDocument text styles,
// paragraphs and package parts; PDF2DocumentPPTX.cpp the presentation parts,
// slides, text boxes and runs. PDF2DocumentDXF.cpp holds the CAD pages: one
// drawing file per page.

#include "converter/ClipPoint.h"
#include "converter/ImageRect.h"
#include "converter/Layout/Iterator.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Options.h"
#include "converter/OutputNames.h"
#include "converter/Shape.h"
#include "converter/Types.h"
#include "converter/Util/Archive.h"
#include "converter/Util/File.h"

#include <array>
#include <fstream>
#include <list>
#include <set>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class FontTracker;
class Page;
class ProgressMonitor;
class ProgressMonitorWrapper;
class Token;
struct DrawnTableCell;
struct DrawnTableToken;
struct LayoutTable;
struct ParagraphRuns;

// The character scale in percent that makes a run of `charCount`
// characters in `fontSize` half-points fit `width` points, for the scale
// `scale` the run needs; `upLimit` caps expansion, `gap` is the spacing per
// character that readers add.
int CharScaleX(double scale, int fontSize, int charCount, bool isNumber, int upLimit, double width, double gap);
// Whether a line that ends with the text `before` and a line that starts
// with the text `after` join without a blank when their paragraph is
// flowed: Chinese and Japanese are written without blanks between words,
// and a line end between two of their letters (ideographs, kana, their
// punctuation and full-width forms) ends no word. Korean sets blanks
// between words, and its line ends are word ends.
// The writers set a zero-width space (U+200B) there instead of a blank,
// which readers do not show but may break the line at, where the source's
// line ended: a reader that must move a letter that may not start a line
// down with the one before it otherwise breaks a letter earlier.
bool JoinsWithoutBlank(const std::u16string& before, const std::u16string& after);
// Widens and lengthens a page of `width` x `length` points to what every
// line of the active text of the chain from `first` needs on it with the
// margins given in points (PDF2Document::FitPageToTextLines).
void FitPageToTextLines(const Token* first, double marginTop, double marginBottom, double marginRight, int& width,
                        int& length);
// 100 / (charCount x gap / width + 1).
double dDifMin0(double gap, int charCount, double width);
// Sorts ints in descending order: the second minus the first.
int compare1(const void* a, const void* b);
// Whether s from `offset` equals t.
bool bCheckStr(const char* s, int offset, const char* t);
// A hyperlink target as RTF field-instruction text: backslash and braces
// escaped, a double quote as %22, control characters dropped, the rest above
// 126 as Unicode escapes.
std::string RTFFieldTarget(const std::wstring& url);

// Where RTF bytes written so far end: inside a control word (a backslash,
// letters and an optional signed number) or not. Text written right after
// a control word needs a blank between them when it starts with a letter,
// a digit, a hyphen or a blank, else a reader takes the text's first
// characters as part of the word ("\pard" and "st" read as "\pardst") or
// its blank as the delimiter.
class RTFControlWordEnd {
public:
    void Feed(char c);
    void Feed(const char* bytes, std::size_t size);
    // Whether text starting with `next` needs a blank before it here.
    bool NeedsDelimiter(char next) const;
    // The same after the bytes `written` (the last ones of a body: a
    // control word is far shorter than the bytes a caller passes).
    static bool NeedsDelimiter(const std::string& written, char next);

private:
    enum State { Text, Backslash, Letters, Sign, Digits };
    State m_state = Text;
};

// The opening of a PPTX slide (declaration, root, shape tree and its group
// properties) and its closing.
void AddSlideBegPPT2007(std::iostream& out);
void AddSlideEndPPT2007(std::iostream& out);

// Writes the XML declaration and the start tag of the WordprocessingML root
// element `root` ("document", "hdr", "ftr") with the namespaces of the
// package's parts.
void AddDocxXmlHdr(std::ostream& out, const std::wstring& root);

// A disk buffer: a file created exclusively in the engine's temporary
// folder, opened for reading and writing in binary mode with the "C"
// locale, and removed when the buffer goes (the stream is closed first).
struct DiskBuffer {
    std::fstream stream;
    std::wstring path;
    // Creates the file and opens it; false, with nothing left behind, when
    // the file cannot be made or opened.
    bool Open(const std::wstring& prefix, const std::wstring& extension);
    bool IsOpen() const { return stream.is_open(); }
    // Flushes and closes; ERR_FILE_IO when data could not be written.
    void Close();
    ~DiskBuffer();
};

class PDF2Document {
public:
    // The output type.
    enum ConversionType {
        CT_RTF = 0,
        CT_RTF_Frames = 1,
        CT_DOCX = 2,
        CT_DOCX_Frames = 3,
        CT_DXF = 4,
        CT_DXF_RGB = 5,
        CT_DWG = 6,
        CT_DWG_RGB = 7,
        CT_PPTX = 8,
        CT_ODT = 9,
    };

    // Converts the selected pages of `doc` into the file `path`.
    PDF2Document(Document* doc, const ConversionType type, const std::wstring& path, ProgressMonitor* monitor);
    ~PDF2Document();
    PDF2Document(const PDF2Document&) = delete;
    PDF2Document& operator=(const PDF2Document&) = delete;

    // The body streams: the disk buffer while its file is open, else the
    // memory stream.
    std::iostream& GetRTFStream();
    std::iostream& GetDOCXDocumentStream();
    std::iostream& GetODTBodyStream();
    // The OpenDocument text's automatic styles, which the package writes
    // before the body although every page adds its own (paragraph, text,
    // section and page styles of some 30 KB a page of running text): the
    // disk buffer while its file is open (a document the body goes to disk
    // for), else the memory stream. A long document then keeps no style in
    // memory, whatever its page count.
    // Opens the styles' disk buffers (OpenODT does for a document whose
    // body goes to disk); a buffer whose file cannot be made leaves its
    // styles in memory.
    void BufferODTStylesOnDisk();
    std::iostream& GetODTStylesStream() { return Buffered(odtStylesDiskBuf, odtStylesStream); }
    std::iostream& GetODTAutoStylesStream() { return Buffered(odtAutoStylesDiskBuf, odtAutoStylesStream); }
    std::iostream& GetODTTextStylesStream() { return Buffered(odtTextStylesDiskBuf, odtTextStylesStream); }
    std::iostream& GetODTSectionStylesStream() { return Buffered(odtSectionStylesDiskBuf, odtSectionStylesStream); }

    // Package archive access: one entry open at a time.
    void OpenArchive(const std::wstring& path);
    void OpenFileArchive(const std::wstring& name);
    void WriteArchive(const std::string& bytes);
    void WriteNArchive(const char* bytes, unsigned long count);
    void WriteNArchive(std::istream& stream, int offset, unsigned long count);
    void CloseFileArchive();
    void AddFileArchive(const std::wstring& name, const std::wstring& filePath);
    void AddFileArchive(const std::wstring& name, const char* bytes, unsigned long count);
    void CloseArchive();

    // DOCX building blocks.
    void DocxStreamsInitialFilling(bool& useDiskBuf, const std::wstring& path);
    void AddDocxHeadFootBeg(std::ostream& out, const std::wstring& root);
    void AddEmptyParDOCX(int left, int line, bool columnBreak, int alignment);
    // The paragraph that carries a section (withParagraph) holds nothing of
    // the flow, so it is one point high (kAnchorParTwips): a line of its own
    // would move what follows down, and at a page's foot a column section's
    // end onto the next page, its drawings with it.
    void AddSectDOCX(int section, bool withParagraph);
    void CalcColWidth(int col, int section, int& width, int& space);
    int iDistBetweenCols(int col, int section);
    // The columns of column section `section` (0-based) of the page's
    // tokenizer; ERR_INCONSISTENCY when it or its column `col` is missing.
    const std::vector<Tokenizer::Column>& ColumnSection(int section, int col) const;
    double CalcPageMargins(Token* first);
    // `spaceMode`: -1 a blank before the token, 0 nothing, kJoinAfter a
    // zero-width break after it, any other a blank after it.
    static constexpr int kJoinAfter = 2;
    void PutTokenTextDOCX(std::ostream& out, Token* token, const std::string& pending, double scale, int vertShift,
                          int spaceMode, bool columnBreak, bool collapseSpaces, int headFootMark);
    std::ostream& AddTextBoxDOCX(std::ostream& out, float left, float top, float right, float bottom, int lineTwips,
                                 Token* token, double scale, int headFootMark);
    void ProcessAnchorParShapes(Iterator<ShapeRecords>& shapes, int yLimit, bool docx, Token* token);
    void InsertAnchParShapesDOCX();
    void CalcCompressionForPPT(Token* first);
    void ReplaceInvalCharsWithOCR();
    void RestoreTokensAfterOCR(Token* saved);

    // Run text (PDF2DocumentRuns.cpp).
    // The width in points that the word processor gives the token's text,
    // measured in the output fonts and cached in the token.
    double Experimental_GetTokenLengthInWord(Token* token);
    // The letter spacing in twips for the blank written after `token`
    // (in the font of its last character) that makes the blank no wider
    // than the gap to the next token of its row; kBlankFitsGap when the
    // blank as the token's last run writes it, at `scale` percent and
    // `spacing` twips, fits the gap (a run stretched to a wide cell would
    // give its blank that stretch, and the line would wrap).
    static constexpr int kBlankFitsGap = -1000000;
    int NarrowBlankSpacing(Token* token, int scale, int spacing);
    // Letter spacing in twips that, with CharScaleX, gives a run its width.
    double CharSpacingX(double scale, int halfPoints, int charCount, bool flag, Token* token, double coefficient);
    // The width scale (percent, 1 to 600) and letter spacing (twips,
    // truncated, and as computed) that give the runs of `token`, set in
    // `halfPoints` half-points, the width the token has on the page, for the
    // scale `scale` its text needs. One rule for every word-processor
    // format: a line that one of them keeps whole on its line no other
    // wraps.
    struct RunFit {
        int scale = 100;
        int spacing = 0;
        double exactSpacing = 0;
    };
    RunFit FitRunWidth(Token* token, double scale, int halfPoints);
    // The letter spacing in whole twips written for the exact spacing
    // `exact` of a run of `count` letters, never wider than the page's run;
    // `room` is the gap in points before the next token on the run's line
    // (0 for a line's last token).
    static int WholeTwipSpacing(double exact, int count, double room);
    // The half-points in which a run of the token's first font is written.
    int RunHalfPoints(const Token* token) const;
    // The RTF font switch of font `id` (ODT: the run font state); `script`
    // -1 subscript, 1 superscript. True when underlining was switched on.
    bool SetFont(unsigned int id, int script);
    // The token's characters as RTF runs into the RTF body.
    void GetTokenFontPaddedText_Word_RTF(Token* token, bool braced, bool keepTrailingHyphen, bool collapseBlanks,
                                         bool forceFontSwitch);
    // The ODT form of the same walk: the first `n` characters of the token
    // into the ODT paragraph written last, in spans of their text styles.
    void PutTokenTextODT(Token* token, int n, bool forceFontSwitch);
    // Paragraph members (PDF2DocumentParagraph.cpp): a tab stop at the
    // recorded position plus a tab character, RTF and DOCX; the tab run of
    // DOCX; a continuous RTF section after a column section; whether the
    // token's text opens with list numbering.
    void InsertTab(int& tabStopPos, int tabPos, bool dotLeader, int* second);
    void InsertTabDOCX(Token* token, int tabStopPos, int tabPos, bool dotLeader);
    void PutTabDOCX(Token* token);
    bool StartNewSectRTF(Token* token);
    bool bTokenStartsFromListNumbering(Token* token);
    // "\sa" and the space after inserted at `pos` of the RTF body (`second`
    // moves with it); a line break at `pos` unless one is already there.
    void InsertParAfter(int& pos, int& second, int spaceAfter);
    void InsertLineSignRTF(int pos);
    // Members of the family that the run does not call.
    bool bWeakLF() const;
    double ParEndDistToVLnMin(Token* first, Token* last, double x) const;
    void PutTokenTextToBodyDOCX(Token* token, double scale, int vertShift, int spaceMode, bool columnBreak,
                                bool collapseSpaces);
    // The tracker of an output font id; ERR_INCONSISTENCY when there is none.
    std::shared_ptr<FontTracker> TrackerOf(unsigned int id) const;
    // Writes the page's shapes from `from` on in drawing order (PDF2DocumentShapes.cpp): DXF entities
    // when `counter` (the next entity handle) is 0 or more, else DOCX VML to `out` or RTF shapes to
    // the RTF body. Stops before the first record at or above `zLimit` (z-order), below `yEnd`
    // (anchored shapes) or outside the zone (-1 all, 0 body, 1 header, 2 footer, 3 footer only).
    void ShapesToRTF(Iterator<ShapeRecords>& from, int zLimit, int& counter, bool rgb, int yEnd, bool docx,
                     std::ostream& out, int zoneMode, Token* token);
    // Whether shape `r` is drawn in zone `zone` of the page: 1 the header
    // band, 2 the footer band, 3 the footer band outside the header's, any
    // other the body (which leaves out the bands that hold text).
    bool ShapeFitsZone(const Shape& r, int zone) const;
    // Moves what `body` holds from `drawnFrom` to its end (the page's drawings, placed on the page)
    // to `pageStart`, before the page's text (PDF2DocumentShapes.cpp): a reader anchors them to the
    // paragraph that holds them, and the page's first paragraph stays on the page however far its
    // text runs on. Nothing happens unless pageStart < drawnFrom < the end.
    void MoveDrawingsToPageStart(std::iostream& body, long pageStart, long drawnFrom);
    // The header and footer band heights in points, and whether a y (points from the page top) lies
    // in the current page's header or footer band.
    int HeaderSize() const;
    int FooterSize() const;
    bool bYPosFitsHeader(int y) const;
    bool bYPosFitsFooter(int y) const;
    // Records the z-orders of the vector lines that frame the page's usable tables.
    void FillpZordU_Table();
    // Relinks `t` (its current predecessor `tPrev`) between `tAfter` and `tBefore`.
    void MoveToken(Token* t, Token* tPrev, Token* tAfter, Token* tBefore);

    // CAD pages (PDF2DocumentDXF.cpp). The entity buffer is GetRTFStream().
    // One MTEXT entity of `token` at (x, yBase), points with y upwards, in
    // drawing units; `withColor` adds its font's colour (RGB kinds).
    void TokenToMTextDXF(double x, double yTop, double unused, double yBase, int handle, Token* token,
                         bool withColor);
    // One plain TEXT entity, unscaled.
    void TokenToTextDXF(double x, double y1, double unused, double y2, int handle, Token* token);
    // The entities of a CAD page of `width` x `length` points: the
    // background hatch of the RGB kinds, the text tokens of `chain` with the
    // shapes drawn before each, the remaining shapes. `handle` is the next
    // entity handle and counts on.
    void PutCADPageEntities(Token* chain, int& handle, int width, int length);
    // Writes the current page's drawing file: the DXF file, or for the DWG
    // kinds a DXF in the temporary folder turned into the DWG file. A page
    // without entities (a blank page in the standard-palette kinds) is an
    // empty drawing, so that every converted page has its file whatever the
    // palette, as in the other writers a blank page is a page of the output.
    void WriteCADPageFile(const std::wstring& outputPath, int handle, int width, int length);
    // The page file's name (GetPageFileName): the output path's base with
    // ".dxf" or ".dwg" for a document of one page, else with "_" and the
    // page number (DWG: padded to the page count's digits) before it.
    // The naming format of a conversion type (OutputNames.h).
    static OutputFormat NamesFormat(ConversionType type);
    static std::wstring CADPageFileName(const std::wstring& path, bool dwg, unsigned pagesInDocument,
                                        unsigned pageNo);
    // The header template of the kind, its handle seed, units and view set
    // for a page of `width` x `length` points whose last handle is below
    // `handle`.
    std::string CADPageHeader(int handle, int width, int length);
    // Deletes a chain of token copies.
    struct TokenChainDeleter {
        void operator()(Token* first) const;
    };
    void CalcHeadersFooters(ProgressMonitor* monitor, Options::FormConversionMethod method);

    // Running headers and footers (PDF2DocumentHeadFoot.cpp): the band of
    // repeating text at the top (bottom) of the examined pages, as HeaderSize
    // (FooterSize) and the document's header (footer) texts; the band's
    // tokens as text boxes, its pictures, and the DOCX parts of page n.
    void FindHeadFootTokMinPosY(bool header, int minPos, int& pos, int& tol, int pageCount,
                                std::vector<std::shared_ptr<Page>> pages);
    void CalcHeaderOrFooter(bool header, int minPos, int& pos, int tol, int pageCount,
                            std::vector<std::shared_ptr<Page>> pages);
    bool PutTokensToHeadFoot(bool header, Token* first, bool docx, std::ostream& out);
    void PutHeadFootImageInRTFDOCX(bool header, std::list<ImageRect>* images, bool docx, std::ostream& partOut,
                                   std::ostream& partRels, int& partRelCount);
    void WriteHeaderFooterDOCX(std::ostringstream& header, std::ostringstream& footer, unsigned n, int headerRelCount,
                               int footerRelCount, std::ostringstream& headerRels, std::ostringstream& footerRels);

    // Pictures (PDF2DocumentPictures.cpp). Boxes in twips; z the z-order.
    // A picture token as an RTF shape or a DOCX picture run (into `partOut`;
    // header and footer pictures use the part's relationships and counter),
    // clipped by its clip path when it has one. A picture whose bitmap cannot
    // be made writes nothing.
    void PutBitmapToRtfDocx(Token* token, Iterator<std::list<ClipPoint>>& clips, bool docx, int reserved,
                            bool headFoot, std::ostream& partRels, std::ostream& partOut, int& partRelCount);
    void PutImageInRTF(const unsigned char* jpeg, long size, int left, int top, int right, int bottom, int z,
                       bool byParagraph);
    // Stores the JPEG as the next package picture "word/media/imageN.jpeg".
    void AddImageToArchive(const char* jpeg, unsigned long size);
    void AddImageStreamDOCX(int left, int top, int right, int bottom, int relId, std::ostream& out, int z,
                            bool byParagraph);
    void AddImageRelsDOCX(std::ostream& rels, int& counter);
    void AddImageRelsHeadFootDOCX(std::ostream& rels, int& counter);
    void AddImageDOCX(int left, int top, int right, int bottom, int z, bool byParagraph);
    // Moves the picture tokens at the head of the chain before the first
    // token below their top; RestoreTokLinkNext puts the next links back.
    void ReSortPictTokens(Token*& head);
    void RestoreTokLinkNext();
    std::vector<std::pair<Token*, Token*>> savedNextLinks;
    Token* pResortedFirst = nullptr;
    void BreakColParsNew(Token* first, int column, int section);
    // Text boxes and word art (PDF2DocumentTextBoxes.cpp): an RTF text box
    // (shape type 202) of the token's text at the box in twips; a rotated
    // token as word art (RTF shape type 136, or a DOCX text path into
    // docxPageStream); the page's overlapping duplicates as text boxes or
    // word art after the flow, the DOCX ones joined to the last paragraph.
    void ShowTokenInTextBox(int left, int top, int right, int bottom, int zordId, int lineSpacing, Token* token,
                            double scale, bool behind);
    void ShowTokenWordArt(int left, int top, int right, int bottom, int shapeId, Token* token, bool isDocx);
    void TextBoxesToOutput(bool docx);
    // An upright token as a text box at its place on the page (DOCX into
    // `out`, RTF into the RTF stream).
    void PlaceTokenTextBox(Token* token, bool docx, std::ostream& out);
    // The block writers: each returns the last token of its block.
    Token* Word_RTF_ParagraphNew(Token* first, bool frames, int flag, bool pptx, bool docx);
    Token* Word_RTF_TableLooksNew(Token* first, bool frames, int flag, bool pptx, bool docx);
    Token* Word_RTF_ColPar(Token* first, bool frames, int flag, bool pptx, bool docx);
    Token* MSWordTable(Token* first, bool docx);
    // The parts of Word_RTF_TableLooksNew, over the table being written.
    void MeasureLayoutTableToken(LayoutTable& tab, Token* t);
    void OpenLayoutTableRow(LayoutTable& tab, Token* t);
    void OpenLayoutTableFooter(LayoutTable& tab, Token* t);
    void OpenLayoutTableFrame(LayoutTable& tab, Token* t);
    void OpenLayoutTableFlowRow(LayoutTable& tab, Token* t);
    void ContinueLayoutTableRow(LayoutTable& tab, Token* t);
    void WriteLayoutTableToken(LayoutTable& tab, Token* t);
    // The parts of MSWordTable: the paragraphs that bring the flow down to
    // the table's top and the table's opening; one cell's text.
    void OpenDrawnTable(Token* first, bool docx, double top, int indent, const std::vector<std::int32_t>& columns);
    bool WriteDrawnCellText(const std::vector<DrawnTableToken>& rowTokens, double top, double cellLeft,
                            double cellRight, double cellBottom, bool docx);

    // The writer's state. Public so that the building blocks can be driven
    // on their own; nothing outside the run and its tests uses them.
    Token* pPageTokens = nullptr;
    double dMarginLeft = 0.0;
    double dMarginRight = 0.0;
    // The right margin the options give, before a page widens it.
    double dOptionMarginRight = 0.0;
    double dMarginTop = 0.0;
    double dMarginBottom = 0.0;
    double dTopOffset = 0.0;
    // The current page's width and length in whole points as the output
    // gives them: the page's own, or more where a line of its text would
    // not fit on it (FitPageToTextLines). 0 before the first page.
    int iOutputPageWidth = 0;
    int iOutputPageLength = 0;
    bool bFlowMode = false;
    Iterator<ShapeRecords> itShapes;
    int iImageNo = 0;
    int iDocxRelId = 8;
    int iPptShapeId = 2;
    FileAutoRemove outputRemover;
    ArchiveFilePtr pArchive = nullptr;
    unsigned int iCurFontId = 0;
    bool bStrikeOpen = false;
    bool bHyperlinkOpen = false;
    // The font cache of the text measure, emptied at each page start.
    unsigned int uLengthFontId = 0;
    std::shared_ptr<FontTracker> spLengthTracker;
    std::shared_ptr<FontTracker> spLengthNameTracker;
    bool bODT = false;
    int iOverlapDupCount = 0;
    // The page's tokens that the flow writers found drawn over text of
    // their line where no paragraph was open to take them: placed after
    // the flow.
    std::vector<Token*> vDrawnOver;

    // ODT run state: the run font (set from a font tracker), the style
    // counters of the current page, the text the next paragraph begins with,
    // where the style properties added last begin, and the pictures stored.
    std::wstring sCurFontName = L"Times New Roman";
    std::wstring sCurSysFontName = L"Times New Roman";
    double dCurFontSize = 12.0;
    int iCurFontScale = 100;
    double dCurLetterSpacing = 0.0;
    unsigned int curColor = 0xFF000000u;
    bool bCurItalic = false;
    bool bCurBold = false;
    bool bNewOOTextStyle = false;
    int iOOParStyleNo = 0;
    int iOOTextStyleNo = 0;
    std::string sOOParPrefix;
    int iOOStylePropsPos = -1;
    std::vector<std::string> odtPictureEntries;
    // The number of the last ODT frame.
    int iOOFrameNo = 0;
    // The ordinals of the PPTX slides that stored their page picture.
    std::set<int> pptSlidePictures;

    // ODT styles, paragraphs and package parts (PDF2DocumentODT.cpp).
    void AddOOImageStyle();
    void AddOOParStyle(const std::string& attributes, bool flag);
    void InsertOOStyleProperties(const std::string& attributes, bool remember);
    void InsertOOStyleProperties_Tab(double position, bool dotted);
    void AddOOTextStyle();
    void AddOOPar(const std::string& text);
    void InsertOOParText(const std::string& text);
    // A line break at the end of the ODT paragraph written last, once; a
    // blank the line ended with is dropped.
    void InsertOOLineBreak();
    bool InsertOOCharText(char c);
    bool InsertOOCharTextSpan(char c);
    // The page layout "pm" + page of a page of width x length points.
    void AddOOPageLayout(unsigned int page, int width, int length);
    // Widens and lengthens a page of `width` x `length` points (whole
    // points, cut) to what every line of the active text of the chain from
    // `first` needs on it: its line's height below the top margin and above
    // the bottom one, its width within the side margins. Readers wrap a
    // line wider than the page's text area, and set a line that does not
    // fit below it on a page of its own or drop it (a label whose letters
    // are taller than the label, text running to a small page's edge).
    // Never smaller, nor beyond the largest page side.
    void FitPageToTextLines(Token* first, int& width, int& length) const;
    // The column writer writes a column section as the columns of one
    // section of the reader, one after the other with a column break
    // between them, and ends it where its last token is written: the
    // section's text follows one another in the chain, column by column,
    // and its end mark is the last of it written. A section whose text the
    // chain interleaves with other text, whose columns it visits out of
    // order or whose end is never written would leave column breaks in a
    // section of one column, where a reader breaks the page: its tokens
    // become ordinary text of the page. The number of sections so undone.
    static int UndoUnorderedColumnSections(Token* first);
    // The widest text area of a page, in points (65,535 twips):
    // LibreOffice sets the text of a wider one (measured: from about 3,340
    // points on, as on a turned A0 page without margins) a few letters a
    // line, in ODT and in RTF's frames. A wider page's right margin takes
    // the rest.
    static constexpr double kWidestTextArea = 3276.0;
    void CreateManifest();

    // PPTX package parts (PDF2DocumentPPTX.cpp); each writes one entry.
    void CreateDocPropsAppPPT2007();
    void CreateDocPropsCorePPT2007();
    void Create_relsPPT2007();
    void CreateContentTypePPT2007(int slides);
    void CreatePptPresentationPPT2007(int slides, int width, int length);
    void CreatePptPresentationLvlPPT2007(int level, int marginLeft);
    void CreatePpt_relsPresentationPPT2007(int slides);
    // `picture`: the slide stored its page picture "../media/image" + i + ".jpeg".
    void CreateSlides_relsPPT2007(int slide, bool picture);
    // A text box shape at x, y of width x height points, opened in the
    // slide stream; it takes iPptShapeId and advances it.
    void InsertTxtBoxBegPPT2007(int x, int y, int width, int height);
    // Inserts the tab-stop list (positions in units of 100 EMU) at
    // `position` of the slide stream, one position for each tab character
    // written since, in their order. `from` holds where each of those tabs
    // starts (the end of the text before it; 0 at a line start, and for
    // every tab when empty). The stops are written in ascending order, once
    // each, and each tab character becomes as many as it takes to pass the
    // stops between its start and its own stop (a reader moves a tab to the
    // first stop beyond the text before it).
    void InsertTabsPPT2007(int position, const std::vector<int>& list, const std::vector<int>& from = {});
    // The token's text as runs, one per font id; `scale` in percent; `tab`
    // puts a tab character before the first run. `before` is the token
    // written last in the same text box (null for none): on the same line
    // and without a tab, the gap between the two is a blank where the other
    // writers set one.
    void PutTokenTextPPT2007(Token* token, double scale, bool tab, const Token* before);
    // A font size in points as a slide writes it, in hundredths of a point:
    // 1 to 4000 points, the sizes a slide can hold.
    static long long PptxFontSize(double points);
    // A slide's line break in a text of `points` points.
    static void WriteSlideLineBreak(std::ostream& out, double points);
    void AddFileArchive_ODT_StylesXML();
    void AddFileArchive_ODT_ContentXML();

    // Text-flow state.
    bool bFooterFrames = false;
    int iLastLineY = 0;
    int iLastParLineY = 0;
    int iLastFlowKind = 0;
    bool bNoParMark = false;
    double dOOParMarginLeft = 0.0;
    // Tokens that end their output paragraph (the paragraph scan's cuts).
    std::set<const Token*> parEnds;
    Token* pFirstFlowToken = nullptr;
    int iFlowPosY = 0;
    int iPrevFlowPosY = 0;
    double dLastDescent = 0.0;
    double dPrevDescent = 0.0;
    int iCurParId = -1;
    int iCurTableId = -1;
    int iDocxParTextPos = 0;
    int iDocxSectEndPos = -1;
    // Column paragraphs: the first token written as a footer frame since
    // the footer frames began, the top and the deepest position (with their
    // descents) of the current column section, the spacing between its
    // columns (twips), where the RTF body's last "\sb" above 10 stands, and
    // the ODT section numbers (the frame number is iOOFrameNo).
    Token* pFirstFooterFrame = nullptr;
    int iColSectTopY = 0;
    double dColSectTopDescent = 0.0;
    int iColSectBottomY = 0;
    double dColSectBottomDescent = 0.0;
    int iColSpacing = 10;
    int iRtfSbPos = -1;
    // Where the page's first footer frame starts in the RTF body of the
    // flowing flavour, -1 before one.
    long iRtfFooterFramePos = -1;
    // Records a footer frame about to be written into the RTF body.
    void FooterFrameStartsRTF(bool frames);
    int iOOSectNo = 0;
    bool bOOSectOpen = false;
    int iOOSectSpaceBefore = 0;
    bool bFirstSectionDone = false;
    bool bPageSectionDone = false;
    int m_headerRelId = -1;
    int m_footerRelId = -1;
    bool bLinksResorted = false;

    std::stringstream odtAutoStylesStream;
    std::stringstream odtTextStylesStream;
    std::stringstream odtSectionStylesStream;
    std::stringstream odtStylesStream;
    std::stringstream odtBodyStream;
    DiskBuffer odtBodyDiskBuf;
    DiskBuffer odtStylesDiskBuf;
    DiskBuffer odtAutoStylesDiskBuf;
    DiskBuffer odtTextStylesDiskBuf;
    DiskBuffer odtSectionStylesDiskBuf;
    static std::iostream& Buffered(DiskBuffer& buffer, std::stringstream& memory)
    {
        return buffer.IsOpen() ? static_cast<std::iostream&>(buffer.stream) : memory;
    }
    std::ostringstream docxRelsStream;
    std::ostringstream docxPageStream;
    std::ostringstream docxContentTypesStream;
    std::stringstream docxDocStream;
    DiskBuffer docxDocDiskBuf;
    std::stringstream pptSlideStream;
    std::stringstream rtfBodyStream;
    DiskBuffer rtfDiskBuf;
    Document* pDoc = nullptr;
    int iRtfShapeLid = 0;
    std::shared_ptr<Page> spCurPage;
    unsigned int iCurPageNo = 0;

    // A writer for the building blocks alone, on `doc` and its page `page`,
    // with the members at their start values and every stream in the "C"
    // locale; no output is opened.
    PDF2Document(Document* doc, std::shared_ptr<Page> page, ConversionType type);

    // Appends the RTF header (font and colour tables) to `out`.
    void WriteRTFHeader(std::ostream& out);
    // Makes the justified paragraphs of the RTF body (its first `end`
    // bytes) whose lines the writers end with line breaks left-aligned, in
    // place (PDF2DocumentRTF.cpp tells why).
    void LeftAlignJustifiedLinesWithBreaks(std::iostream& body, long end);
    // The RTF font name: Windows-1252 with RTF escapes.
    static std::string RTFFontName(const std::wstring& name);
    // RTF: the words that set font `id` for a run, for its right-to-left
    // and complex-script letters and its double-byte (East Asian) letters
    // as well ("\\rtlch\\afN\\ltrch\\fN\\dbch\\afN\\loch\\fN"): a reader
    // sets letters of those scripts in the associated font, and without
    // one in a default face of its own, other than the one measured.
    static std::string FontWordsRTF(unsigned int id);

private:
    struct RunState;
    // The phases of Word_RTF_ColPar (PDF2DocumentColumns.cpp) over the
    // state of one column paragraph.
    struct ColParState;
    Token* WriteColParPlainText(ColParState& st);
    void MeasureColPar(ColParState& st);
    bool ColParFooterFrame(ColParState& st);
    void OpenColPar(ColParState& st);
    bool ColParDropCapital(ColParState& st);
    void SpaceColPar(ColParState& st);
    void WriteColParHead(ColParState& st);
    Token* WriteColParTokens(ColParState& st);
    void WriteColParGap(ColParState& st, Token* u, Token* v, int X);
    void CloseColPar(ColParState& st, Token* lastWritten);
    // Whether `u`, after `prev`, starts another paragraph than a column
    // paragraph's; the width scale of a token's text.
    bool ColParStopsBefore(const Token* u, const Token* prev);
    double ColParTokenScale(Token* t);
    // The measures of one paragraph, shared by its scan, its properties and
    // its runs.
    struct ParagraphRecord {
        int n = 0;
        int lines = 1;
        int tokens = 0;
        int sumHalf = 0;
        int avgHalf = 0;
        int maxHalf = 0;
        double L = 0.0;
        bool lSet = false;
        double R = 0.0;
        std::array<double, 201> lineRight{};
        int lastLineWidth = 0;
        double lastLineY = 0.0;
        double minSpare = 0.0;
        bool alignedStarts = true;
        bool evenRights = true;
        bool underscore = false;
        int linkLine = -1;
        bool gapOnFirstLine = false;
        int firstLine = 0;
        double D = -1.0;
        double extra = 0.0;
        int W2 = 0;
        bool narrow = false;
        bool rightAligned = false;
        int docxTabPos = 0;
        int rtfTabPos = 0;
        Token* last = nullptr;
        // PPTX: where the tab list goes, its positions (units of 100 EMU)
        // and where each of those tabs starts, the tokens written and the
        // size of the last one.
        int pptTabListPos = 0;
        std::vector<int> pptTabs;
        std::vector<int> pptTabFrom;
        int written = 0;
        double lastWrittenSize = 0.0;
        // PPTX: tokens taken out of the paragraph's box for boxes of their
        // own (see TouchesSmallerNext), written after the box closes.
        std::vector<Token*> pptOwnBoxes;
        // The call, and the measures the steps of Word_RTF_ParagraphNew pass
        // on (lengths in twips).
        bool frames = false, pptx = false, docx = false, odt = false, rtfOut = false, ocr = false;
        double pageWidth = 0.0, pageLength = 0.0; // points
        bool justify = false;
        int W = 0;                // the frame's width
        int T = 0;                // the block's top, from the body's top
        int B1 = 0;               // the first line's baseline, from the body's top
        int Tabs = 0;             // the block's top, from the page's top
        int LS = 0;               // the line spacing
        int minimum = 0;          // the least line spacing of the paragraph's size
        bool overlapping = false; // a single line nearer the text above than its size needs
        int SB = 0;               // the space before
        const char* jc = "left";  // the DOCX alignment
        std::string odtAlign;     // the OpenDocument alignment property
    };
    Token* ScanParagraph(Token* first, ParagraphRecord& rec, double pageWidth);
    // The steps of Word_RTF_ParagraphNew.
    void MeasureParagraph(Token* first, ParagraphRecord& rec);
    bool WriteFooterParagraph(Token* first, ParagraphRecord& rec);
    void OpenParagraph(Token* first, ParagraphRecord& rec);
    void SpaceParagraph(Token* first, ParagraphRecord& rec);
    void WriteParagraphProperties(Token* first, ParagraphRecord& rec);
    void CloseParagraph(ParagraphRecord& rec);
    // A column paragraph as a text box of the slide (PDF2DocumentColumns.cpp):
    // its tokens, smallest left edge, largest baseline, line count, average
    // and first-line sizes in half-points, its column section and column.
    // ODT: the first column's first paragraph gets `before` twips of space
    // before and `after` of space after, in place at iOOStylePropsPos.
    void MoveFirstColumnSpace(int before, int after);
    Token* ColParToSlide(const std::vector<Token*>& tokens, double a, double h, int n, int p, int q, int W,
                         const std::vector<Tokenizer::Column>* columns, int section, int column);
    Token* WriteParagraphRuns(Token* first, ParagraphRecord& rec, bool frames, bool docx, double pageWidth, bool ocr);
    // The steps of WriteParagraphRuns for one run.
    void BreakBeforeRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t);
    void ScaleAndSpaceRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t);
    void WriteRunText(ParagraphRuns& rs, ParagraphRecord& rec, Token* t);
    void BreakAfterRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t);
    void WriteSlideRun(ParagraphRuns& rs, ParagraphRecord& rec, Token* t);
    // A token that a flow writer takes out of its line as drawn over the
    // line's text (see DrawnOverLine), placed on its own at its place on the
    // page where its line's text is written, so that it reads in its place:
    // a text box (DOCX and RTF, where `inParagraph` says a paragraph of the
    // flow is open: an RTF positioned paragraph does not hold one) or a
    // frame (ODT, where the body ends with a paragraph). Elsewhere it waits
    // for the page's end (vDrawnOver).
    void PlaceDrawnOver(Token* token, bool docx, bool inParagraph);
    // PPTX: `token` in a text box of its own at its place on the slide.
    void TokenBoxPPTX(Token* token);
    // ODT: `token` as a frame at its place on the page, joined to the
    // paragraph the body ends with.
    void DrawnOverFrameODT(Token* token);
    bool IsNumber(const Token* token) const;
    double DistToNext(Token* token);
    void Run(ConversionType type, const std::wstring& path, ProgressMonitor* monitor);
    void InitStreams();
    void CheckTemplates(ConversionType type);
    void PreparePage(RunState& run);
    void PageBody(RunState& run);
    // The page background and the pictures it takes (PDF2DocumentPictures.cpp).
    void PageGraphics(RunState& run);
    // The page's header and footer: the preconditions with the empty header
    // and footer, and the pass (PDF2DocumentHeadFoot.cpp).
    void HeadFootPreconditions(RunState& run);
    void HeadFootPass(RunState& run);
    // The zone mode of the body's shapes: 0 on pages with a header and
    // footer zone, else -1 (all).
    int BodyZone(const RunState& run) const;
    void PageEnd(RunState& run);
    void TokenLoop(RunState& run);
    // The RTF page's bookmark, which opens its first paragraph at a line
    // height of one point.
    std::string PageMarkRTF() const;
    Token* DispatchBlock(RunState& run, Token* token);
    void CloseDOCX(RunState& run);
    void CloseRTF(RunState& run);
    void CloseODT(RunState& run);
    void ClosePPTX(RunState& run);
    // CAD runs: the page's tokens copied in drawing order, its entities,
    // its file, and the closing check that some page made a file.
    void CopyCADTokenChain(RunState& run);
    void CADPageBody(RunState& run);
    void CADPageFile(RunState& run);
    void CloseCAD(RunState& run);
    // The token's width in the output fonts, 0 when a font of it has no
    // tracker.
    double DXFTokenLength(Token* token);
    // Opens the ODT package with its stored "mimetype" entry and, for long
    // documents, the body's disk buffer (useDiskBuf false when it fails).
    void OpenODT(bool& useDiskBuf, const std::wstring& path);
    void WriteRTFDocumentSettings(std::ostream& out);
    void CleanUp(RunState& run) noexcept;
    // ERR_FILE_IO when a disk buffer holding a body has failed a write.
    void CheckDiskBuffers() const;
    void AddTemplateToArchive(const std::wstring& resource, const std::wstring& entry);

    std::wstring m_path;
    ConversionType m_type = CT_RTF;
};

} // namespace VUD
} // namespace Corvanta
