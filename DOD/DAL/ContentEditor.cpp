/*
 * Turns a content's operator list into numbered tokens, and edits, searches and groups them.
 * Collect scans the list for the key operators of one kind, and an operator's position in that
 * result is its token number, which the getters, searches and edits share. Point and rectangle
 * searches and the paragraph grouping run a TextWalk for text, while vectors and images are tested
 * token by token through Gather. Edits insert or erase operators next to a key iterator, so they
 * rely on iterators staying valid when the list around them changes. An edit can shift the numbers
 * of later tokens, so an index taken before it may name another token afterwards.
 */
#include "DOD/DAL/ContentEditor.h"

#include "DOD/DAL/TextWalk.h"

#include "DOD/Util/Error.h"

#include <array>
#include <cmath>
#include <map>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;
using OpIt = Content::OperatorList::iterator;

// The check reads the members because the parameters have already been moved from and are empty by
// then.
ContentEditor::ContentEditor(Core::Ptr core, Content::Ptr content)
    : m_core(std::move(core)), m_content(std::move(content))
{
    if (!m_core || !m_content)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ContentEditor::~ContentEditor()
{
    // The editor's own reference goes first; otherwise it would still count as a holder when the
    // core looks for unreferenced contents.
    m_content.reset();
    // Destructors are noexcept by default, so an exception leaving this one would end the process.
    try {
        m_core->ReleaseUnrefContent();
    } catch (...) {
        // A content that cannot be written stays cached.
    }
}

// Returns a reference into m_keys, which a later call for the same kind may clear and refill. For
// the operators BT, Tj, f, Tj, TEXT gives the two Tj as 0 and 1, and VECTOR gives f as 0.
const std::vector<OpIt>& ContentEditor::Collect(Kind kind) const
{
    Keys& keys = m_keys[kind];
    // Text and vector tokens depend on the list alone, which moves its
    // revision on with every change; image tokens also on the XObjects of
    // the resources, which can change outside the content.
    const std::uint64_t revision = m_content->GetRevision();
    if (kind != IMAGE && keys.valid && keys.revision == revision)
        return keys.found;
    // Stays false until the scan is complete, so an exception halfway leaves no partial index that
    // a later call would take as whole.
    keys.valid = false;
    keys.found.clear();
    Content::OperatorList& list = m_content->GetOperatorList();
    const ADP::Dictionary_ResourcePtr resources =
        kind == IMAGE ? m_content->GetResources() : ADP::Dictionary_ResourcePtr();
    for (OpIt it = list.begin(); it != list.end(); ++it) {
        const Operator* op = *it;
        if (!op)
            continue;
        bool take = false;
        switch (kind) {
        case TEXT:
            take = op->IsTextShowingOperator();
            break;
        case VECTOR:
            take = op->IsPathPaintingOperator();
            break;
        case IMAGE:
            // An inline image carries its own data and counts even without resources. A Do counts
            // only if its name is found in the resources, so with no resources every Do is left
            // out.
            if (op->GetTypeId() == OP_BI_ID_EI)
                take = true;
            else if (op->GetTypeId() == OP_Do && !resources.IsEmpty())
                take = resources->m_XObject.Entries1.count(static_cast<const Operator_Do*>(op)->name) != 0;
            break;
        }
        if (take)
            keys.found.push_back(it);
    }
    keys.revision = revision;
    keys.valid = true;
    return keys.found;
}

// Returns the iterator by value, so it does not depend on the index vector, which may be refilled
// later. With no tokens of the kind, even index 0 throws.
OpIt ContentEditor::Find(Kind kind, std::uint32_t index) const
{
    const std::vector<OpIt>& all = Collect(kind);
    if (index >= all.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    return all[index];
}

std::uint32_t ContentEditor::GetNumberOfTextTokens() const
{
    return static_cast<std::uint32_t>(Collect(TEXT).size());
}
std::uint32_t ContentEditor::GetNumberOfVectorTokens() const
{
    return static_cast<std::uint32_t>(Collect(VECTOR).size());
}
std::uint32_t ContentEditor::GetNumberOfImageTokens() const
{
    return static_cast<std::uint32_t>(Collect(IMAGE).size());
}

TextToken::Ptr ContentEditor::GetTextToken(std::uint32_t index) const
{
    return std::make_shared<TextToken>(m_core, m_content, Find(TEXT, index));
}
VectorToken::Ptr ContentEditor::GetVectorToken(std::uint32_t index) const
{
    return std::make_shared<VectorToken>(m_core, m_content, Find(VECTOR, index));
}
ImageToken::Ptr ContentEditor::GetImageToken(std::uint32_t index) const
{
    return std::make_shared<ImageToken>(m_core, m_content, Find(IMAGE, index));
}

namespace {

// Builds a token for each key and keeps those the predicate accepts. The output vectors are
// emptied first, so earlier results do not survive, and tokens and indices grow together, entry
// for entry.
template <typename T, typename Keep>
void Gather(const Core::Ptr& core, const Content::Ptr& content, const std::vector<OpIt>& keys,
            std::vector<std::shared_ptr<T>>& out, std::vector<std::uint32_t>* indices, Keep keep)
{
    out.clear();
    if (indices)
        indices->clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        auto token = std::make_shared<T>(core, content, keys[i]);
        if (keep(*token)) {
            out.push_back(std::move(token));
            // The number stored is the position among all keys, not among the hits: if tokens 1
            // and 3 of five are kept, the indices are 1 and 3.
            if (indices)
                indices->push_back(static_cast<std::uint32_t>(i));
        }
    }
}

} // namespace

// The caller starts `from` at 0 for each walk and passes keys in list order. With hits at 2 and 5,
// the first call stops at 2 and leaves `from` at 3, and the second goes on from 3 to 5, so all the
// searches together pass over the list once. A key that is not found gives the token count and
// leaves `from` at the end.
std::uint32_t ContentEditor::TextIndexFrom(const OpIt& key, std::size_t& from) const
{
    // The walk sees the text-showing operators in list order, as Collect
    // numbers them: the search goes on from the last find.
    const std::vector<OpIt>& all = Collect(TEXT);
    while (from < all.size() && all[from] != key)
        ++from;
    return static_cast<std::uint32_t>(from < all.size() ? from++ : all.size());
}

void ContentEditor::GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    FindAt(x, y, texts, vectors, images, nullptr);
}

void ContentEditor::GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                                 TokenIndices& indices) const
{
    FindAt(x, y, texts, vectors, images, &indices);
}

void ContentEditor::GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    FindInside(lowerLeft, upperRight, texts, vectors, images, nullptr);
}

void ContentEditor::GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                                 TokenIndices& indices) const
{
    FindInside(lowerLeft, upperRight, texts, vectors, images, &indices);
}

// Text is tested during the walk, using the text state the walk carries along. A null `indices`
// skips the numbering but changes nothing in the tokens found.
void ContentEditor::FindAt(double x, double y, std::vector<TextToken::Ptr>& texts,
                           std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                           TokenIndices* indices) const
{
    texts.clear();
    if (indices)
        indices->texts.clear();
    std::size_t from = 0;
    TextWalk(m_core, *m_content).Run([&](const TextWalk::Seen& seen) {
        auto token = std::make_shared<TextToken>(m_core, m_content, seen.key);
        bool inside = false;
        // Where the walk does not know the state, the token works out the hit by itself.
        if (!seen.known) {
            inside = token->IsInside(x, y);
        } else {
            // A bad matrix places the text nowhere, so the token counts as not hit. Otherwise the
            // point is tested against the run's box of w by h under this placement.
            const Matrix placement = token->GetTMCTMCacheRef().GetMatrix();
            if (!placement.IsBad()) {
                double w = 0, h = 0;
                TextToken::RunExtent(**seen.key, seen.state, w, h);
                inside = TextToken::InsideBox(placement, w, h, x, y);
            }
        }
        if (inside) {
            if (indices)
                indices->texts.push_back(TextIndexFrom(seen.key, from));
            texts.push_back(std::move(token));
        }
    });
    const auto hit = [x, y](const Token& token) { return token.IsInside(x, y); };
    Gather(m_core, m_content, Collect(VECTOR), vectors, indices ? &indices->vectors : nullptr, hit);
    Gather(m_core, m_content, Collect(IMAGE), images, indices ? &indices->images : nullptr, hit);
}

void ContentEditor::FindInside(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                               std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images,
                               TokenIndices* indices) const
{
    // Touching an edge is not enough: with corners (0,0) and (100,100), bounds from 10 to 90 pass,
    // but bounds from 0 to 50 fail because 0 > 0 is false. The corners must come in order, as
    // swapped ones match nothing. A NaN bound fails its comparison and leaves the token out.
    const auto within = [&](const RectangleDoubles& r) {
        return r.x1 > lowerLeft.x && r.y1 > lowerLeft.y && r.x2 < upperRight.x && r.y2 < upperRight.y;
    };
    texts.clear();
    if (indices)
        indices->texts.clear();
    std::size_t from = 0;
    TextWalk(m_core, *m_content).Run([&](const TextWalk::Seen& seen) {
        auto token = std::make_shared<TextToken>(m_core, m_content, seen.key);
        RectangleDoubles r;
        if (!seen.known) {
            token->GetBoundingRectangle(r);
        } else {
            double w = 0, h = 0;
            TextToken::RunExtent(**seen.key, seen.state, w, h);
            // The run's box, from the origin to (w, h), goes through the placement matrix first,
            // so the comparison is made in the same space as the corners.
            r = Token::BoundsOf(token->GetTMCTMCacheRef().GetMatrix(), 0, 0, w, h);
        }
        if (within(r)) {
            if (indices)
                indices->texts.push_back(TextIndexFrom(seen.key, from));
            texts.push_back(std::move(token));
        }
    });
    const auto keep = [&](const Token& token) {
        RectangleDoubles r;
        token.GetBoundingRectangle(r);
        return within(r);
    };
    Gather(m_core, m_content, Collect(VECTOR), vectors, indices ? &indices->vectors : nullptr, keep);
    Gather(m_core, m_content, Collect(IMAGE), images, indices ? &indices->images : nullptr, keep);
}

TextToken::Ptr ContentEditor::AddText(std::uint32_t index, const Font::ConstPtr& font, double size)
{
    // Only zero and non-finite sizes are refused; a negative size passes. The check comes before
    // the first insertion, so a refused call leaves the content unchanged.
    if (!font || size == 0 || !std::isfinite(size))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // A copy, not the reference Collect returns, so the keys hold even if the index is refilled
    // during the edit.
    const std::vector<OpIt> keys = Collect(TEXT);
    TextToken::Ptr token;
    if (index < keys.size()) {
        m_content->InsertOperator(keys[index], new Operator_Tj());
        // The key still points at the old operator after the insertion, so the new Tj is the one
        // just before it.
        token = std::make_shared<TextToken>(m_core, m_content, std::prev(keys[index]));
        token->ExcludeOpFromLinePar(false);
    } else {
        const OpIt end = m_content->GetOperatorList().end();
        m_content->InsertOperator(end, new Operator_BT());
        // A name not yet chosen; SetFont enters the font and names it.
        m_content->InsertOperator(end, new Operator_Tf("00stub00", 1));
        m_content->InsertOperator(end, new Operator_Tj());
        m_content->InsertOperator(end, new Operator_ET());
        // The end iterator stays the end while operators are inserted before it. Counting back
        // from it, ET is one step away and Tj two, and Tj is the key operator of a text token.
        token = std::make_shared<TextToken>(m_core, m_content, std::prev(end, 2));
    }
    // The reset comes first, so that it cannot undo the font and size set after it.
    token->ResetPropertiesToDefaults();
    token->SetFont(font);
    token->SetFontSize(size);
    return token;
}

TextToken::Ptr ContentEditor::AddTextToken(std::uint32_t index, Font::ConstPtr font, double size)
{
    return AddText(index, font, size);
}

TextToken::Ptr ContentEditor::AddTextTokenBack(Font::ConstPtr font, double size)
{
    // The largest index is past the last token, so AddText takes its branch for the end without a
    // count being needed here.
    return AddText(UINT32_MAX, font, size);
}

// Works in stages: collect the non-blank tokens with their facts, sort them as they arrive, offer
// each to recent paragraphs, then split off dropped capitals and filter by rows. The later stages
// depend on the order made by the first.
void ContentEditor::GetParagraphs(const RecognizingParams& params, std::vector<Paragraph::Ptr>& paragraphs) const
{
    struct Candidate {
        TextToken::Ptr token;
        Paragraph::Facts facts;
    };
    std::vector<Candidate> ordered;
    bool any = false;
    TextWalk(m_core, *m_content).Run([&](const TextWalk::Seen& seen) {
        // Set before the Recognize test, so that with recognition off a content with text still
        // empties `paragraphs`, while one without text leaves it alone.
        any = true;
        if (!params.Recognize)
            return;
        auto token = std::make_shared<TextToken>(m_core, m_content, seen.key);
        Candidate c{token, Paragraph::Facts()};
        if (!seen.known) {
            if (token->HasBlankText())
                return;
            c.facts = Paragraph::Read(*token);
        } else {
            const Helpers::BasicFont& font = *seen.state.font;
            const Std::String codes = token->GetCharCodes();
            bool blank = true;
            // Blank means only spaces (32) and tabs (9). An empty string never enters the loop and
            // so counts as blank too.
            for (auto unit : TextToken::TextOf(font, codes))
                if (unit != 32 && unit != 9) {
                    blank = false;
                    break;
                }
            if (blank)
                return;
            Paragraph::Facts& f = c.facts;
            f.placement = token->GetTMCTMCacheRef().GetMatrix();
            f.size = seen.state.size;
            double h = 0;
            TextToken::RunExtent(**seen.key, seen.state, f.width, h);
            f.chars = TextToken::CountChars(font, codes);
            f.font = seen.font;
            f.coloursKnown = true;
            // The slots have a fixed order: stroke space, stroke, fill space, fill.
            f.colourOps[0] = seen.setters[TextWalk::STROKE_SPACE];
            f.colourOps[1] = seen.setters[TextWalk::STROKE];
            f.colourOps[2] = seen.setters[TextWalk::FILL_SPACE];
            f.colourOps[3] = seen.setters[TextWalk::FILL];
        }
        // Into reading order, looking from the end: rows from the top down,
        // left to right within a row.
        std::size_t at = ordered.size();
        // Stops at the first entry the new token belongs after, so text already in reading order
        // costs one comparison each. With tokens at e 50 and 200 in a row, a new one at 120 passes
        // 200, stops at 50 and goes between them. On different rows the larger f comes first. At
        // equal positions the later token goes in front.
        while (at > 0) {
            const Paragraph::Facts& e = ordered[at - 1].facts;
            const bool after = Paragraph::SameRow(c.facts, e, params) ? c.facts.placement.e > e.placement.e
                                                                      : e.placement.f > c.facts.placement.f;
            if (after)
                break;
            --at;
        }
        ordered.insert(ordered.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
    });
    if (!any)
        return;
    paragraphs.clear();
    if (!params.Recognize)
        return;
    for (Candidate& c : ordered) {
        bool taken = false;
        std::uint32_t tried = 0;
        // The newest paragraphs are tried first, and at most MaxParagraphsToTry of them. With a
        // limit of 0 no paragraph is tried, and each token starts its own.
        for (auto p = paragraphs.rbegin(); p != paragraphs.rend() && tried < params.MaxParagraphsToTry; ++p, ++tried)
            if ((*p)->Add(c.token, c.facts, params)) {
                taken = true;
                break;
            }
        if (!taken)
            paragraphs.push_back(Paragraph::Ptr(new Paragraph(m_core, m_content, c.token, c.facts)));
    }
    if (params.DetectDroppedCapitals && !params.KeepDroppedCapitals) {
        for (std::size_t i = 0; i < paragraphs.size(); ++i) {
            if (!paragraphs[i]->HasDroppedCapital(params))
                continue;
            // This reference stays good through the insertion below, which shifts pointers in the
            // vector and not the paragraphs themselves.
            const auto& capital = paragraphs[i]->m_rows.front().front();
            paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(i),
                              Paragraph::Ptr(new Paragraph(m_core, m_content, capital.token, capital.facts)));
            // The insertion pushed the tested paragraph from i to i + 1. This step and the loop's
            // own move past both; without it the same paragraph would be tested again.
            ++i;
        }
    }
    // Runs last, so it counts the rows of finished paragraphs, the split-off capitals among them.
    // A MinRows of 0 or 1 keeps everything.
    if (params.MinRows >= 2) {
        std::vector<Paragraph::Ptr> kept;
        for (auto& p : paragraphs)
            if (p->GetNumberOfRows() >= params.MinRows)
                kept.push_back(std::move(p));
        paragraphs.swap(kept);
    }
}

void ContentEditor::DeleteTextToken(std::uint32_t index)
{
    const OpIt key = Find(TEXT, index);
    TextToken token(m_core, m_content, key);
    // Must come before the erasure, while the operator is still in the list to be cut out of its
    // line.
    token.ExcludeOpFromLinePar(false);
    // The " operator also sets word and character spacing for the text after it. Erasing 2 1 (abc)
    // " therefore leaves 2 Tw 1 Tc in its place. Both values are read while the operator still
    // exists.
    if ((*key)->GetTypeId() == OP_DoubleQuote) {
        const auto& dq = static_cast<const Operator_DoubleQuote&>(**key);
        m_content->InsertOperator(key, new Operator_Tw(dq.wordSpacing));
        m_content->InsertOperator(key, new Operator_Tc(dq.charSpacing));
    }
    m_content->EraseOperator(key);
}

VectorToken::Ptr ContentEditor::AddVectorToken(std::uint32_t index)
{
    const std::vector<OpIt> keys = Collect(VECTOR);
    OpIt at = m_content->GetOperatorList().end();
    // The insertion point is the start of the old token's run, not its painting operator. In 10 10
    // m 50 50 l S, inserting before S would put the new operators inside the old path, and the new
    // S would paint it.
    if (index < keys.size())
        at = VectorToken(m_core, m_content, keys[index]).GetTokenFirstOp();
    m_content->InsertOperator(at, new Operator_m(0, 0));
    m_content->InsertOperator(at, new Operator_S());
    // The key operator of a vector token is the one that paints, here the S just before the
    // insertion point.
    auto token = std::make_shared<VectorToken>(m_core, m_content, std::prev(at));
    token->ResetPropertiesToDefaults();
    return token;
}

VectorToken::Ptr ContentEditor::AddVectorTokenBack()
{
    // The count is one past the last index, so the new path goes to the end of the list.
    return AddVectorToken(GetNumberOfVectorTokens());
}

void ContentEditor::DeleteVectorToken(std::uint32_t index)
{
    DeleteToken(std::make_shared<VectorToken>(m_core, m_content, Find(VECTOR, index)));
}

ImageToken::Ptr ContentEditor::AddImageToken(std::uint32_t index, Image::ConstPtr image)
{
    if (!image)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<OpIt> keys = Collect(IMAGE);
    // An image token's key operator is the whole token, so inserting directly before it splits
    // nothing.
    const OpIt at = index < keys.size() ? keys[index] : m_content->GetOperatorList().end();
    // A name not yet chosen; SetImage enters the image and names it.
    m_content->InsertOperator(at, new Operator_Do("00stub00"));
    auto token = std::make_shared<ImageToken>(m_core, m_content, std::prev(at));
    token->ResetPropertiesToDefaults();
    token->SetImage(image);
    return token;
}

ImageToken::Ptr ContentEditor::AddImageTokenBack(Image::ConstPtr image)
{
    return AddImageToken(GetNumberOfImageTokens(), std::move(image));
}

void ContentEditor::DeleteImageToken(std::uint32_t index)
{
    m_content->EraseOperator(Find(IMAGE, index));
}

// Works on the content the token itself holds, which need not be that of any editor.
void ContentEditor::DeleteToken(Token::Ptr token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Content::Ptr& content = token->GetContent();
    const OpIt key = token->GetKeyOperator();
    // Has to be tested before anything reads the operator, since the end iterator must not be
    // dereferenced.
    if (key == content->GetOperatorList().end())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (token->IsNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    // Runs from the first operator through the key, which is erased too. Stepping on after an
    // erasure works because a placeholder stays in the list, and placeholders already there are
    // skipped. The loop has no other stop, so the first operator must not lie after the key.
    for (OpIt it = token->GetTokenFirstOp();; ++it) {
        if (Token::TypeOf(*it) != OP_NULL)
            content->EraseOperator(it);
        if (it == key)
            break;
    }
}

void ContentEditor::Render(Rendering::PixArray array, double pageX1, double pageX2, double pageY1, double pageY2,
                           double renderX1, double renderX2, double renderY1, double renderY2, std::int32_t rotation,
                           BoxAdjustment adjustment, Event::Ptr abortEvent, unsigned long checkInterval,
                           const Rendering::RenderingOptions& options,
                           std::vector<Rendering::RenderError>* errors) const
{
    Rendering::Renderer renderer(m_core, m_content->GetResources(), m_content->GetOperators(), options);
    renderer.Render(array, pageX1, pageX2, pageY1, pageY2, renderX1, renderX2, renderY1, renderY2, rotation, adjustment,
                    std::move(abortEvent), checkInterval);
    // Replaces what the vector held instead of adding to it. If Render throws, this is not reached
    // and the vector keeps its old entries.
    if (errors)
        *errors = renderer.GetErrors();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
