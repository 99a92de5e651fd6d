#pragma once
// The token view of one page or form content: it numbers the text, vector
// and image tokens of the operator list (each kind in list order), hands out
// new token objects over them, finds the tokens at a point or inside a
// rectangle, adds and deletes tokens through the content's recording
// operations (one undo of the content takes an edit back), and renders the
// content.
//
// Text tokens are the text-showing operators, vector tokens the
// path-painting operators with their runs, image tokens the inline images
// and the Do operators naming an image XObject of the content's resources.
// Placeholders of erased operators belong to no token. The editor keeps no
// token state: every call reads the list as it is, through an index of the
// text and vector tokens kept for the list's revision (so that going
// through all tokens by number stays linear).
//
// Finding text tokens and grouping them into paragraphs read the text state
// of every text token in one walk over the list, instead of a search back
// from each token: a page of many strings in one text object stays linear.
//
// Callers hold the document's lock.

#include "DOD/DAL/Core.h"
#include "DOD/DAL/Font.h"
#include "DOD/DAL/Image.h"
#include "DOD/DAL/ImageToken.h"
#include "DOD/DAL/Paragraph.h"
#include "DOD/DAL/Rendering/Renderer.h"
#include "DOD/DAL/TextToken.h"
#include "DOD/DAL/VectorToken.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class ContentEditor {
public:
    using Ptr = std::shared_ptr<ContentEditor>;
    using ConstPtr = std::shared_ptr<const ContentEditor>;

    // ERR_WRONG_PARAM for an empty core or content.
    ContentEditor(Core::Ptr core, Content::Ptr content);
    // Lets the core release contents nothing holds any more. Never throws.
    virtual ~ContentEditor();

    ContentEditor(const ContentEditor&) = delete;
    ContentEditor& operator=(const ContentEditor&) = delete;

    const Content::Ptr& GetContent() const { return m_content; }

    std::uint32_t GetNumberOfTextTokens() const;
    std::uint32_t GetNumberOfVectorTokens() const;
    std::uint32_t GetNumberOfImageTokens() const;
    // New tokens over the index-th operator of the kind; ERR_OUT_OF_RANGE
    // past the last.
    TextToken::Ptr GetTextToken(std::uint32_t index) const;
    VectorToken::Ptr GetVectorToken(std::uint32_t index) const;
    ImageToken::Ptr GetImageToken(std::uint32_t index) const;

    // The tokens whose hit test takes the point (of the content's space).
    void GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts, std::vector<VectorToken::Ptr>& vectors,
                      std::vector<ImageToken::Ptr>& images) const;
    // The tokens whose bounds lie strictly inside the rectangle of the
    // lower-left and upper-right corners.
    void GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                      std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const;
    // Each found token's index within its kind, in the order of the tokens
    // the two queries above give.
    struct TokenIndices {
        std::vector<std::uint32_t> texts;
        std::vector<std::uint32_t> vectors;
        std::vector<std::uint32_t> images;
    };
    // The two queries, also giving the indices (in the same one walk).
    void GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts, std::vector<VectorToken::Ptr>& vectors,
                      std::vector<ImageToken::Ptr>& images, TokenIndices& indices) const;
    void GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                      std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                      TokenIndices& indices) const;

    // An empty Tj in `font` and `size`: in front of text token `index`, cut
    // out of its line so that the text after it keeps its place, or at the
    // end in a text object of its own. ERR_WRONG_PARAM for no font, a size
    // of 0 or one that is not finite.
    TextToken::Ptr AddTextToken(std::uint32_t index, Font::ConstPtr font, double size);
    TextToken::Ptr AddTextTokenBack(Font::ConstPtr font, double size);
    // Erases the text-showing operator, the rest of its line keeping its
    // place; a " leaves its spacings in force. ERR_OUT_OF_RANGE past the last.
    void DeleteTextToken(std::uint32_t index);
    // "0 0 m S" in front of the path of vector token `index` (at the end
    // past the last); the new token, reset.
    VectorToken::Ptr AddVectorToken(std::uint32_t index);
    VectorToken::Ptr AddVectorTokenBack();
    // Erases the painting operator and its run.
    void DeleteVectorToken(std::uint32_t index);
    // A Do of `image` in front of image token `index` (at the end past the
    // last), drawn into the unit square of the content's space.
    // ERR_WRONG_PARAM for an empty image.
    ImageToken::Ptr AddImageToken(std::uint32_t index, Image::ConstPtr image);
    ImageToken::Ptr AddImageTokenBack(Image::ConstPtr image);
    void DeleteImageToken(std::uint32_t index);
    // Erases every operator of the token's run. ERR_WRONG_PARAM for an empty
    // token, ERR_INCONSISTENCY for one at the list's end,
    // ERR_OBJECT_NOT_FOUND for a null token.
    static void DeleteToken(Token::Ptr token);

    // The non-blank text tokens in reading order (rows from the top down,
    // left to right in a row) grouped into paragraphs. Leaves `paragraphs`
    // as it is when the content has no text token.
    void GetParagraphs(const RecognizingParams& params, std::vector<Paragraph::Ptr>& paragraphs) const;

    // Renders the content (Renderer::Render with the arguments as given).
    // The render goes on past a failing operator; the failures it recorded
    // are handed out through `errors` when given.
    void Render(Rendering::PixArray array, double pageX1, double pageX2, double pageY1, double pageY2, double renderX1,
                double renderX2, double renderY1, double renderY2, std::int32_t rotation, BoxAdjustment adjustment,
                Event::Ptr abortEvent, unsigned long checkInterval, const Rendering::RenderingOptions& options,
                std::vector<Rendering::RenderError>* errors = nullptr) const;

private:
    enum Kind { TEXT, VECTOR, IMAGE };

    Core::Ptr m_core;
    Content::Ptr m_content;

    // The key operators of one kind, in list order, in one walk; valid
    // until the next call for the kind or a change of the list.
    const std::vector<Content::OperatorList::iterator>& Collect(Kind kind) const;

    struct Keys {
        bool valid = false;
        std::uint64_t revision = 0;
        std::vector<Content::OperatorList::iterator> found;
    };
    mutable std::array<Keys, 3> m_keys;
    Content::OperatorList::iterator Find(Kind kind, std::uint32_t index) const;
    TextToken::Ptr AddText(std::uint32_t index, const Font::ConstPtr& font, double size);
    void FindAt(double x, double y, std::vector<TextToken::Ptr>& texts, std::vector<VectorToken::Ptr>& vectors,
                std::vector<ImageToken::Ptr>& images, TokenIndices* indices) const;
    void FindInside(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                    std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                    TokenIndices* indices) const;
    // The index of the text token whose key operator is `key`, searched in
    // list order from `from` on (which it moves past the find).
    std::uint32_t TextIndexFrom(const Content::OperatorList::iterator& key, std::size_t& from) const;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
