#pragma once
// Everything layout analysis knows about one page: the chain of tokens that
// the page's glyphs became, the scratch state of building them, the second
// chain, in reading order, that the writers read, the page's horizontal
// line sorter and the column structure of each table. Every page has at
// most one tokenizer, made by Page::Load and held by the page through a
// shared pointer.
//
// Tokens are separate heap objects owned by the tokenizer: every token
// reachable from pFirst through pNext, and every token reachable from
// pSecondChain. pCurrent and pPrevInStream point into the main chain and own
// nothing. The sections and the line sorter are owned too.
//
// The token primitives (Create1CharToken to iOverlapY) live in
// TokenPrimitives.cpp; the glyph-to-token assembly (AddNewGlyph) in
// TokenizerAssembly.cpp and TokenizerOverlap.cpp; the chain clean-up,
// AddControlToken and FillpZordU in TokenizerCleanup.cpp; the analysis of
// rows, paragraphs and tables (CalculateConversion) in
// TokenizerAnalysis.cpp; the token positions and the reading order in
// TokenizerPositions.cpp, TokenizerVGTable.cpp (word-processor tables)
// and TokenizerCustSpreadsheet.cpp (the custom spreadsheet cells).

#include "converter/Font.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/LineSorter.h"
#include "converter/Layout/Token.h"
#include "converter/Options.h"
#include "converter/Types.h"
#include "converter/VGTable.h"

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUD {

class FontTracker;

class ControlToken;
class ConversionSection;
class Document;
class Image;
class Page;

class Tokenizer {
public:
    // One column of a saved column paragraph, in twips.
    struct Column {
        std::int32_t iLeft = 0;
        std::int32_t iWidth = 0;
    };

    // Glyph scratch entries kept for the tokenizer's life, and the column
    // slots the column tables start with (they grow with the page's columns).
    static constexpr std::size_t kGlyphSlots = 1000;
    // Section slots the first analysis of a page gives vSections.
    static constexpr std::size_t kSectionSlots = 10000;

    // The tokenizer of page `page` of `document`. ERR_WRONG_PARAM for a null
    // document. A page number outside the document gives a tokenizer without
    // page, without error.
    Tokenizer(PageNumber page, Document* document);
    // Deletes the sections, the line sorter, the main chain and the
    // sequential chain, in this order.
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

    // Deletes every section and empties vSections.
    void DeleteSections();
    // Deletes the section of every slot, in slot order, and empties the
    // slots; the vector keeps its size.
    static void FreeSectionSlots(std::vector<ConversionSection*>& slots);
    // Deletes `first` and every token after it along pNext.
    static void DeleteTokenChain(Token* first);
    // Deletes the main chain; pFirst and pCurrent become null and
    // bHasControlTokens false.
    void DeleteTokens();
    // Deletes the main chain; pFirst and pCurrent become null,
    // bHasControlTokens is kept.
    void DeleteAllTokens();

    // Appends a control token to the main chain and takes it over.
    // ERR_WRONG_PARAM for a null token, the chain unchanged. The glyph
    // observer of the drawing base, when set, sees every token added.
    void AddControlToken(ControlToken* token);

    // One glyph of the page, or an image as a pseudo-glyph, shown first to
    // the glyph observer of the drawing base: dropped, absorbed by a glyph
    // drawn at the same place, appended to the current token or the start of
    // a new one. Text glyphs that are not finite, lower than 1 (outside CAD
    // conversions) or without font are dropped; one without width is a
    // combining mark on its character, a spacing accent on its letter, a
    // blank that takes no place, or a character in the box its em gives it.
    void AddNewGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                     const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                     Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                     bool bGridGap, bool bFromOCR, int iZOrder, RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                     UCS2Char uNextChar);
    // Attaches the marks still waiting for a base (see vPendingMarks) once
    // the page's glyphs are all added.
    void PlacePendingMarks();
    // Rows, paragraphs and tables of the page (TokenizerAnalysis.cpp). The
    // active text tokens get bInParagraph and iBlock (the number of their
    // paragraph or table), table numbers their uColumnAlignment; pLineSorter
    // keeps the numbered rows and vSections one section per table, whose
    // LeftLines hold its column clusters. `spreadsheet` tunes the clustering
    // for spreadsheet output; `tokenChecks` lets the row corrections look at
    // the tokens of two-token rows. Earlier results are discarded first.
    void CalculateConversion(bool spreadsheet, bool tokenChecks);
    // The row steps of CalculateConversion, in their order.
    void CalculateLines(bool spreadsheet, bool tokenChecks);
    // Cuts the words that run across a gutter between two table columns:
    // a vertical band that no glyph covers down the rows of pLineSorter
    // around it, with the text on one side aligned on it (see
    // TokenizerGutters.cpp). True when a token was cut.
    bool SplitTokensAtGutters();
    // Gives the tokens of one column cluster of a table that a gutter
    // separates (a band no glyph of the table's rows covers) columns of
    // their own, numbered left to right with the others; raises iMaxColumn.
    void SeparateColumnsAtGutters();
    // Whether a vertical rule of the page, or a gutter of their table that
    // SeparateColumnsAtGutters found, stands between `left` and `right`
    // (tokens of one row): then they are two cells, however close.
    bool bColumnsApart(const Token& left, const Token& right) const;
    // The gutters of each table (by table number), as x positions:
    // SeparateColumnsAtGutters leaves them for the sequential chain.
    std::map<std::int32_t, std::vector<float>> mTableGutters;
    void PopulateAndClusterHorizontalLines(bool spreadsheet);
    void InitialParagraphAndTokenLineAssignment();
    void AssignParagraphTableAndSection();
    void AssignTableColumnAlignment(bool spreadsheet);
    void PopulateVerticalLines(bool spreadsheet);
    // The column clusters of every table: as coarse as possible while no two
    // tokens of one row fall into one cluster.
    void ClusterTablesToMaximumWithoutConflicts(bool spreadsheet);
    // Whether two tokens of one row of table `table` fall into one line of
    // the candidate column sorter.
    bool CheckForConflicts(LineSorter* candidate, int table);
    // Deletes every section (vSections keeps its size) and the row sorter.
    void ConversionCleanup();
    // Measures the paragraph or table that starts at `first` (walking
    // pPrev when `backwards`) into fBlockXMin to iBlockMaxColumn. Columns
    // outside the column slots count for the block, not per column.
    void AnalyzeTableOrParagraph(Token* first, bool backwards);
    // Marks the tables 0 to `lastTable` whose tokens read as running text
    // (bInColumnParagraph) and widens their narrow tokens to the mean width.
    void FindColumnParagraphs(int lastTable);
    // Hands the page to character recognition when it asks for it; without
    // an OCR engine nothing happens.
    void DoOCRIfRequired();
    // Turns the page's horizontal lines drawn under (through, with the
    // option StrikeInRTF) the text tokens from `first` on into underlined
    // (struck-out) fonts of the characters they cover, and records each line
    // so used in the page's ZOrderTable (emptied first). Nothing for a
    // missing page or token.
    void FillpZordU(std::shared_ptr<Page> page, Token* first);
    // Whether a table framed by the left line and the top line can take the
    // selected text: false when a selected text token from `first` on whose
    // vertical middle lies within the left line's extent starts more than 3
    // left of that line or ends more than 3 right of the top line's right
    // end. False for a missing line.
    bool bUseMSWordTable(const Token* first, const VGVertLine* left, const VGHorLine* top) const;

    // Token positions and reading order. The entry points number the rows and
    // columns of the active text tokens of the main chain (iRow, iRowY,
    // iColumn, iMaxRow, iMaxColumn, iMaxTable) and rebuild the sequential
    // chain, pSecondChain: copies of the active image tokens, then one merged
    // token per row and column cell, row by row. The chain is the
    // tokenizer's; every call deletes the previous one. A failure leaves
    // pSecondChain null.
    //
    // For every writer but the word-processor writer: empty rows and columns
    // squeezed out, compatible columns joined, paragraphs aligned. `page` is
    // given only in the custom spreadsheet mode, where its column dividers
    // make the cells (ERR_OBJ_NOT_SUPPORTED_OPERATION for a page outside the
    // mode). With `deleteSections` and the option DeleteTokSections the
    // table sections are freed afterwards.
    Token* CalculateTokenPositions(std::shared_ptr<Page> page, bool deleteSections);
    // For the word-processor writer: the column order repaired, running
    // headers and footers marked and set aside (with `markHeadFoot`), the
    // tokens of the page's ruled tables gathered cell by cell (MSWordTables),
    // column paragraphs (unless NoColPars) and paragraph alignment. The first
    // argument is not used. pCurrent and pPrevInStream are cleared.
    Token* CalculateTokenPositionsNew(int, std::shared_ptr<Page> page, bool markHeadFoot);
    // For the writers that write the text as it flows (text, HTML, XML,
    // presentation, simple RTF, searchable PDF), after CalculateTokenPositions:
    // the column paragraphs that CalcColumns finds on the sequential chain
    // are read column by column instead of across, row by row. Each column
    // of a column paragraph numbers its cells from 1 again and is a
    // paragraph of its own; the tokens keep their boxes and rows. A page
    // without column paragraphs keeps its chain as it is (the scan runs on
    // copies). Returns the head of the chain; nothing without a page, in
    // the custom spreadsheet mode or with NoColPars.
    Token* ReadColumnParagraphsInOrder();
    // The steps after the column scan, written once for both ends of
    // ReadColumnParagraphsInOrder: side-by-side blocks, table halves, the
    // paragraphs' justification and column text lengths, then the drawn
    // regions. `ordered` says that the scan (or the side-by-side pages or
    // columns) set the order: the paragraphs are justified and measured
    // after both steps. Otherwise they are only where a step moved tokens:
    // justified and measured right after the side-by-side blocks, measured
    // again after the table halves.
    Token* FinishColumnOrder(bool ordered);
    // For the word-processor path: CalcColumns, then each column paragraph
    // that is a grid of text boxes, each under a heading of its own, becomes
    // a column paragraph per row of boxes, so that the grid reads row of
    // boxes by row of boxes as in the writers that write the text as it
    // flows.
    void CalcTextColumns(std::shared_ptr<Page> page);
    // The last step of ReadColumnParagraphsInOrder: boxes drawn side by side
    // (filled areas, cells framed by ruling lines) with no other text beside
    // them are read box by box, the left one first, each as its own tokens
    // are ordered. Returns the head of the chain; a page without such boxes
    // keeps its chain.
    Token* ReadDrawnRegionsInOrder();
    // A step of ReadColumnParagraphsInOrder: blocks of lines set side by
    // side, each centred under a name in a larger size (the authors of a
    // paper), that the rows make one table of, are read block by block, each
    // a paragraph of its own. False when the page holds none.
    bool ReadSideBySideBlocksInOrder();
    // The steps of the entry points. A table token whose section is gone
    // (freed, or never made) is ERR_NOT_INITIALIZED; the column tables grow
    // with the columns numbered.
    void CalculateTokenPositions_Rows();
    void CalculateTokenPositions_Columns(std::shared_ptr<Page> page);
    // Grows the column tables (text length, extents) to hold `column`: a
    // row may hold more tokens than the tables start with.
    void HoldColumn(std::int64_t column);
    // Tokens of one row and block numbered against their left to right order
    // get their columns exchanged.
    void CorrectTokenPositions_Columns();
    Token* SortTokensForSequentialAccess();
    // Renumber the rows, and the columns of each table, of the sequential
    // chain without gaps; iMaxRow and iMaxColumn stay.
    void EliminateEmptyRows();
    void EliminateEmptyColumns();
    // Joins the columns of a block of the sequential chain whose tokens never
    // share a row and overlap horizontally.
    void JoinCompatibleColumns();
    void JoinCompatibleColumns_Helper(Token* first, Token* stop);
    // iAlignment of the paragraph lines: 1 left, 2 centre, 3 right,
    // 4 justified.
    void JustifyParagraphs();
    // Tokens in the header and footer bands of the options get iHeadFoot 1 or
    // 2, are set aside and unmarked; the page's HasHeaderTokens and
    // HasFooterTokens follow. Nothing without a page.
    void MarkHeadFootTokens();
    // Gathers the tokens of each of the page's ruled tables (VGTables) cell
    // by cell behind each other and gives them iWordTable; a table that
    // cannot take them, or takes none, is made unusable. Nothing without a
    // page.
    void SortTokensForMSWordTables(std::shared_ptr<Page> page);
    // Raises vColumnTextLength to the longest text of each column of the
    // sequential chain.
    void CalcMaxColumnTextLength();
    // Moves the tokens of columns 6 to 99 below those of columns 1 to 4,
    // five columns to the left.
    void UnwindParagraphsAndTables();
    // The column paragraphs of the sequential chain: runs of lines in
    // side-by-side columns are saved in vColParColumns and their tokens
    // reordered column by column (TokenizerColumnParagraphs.cpp). Nothing
    // without a page.
    void CalcColumns(std::shared_ptr<Page> page);

    // Custom spreadsheet placement; dividers count shifted by the page
    // range's even-page shift on even pages.
    // The section of the page a token lies in by its row; -1 for a token
    // that is not active text (or without page), 0 without sections.
    int iSectForToken(std::shared_ptr<Page> page, Token* t);
    // The index of the divider that opens the token's column (counting the
    // hits of the next divider); -1 without page. ERR_INCONSISTENCY for a
    // section without dividers.
    int GetClosestLineIndexExcel(Token* t, std::shared_ptr<Page> page);
    // Whether a token crossing the divider at `rightDivider` belongs to the
    // column after it.
    bool bMoveTokenToNextCol(Token* t, int leftDivider, int rightDivider);
    // Whether a divider at x cuts the token (only the first token of a cell,
    // outside the header and footer bands).
    bool bVLineHitsToken(int x, Token* t, std::shared_ptr<Page> page);
    // The number of spaces around x in the token's text, negative when they
    // lie left of it; x may move into the gap.
    int iKSpacesNearXPos(Token* t, int& x);
    // The sequential chain by the page's dividers, cutting tokens at them as
    // the page range's split mode says. Empty without page, row lines or
    // dividers.
    Token* SortTokensForSequentialAccessVLines(std::shared_ptr<Page> page);

    // Token primitives.

    // Adds one character to the current token (which must exist), remaking
    // it first when it is empty.
    void Create1CharToken(UCS2Char ch, float x, float y, float w, float h, Color color, std::shared_ptr<Font> font,
                          int zOrder, int clipId, int rotation);
    // Called after a character was stored, with the centre of its glyph:
    // opens, extends or closes a link range of the current token by the
    // page's link annotations (x edges inclusive, y edges strict). A URI is
    // read as UTF-8 when it is valid UTF-8, else one character per byte.
    void AddHyperLink(float x, float y);
    // Splits the token at x; the right piece, a new token, follows it in
    // the chain. False, nothing changed, when the cut is refused.
    bool bSplitToken(Token* token, float x, bool oneChar);
    // Gives `first` the characters of both tokens in reading order; `second`
    // stays linked and alive (the caller unlinks and deletes it). With
    // newLeft >= 0 the leading token moves there. False only for one token
    // given twice.
    bool bMergeTokens(Token* first, Token* second, bool noSpace, float newLeft);
    // Places `inner` inside `host` at its place; on true `inner` and the
    // covered middle of the host are deleted and unlinked.
    bool bInsertToken(Token* host, Token* inner);
    // Resolves a token drawn over its pOverlapped token: underlines, merges
    // or replaces. On true `token` has been deleted and unlinked.
    bool bMergeOverlapped(Token* token);
    // Repairs of numbers read by character recognition.
    bool bReplaceSemiColonAfterOCR(std::u16string& text);
    bool bReplaceDotsAndSpacesWithCommasAfterOCR(Token* token);
    // Puts a space into each wide gap between touching glyphs of a token
    // just closed.
    void InsertSpacesInGaps(Token* token);
    // An estimate of the current token's character width.
    double dCurTokCharSize(double fontSize);
    // Free space to the right of the token in its row.
    double dDistToNextToken(std::shared_ptr<Page> page, Token* token);
    // 0 no vertical overlap of a glyph (baseline y, height h) with the
    // token, 1 overlap, 2 the glyph's top reaches into a lone asterisk.
    int iOverlapY(Token* token, UCS2Char ch, float, float y, float, float h);

    // Column paragraphs of the sequential chain (TokenizerColumnParagraphs.cpp
    // and ColumnSetEvaluation.cpp). A column set is a count n, updated in
    // place, and the left and right edges L and R of its columns in twips,
    // left to right; column k is the tokens' iColParColumn k + 1. Blocking
    // pairs (count, lo, hi) name two 0-based columns that hold independent
    // text. The operations look at the active text tokens of a range (first
    // and last included) that belong to no saved column paragraph yet.

    // Separates two tokens of different sizes that touch on one line: 0
    // nothing done, 1 `token` moved clear of `previous` by half the gap, 2
    // `token` merged into `previous`, unlinked from the sequential chain and
    // deleted (never with `noMerge`). "." and "$" are never touched.
    int MoveTouchedTokensIfPossible(int gap, Token* token, Token* previous, bool noMerge);
    // The repair over the active text tokens of the sequential chain.
    void FindAndMoveTouchedTokensIfPossible(int gap);
    // Whether the region's column set is a column paragraph: gap, narrow
    // column and fill tests; narrow columns may be merged on the way.
    bool CheckIfColPar(Token* first, Token* last, int& n, int* L, int* R, std::shared_ptr<Page> page);
    // Merges columns narrower than ColParMinWidth into a neighbour unless a
    // blocking pair or a long vertical graphic line stands between; the
    // tokens from `chainStart` in [from, to] are renumbered. True when a
    // merge happened.
    bool CheckAndMergeColumns(Token* chainStart, Token* from, Token* to, int& n, int* L, int* R, int pairCount, int* lo,
                              int* hi, std::shared_ptr<Page> page);
    // The last judgement of a column set about to be saved: gaps that are
    // the widened word gaps of justified lines running across the columns
    // join their columns, and a region whose columns hold no text flow
    // (rows of isolated signs: notes, symbols) is none. False when fewer
    // than two columns are left or the region is no column paragraph.
    bool ColumnsHoldTextFlow(Token* first, Token* last, int& n, int* L, int* R);
    // Merges columns first..last (first < last) over the whole sequential
    // chain, without pairs.
    void ColsMergeSimple(int first, int last, int& n, int* L, int* R);
    // Drops the columns that no token of the range uses and renumbers the
    // tokens and the pairs.
    void EliminateEmptyCols(Token* first, Token* last, int& n, int* L, int* R, int pairCount, int* lo, int* hi);
    // The first row after `afterRow` from which a column (`column`, or every
    // column with -1) holds two or more sub-columns for more than `minRows`
    // rows each on average; -1 for none.
    int RowToSplit0(Token* first, Token* last, int n, int minRows, int afterRow, int* L, int* R, int column);
    // Records the column set in vColParColumns; with `tryMerge` the last
    // entry of n columns is widened instead when the two sets stay clear of
    // each other's neighbouring columns (true then).
    bool SaveColStruct(int n, int* L, int* R, bool tryMerge);
    // Relinks the range column by column (all of column 1, then column 2...)
    // with the break marks in iColParState (1 first, 2 first of a later
    // column, 3 last, 6 last and first of its column) and the number of the
    // last saved column paragraph in iColParCount. Tokens of no saved column
    // follow the last column in their old order. `first` and `last` become
    // the new ends. Nothing for a null reference.
    void ReSortTokens(Token*& first, Token*& last);
    // Drops the page's vertical graphic lines that cut through text tokens
    // from `first` on, then those within ColParMinWidth of the longest line
    // or of each other.
    void RemoveWrongVertLines(std::shared_ptr<Page> page, Token* first);

    PageNumber uPageNumber;
    // Not owned.
    Document* pDocument;
    // The document is a plain-text source.
    bool bPlainTextSource = false;
    // The token being built: the last token of the main chain.
    Token* pCurrent = nullptr;
    // The token that becomes pPrevInStream of the next token made.
    Token* pPrevInStream = nullptr;
    // The character of the previous glyph.
    std::uint16_t iGlyphState = 0;
    // An underscore glyph was just absorbed as garbage.
    bool bGlyphFlag = false;
    // What the page shows across of the glyph handed to the next
    // AddNewGlyph, when the caller knows it (a glyph the clip cuts);
    // without it the glyph's box. Each call uses it up.
    struct GlyphInk {
        bool bSet = false;
        float fLeft = 0.0f;
        float fRight = 0.0f;
    } oNextGlyphInk;
    // The glyph handed to the next AddNewGlyph is a letter of the character
    // before it (Glyph::bJoinsPrevious): drawn without advance, it is added
    // to that character as a combining mark is. Each call uses it up.
    bool bNextGlyphJoins = false;
    // Whether the last character glyph that stood for itself had an advance
    // of its own: a letter without advance drawn on it is its mark.
    bool bLastGlyphAdvanced = false;
    // The glyph handed to the next AddNewGlyph is a right-to-left mark drawn
    // before its letter (Glyph::bBeforeBase). Each call uses it up.
    bool bNextMarkBeforeBase = false;
    // Gap after the current token's first glyph, -1 for none.
    double dFirstGap = -1.0;
    bool bFirstGapPending = false;
    // The index of the character after which dFirstGap was measured.
    std::size_t uFirstGapAt = 0;
    // The saved column paragraphs, each its columns left to right.
    std::vector<std::vector<Column>> vColParColumns;
    std::int32_t iMaxColumn = 0;
    std::int32_t iMaxRow = 0;
    std::int32_t iMaxTable = 0;
    // By table number; owned.
    std::vector<ConversionSection*> vSections;
    // The page's horizontal line sorter; owned.
    LineSorter* pLineSorter = nullptr;
    // The page, watched without owning it: the page owns its tokenizer, and
    // a strong reference back would keep a page that leaves its document
    // alive for ever. Empty when the page number is outside the document.
    std::weak_ptr<Page> pPage;
    // The page's glyphs have been turned into tokens.
    bool bTokenized = false;
    Token* pFirst = nullptr;
    Token* pSecondChain = nullptr;
    // Rotated tokens take part in merging and are measured by their height.
    bool bRotatedLayout = false;
    // Smallest and largest gap between consecutive glyphs of the current
    // token, -1 for none yet.
    float fMinGlyphGap = -1.0f;
    float fMaxGlyphGap = -1.0f;
    // The baseline of the glyph stored last, as the character at
    // uLastGlyphIndex of pLastGlyphToken: a token keeps one baseline, and
    // an index keeps its own only here.
    const Token* pLastGlyphToken = nullptr;
    std::size_t uLastGlyphIndex = 0;
    float fLastGlyphY = 0.0f;
    // That glyph's font is an italic or slanted one (GlyphSlanted); the
    // answer for the font asked last is kept.
    bool bLastGlyphSlanted = false;
    // That glyph is a marker (IsMarker), and its x.
    bool bLastGlyphMarker = false;
    float fLastGlyphX = 0.0f;
    // The answers for the last fonts asked (a page's text takes turns
    // between a few), held so that no other font takes their places.
    std::vector<std::pair<std::shared_ptr<Font>, bool>> vSlantAsked;
    // What the face name of the tracker asked last holds (DescribeNewGlyph):
    // the tracker is held, so no other one takes its place while it is
    // kept.
    std::shared_ptr<const FontTracker> pFaceNamesAsked;
    bool bFaceCourier = false;
    bool bFaceConsole = false;
    // Where the last token text asked whether it is a number held a unit no
    // number holds: asked again for the growing token, that one unit answers
    // (a hint only, checked against the text every time it is used).
    std::size_t uNotNumberAt = 0;

    // What the assembly keeps within a glyph run (GlyphRun above). Each set
    // is valid for the current token it was made for, that token's link to
    // the earlier tokens and the values named, and only while uChainChanges
    // is what it was: every step of the assembly that may change another
    // token, the chain or the current token's identity counts up.
    bool bInGlyphRun = false;
    std::uint64_t uChainChanges = 0;
    // DefaultConversionFactorDX / 100 as the join test takes it, for the
    // option value it was worked out from (not a number: none yet).
    double dGapFactorOption = std::numeric_limits<double>::quiet_NaN();
    float fGapFactor = 0.0f;
    // The page, held for the run (null outside one): the assembly reads it
    // for every glyph.
    std::shared_ptr<Page> pRunPage;
    // The page: pRunPage within a run, else pPage locked into `holder`.
    Page* AssemblyPage(std::shared_ptr<Page>& holder) const
    {
        if (bInGlyphRun)
            return pRunPage.get();
        holder = pPage.lock();
        return holder.get();
    }
    // The earlier tokens, not empty and not the one the current token is
    // drawn over, whose middle lies in the current token's line band: their
    // left edges (the walk "a token begun between the current token and the
    // glyph"). The walk that gathers them stops at the first token that
    // answers and goes on from `next`, `steps` along, when asked again.
    struct LineNeighbours {
        bool valid = false;
        Token* next = nullptr;
        std::size_t steps = 0;
        std::uint64_t changes = 0;
        const Token* current = nullptr;
        const Token* stream = nullptr;
        const Token* overlapped = nullptr;
        float bottom = 0.0f;
        float top = 0.0f;
        std::vector<float> lefts;
        std::vector<float> bottoms;
        std::vector<float> rights;
    } oLineNeighbours;
    // The earlier tokens, in walk order, whose top and bottom reach a glyph
    // band (the overlap step's first test). As above, the walk that gathers
    // them goes on from `next`, `nextSteps` from the current token, only as
    // far as a glyph needs.
    struct BandTokens {
        bool valid = false;
        Token* next = nullptr;
        std::size_t nextSteps = 0;
        std::uint64_t changes = 0;
        const Token* current = nullptr;
        const Token* stream = nullptr;
        double low = 0.0;
        double high = 0.0;
        struct Entry {
            Token* token;
            std::size_t steps; // its distance from the current token
        };
        std::vector<Entry> tokens;
    } oBandTokens;
    // x and width of the glyph at each character index of the current
    // token; never written at index kGlyphSlots or beyond.
    std::vector<float> vGlyphX;
    std::vector<float> vGlyphWidth;
    std::vector<std::uint32_t> vColumnTextLength;
    // Block measurement of the analysis.
    float fBlockXMin = 0.0f;
    std::vector<float> vColumnXMin;
    float fBlockYMax = 0.0f;
    float fBlockXMax = 0.0f;
    std::vector<float> vColumnXMax;
    float fBlockYMin = 0.0f;
    std::vector<float> vColumnYMin;
    std::int32_t iBlockRows = 0;
    std::int32_t iBlockMaxColumn = 0;
    // The page's form widgets were drawn into its tokens.
    bool bHasFormFields = false;
    // A control token was added to the chain.
    bool bHasControlTokens = false;
    // The form conversion method the page was tokenized with.
    std::int32_t iFormConversionMethod = Options::FormConversionControlTokens;
    // The pending row of leader dots between tokens.
    DotsBeforeToken oDotsBefore;

private:
    // Takes a token about to be deleted out of the main chain: its chain
    // neighbours are joined, its successor's stream link and the
    // tokenizer's own pointers skip it.
    void Unlink(Token* token);

    // Glyph-to-token assembly and the clean-up of a finished chain
    // (TokenizerAssembly.cpp, TokenizerOverlap.cpp, TokenizerCleanup.cpp).
public:
    // Hides every text token that repeats an earlier one of the chain at
    // nearly the same place (a shadow or a text drawn twice): bEmpty set.
    void EliminateShadowTokens();
    // Puts neighbouring tokens of one row into left-to-right order, then
    // merges the tokens of a row that touch or overlap.
    void ChangeTokensOrder();
    // The number split of a closed token for the chain's last token, which
    // no later glyph closes: "12.50  13.75" becomes two tokens.
    void SplitLastNumbers();
    // Revives the token set aside just before the current one, as closing
    // a token does for the one before it: called once the page's last
    // token is closed.
    void ReviveBeforeLastToken();

    // The page's glyphs are fed one after the other, with no other change to
    // the tokens between them (the tokenization driver's loop): the assembly
    // may keep, from one glyph to the next, which earlier tokens lie on the
    // current token's line. Every step that changes a token other than the
    // current one, or makes another token current, drops what was kept.
    // GlyphRun marks such a run for as long as it lives.
    class GlyphRun {
    public:
        explicit GlyphRun(Tokenizer& tokenizer);
        ~GlyphRun();
        GlyphRun(const GlyphRun&) = delete;
        GlyphRun& operator=(const GlyphRun&) = delete;

    private:
        Tokenizer& m_tokenizer;
    };

private:
    // One glyph on its way through the assembly; see TokenizerAssembly.h.
    struct NewGlyph;
    struct OverlapOutcome;
    // AddNewGlyph without the observer: ligatures call it once per letter.
    void AddGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                  const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                  Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces, bool bGridGap,
                  int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped, UCS2Char uNextChar);
    // The body of AddGlyph, built into AddNewGlyph as well so that a glyph
    // is not handed on once more with its twenty arguments.
    void AddGlyphInline(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                        const std::shared_ptr<Font>& pFont, bool bImage, const std::shared_ptr<Image>& pImage,
                        Color uImageColor, unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces,
                        bool bGridGap, int iZOrder, const RectF* pCrop, int iClipId, int iRotation, bool bClipped,
                        UCS2Char uNextChar);
    // The steps of AddGlyphInline (TokenizerAssembly.cpp), over the glyph as
    // it arrives; the order in which they run is AddGlyphInline's.
    struct GlyphArrival;
    bool bDroppedAtEntry(const GlyphArrival& a);
    bool bPlacedWithoutAdvance(GlyphArrival& a);
    void DescribeNewGlyph(const GlyphArrival& a, NewGlyph& g);
    void SetNewGlyphBox(const GlyphArrival& a, NewGlyph& g);
    void AddLigatureLetters(const GlyphArrival& a, const NewGlyph& g);
    void FollowDotLeader(const NewGlyph& g);
    void StartTextAfterObject(Token& cur, NewGlyph& g);
    bool bTokenBegunBetween(Token& current, const NewGlyph& g);
    void StartFirstToken(NewGlyph& g);
    void MarkCurrentOverlapping(const OverlapOutcome& overlap);
    // Adds the combining mark `mark` (drawn without advance at x, y with
    // height h and rotation r) to the current text token's last character
    // when it lies on that character, or to the last character before the
    // spaces that end the current token (or make up the last few tokens)
    // when that character's box lies under the mark. False when it took no
    // character.
    bool AttachMark(UCS2Char mark, float x, float y, float h, int r);
    // Marks of right-to-left scripts come in two drawing orders: after
    // their letter (a page drawn in reading order) or before it (a page
    // drawn from left to right draws a letter's marks first). The token
    // keeps every mark after its letter. A mark drawn before its letter
    // waits here for the next glyph, which takes it when it is a
    // right-to-left letter under the mark; otherwise the mark is attached
    // as AttachMark does. A mark of another script that lies on no
    // character of the current token (on another line, with no token before
    // it) or a slash struck through its base set before it (TeX's negation
    // slash, without advance, past the last character read) waits the same
    // way for the glyph that starts under it.
    struct PendingMark {
        UCS2Char uMark;
        float fX;
        float fY;
        float fHeight;
        int iRotation;
    };
    std::vector<PendingMark> vPendingMarks;
    bool bMarkWaitsForNextGlyph(UCS2Char mark, bool beforeBase, float x, float y, float h, int r) const;
    // Puts `marks`, drawn before the current token's last character `base`,
    // before that character; with no such character, as AttachMark does.
    void PutMarksBeforeLastChar(const std::vector<PendingMark>& marks, UCS2Char base);
    // East Asian punctuation set in half its em: the blank half of a comma,
    // stop or closing bracket ending the token, where `g` starts, is cut
    // off the token's edge, and an opening bracket drawn over the token's
    // last character starts with its ink.
    void SqueezeHalfEmPunctuation(Token& t, NewGlyph& g);
    // Makes the current text token's last letter the accented letter of
    // `accent` (drawn without advance at x, y with height h and rotation r)
    // when the accent lies on it and the two make a letter (UseFrenchAccent),
    // else adds its combining mark or the accent itself; none beside it.
    void PutAccentOnLastLetter(UCS2Char accent, float x, float y, float h, int r);
    void AddImageToken(const NewGlyph& g, const std::shared_ptr<Image>& image, Color imageColor,
                       unsigned int imageRotation, bool flipped, const RectF* crop, bool clipped);
    // What a later drawing does to the glyph's middle: nothing, hide it (an
    // opaque fill or a picture), or lay a picture of the whole page (or most
    // of it) over it and nothing else: the glyph is the text layer of a
    // scan, the page's text in whatever mode it was drawn.
    enum class LaterCover { None, Hidden, PageScan };
    LaterCover CoverByLaterDrawing(const NewGlyph& g) const;
    // CoverByLaterDrawing's measure of the page's pictures: their boxes,
    // the page's size, and whether each is a picture of most of the page.
    mutable std::vector<PictureBox> vScanCacheBoxes;
    mutable double dScanCacheWidth = 0.0;
    mutable double dScanCacheLength = 0.0;
    mutable std::vector<bool> vScanCachePage;
    // The overlap step of the assembly (TokenizerOverlap.cpp).
    OverlapOutcome EliminateOverlapped(const NewGlyph& g);
    // The step for one character: a surrogate pair's first half comes with
    // the box of the whole pair, and the pair is kept or written whole.
    OverlapOutcome OverlapUpright(const NewGlyph& g);
    OverlapOutcome OverlapRotated(const NewGlyph& g);
    // What the step made of the first half of a surrogate pair: the second
    // half, the glyph after it, follows it (dropped with it when the pair
    // was dropped or written into a token whole, else drawn as it is).
    struct PairFirstHalf {
        bool valid = false;
        UCS2Char high = 0;
        UCS2Char low = 0;
        bool consumed = false;
        bool flag = false;
        Token* partner = nullptr;
    };
    PairFirstHalf oPairFirstHalf;
    int iOverlapCurrent(Token& t, const NewGlyph& g, OverlapOutcome& out);
    // A spacing accent and a letter over each other as the current token's
    // last character: kept as the letter and its combining mark.
    bool AccentOnLetter(Token& t, std::size_t m, const NewGlyph& g);
    // How far the glyph lies off the baseline of character m of t (of font
    // size `size`), in ems; 0 where the baseline is not known.
    double OffCharacterLine(const Token& t, std::size_t m, const NewGlyph& g, double size) const;
    int iOverlapEarlier(Token& t, const NewGlyph& g, int v, int tsz, OverlapOutcome& out);
    void AbsorbGarbageUnderscore(const NewGlyph& g);
    // Word-break decision and storing (TokenizerAssembly.cpp).
    bool bJoinsCurrent(NewGlyph& g, bool overlapFlag);
    // The step of the decision for dot leaders and asterisk runs in the
    // current token: Break where the glyph starts a token of its own,
    // Absorbed where the token's leader takes it, Continue otherwise. A
    // leader found at the end of the token's text is taken off it (`n`, its
    // length, and `last`, its last character, follow).
    enum class LeaderStep { Continue, Break, Absorbed };
    LeaderStep FollowLeaderInToken(NewGlyph& g, std::size_t& n, UCS2Char& last, float leftLimit, bool band);
    void AppendToCurrent(NewGlyph& g);
    // The steps of AppendToCurrent (TokenizerGlyphStoring.cpp), in the
    // order it runs them, over what they share.
    struct GlyphAppend;
    bool bRaisedOrLoweredBreaks(GlyphAppend& st);
    void ExtendTokenLine(GlyphAppend& st);
    void OpenEmptyToken(GlyphAppend& st);
    void InferSpacesBefore(GlyphAppend& st);
    void InsertGapSpaces(GlyphAppend& st);
    double WordGapThreshold(GlyphAppend& st);
    void SettleFirstGap(GlyphAppend& st);
    void SpaceBeforeLeadingIndex(GlyphAppend& st);
    void MeasureGlyphGap(GlyphAppend& st);
    void StoreAppendedGlyph(GlyphAppend& st);
    void SetAppendedEdges(GlyphAppend& st);
    // Whether g, a letter of a fixed-pitch face, stands in the grid cell
    // right after t's last letter of that face (a listing's letters set one
    // by one on a column grid wider than they are): no word space between.
    bool OnTypewriterGrid(const Token& t, const NewGlyph& g);
    void StartNewToken(NewGlyph& g);
    void StoreFirstChar(NewGlyph& g, Token& token);
    // Records what the page shows of the glyph just stored as t's last
    // character.
    void SetLastCharInk(Token& t, const NewGlyph& g);
    // Whether the glyph's font is italic or slanted, by its flag or its name
    // (TeX's italic fonts carry no italic flag).
    bool GlyphSlanted(const NewGlyph& g);
    // A glyph without advance of a font without advances: a plot's marker.
    static bool IsMarker(const NewGlyph& g);
    bool bSplitTwoNumbers(Token* closed);
    void ReviveAbuttingToken();
    // The font id of `ch` in the glyph's font.
    FontID GlyphFontId(const NewGlyph& g, UCS2Char ch);
};

// Discards the row of tokens made only of `ch` that ends where a glyph at
// (x, y) begins, walking back along pPrevInStream.
void EliminatePrevGarbageTokens(Token* token, UCS2Char ch, float x, float y);
// ")" and the ASCII digits.
bool isDigitOrClosedBracket(UCS2Char c);
// Removes vertical graphic line `index` of the page. ERR_WRONG_PARAM for a
// null page or an index not below the line count.
void RemoveVertLine(std::shared_ptr<Page> page, int index);
// Merges columns min(a, b)..max(a, b) of a column set into the first of
// them: the tokens walked from `chainStart` that lie in [from, to] (null:
// the chain's ends) and the pair indices follow, later columns move down.
// False when a equals b or a column lies outside the set.
bool MergeColumns(int a, int b, Token* chainStart, Token* from, Token* to, int& n, int* L, int* R, int pairCount,
                  int* lo, int* hi);
// Whether tokens `a` and `b` overlap vertically although the line sorter put
// them on different lines, or although their sizes differ by more than a
// factor of two: 0 no, 1 side by side, 2 overlapping horizontally
// (`tolerance` in twips).
int iTokensShifted(const Token* a, const Token* b, int tolerance);

} // namespace VUD
} // namespace Corvanta
