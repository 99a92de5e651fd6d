#pragma once
// The drawing base of the conversion engine's page sources (the PDF source
// and the plain-text source): it owns the glyph collector of the page being
// drawn, knows the conversion document and that page, and brings a page from
// the request to draw it to a tokenizer that holds the page's tokens. The
// same entry renders a page's background picture.
//
// A source implements DrawThePage: it loads the page (which gives it a
// tokenizer), sets pPage, makes a new glyph collector when the page's
// tokenizer is not filled yet, interprets the page and finally calls
// CompletePageTokenizationProcess, which puts the collected glyphs into
// reading order, feeds them to the page's tokenizer, closes the last token,
// cleans the chain, consumes the collector, marks the tokenizer filled and
// the page's drawing collected, and deactivates the empty tokens.
//
// A driver works on one page at a time, on the thread that converts its
// document.

#include "converter/Image/ImageConverter.h"
#include "converter/Layout/GlyphObserver.h"
#include "converter/Layout/GlyphSorter.h"
#include "converter/Options.h"
#include "converter/Types.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Corvanta {
namespace VUD {

class Document;
class Page;
class PageGridMap;
class ProgressMonitor;

class Draw {
public:
    // What one drawing of a page is for.
    enum PageTokenizationType {
        TokensOnly = 0,      // tokens for the document's own services
        TokensWithGaps = 1,  // tokens for a conversion, with gap marks
        BackgroundImage = 2, // render all but the text into a picture
    };

    // ERR_WRONG_PARAM for a null document.
    explicit Draw(Document* document);
    // Releases the page and deletes the glyph collector.
    virtual ~Draw();
    Draw(const Draw&) = delete;
    Draw& operator=(const Draw&) = delete;

    // Draws page `page` as `type` asks and leaves its tokens in the page's
    // tokenizer; returns the rendered picture for BackgroundImage (the result
    // is ignored otherwise). The three switches belong to the source.
    virtual ImageConverter::Ptr DrawThePage(PageNumber page, PageTokenizationType type, bool first, bool second,
                                            bool third, Options::FormConversionMethod method,
                                            ProgressMonitor* monitor) = 0;

    // Makes sure the tokenizer of `page` holds its tokens, drawn with the
    // given form conversion method: draws the page (TokensWithGaps) when it
    // has no tokenizer, an empty one, or one dropped because `retokenize` is
    // set or because its form fields were drawn with another method; a
    // filled tokenizer is used as it is. ERR_OUT_OF_RANGE for a page the
    // document lacks, ERR_WRONG_PARAM for a page without selection.
    void DrawSelectedPage(PageNumber page, bool glyphPass, bool retokenize, ProgressMonitor* monitor,
                          Options::FormConversionMethod method);

    // The end of DrawThePage. On a tokenizer not filled yet: requires the
    // glyph collector (ERR_NOT_INITIALIZED without); puts its glyphs into
    // reading order, marks the white-space columns of the page in a gap grid
    // (TokensWithGaps and BackgroundImage only), feeds every glyph to the
    // tokenizer, deletes the collector, closes the last token, resolves its
    // overlap, hides shadow tokens and (outside CAD conversions) orders and
    // merges the tokens of each row; then marks the tokenizer filled and the
    // page's drawing collected. Always: empty tokens of the chain are
    // deactivated. ERR_INCONSISTENCY without a current page or without a
    // tokenizer on it. An error on the way leaves the tokens made so far,
    // the tokenizer not filled.
    void CompletePageTokenizationProcess(PageTokenizationType type);

    // The two reading-order passes over the collector's glyphs (the list
    // must exist: ERR_INCONSISTENCY). The row pass moves a glyph drawn left
    // of its row's earlier glyphs to its place, unless it overlaps its
    // neighbours there; the order pass moves runs of glyphs drawn out of
    // top-to-bottom order, and leaves a list holding any rotated glyph as
    // it is. Both splice list nodes in place.
    void SortGlyphsInsideEachRow();
    void ChangeGlyphsOrder();

    // The background picture of `page`, drawn through DrawThePage
    // (BackgroundImage, form conversion method 1); empty when nothing was
    // rendered. Margins in twips: when any is not 0 the picture is cropped to
    // the page less the margins, at the document's BackgroundImageSPI. A crop
    // that leaves nothing fails as ImageConverter::Crop does.
    // ERR_WRONG_PARAM for a null page.
    ImageConverter::Ptr GetBackgroundImage(std::shared_ptr<Page> page, bool second, bool first, int leftTw, int rightTw,
                                           int topTw, int bottomTw, ProgressMonitor* monitor);

    // The conversion is done with `page`: the driver holds it no more when
    // it was the last page drawn (the next drawing sets its page again).
    virtual void LetGoOfPage(const Page* page);

    // The glyph observer of the process (see converter/Layout/GlyphObserver.h);
    // null to remove it. Test code and test-support programs only; it does
    // not own the observer.
    static void SetGlyphObserver(GlyphObserver* observer) { s_observer.store(observer, std::memory_order_release); }
    static GlyphObserver* GetGlyphObserver() { return s_observer.load(std::memory_order_acquire); }

    // The glyph collector of the page being drawn; owned, null between pages.
    GlyphSorter* pGlyphSorter = nullptr;
    // Not owned; never null.
    Document* pDocument;
    std::shared_ptr<Page> pPage;
    // Set while a page is drawn for the first time.
    bool bPageSurvey = true;

private:
    // The gap grid of the last page completed, kept for the next page of
    // the same size (see PageGridMap::Reset); null until one is needed.
    std::unique_ptr<PageGridMap> m_GapGrid;

    inline static std::atomic<GlyphObserver*> s_observer{nullptr};
};

// Whether g1 lies below g2 in reading order: with
// A = g1.fY - g1.fHeight + f * g1.fHeight, true when g2.fY - f * g2.fHeight > A
// and (g2.fY - g2.fHeight + f * g2.fHeight > A or g2.fX > g1.fX).
bool bGlyph1_below_Glyph2(const Glyph& g1, const Glyph& g2, float f);

// A picture drawn on a page: its box in page points, y down.
struct PictureBox {
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
};

// For each of `pictures`, whether it is, alone or with the pictures it
// adjoins, a picture of most of a page of `pageWidth` by `pageLength`
// points (at least three quarters of it each way): a scanner that stores
// its page in strips draws them edge to edge, and together they are the
// page's scan. Pictures of one width above one another, or of one height
// beside one another, that touch or overlap (within a point) make one
// picture where they fill nine tenths of the box round them; pictures
// apart, and pictures of other sizes over them (a stamp), are none. On a
// page without extent none is. Past kMostPicturesGrouped pictures each is
// measured alone.
constexpr std::size_t kMostPicturesGrouped = 2000;
std::vector<bool> PicturesOfMostOfPage(const std::vector<PictureBox>& pictures, double pageWidth, double pageLength);

} // namespace VUD
} // namespace Corvanta
