#pragma once
// What the page-faithful writers (HTML, XML) share: the names of the page
// background pictures, the walk over a page's recorded shapes with its
// consistency checks, the box test of a polygon, the paragraph breaks inside
// one column of a column paragraph, the style words read from a font name,
// saving a picture into the writer's own companion folder, drawing the
// selected pages one at a time, the clearing of the selection marks, and
// the spool that holds a body until its head is written.

#include "converter/Image/BufferPtr.h"
#include "converter/Layout/Iterator.h"
#include "converter/Options.h"
#include "converter/Shape.h"
#include "converter/Types.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class ImageConverter;
class ProgressMonitor;
class Token;
class Tokenizer;

// The text that the analysis set aside because it is turned (any angle
// but upright) on page `page`, as lines for a writer that has no place
// for turned text of its own: the page's main chain is walked in drawing
// order, and a turned token that starts on the baseline of the one before
// it, ahead of it and turned the same way, continues that one's line. Each
// line holds copies of its tokens, each in reading order (right-to-left
// runs arranged); the writer puts a blank between two tokens of a line.
// Only tokens whose origin lies inside one of the page's selected
// rectangles are taken; a page without rectangles gives none.
std::vector<std::vector<Token>> TurnedTextLines(const Document& doc, PageNumber page, const Tokenizer& tokenizer);

// The form conversion method of the page writers: appearance when the first
// method asks for it, or asks for control tokens while the second asks for
// appearance; otherwise nothing.
Options::FormConversionMethod PageWriterFormMethod(const Options& options);

// Draws every selected page into tokens, in page order, with `method`. The
// progress of the pass goes to `monitor` only when two or more pages are
// selected. ERR_NOT_INITIALIZED without a drawing object.
void DrawSelectedPages(Document& doc, ProgressMonitor* monitor, Options::FormConversionMethod method);

// Gives every character of the chain from `first` on (by pNext) whose font
// tracker's face has no glyph for it the tracker of an installed face that
// has one (FontTrackers::GetCoveringFontID), so that the writers name and
// measure a face with the page's letters: a source face that is not
// installed is matched by its kind (serif, sans, fixed pitch), and those
// faces lack the letters of many scripts. The letters a token's face lacks
// take one face that has them all where one letter at a time would spread
// them over several (FontTrackers::GetWordCoveringFontID). Resets what the
// tokens keep of their fonts (the uniform font, the length in the written
// face).
void UseFacesWithTheirLetters(Document& doc, Token* first);


// Draws page `page` into tokens with `method` when it is a selected page,
// and marks its selected tokens. A writer that draws its pages one by one,
// in page order, this way and lets each go when it is written gives every
// page the same tokens as a drawing of all selected pages first would (the
// output font table grows in the same order) while holding one page at a
// time. ERR_NOT_INITIALIZED without a drawing object.
void DrawSelectedPageOnly(Document& doc, PageNumber page, ProgressMonitor* monitor,
                          Options::FormConversionMethod method);

// What a writer puts after something it knows only once every page is
// through (the style block of an HTML file, the font table of an RTF file):
// each page's part is written into Page() and handed on by Keep(), which
// keeps the first kInMemory bytes in memory and moves all of it into a file
// of the engine's temporary folder beyond, so that the pages of a long
// document do not stay in memory; CopyTo hands all of it on, in
// order. Page() formats numbers in the "C" locale; a writer sets its own
// number format on it. The file goes with the object.
class BodySpool {
public:
    BodySpool();
    ~BodySpool();
    BodySpool(const BodySpool&) = delete;
    BodySpool& operator=(const BodySpool&) = delete;

    std::ostream& Page() { return m_page; }
    static constexpr std::size_t kInMemory = std::size_t(1) << 20;

    // Moves what Page() holds on (into the file once there is more than
    // kInMemory in all).
    // ERR_FILE_IO when it cannot be written.
    void Keep();
    // Keeps what Page() holds, then hands everything on to `write` in
    // pieces, in the order written; the spool takes nothing more.
    // ERR_FILE_IO when the file cannot be read back in full.
    void CopyTo(const std::function<void(const char* bytes, std::size_t size)>& write);

private:
    struct Store;
    std::ostringstream m_page;
    std::unique_ptr<Store> m_store;
    std::string m_memory;
    std::uint64_t m_size = 0;
};

// Clears every token's selection mark of the document when it goes, however
// the conversion ends.
class UnmarkTokensOnExit {
public:
    explicit UnmarkTokensOnExit(const Document& doc) : m_doc(doc) {}
    ~UnmarkTokensOnExit();
    UnmarkTokensOnExit(const UnmarkTokensOnExit&) = delete;
    UnmarkTokensOnExit& operator=(const UnmarkTokensOnExit&) = delete;

private:
    const Document& m_doc;
};

// `folder` + "background" + the page number, zero-padded to the number of
// decimal digits of `pageCount`, + ".jpg": page 3 of 9 gives background3.jpg,
// of 12 background03.jpg, of 150 background003.jpg.
std::wstring GenerateBackgroundImageFilePath(const std::wstring& folder, unsigned int pageCount,
                                             unsigned int pageNumber);

// Saves `image` as a JPEG at `path`, a file of the writer's companion folder:
// a file left there by an earlier conversion to the same name is replaced.
void SaveCompanionJPEG(ImageConverter& image, const std::wstring& path, ImageQuality quality);

// Saves pictures as SaveCompanionJPEG does, keeping the last picture and its
// JPEG: a picture equal to it pixel for pixel (the blank pages of a document,
// pages drawn on one template) is written from those bytes without being
// encoded again. The files are the same as SaveCompanionJPEG's.
class RepeatedPictureJPEG {
public:
    void Save(const std::shared_ptr<ImageConverter>& image, const std::wstring& path, ImageQuality quality);
    // The JPEG bytes Save writes for `image` (shared with the kept copy).
    BufferPtr Encode(const std::shared_ptr<ImageConverter>& image, ImageQuality quality);

private:
    bool SameAsLast(const ImageConverter& image, ImageQuality quality) const;

    std::shared_ptr<ImageConverter> m_last;
    ImageQuality m_quality = 0;
    BufferPtr m_bytes;
};

// Writes encoded picture bytes as the savers above write them: an earlier
// file at `path` makes way (ERR_FILE_IO when it cannot), then a new file.
void WritePictureFile(const std::wstring& path, const BufferPtr& bytes);

// Walks a page's recorded shapes from `from` towards the front of the list
// (the recording order), until the position is at the end or its list has
// gone. A line record (type 0 or below) goes to `line`; a polygon (a head of
// type 1 whose colour field holds the number of vertices, then that many
// vertex records of type 2, the last of type 3) goes to `polygon` once its
// last vertex is read, with its head and its vertices in order.
// ERR_INCONSISTENCY for a polygon whose records disagree with its head: a
// count below 1 or above the list's size, a vertex with no polygon pending
// or beyond the count, a last vertex short of the count, a new head or the
// list's end while a polygon is pending. The shapes handed on before stay
// handed on. A list gone while walking: ERR_NOT_INITIALIZED.
void WalkPageShapes(Iterator<ShapeRecords> from, const std::function<void(const Shape& line)>& line,
                    const std::function<void(const Shape& head, const std::vector<const Shape*>& vertices)>& polygon);

// Whether the `count` points (tolerance one unit) are the corners of an
// axis-parallel box: each corner of their bounding box has a point, and every
// point lies on a vertical and on a horizontal side. When true, x[0], x[1],
// y[0], y[1] become left, width, top, height (extents plus one). A count of 0
// or less is false.
bool IsRectangle(int* x, int* y, int count);

// Marks the paragraph breaks (Token::bColParBreak) of one column of the
// column paragraph that starts at `first`: the run of active, not set-aside
// text tokens in a column paragraph (not a paragraph) of first's block, whose
// tokens in `column` are taken as the column's lines. A line is marked after
// which the font size falls by more than 1.5, the single font changes, a
// much shorter line follows (or is itself much shorter than the one before),
// or the gap to the next line grows by more than 1.44 times.
// ERR_WRONG_PARAM for a null token.
void BreakColumnParagraphs(Token* first, int column);

// Gives every text token of the chain from `first` its dot leader as the
// page draws it, after its text (Token::AppendDrawnLeader), for the writers
// that write the text as it flows: their readers see the dots the page
// shows; a word drawn right after a leader's last dot joins it, as one run
// of characters. The token's box then reaches as far as its characters.
// Null is an empty chain.
void AppendDrawnLeaders(Token* first);

// A word as the glyph assembly made it, before the layout analysis cuts
// the page into rows and columns: its baseline, extent, text and the left
// edge of each character.
struct AssembledWord {
    float fYBottom = 0.0f;
    float fXMin = 0.0f;
    float fXMax = 0.0f;
    std::u16string sText;
    std::vector<float> vCharX;
    // Per character, the largest x of the characters up to it (one without
    // a number as its x left out): a search for the characters at an x
    // starts where they may stand.
    std::vector<float> vReach;
};

// The upright text tokens of the chain from `first` as words, by baseline.
std::vector<AssembledWord> AssembledWords(const Token* first);

// Whether `next`, on the line of `before`, is the rest of a word of letters
// that `before` ends with: the layout cut a word of `words` in two between
// two letters (a word that runs past its column's margin, across a rule or
// the gap between two columns of the lines around it). A word of figures
// cut there is cells glued together, which the columns keep apart.
bool ContinuesWord(const Token& before, const Token& next, const std::vector<AssembledWord>& words);

// The token's text without the blanks the layout set between two letters
// of one word of `words`.
std::u16string WholeWordsText(const Token& token, const std::vector<AssembledWord>& words);

// Gives each active text token of the chain from `first` the rest of its
// word, when the token after it continues it (ContinuesWord): its
// characters join the token, and the rest is written no more. Null is an
// empty chain.
void RejoinCutWords(Token* first, const std::vector<AssembledWord>& words);

// Joins each word that the page hyphenates at the end of a line, for the
// writers that write the text as it flows, as the word reads: an active
// text token that ends its line with a letter and a hyphen (U+002D, U+00AD
// or U+2010), the next token in the chain from `first` starting the next
// line of its column, below it and left of its end, with a lowercase
// letter. The hyphen is dropped and the first word of the next
// token moves onto the line of the first part (set on after it); a token
// left empty is written no more. A hyphen before a capital or a figure
// ("UTF-" and "8") is part of the word, and both parts stay where they
// are. Null is an empty chain.
void JoinHyphenatedWords(Token* first);

// Two indices of a token drawn one over the other (a sub- and a
// superscript on one symbol, an isotope's mass and atomic numbers before
// it) stand apart from each other and from the symbol they go before: a
// blank in the token's own font between them and after the second, so that
// the text reads as the page's words. Null is an empty chain.
void SeparateStackedIndices(Token* first);

// Whether `next` starts at or left of the last character of `t` and that
// character is an index: the second index of a stack, a word of its own.
bool StartsOverLastIndex(const Token& t, const Token& next);

// Whether `next` starts where `t` starts, or left of it, on its row, or in
// `t`'s size over one of its characters up to its last: a word drawn over
// `t` (labels set at one place, marks over some cells of a word), not the
// rest of its word.
bool StartsOverToken(const Token& t, const Token& next);

// Word processors and slides place text in lengths that stop at a largest
// page side (Word: 22 inches, 1584 points; a slide: 56 inches): while one
// lives, each selected page of `doc` whose larger side exceeds `largest`
// points is drawn scaled to fit it (Page::SetOutputScale), its selected
// rectangles with it, so that every text keeps its place on the page
// relative to the others instead of piling up at the limit. When it ends,
// the pages are drawn at their own size again and get their selections
// back. Pages of the custom spreadsheet mode keep their size.
class PagesFittedWithin {
public:
    PagesFittedWithin(Document& doc, double largest);
    ~PagesFittedWithin();
    PagesFittedWithin(const PagesFittedWithin&) = delete;
    PagesFittedWithin& operator=(const PagesFittedWithin&) = delete;

private:
    void Restore() noexcept;
    struct Scaled {
        PageNumber page;
        std::vector<double> rects; // Top, Bottom, Left, Right of each rectangle
    };
    Document& m_doc;
    std::vector<Scaled> m_scaled;
};

// The style words of a font name: contains "Bold"; "italic" for "Italic",
// else "oblique" for "Oblique", else "normal". ERR_WRONG_PARAM for null.
bool FontNameIsBold(const wchar_t* name);
std::wstring FontNameStyle(const wchar_t* name);

} // namespace VUD
} // namespace Corvanta
