#pragma once
// Everything layout analysis knows about one page: the chain of tokens that
// the page's glyphs became, and the second chain, in reading order, that the
// writers read. Every page has at most one tokenizer, made by Page::Load and
// held by the page through a shared pointer.
//
// Tokens are separate heap objects owned by the tokenizer: every token
// reachable from pFirst through pNext, and every token reachable from
// pSecondChain. pCurrent points into the main chain and owns nothing.
//
// The glyph-to-token assembly, the analysis passes and the token positions
// are not built yet: AddNewGlyph, AddHyperLink, CalculateConversion,
// CalculateTokenPositions, MarkHeadFootTokens, FillpZordU and
// SortTokensForMSWordTables keep nothing and return nothing (AddNewGlyph
// still shows its glyph to the glyph observer of the drawing base).

#include "converter/Font.h"
#include "converter/Layout/Token.h"
#include "converter/Options.h"
#include "converter/Types.h"

#include <cstdint>
#include <memory>

namespace Corvanta {
namespace VUD {

class ControlToken;
class Document;
class Image;
class Page;

class Tokenizer {
public:
    // The tokenizer of page `page` of `document`. ERR_WRONG_PARAM for a null
    // document. A page number outside the document gives a tokenizer without
    // page, without error.
    Tokenizer(PageNumber page, Document* document);
    // Deletes both chains.
    ~Tokenizer();
    Tokenizer(const Tokenizer&) = delete;
    Tokenizer& operator=(const Tokenizer&) = delete;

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

    // One glyph of the page, or an image as a pseudo-glyph: shown to the glyph
    // observer of the drawing base; keeps nothing yet.
    void AddNewGlyph(UCS2Char uChar, float fX, float fY, float fWidth, float fHeight, Color uColor,
                     std::shared_ptr<Font> pFont, bool bImage, std::shared_ptr<Image> pImage, Color uImageColor,
                     unsigned int uImageRotation, bool bImageFlipped, bool bKeepSpaces, bool bGridGap, bool bFromOCR,
                     int iZOrder, RectF* pCrop, int iClipId, int iRotation, bool bClipped, UCS2Char uNextChar);
    // Attaches the link under (x, y) to the current token: nothing yet.
    void AddHyperLink(float x, float y);
    // The analysis of lines, columns and tables: nothing yet.
    void CalculateConversion(bool spreadsheet, bool flag);
    // The reading-order chain of the marked tokens: none yet (null).
    Token* CalculateTokenPositions(std::shared_ptr<Page> page, bool flag);
    // The header and footer marks of the page: nothing yet.
    void MarkHeadFootTokens();
    // The drawn lines that underline or strike out text: nothing yet.
    void FillpZordU(std::shared_ptr<Page> page, Token* first);
    // The tokens of vector-line tables gathered cell by cell: nothing yet.
    void SortTokensForMSWordTables(std::shared_ptr<Page> page);

    PageNumber uPageNumber;
    // Not owned.
    Document* pDocument;
    // The token being built: the last token of the main chain.
    Token* pCurrent = nullptr;
    // The page, watched without owning it: the page owns its tokenizer, and
    // a strong reference back would keep a page that leaves its document
    // alive for ever. Empty when the page number is outside the document.
    std::weak_ptr<Page> pPage;
    // The page's glyphs have been turned into tokens.
    bool bTokenized = false;
    Token* pFirst = nullptr;
    Token* pSecondChain = nullptr;
    // The page's form widgets were drawn into its tokens.
    bool bHasFormFields = false;
    // A control token was added to the chain.
    bool bHasControlTokens = false;
    // The form conversion method the page was tokenized with.
    std::int32_t iFormConversionMethod = Options::FormConversionControlTokens;
};

} // namespace VUD
} // namespace Corvanta
