#pragma once
// The text state of every text token of a content, read in one walk over its
// operator list (TextWalk), and kept for the list's revision (TextStates).
// Callers hold the document's lock.

#include "DOD/DAL/Content.h"
#include "DOD/DAL/Core.h"
#include "DOD/DAL/TextToken.h"
#include "DOD/Util/Error.h"
#include "DOD/Util/MachineFailure.h"

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace TextWalking {

using namespace ADP::Content;
using OpIt = Content::OperatorList::iterator;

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

    TextWalk(const Core::Ptr& core, Content& content)
        : m_core(core), m_list(content.GetOperatorList()), m_resources(content.GetResources())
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
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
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
        } catch (const Error& caught) {
            RethrowMachineFailure(caught);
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

} // namespace TextWalking

using TextWalking::TextWalk;

// The show state (font, size, spacings, scaling) of every text-showing
// operator whose state the walk can tell, for one revision of a content's
// list: the state the operator's own backward searches find. Built by one
// walk, which also fills the placements not yet cached in the operators.
class TextStates {
public:
    // The states of the content's list as it is now, or empty. They are built
    // the second time they are asked for at one revision: a single question
    // after an edit is answered more cheaply by the token's own search, while
    // questions about many tokens share one walk.
    static std::shared_ptr<const TextStates> Of(const Core::Ptr& core, Content& content);

    // The operator's state; null when the walk left it to the token.
    const TextToken::ShowState* Find(const ADP::Content::Operator* op) const
    {
        const auto found = m_states.find(op);
        return found == m_states.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<const ADP::Content::Operator*, TextToken::ShowState> m_states;
};

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
