#pragma once
// The state of one conversion run of the word-processor writer, shared by
// its source files: the values the set-up derives and the page steps hand
// over. Not part of the engine's interface.

#include "converter/ImageRect.h"
#include "converter/Options.h"
#include "converter/ProgressMonitor.h"
#include "converter/Types.h"
#include "converter/Util/Geometry.h"
#include "converter/output/PDF2Document.h"

#include <algorithm>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class FontTracker;
class Token;

// Measures shared by the writer's source files: the largest length in
// twips (22 inches), the smallest exact line height (one point), a length
// cut to whole units, and an OpenDocument length in points with two
// decimals.
constexpr int kMaxTwips = 31680;
// The largest page side the writers place text on, in points: Word's 22
// inches for RTF, DOCX and ODT (whose lengths the writers cap alike), a
// slide's 56 inches for PPTX (ECMA-376 ST_SlideSizeCoordinate). A larger
// page is converted scaled to fit (PagesFittedWithin).
constexpr double kLargestWordPageSide = kMaxTwips / 20.0;
constexpr double kLargestSlideSide = 4032.0;
constexpr int kMinLineTwips = 20;
// The height of a DOCX paragraph that only anchors what is placed on the
// page (shapes, pictures, text boxes of the foot's rows, the page's section
// break) before or after the flow.
constexpr int kAnchorParTwips = kMinLineTwips;
// An RTF paragraph that holds none of the page's text: one point high, as
// the DOCX anchor paragraph.
constexpr const char* kRtfOnePointPar = "\\pard\\plain\\fs2\\sl-20\\slmult0";
// What the flow leaves free at a page's foot, for the readers' rounding of
// line positions: a point.
constexpr int kPageSlackTwips = 20;

// Truncated toward zero, saturated at the int range (NaN as 0).
inline int Trunc(double v)
{
    return TruncToIntRange(v);
}

// The width of a positioned paragraph (a frame) of text `text` twips wide
// at `x`: the text's width and a margin of 5 points, within the page's
// `page` twips. Readers move a frame wider than what the page leaves right
// of it onto a page of its own; the margin gives way first, then the frame
// moves left.
inline int FrameWidthOnPage(int& x, int text, int page)
{
    int width = text + 100;
    if (page <= 0 || x + width <= page)
        return width;
    width = std::max(text, page - x);
    if (x + width > page)
        x = std::max(0, page - width);
    return std::min(width, page - x);
}

// The width in twips of a footer frame that holds `token` alone, for a
// paragraph `width` twips wide from the token on: it ends where the next
// token of the token's row starts (but is never narrower than the token).
// Frames of one row that overlap are set below one another by readers, and
// the row's last frames go off the page.
int FooterFrameWidth(const Token& token, int width);

// A token that lies over what its line holds already (from `lineLeft` to
// `lineRight`) by more than half its own width, and starts more than its
// size before the line's end: it is drawn over that text (a second layer of signs, a mark set into a
// chart). Written on in the line it would run the line on by its width,
// past the page's edge: it is placed on its own at its place instead. (A
// token of a right-to-left line, left of the line's text, lies over none
// of it.)
bool DrawnOverLine(const Token& token, double lineLeft, double lineRight);

// Whether the next token of `token`'s line starts inside it or less than
// its own size after it, and is set at most two thirds as large: a large
// number or initial standing beside lines of text (touching their column,
// or moved just clear of it). Written in one run with the line, the reader
// sets the line's baseline and height for the large run, and the line
// moves; a slide gives the large token a box of its own.
bool TouchesSmallerNext(const Token& token);

// The span of a line's text written so far: reset by a line's first
// token, widened by each later one.
struct LineSpan {
    double left = 0;
    double right = 0;
    void Start(const Token& token);
    void Add(const Token& token);
};

// A positioned paragraph (a frame) of `lines` lines set `pitch` twips
// apart, from `top` twips below the page's top, ends by `limit`: readers
// move a frame that runs past the page's foot onto a page of its own. Its
// lines close up first (down to the smallest exact line height), then it
// moves up.
inline void FitFrameOnPage(int& top, int& pitch, int lines, int limit)
{
    if (lines <= 0 || top + lines * pitch <= limit)
        return;
    if (limit > top)
        pitch = std::max(kMinLineTwips, std::min(pitch, (limit - top) / lines));
    else
        pitch = kMinLineTwips;
    if (top + lines * pitch > limit)
        top = std::max(0, limit - lines * pitch);
}

// DOCX: sets the blank that ends the run just written, before a line
// break, in a run of its own one point high, without the run's width scale
// and letter spacing: a reader whose font sets the line a little wider
// than its room wraps a blank of the text's size onto a line of its own
// (and the break then adds an empty one), and the page runs on onto the
// next. The blank stays, as the word space it is.
void SmallBlankBeforeBreak(std::iostream& doc);

std::string Points(double v);
// "rrggbb" of a colour 0x00BBGGRR.
std::string HexColour(std::uint32_t bgr);

// A run font as readers know it: a face named with its style words
// ("Liberation Serif Bold") is its family ("Liberation Serif") in that
// style; a reader given the face name falls back to another font and
// loses the style.
struct RunFace {
    std::wstring family;
    bool bold = false;
    bool italic = false;
};
RunFace FaceOf(const FontTracker& tracker);

// Moves a token that reaches beyond the page width back inside, unless it
// would then overlap the token before it (or, with `keepEmpty`, it is
// empty).
void ClampIntoPage(Token* t, double pageWidth, bool keepEmpty);

// The last token of the block that starts at `first`: the run of tokens of
// the same kind and block number. The block writers that write nothing yet
// pass a block over with it.
Token* LastOfBlock(Token* first);

struct PDF2Document::RunState {
    ProgressMonitor* monitor = nullptr;
    ConversionType type = CT_RTF;
    int cadKind = 0;
    bool frames = false;
    bool isDOCX = false;
    bool isPPTX = false;
    Options::FormConversionMethod method = Options::FormConversionNothing;
    bool useDiskBuf = false;
    bool prePassDone = false;
    // The selected pages in ascending number, and the index of the current
    // one among them.
    std::vector<PageNumber> pages;
    std::size_t pageIndex = 0;
    // 1-based ordinal of the page among the selected pages.
    int ordinal = 1;
    int pagesProcessed = 0;
    std::unique_ptr<ProgressMonitorWrapper> progress;
    // The RTF body stream of the run, chosen once before the first page.
    std::ostream* rtf = nullptr;
    // The page's width and length in points, rotation applied.
    int width = 0;
    int length = 0;
    // The page's token chain and the tokenizer's chain head at the start of
    // the page.
    Token* chain = nullptr;
    Token* savedHead = nullptr;
    // The overlap guard skipped the page's text flow.
    bool skipBody = false;
    bool backgroundPresent = false;
    bool blockWritten = false;
    // Shape counter handed to the shape writer; in CAD runs the next DXF
    // entity handle, from 201 across all pages.
    int shapeCounter = -1;
    // CAD runs: the copies of the page's tokens in drawing order, and
    // whether some page has written its file.
    std::unique_ptr<Token, PDF2Document::TokenChainDeleter> cadChain;
    bool cadPageWritten = false;
    // The page background handed to the page body and the header and footer
    // pass: the whole or cropped picture (box in twips), whether it goes to
    // the header or footer, its z-order value, and the pieces of a split
    // background; the page's clip points for the picture writer.
    BufferPtr bkgImage;
    int bkgX = 0, bkgY = 0, bkgW = 0, bkgH = 0;
    bool bkgHeadFoot = false;
    int bkgZ = -10000;
    std::list<ImageRect> bkgPieces;
    Iterator<std::list<ClipPoint>> clips;
    // The page's header and footer: none at all, a zone for the pass, the
    // pass has run, the picture relationships of the two DOCX parts.
    bool headFootSuppressed = true;
    bool headFootZone = false;
    bool headFootPassDone = false;
    int headerRelCount = 0;
    int footerRelCount = 0;
};

} // namespace VUD
} // namespace Corvanta
