#include "DOD/DAL/ContentEditor.h"

#include "DOD/Util/Error.h"

#include <array>
#include <cmath>
#include <map>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;
using OpIt = Content::OperatorList::iterator;

ContentEditor::ContentEditor(Core::Ptr core, Content::Ptr content)
    : m_core(std::move(core)), m_content(std::move(content))
{
    if (!m_core || !m_content)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
}

ContentEditor::~ContentEditor()
{
    m_content.reset();
    try {
        m_core->ReleaseUnrefContent();
    } catch (...) {
        // A content that cannot be written stays cached.
    }
}

std::vector<OpIt> ContentEditor::Collect(Kind kind) const
{
    std::vector<OpIt> found;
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
            if (op->GetTypeId() == OP_BI_ID_EI)
                take = true;
            else if (op->GetTypeId() == OP_Do && !resources.IsEmpty())
                take = resources->m_XObject.Entries1.count(static_cast<const Operator_Do*>(op)->name) != 0;
            break;
        }
        if (take)
            found.push_back(it);
    }
    return found;
}

OpIt ContentEditor::Find(Kind kind, std::uint32_t index) const
{
    const std::vector<OpIt> all = Collect(kind);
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

template <typename T, typename Keep>
void Gather(const Core::Ptr& core, const Content::Ptr& content, const std::vector<OpIt>& keys,
            std::vector<std::shared_ptr<T>>& out, Keep keep)
{
    out.clear();
    for (const OpIt& key : keys) {
        auto token = std::make_shared<T>(core, content, key);
        if (keep(*token))
            out.push_back(std::move(token));
    }
}

} // namespace

namespace {

// The text state of every text-showing operator in one walk over the list.
//
// The walk keeps, for each parameter a text token reads, the operator that
// sets it, saved and restored at q and Q: the operator the backward search
// from any position would find. With it the text state of a token is read
// from its setting operators directly. Alongside, the text matrix is walked
// from each BT or Tm as the tokens walk it, so that a token whose placement
// is not yet cached gets it here. Whatever the walk cannot tell (no BT, no
// font, a font it cannot resolve) is left to the token's own look-ups, which
// report it.
class TextWalk {
public:
    enum Setter { FONT, TC, TW, TZ, TL, STROKE_SPACE, STROKE, FILL_SPACE, FILL, COUNT };
    using Setters = std::array<OpIt, COUNT>;

    // What the walk knows of one text token.
    struct Seen {
        OpIt key;
        // False: ask the token.
        bool known = false;
        TextToken::ShowState state;
        ADP::Dictionary_FontPtr font;
        Setters setters;
    };

    TextWalk(const Core::Ptr& core, const Content::Ptr& content)
        : m_core(core), m_list(content->GetOperatorList()), m_resources(content->GetResources())
    {
    }

    template <typename Visit> void Run(Visit visit)
    {
        const OpIt end = m_list.end();
        Setters setters;
        setters.fill(end);
        std::vector<Setters> saved;
        for (OpIt it = m_list.begin(); it != end; ++it) {
            Operator* op = *it;
            if (!op)
                continue;
            const std::int32_t type = op->GetTypeId();
            if (type == OP_q) {
                saved.push_back(setters);
                continue;
            }
            if (type == OP_Q) {
                // A Q without its q hides everything set before it.
                if (saved.empty()) {
                    setters.fill(end);
                } else {
                    setters = saved.back();
                    saved.pop_back();
                }
                continue;
            }
            if (op->IsTextShowingOperator())
                Show(it, static_cast<TextShowingOperator&>(*op), setters, visit);
            else
                Move(*op, setters);
            const Token::GSParameter set = Token::ParametersSetBy(*op, m_resources);
            for (int p = 0; p < COUNT; ++p)
                if (set & kBits[p])
                    setters[p] = it;
        }
    }

private:
    static constexpr Token::GSParameter kBits[COUNT] = {
        Token::GSP_TEXT_FONT,     Token::GSP_CHAR_SPACING,     Token::GSP_WORD_SPACING,
        Token::GSP_HORIZ_SCALING, Token::GSP_TEXT_LEADING,     Token::GSP_STROKE_COLOR_SPACE,
        Token::GSP_STROKE_COLOR,  Token::GSP_FILL_COLOR_SPACE, Token::GSP_FILL_COLOR};

    struct FontUse {
        bool ok = false;
        ADP::Dictionary_FontPtr dictionary;
        Helpers::BasicFont::Ptr font;
        double size = 0;
    };

    // The text matrix walk of the current text object.
    struct Walk {
        bool ok = false;
        Matrix tm, tlm;
        double tc = 0, tw = 0, th = 100, tl = 0;
        Helpers::BasicFont::Ptr font;
        double size = 0;
        bool horizontal = true;
    };

    const Core::Ptr& m_core;
    Content::OperatorList& m_list;
    ADP::Dictionary_ResourcePtr m_resources;
    std::map<const Operator*, FontUse> m_fonts;
    Walk m_walk;

    const FontUse& FontOf(const OpIt& setter)
    {
        auto found = m_fonts.find(*setter);
        if (found != m_fonts.end())
            return found->second;
        FontUse use;
        try {
            use.size = TextToken::FontSetBy(**setter, m_resources, use.dictionary);
            use.font = m_core->Fonts.CacheFont(use.dictionary);
            use.ok = true;
        } catch (const Error&) {
            use.ok = false;
        }
        return m_fonts.emplace(*setter, use).first->second;
    }

    void SetWalkFont(const ADP::Dictionary_FontPtr& dictionary, double size)
    {
        try {
            m_walk.font = m_core->Fonts.CacheFont(dictionary);
            m_walk.size = size;
            m_walk.horizontal = m_walk.font->WriteModeIsHoriz();
        } catch (const Error&) {
            m_walk.ok = false;
        }
    }

    void Start(const Matrix& tm, const Setters& setters)
    {
        const OpIt end = m_list.end();
        m_walk = Walk();
        m_walk.ok = true;
        m_walk.tm = m_walk.tlm = tm;
        m_walk.tc = setters[TC] == end ? 0 : TextToken::TcSetBy(**setters[TC]);
        m_walk.tw = setters[TW] == end ? 0 : TextToken::TwSetBy(**setters[TW]);
        m_walk.th = setters[TZ] == end ? 100 : TextToken::ThSetBy(**setters[TZ]);
        m_walk.tl = setters[TL] == end ? 0 : TextToken::TlSetBy(**setters[TL]);
        if (setters[FONT] == end)
            return;
        const FontUse& use = FontOf(setters[FONT]);
        if (!use.ok) {
            m_walk.ok = false;
            return;
        }
        m_walk.font = use.font;
        m_walk.size = use.size;
        m_walk.horizontal = use.font->WriteModeIsHoriz();
    }

    void NextLine(double tx, double ty)
    {
        m_walk.tlm.Premultiply(Matrix(1, 0, 0, 1, tx, ty));
        m_walk.tm = m_walk.tlm;
    }

    void Advance(const Std::String& codes)
    {
        if (!m_walk.font) {
            m_walk.ok = false;
            return;
        }
        TextToken::AdjustTm(m_walk.tm, codes, m_walk.font, m_walk.size, m_walk.horizontal, m_walk.tc, m_walk.tw,
                            m_walk.th);
    }

    // The operators other than the text-showing ones, as the text matrix
    // walk takes them.
    void Move(const Operator& op, const Setters& setters)
    {
        switch (op.GetTypeId()) {
        case OP_BT:
            Start(Matrix(), setters);
            break;
        case OP_Tm:
            Start(static_cast<const Operator_Tm&>(op).matrix, setters);
            break;
        case OP_gs: {
            const auto gs = Token::FindExtGState(m_resources, static_cast<const Operator_gs&>(op).name);
            if (!gs.IsEmpty() && !gs->font.IsEmpty() && !gs->font->empty() && !gs->font->front().Value1.IsEmpty() &&
                !gs->font->front().Value2.IsEmpty())
                SetWalkFont(gs->font->front().Value1, gs->font->front().Value2->GetAsDouble());
            break;
        }
        case OP_Tc:
            m_walk.tc = TextToken::TcSetBy(op);
            break;
        case OP_Tw:
            m_walk.tw = TextToken::TwSetBy(op);
            break;
        case OP_Tz:
            m_walk.th = TextToken::ThSetBy(op);
            break;
        case OP_TL:
            m_walk.tl = TextToken::TlSetBy(op);
            break;
        case OP_Tf: {
            if (m_resources.IsEmpty())
                break;
            const auto& tf = static_cast<const Operator_Tf&>(op);
            const auto& fonts = m_resources->m_Font.Entries;
            auto entry = fonts.find(tf.fontName);
            if (entry != fonts.end() && !entry->second.IsEmpty())
                SetWalkFont(entry->second, tf.fontSize);
            break;
        }
        case OP_Td: {
            const auto& td = static_cast<const Operator_Td&>(op);
            NextLine(td.tx, td.ty);
            break;
        }
        case OP_TD: {
            const auto& td = static_cast<const Operator_TD&>(op);
            m_walk.tl = -td.ty;
            NextLine(td.tx, td.ty);
            break;
        }
        case OP_T_star:
            NextLine(0, -m_walk.tl);
            break;
        default:
            break;
        }
    }

    template <typename Visit> void Show(const OpIt& it, TextShowingOperator& op, const Setters& setters, Visit& visit)
    {
        const OpIt end = m_list.end();
        const std::int32_t type = op.GetTypeId();
        if (!op.tmCtmValid && m_walk.ok) {
            Matrix tm = m_walk.tm;
            if (type == OP_SingleQuote || type == OP_DoubleQuote)
                tm = Matrix(1, 0, 0, 1, 0, -m_walk.tl) * m_walk.tlm;
            op.tmCtm = tm * op.ctm.GetMatrix();
            op.tmCtmValid = true;
        }
        Seen seen;
        seen.key = it;
        seen.setters = setters;
        if (type == OP_DoubleQuote)
            seen.setters[TC] = seen.setters[TW] = it;
        if (it != m_list.begin() && setters[FONT] != end) {
            const FontUse& use = FontOf(setters[FONT]);
            if (use.ok) {
                seen.known = true;
                seen.font = use.dictionary;
                seen.state.font = use.font;
                seen.state.size = use.size;
                seen.state.tc = seen.setters[TC] == end ? 0 : TextToken::TcSetBy(**seen.setters[TC]);
                seen.state.tw = seen.setters[TW] == end ? 0 : TextToken::TwSetBy(**seen.setters[TW]);
                seen.state.th = setters[TZ] == end ? 100 : TextToken::ThSetBy(**setters[TZ]);
            }
        }
        visit(seen);
        // Then the walk goes on over the operator's own text.
        switch (type) {
        case OP_Tj:
            Advance(static_cast<const Operator_Tj&>(op).text);
            break;
        case OP_SingleQuote:
            NextLine(0, -m_walk.tl);
            Advance(static_cast<const Operator_SingleQuote&>(op).text);
            break;
        case OP_DoubleQuote: {
            const auto& dq = static_cast<const Operator_DoubleQuote&>(op);
            m_walk.tw = dq.wordSpacing;
            m_walk.tc = dq.charSpacing;
            NextLine(0, -m_walk.tl);
            Advance(dq.text);
            break;
        }
        default:
            for (const Operator_TJ::Item& item : static_cast<const Operator_TJ&>(op).items) {
                if (!item.isNumber) {
                    Advance(item.text);
                    continue;
                }
                if (!m_walk.font) {
                    m_walk.ok = false;
                    continue;
                }
                const double shift = item.number / -1000.0 * m_walk.size;
                m_walk.tm.Premultiply(m_walk.horizontal ? Matrix(1, 0, 0, 1, shift * m_walk.th / 100.0, 0)
                                                        : Matrix(1, 0, 0, 1, 0, shift));
            }
            break;
        }
    }
};

constexpr Token::GSParameter TextWalk::kBits[TextWalk::COUNT];

} // namespace

void ContentEditor::GetAllTokens(double x, double y, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    texts.clear();
    TextWalk(m_core, m_content).Run([&](const TextWalk::Seen& seen) {
        auto token = std::make_shared<TextToken>(m_core, m_content, seen.key);
        bool inside = false;
        if (!seen.known) {
            inside = token->IsInside(x, y);
        } else {
            const Matrix placement = token->GetTMCTMCacheRef().GetMatrix();
            if (!placement.IsBad()) {
                double w = 0, h = 0;
                TextToken::RunExtent(**seen.key, seen.state, w, h);
                inside = TextToken::InsideBox(placement, w, h, x, y);
            }
        }
        if (inside)
            texts.push_back(std::move(token));
    });
    const auto hit = [x, y](const Token& token) { return token.IsInside(x, y); };
    Gather(m_core, m_content, Collect(VECTOR), vectors, hit);
    Gather(m_core, m_content, Collect(IMAGE), images, hit);
}

void ContentEditor::GetAllTokens(const Point& lowerLeft, const Point& upperRight, std::vector<TextToken::Ptr>& texts,
                                 std::vector<VectorToken::Ptr>& vectors, std::vector<ImageToken::Ptr>& images) const
{
    const auto within = [&](const RectangleDoubles& r) {
        return r.x1 > lowerLeft.x && r.y1 > lowerLeft.y && r.x2 < upperRight.x && r.y2 < upperRight.y;
    };
    texts.clear();
    TextWalk(m_core, m_content).Run([&](const TextWalk::Seen& seen) {
        auto token = std::make_shared<TextToken>(m_core, m_content, seen.key);
        RectangleDoubles r;
        if (!seen.known) {
            token->GetBoundingRectangle(r);
        } else {
            double w = 0, h = 0;
            TextToken::RunExtent(**seen.key, seen.state, w, h);
            r = Token::BoundsOf(token->GetTMCTMCacheRef().GetMatrix(), 0, 0, w, h);
        }
        if (within(r))
            texts.push_back(std::move(token));
    });
    const auto keep = [&](const Token& token) {
        RectangleDoubles r;
        token.GetBoundingRectangle(r);
        return within(r);
    };
    Gather(m_core, m_content, Collect(VECTOR), vectors, keep);
    Gather(m_core, m_content, Collect(IMAGE), images, keep);
}

TextToken::Ptr ContentEditor::AddText(std::uint32_t index, const Font::ConstPtr& font, double size)
{
    if (!font || size == 0 || !std::isfinite(size))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const std::vector<OpIt> keys = Collect(TEXT);
    TextToken::Ptr token;
    if (index < keys.size()) {
        m_content->InsertOperator(keys[index], new Operator_Tj());
        token = std::make_shared<TextToken>(m_core, m_content, std::prev(keys[index]));
        token->ExcludeOpFromLinePar(false);
    } else {
        const OpIt end = m_content->GetOperatorList().end();
        m_content->InsertOperator(end, new Operator_BT());
        // A name not yet chosen; SetFont enters the font and names it.
        m_content->InsertOperator(end, new Operator_Tf("00stub00", 1));
        m_content->InsertOperator(end, new Operator_Tj());
        m_content->InsertOperator(end, new Operator_ET());
        token = std::make_shared<TextToken>(m_core, m_content, std::prev(end, 2));
    }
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
    return AddText(UINT32_MAX, font, size);
}

void ContentEditor::GetParagraphs(const RecognizingParams& params, std::vector<Paragraph::Ptr>& paragraphs) const
{
    struct Candidate {
        TextToken::Ptr token;
        Paragraph::Facts facts;
    };
    std::vector<Candidate> ordered;
    bool any = false;
    TextWalk(m_core, m_content).Run([&](const TextWalk::Seen& seen) {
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
            f.displacement1 = f.chars >= 2 ? TextToken::DisplacementOf(**seen.key, font, 1) : 0;
            f.font = seen.font;
            f.coloursKnown = true;
            f.colourOps[0] = seen.setters[TextWalk::STROKE_SPACE];
            f.colourOps[1] = seen.setters[TextWalk::STROKE];
            f.colourOps[2] = seen.setters[TextWalk::FILL_SPACE];
            f.colourOps[3] = seen.setters[TextWalk::FILL];
        }
        // Into reading order, looking from the end: rows from the top down,
        // left to right within a row.
        std::size_t at = ordered.size();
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
            const auto& capital = paragraphs[i]->m_rows.front().front();
            paragraphs.insert(paragraphs.begin() + static_cast<std::ptrdiff_t>(i),
                              Paragraph::Ptr(new Paragraph(m_core, m_content, capital.token, capital.facts)));
            ++i;
        }
    }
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
    token.ExcludeOpFromLinePar(false);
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
    if (index < keys.size())
        at = VectorToken(m_core, m_content, keys[index]).GetTokenFirstOp();
    m_content->InsertOperator(at, new Operator_m(0, 0));
    m_content->InsertOperator(at, new Operator_S());
    auto token = std::make_shared<VectorToken>(m_core, m_content, std::prev(at));
    token->ResetPropertiesToDefaults();
    return token;
}

VectorToken::Ptr ContentEditor::AddVectorTokenBack()
{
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

void ContentEditor::DeleteToken(Token::Ptr token)
{
    if (!token)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const Content::Ptr& content = token->GetContent();
    const OpIt key = token->GetKeyOperator();
    if (key == content->GetOperatorList().end())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (token->IsNull())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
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
    if (errors)
        *errors = renderer.GetErrors();
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
