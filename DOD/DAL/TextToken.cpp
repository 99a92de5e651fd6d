#include "DOD/DAL/TextToken.h"

#include "DOD/Util/Error.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;

namespace {

Matrix Translation(double tx, double ty)
{
    return Matrix(1, 0, 0, 1, tx, ty);
}

TextShowingOperator* ShowingOperator(Operator* op)
{
    if (!op || !op->IsTextShowingOperator())
        return nullptr;
    return static_cast<TextShowingOperator*>(op);
}

// Font and writing direction in force during the walk.
struct FontState {
    ADP::Dictionary_FontPtr dictionary;
    Helpers::BasicFont::Ptr font;
    double size = 0;
    bool horizontal = true;

    void Set(Core& core, const ADP::Dictionary_FontPtr& d, double s)
    {
        font = core.Fonts.CacheFont(d);
        dictionary = d;
        size = s;
        horizontal = font->WriteModeIsHoriz();
    }
};

} // namespace

TextToken::TextToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : PathToken(TOKEN_TEXT, std::move(core), std::move(content), keyOperator)
{
    if (keyOperator == List().end() || !*keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    TextShowingOperator* op = ShowingOperator(*keyOperator);
    if (!op)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, (*keyOperator)->GetTypeId());
    if (!op->tmCtmValid) {
        // The quotes move to the next line before they show: their text
        // starts there.
        Matrix tlm;
        double tl = 0;
        Matrix tm = WalkTm(keyOperator, tlm, tl);
        if (op->GetTypeId() == OP_SingleQuote || op->GetTypeId() == OP_DoubleQuote)
            tm = Translation(0, -tl) * tlm;
        const Matrix placement = tm * op->ctm.GetMatrix();
        op->tmCtm = placement;
        op->tmCtmValid = true;
    }
}

DecomposedMatrix& TextToken::GetTMCTMCacheRef()
{
    return const_cast<DecomposedMatrix&>(static_cast<const TextToken*>(this)->GetTMCTMCacheRef());
}

const DecomposedMatrix& TextToken::GetTMCTMCacheRef() const
{
    const Operator& op = KeyOperator();
    if (!op.IsTextShowingOperator())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, op.GetTypeId());
    return static_cast<const TextShowingOperator&>(op).tmCtm;
}

Token::OpIt TextToken::GetTmInitOpRel(const OpIt& position) const
{
    Content::OperatorList& list = List();
    if (list.empty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    OpIt it = position == list.end() ? std::prev(list.end()) : position;
    for (;;) {
        const Operator* op = *it;
        if (op && (op->GetTypeId() == OP_BT || op->GetTypeId() == OP_Tm))
            return it;
        if (it == list.begin())
            throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
        --it;
    }
}

Token::OpIt TextToken::GetTmInitOp() const
{
    CheckKeyOperator();
    return GetTmInitOpRel(GetKeyOperator());
}

double TextToken::GetTcRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_CHAR_SPACING);
    if (found == List().end())
        return 0;
    if ((*found)->GetTypeId() == OP_DoubleQuote)
        return static_cast<const Operator_DoubleQuote&>(**found).charSpacing;
    return static_cast<const Operator_Tc&>(**found).value;
}

double TextToken::GetTwRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_WORD_SPACING);
    if (found == List().end())
        return 0;
    if ((*found)->GetTypeId() == OP_DoubleQuote)
        return static_cast<const Operator_DoubleQuote&>(**found).wordSpacing;
    return static_cast<const Operator_Tw&>(**found).value;
}

double TextToken::GetThRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_HORIZ_SCALING);
    if (found == List().end())
        return 100;
    return static_cast<const Operator_Tz&>(**found).value;
}

double TextToken::GetTlRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_TEXT_LEADING);
    if (found == List().end())
        return 0;
    if ((*found)->GetTypeId() == OP_TD)
        return -static_cast<const Operator_TD&>(**found).ty;
    return static_cast<const Operator_TL&>(**found).value;
}

double TextToken::GetTl(OpIt& found) const
{
    CheckKeyOperator();
    const OpIt key = GetKeyOperator();
    if (key == List().begin()) {
        found = List().end();
        return 0;
    }
    return GetTlRel(std::prev(key), found);
}

double TextToken::GetFontInfoRel(const OpIt& position, OpIt& found, ADP::Dictionary_FontPtr& font) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_TEXT_FONT);
    if (found == List().end())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
    if (resources.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if ((*found)->GetTypeId() == OP_Tf) {
        const auto& tf = static_cast<const Operator_Tf&>(**found);
        font = MapFontNameToFont(resources, tf.fontName);
        return tf.fontSize;
    }
    const auto gs = FindExtGState(resources, static_cast<const Operator_gs&>(**found).name);
    if (gs.IsEmpty() || gs->font.IsEmpty() || gs->font->empty() || gs->font->front().Value1.IsEmpty() ||
        gs->font->front().Value2.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    font = gs->font->front().Value1;
    return gs->font->front().Value2->GetAsDouble();
}

Matrix TextToken::GetTm() const
{
    CheckKeyOperator();
    return GetTmRel(GetKeyOperator());
}

Matrix TextToken::GetTmRel(const OpIt& position) const
{
    Matrix tlm;
    double tl = 0;
    return WalkTm(position, tlm, tl);
}

Matrix TextToken::WalkTm(const OpIt& position, Matrix& tlm, double& tl) const
{
    CheckKeyOperator();
    Content::OperatorList& list = List();
    Matrix tm;
    tlm = Matrix();
    const OpIt start = GetTmInitOpRel(position);
    if ((*start)->GetTypeId() == OP_Tm)
        tm = tlm = static_cast<const Operator_Tm&>(**start).matrix;
    OpIt found;
    double tc = GetTcRel(start, found);
    double tw = GetTwRel(start, found);
    double th = GetThRel(start, found);
    tl = GetTlRel(start, found);
    Core& core = *GetCore();
    FontState state;
    // A text object that sets its font inside itself starts without one.
    if (GetParamChangingOp(start, GSP_TEXT_FONT) != list.end()) {
        ADP::Dictionary_FontPtr dictionary;
        const double size = GetFontInfoRel(start, found, dictionary);
        state.Set(core, dictionary, size);
    }
    const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
    const auto nextLine = [&](double tx, double ty) {
        tlm.Premultiply(Translation(tx, ty));
        tm = tlm;
    };
    const auto show = [&](const Std::String& codes) {
        if (!state.font)
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        AdjustTm(tm, codes, state.font, state.size, state.horizontal, tc, tw, th);
    };
    for (OpIt it = std::next(start); it != position && it != list.end(); ++it) {
        const Operator* op = *it;
        if (!op)
            continue;
        switch (op->GetTypeId()) {
        case OP_gs: {
            // An ExtGState the resources lack changes nothing.
            const auto gs = FindExtGState(resources, static_cast<const Operator_gs&>(*op).name);
            if (!gs.IsEmpty() && !gs->font.IsEmpty() && !gs->font->empty() && !gs->font->front().Value1.IsEmpty() &&
                !gs->font->front().Value2.IsEmpty())
                state.Set(core, gs->font->front().Value1, gs->font->front().Value2->GetAsDouble());
            break;
        }
        case OP_Tc:
            tc = static_cast<const Operator_Tc&>(*op).value;
            break;
        case OP_Tw:
            tw = static_cast<const Operator_Tw&>(*op).value;
            break;
        case OP_Tz:
            th = static_cast<const Operator_Tz&>(*op).value;
            break;
        case OP_TL:
            tl = static_cast<const Operator_TL&>(*op).value;
            break;
        case OP_Tf: {
            // A font the resources lack changes nothing.
            const auto& tf = static_cast<const Operator_Tf&>(*op);
            if (resources.IsEmpty())
                break;
            const auto& fonts = resources->m_Font.Entries;
            auto entry = fonts.find(tf.fontName);
            if (entry != fonts.end() && !entry->second.IsEmpty())
                state.Set(core, entry->second, tf.fontSize);
            break;
        }
        case OP_Td: {
            const auto& td = static_cast<const Operator_Td&>(*op);
            nextLine(td.tx, td.ty);
            break;
        }
        case OP_TD: {
            const auto& td = static_cast<const Operator_TD&>(*op);
            tl = -td.ty;
            nextLine(td.tx, td.ty);
            break;
        }
        case OP_T_star:
            nextLine(0, -tl);
            break;
        case OP_Tj:
            show(static_cast<const Operator_Tj&>(*op).text);
            break;
        case OP_SingleQuote:
            nextLine(0, -tl);
            show(static_cast<const Operator_SingleQuote&>(*op).text);
            break;
        case OP_DoubleQuote: {
            const auto& dq = static_cast<const Operator_DoubleQuote&>(*op);
            tw = dq.wordSpacing;
            tc = dq.charSpacing;
            nextLine(0, -tl);
            show(dq.text);
            break;
        }
        case OP_TJ:
            for (const Operator_TJ::Item& item : static_cast<const Operator_TJ&>(*op).items) {
                if (!item.isNumber) {
                    show(item.text);
                    continue;
                }
                if (!state.font)
                    throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
                const double shift = item.number / -1000.0 * state.size;
                tm.Premultiply(state.horizontal ? Translation(shift * th / 100.0, 0) : Translation(0, shift));
            }
            break;
        default:
            break;
        }
    }
    return tm;
}

void TextToken::AdjustTm(Matrix& tm, const Std::String& codes, const Helpers::BasicFont::Ptr& font, double size,
                         bool horizontal, double tc, double tw, double th)
{
    std::size_t at = 0;
    while (at < codes.size()) {
        const Std::String rest = codes.substr(at);
        const std::size_t n = std::max<std::size_t>(1, std::min(font->GetCharCodeSize(rest), rest.size()));
        const Std::String code = rest.substr(0, n);
        const double ws = n == 1 && code[0] == ' ' ? tw : 0;
        const double w = font->GetWidth(code);
        if (horizontal)
            tm.Premultiply(Translation((w * size + tc + ws) * th / 100.0, 0));
        else
            tm.Premultiply(Translation(0, w * size + tc + ws));
        at += n;
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
