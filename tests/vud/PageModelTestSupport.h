#pragma once
// A small conversion source written for the page-model tests.
//
// TestDocument holds pages of given sizes and rotations. TestPage records
// every Render call and answers with a buffer of the size asked. TestDraw
// stands for a content interpreter: for each page it puts the given tokens
// into the page's tokenizer (apart from each other and one per row, so that
// the analysis passes of a real tokenizer leave them as they are), feeds the
// given glyphs to the glyph collector and the tokenizer, sets the glyph
// orientation counters, turns the page by the automatic rotation rule as the
// interpreter does after a pass, and renders a background picture whose
// pixels tell their column.

#include "converter/ControlToken.h"
#include "converter/Document.h"
#include "converter/Image/ImageConverter.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace PageModelTest {

using namespace Corvanta::VUD;

struct RenderCall {
    double x1, y1, x2, y2;
    unsigned short rotation;
    unsigned short dpi;
    bool colour;
};

class TestPage : public Page {
public:
    TestPage(Document* document, PageNumber number, unsigned width, unsigned length, unsigned rotation)
        : Page(document, number)
    {
        Width = width;
        Length = length;
        Rotation = rotation;
        OriginalRotation = rotation;
    }

    PixelBuffer Render(double x1, double y1, double x2, double y2, unsigned short rotation, unsigned short dpi,
                       bool colour, unsigned int& width, unsigned int& height, unsigned int& stride) override
    {
        renders.push_back({x1, y1, x2, y2, rotation, dpi, colour});
        width = static_cast<unsigned>((x2 - x1) * dpi / 72.0);
        height = static_cast<unsigned>((y2 - y1) * dpi / 72.0);
        if (rotation == 90 || rotation == 270)
            std::swap(width, height);
        stride = width * (colour ? 3 : 1);
        return PixelBuffer(new unsigned char[static_cast<std::size_t>(stride) * height + 1]());
    }

    std::vector<RenderCall> renders;
};

// One token the drawer puts into a page.
struct TokenBox {
    Token::Type type = Token::Text;
    float left = 0, top = 0, right = 0, bottom = 0;
    bool empty = false;
};

// Glyphs drawn at 0, 90, 180 and 270 degrees, in the unrotated page.
struct GlyphCounts {
    int upright = 0, at90 = 0, at180 = 0, at270 = 0;
};

struct DrawCall {
    PageNumber page;
    Draw::PageTokenizationType type;
    bool first, second, third;
    Options::FormConversionMethod method;
    // The document's selection while the page was drawn.
    std::map<PageNumber, Document::PageSelections> selections;
    // The document's options while the page was drawn.
    Options options;
};

struct PageContent {
    std::vector<TokenBox> tokens;
    GlyphCounts glyphs;
    bool formFields = false;
    // Glyphs for the collector and for the tokenizer, and control tokens,
    // given in this order: all collector glyphs, then all tokenizer glyphs,
    // then the control tokens. The collector glyphs point at fonts the test
    // keeps alive.
    std::vector<Glyph> collectorGlyphs;
    std::vector<TokenizerGlyph> tokenizerGlyphs;
    std::vector<TokenBox> controls;
    // The characters of tokens[i], spread evenly from its left edge at
    // `advance` apart; "w" for a token without entry or with an empty one.
    std::vector<std::u16string> texts;
    float advance = 10;
    // The output font of every character of the tokens; 0 leaves the tokens
    // without fonts.
    FontID fontId = 0;
    // The tokens' font size in points; 0 leaves it unset.
    double fontSize = 0;
    // The picture of tokens[i], where given: every drawing of the page
    // gives its tokens the same pictures.
    std::vector<std::shared_ptr<Image>> images;
};

class TestDraw : public Draw {
public:
    explicit TestDraw(Document* document) : Draw(document) {}

    ImageConverter::Ptr DrawThePage(PageNumber number, PageTokenizationType type, bool first, bool second, bool third,
                                    Options::FormConversionMethod method, ProgressMonitor* /*monitor*/) override
    {
        calls.push_back({number, type, first, second, third, method, pDocument->Selections, pDocument->ConvOptions});
        const Page::Ptr page = pDocument->GetPage(number);
        page->Load();
        pPage = page;
        Tokenizer& tokenizer = *page->PageTokenizer;
        if (!tokenizer.bTokenized) {
            delete pGlyphSorter;
            pGlyphSorter = new GlyphSorter();
        }
        if (failures > 0) {
            --failures;
            throw Error(ERR_ABORTED, CORVANTA_HERE);
        }
        const PageContent& content = contents[number];
        ApplyRotationRule(*page, content.glyphs, type == BackgroundImage || first);
        if (!tokenizer.bTokenized) {
            for (const Glyph& g : content.collectorGlyphs)
                pGlyphSorter->AppendGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, g.pFont, g.iZOrder,
                                          g.iRotation);
            for (const TokenizerGlyph& g : content.tokenizerGlyphs) {
                RectF crop = g.rCrop;
                tokenizer.AddNewGlyph(g.uChar, g.fX, g.fY, g.fWidth, g.fHeight, g.uColor, g.pFont, g.bImage, g.pImage,
                                      g.uImageColor, g.uImageRotation, g.bImageFlipped, g.bKeepSpaces, g.bGridGap,
                                      g.bFromOCR, g.iZOrder, g.bHasCrop ? &crop : nullptr, g.iClipId, g.iRotation,
                                      g.bClipped, g.uNextChar);
            }
            for (const TokenBox& box : content.controls)
                tokenizer.AddControlToken(
                    new ControlToken(ControlToken::CT_TEXT, 0, box.left, box.bottom, box.right, box.top));
            for (std::size_t i = 0; i < content.tokens.size(); ++i) {
                Append(tokenizer, content.tokens[i]);
                if (i < content.texts.size() && !content.texts[i].empty()) {
                    Token& token = *tokenizer.pCurrent;
                    token.sText = content.texts[i];
                    token.vCharX.clear();
                    for (std::size_t k = 0; k < token.sText.size(); ++k)
                        token.vCharX.push_back(token.fXMin + content.advance * static_cast<float>(k));
                    token.vFontIds.assign(token.sText.size(), 0);
                }
                if (content.fontId != 0)
                    tokenizer.pCurrent->vFontIds.assign(tokenizer.pCurrent->sText.size(), content.fontId);
                if (content.fontSize > 0)
                    tokenizer.pCurrent->dFontSize = content.fontSize;
                if (i < content.images.size() && content.images[i])
                    tokenizer.pCurrent->pImage = content.images[i];
            }
            tokenizer.bHasFormFields = content.formFields;
            tokenizer.iFormConversionMethod = static_cast<std::int32_t>(method);
        }
        CompletePageTokenizationProcess(type);
        if (type != BackgroundImage || !background)
            return nullptr;
        return Background(*page);
    }

    // A token made as the glyph assembly would leave it, appended to the
    // chain.
    static void Append(Tokenizer& tokenizer, const TokenBox& box)
    {
        Token* token = box.type == Token::Control
                           ? new ControlToken(ControlToken::CT_BUTTON, 0, box.left, box.bottom, box.right, box.top)
                           : new Token(box.type, box.left, box.bottom, box.right, box.top, false);
        token->sText.assign(1, u'w');
        token->vCharX = {box.left};
        token->fXMax = token->fXMaxRaw = token->fXMaxClosed = box.right;
        token->bEmpty = box.empty;
        token->pPrev = tokenizer.pCurrent;
        if (tokenizer.pCurrent)
            tokenizer.pCurrent->pNext = token;
        else
            tokenizer.pFirst = token;
        tokenizer.pCurrent = token;
    }

    // What the interpreter does after a pass: turn the page while most of
    // its text reads sideways or upside down, then settle the rotation.
    void ApplyRotationRule(Page& page, const GlyphCounts& counts, bool backgroundPass)
    {
        const Options& options = pDocument->ConvOptions;
        if (backgroundPass || !options.GetUseAutoRotation() || !page.GetPageRotationEnabled() ||
            page.GetPageRotationDetermined())
            return;
        for (int guard = 0; guard < 4; ++guard) {
            // The counts as seen on the page turned by its rotation.
            int seen[4] = {};
            const int raw[4] = {counts.upright, counts.at90, counts.at180, counts.at270};
            for (int k = 0; k < 4; ++k)
                seen[(k + 4 - static_cast<int>(page.Rotation / 90)) % 4] = raw[k];
            page.GlyphsUpright = seen[0];
            page.Glyphs90 = seen[1];
            page.Glyphs180 = seen[2];
            page.Glyphs270 = seen[3];
            page.GlyphsNotUpright = seen[1] + seen[2] + seen[3];
            unsigned turn = 0;
            if ((seen[1] + seen[2] + seen[3]) / 10.0 > seen[0]) {
                if (seen[1] > seen[2] && seen[1] > seen[3])
                    turn = 90;
                else if (seen[3] > seen[1] && seen[3] > seen[2])
                    turn = 270;
                else if (seen[2] > seen[1] && seen[2] > seen[3])
                    turn = 180;
            }
            if (turn == 0)
                break;
            page.RotatePageClockwise(turn);
        }
        if (page.GetPageKind(nullptr) != Page::PK_IMAGE)
            page.SetPageRotationDetermined(true);
    }

    // The page at BackgroundImageSPI, gray, each pixel its column number
    // (modulo 256).
    ImageConverter::Ptr Background(const Page& page) const
    {
        const double s = pDocument->ConvOptions.GetBackgroundImageSPI() / 72.0;
        const long w = static_cast<long>(page.GetPageWidth(true) * s);
        const long h = static_cast<long>(page.GetPageLength(true) * s);
        std::vector<unsigned char> pixels(static_cast<std::size_t>(w * h));
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                pixels[static_cast<std::size_t>(y * w + x)] = static_cast<unsigned char>(x % 256);
        auto image = std::make_shared<ImageConverter>();
        image->Load(pixels.data(), w, h, 8, w, false, 0, false);
        return image;
    }

    std::map<PageNumber, PageContent> contents;
    std::vector<DrawCall> calls;
    // The next `failures` drawings throw ERR_ABORTED after loading the page.
    int failures = 0;
    bool background = true;

    std::size_t CallsFor(PageNumber page) const
    {
        return std::count_if(calls.begin(), calls.end(), [page](const DrawCall& c) { return c.page == page; });
    }
};

struct PageBox {
    unsigned width, length, rotation;
};

class TestDocument : public Document {
public:
    explicit TestDocument(const std::vector<PageBox>& pages, const Options& options = Options())
        : Document(DT_PDF, options)
    {
        for (const PageBox& box : pages)
            Pages.push_back(std::make_shared<TestPage>(this, static_cast<PageNumber>(Pages.size() + 1), box.width,
                                                       box.length, box.rotation));
        Drawer = std::make_shared<TestDraw>(this);
    }

    void FlushResources() override { ++flushedResources; }

    TestDraw& Drawing() { return static_cast<TestDraw&>(*Drawer); }
    TestPage& PageAt(PageNumber n) { return static_cast<TestPage&>(*Pages.at(n - 1)); }

    int flushedResources = 0;
};

// The tokens of a page's chain, first to last.
inline std::vector<const Token*> Chain(const Page& page)
{
    std::vector<const Token*> tokens;
    if (page.PageTokenizer)
        for (const Token* t = page.PageTokenizer->pFirst; t; t = t->pNext)
            tokens.push_back(t);
    return tokens;
}

} // namespace PageModelTest
