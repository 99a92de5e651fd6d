/*
 * Gives access to the text one showing operator (Tj, TJ, ' or ") puts on a page: codes,
 * characters, extent, placement, line, font and text state, with setters that edit the operator
 * list. State is found by searching back from the operator, or by WalkTm, which replays the text
 * object from its last BT or Tm. The placement, Tm times CTM, is cached in the operator, and
 * UpdateTMOps turns a changed cache back into a Tm. Setters of font, spacing and the like ask
 * whether later operators depend on the old state and, if so, restore it behind the token.
 */
#include "DOD/DAL/TextToken.h"

#include "DOD/DAL/TextWalk.h"

#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>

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

    // The cached font and its writing mode change together. `font` stays null until the first
    // call, which is how the walk knows that text is shown without a font.
    void Set(Core& core, const ADP::Dictionary_FontPtr& d, double s)
    {
        font = core.Fonts.CacheFont(d);
        dictionary = d;
        size = s;
        horizontal = font->WriteModeIsHoriz();
    }
};

} // namespace

// On return the operator holds a valid tmCtm, which the geometry methods read without checking the
// flag.
TextToken::TextToken(Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : PathToken(TOKEN_TEXT, std::move(core), std::move(content), keyOperator)
{
    if (keyOperator == List().end() || !*keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    TextShowingOperator* op = ShowingOperator(*keyOperator);
    if (!op)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, (*keyOperator)->GetTypeId());
    // Tokens made one after another over a list whose placements are not
    // cached yet share one walk, which places them all, instead of each
    // walking from its text object's start.
    if (!op->tmCtmValid)
        TextStates::Of(GetCore(), *GetContent());
    // Tested again, as the shared walk may have left this operator without a placement; then its
    // own text object is walked.
    if (!op->tmCtmValid) {
        // The quotes move to the next line before they show: their text
        // starts there.
        Matrix tlm;
        double tl = 0;
        Matrix tm = WalkTm(keyOperator, tlm, tl);
        // With a leading of 14, Translation(0, -14) * tlm starts 14 units below the line's start,
        // in the line's own scale. WalkTm stops before the operator and so has not made this move.
        if (op->GetTypeId() == OP_SingleQuote || op->GetTypeId() == OP_DoubleQuote)
            tm = Translation(0, -tl) * tlm;
        // Text space goes to user space by Tm first and then by the CTM; PDF matrices work on row
        // vectors, so the first one stands on the left.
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
    // end() has no operator to look at, so the search starts from the last one. The operator at
    // `position` counts too: a BT or Tm there is returned at once.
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

// The Rel getters for spacing, scaling and leading look back from `position` and report the
// operator that set the value in `found`; end() there means that none did and the PDF initial
// value holds: 0 for spacing and leading, 100 percent for scaling.
double TextToken::GetTcRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_CHAR_SPACING);
    return found == List().end() ? 0 : TcSetBy(**found);
}

double TextToken::GetTwRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_WORD_SPACING);
    return found == List().end() ? 0 : TwSetBy(**found);
}

double TextToken::GetThRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_HORIZ_SCALING);
    return found == List().end() ? 100 : ThSetBy(**found);
}

double TextToken::GetTlRel(const OpIt& position, OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(position, GSP_TEXT_LEADING);
    return found == List().end() ? 0 : TlSetBy(**found);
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
    // Unlike the other parameters, the font has no initial value in PDF, so its absence is an
    // error here.
    if (found == List().end())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return FontSetBy(**found, GetContent()->GetResources(), font);
}

// The setter is a Tf, whose name is looked up in the resources, or a gs, whose ExtGState carries
// /Font as a pair of font and size. An incomplete gs throws here, whereas WalkTm passes over one
// and keeps the font it has.
double TextToken::FontSetBy(const Operator& op, const ADP::Dictionary_ResourcePtr& resources,
                            ADP::Dictionary_FontPtr& font)
{
    if (resources.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (op.GetTypeId() == OP_Tf) {
        const auto& tf = static_cast<const Operator_Tf&>(op);
        font = MapFontNameToFont(resources, tf.fontName);
        return tf.fontSize;
    }
    const auto gs = FindExtGState(resources, static_cast<const Operator_gs&>(op).name);
    if (gs.IsEmpty() || gs->font.IsEmpty() || gs->font->empty() || gs->font->front().Value1.IsEmpty() ||
        gs->font->front().Value2.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    font = gs->font->front().Value1;
    return gs->font->front().Value2->GetAsDouble();
}

// A " sets both spacings before it shows its text, so it can be the setter found for Tc and for Tw
// alike.
double TextToken::TcSetBy(const Operator& op)
{
    if (op.GetTypeId() == OP_DoubleQuote)
        return static_cast<const Operator_DoubleQuote&>(op).charSpacing;
    return static_cast<const Operator_Tc&>(op).value;
}

double TextToken::TwSetBy(const Operator& op)
{
    if (op.GetTypeId() == OP_DoubleQuote)
        return static_cast<const Operator_DoubleQuote&>(op).wordSpacing;
    return static_cast<const Operator_Tw&>(op).value;
}

double TextToken::ThSetBy(const Operator& op)
{
    return static_cast<const Operator_Tz&>(op).value;
}

double TextToken::TlSetBy(const Operator& op)
{
    // TD sets the leading to the negative of its y move: 0 -14 TD gives a leading of 14.
    if (op.GetTypeId() == OP_TD)
        return -static_cast<const Operator_TD&>(op).ty;
    return static_cast<const Operator_TL&>(op).value;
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

// Replays the operators from the last BT or Tm up to, but without, `position`, and returns the
// text matrix in force there; `tlm` and `tl` receive the line matrix and the leading, which the
// constructor needs for the quotes. The text state is searched for once at the start and then kept
// up to date by the walk, because font, spacing and scaling decide how far a shown string moves
// tm.
Matrix TextToken::WalkTm(const OpIt& position, Matrix& tlm, double& tl) const
{
    CheckKeyOperator();
    Content::OperatorList& list = List();
    Matrix tm;
    tlm = Matrix();
    const OpIt start = GetTmInitOpRel(position);
    // A Tm sets both matrices; after a BT both stay the identity.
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
    // The move goes in front of the line matrix, so it is scaled by it: with a line matrix that
    // doubles, 5 0 Td moves 10 units. The text matrix then starts over from the line's start,
    // which drops the advance of the text shown so far.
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
                // A positive number moves back: 120 at size 10 gives -1.2, and at 50 percent
                // scaling -0.6. Horizontal scaling has no part in a vertical move.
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

// Moves tm over the codes one by one: width times size, plus character spacing, plus word spacing,
// the sum scaled by th when the text runs horizontally. A width of 0.5 at size 12 with tc = 1
// moves 7, or 3.5 at th = 50.
void TextToken::AdjustTm(Matrix& tm, const Std::String& codes, const Helpers::BasicFont::Ptr& font, double size,
                         bool horizontal, double tc, double tw, double th)
{
    std::size_t at = 0;
    while (at < codes.size()) {
        const Std::String rest = codes.substr(at);
        // Held to at least 1 and at most what is left, so that a code size of 0 cannot stall the
        // loop and a cut-off code at the end is still taken.
        const std::size_t n = std::max<std::size_t>(1, std::min(font->GetCharCodeSize(rest), rest.size()));
        const Std::String code = rest.substr(0, n);
        // Word spacing goes to the one-byte code 32, as PDF has it; a space inside a longer code
        // gets none.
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

namespace Corvanta {
namespace DOD {
namespace DAL {

namespace {

// The strings and numbers a text-showing operator shows, in order.
struct Element {
    bool isNumber;
    double number;
    // Points into the operator and owns nothing, so an Element must not outlive a change of the
    // operator's text. Callers do not read it for a number.
    const Std::String* text;
};

std::vector<Element> ElementsOf(const Operator& op)
{
    switch (op.GetTypeId()) {
    case OP_Tj:
        return {{false, 0, &static_cast<const Operator_Tj&>(op).text}};
    case OP_SingleQuote:
        return {{false, 0, &static_cast<const Operator_SingleQuote&>(op).text}};
    case OP_DoubleQuote:
        return {{false, 0, &static_cast<const Operator_DoubleQuote&>(op).text}};
    case OP_TJ: {
        std::vector<Element> out;
        for (const Operator_TJ::Item& item : static_cast<const Operator_TJ&>(op).items)
            out.push_back({item.isNumber, item.number, &item.text});
        return out;
    }
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, op.GetTypeId());
    }
}

// The byte length of the code at `at` of `codes`, at least one byte.
std::size_t CodeLength(const Helpers::BasicFont& font, const Std::String& codes, std::size_t at)
{
    const std::size_t n = font.GetCharCodeSize(codes.substr(at));
    return std::max<std::size_t>(1, std::min(n, codes.size() - at));
}

bool IsLineMove(std::int32_t t)
{
    return t == OP_Td || t == OP_TD || t == OP_Tm || t == OP_T_star;
}

} // namespace

Helpers::BasicFont::Ptr TextToken::FontInForce(double& size, ADP::Dictionary_FontPtr* dictionary) const
{
    CheckKeyOperator();
    const OpIt key = GetKeyOperator();
    if (key == List().begin())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    OpIt found;
    ADP::Dictionary_FontPtr font;
    size = GetFontInfoRel(std::prev(key), found, font);
    if (dictionary)
        *dictionary = font;
    return GetCore()->Fonts.CacheFont(font);
}

// Joins the strings of a TJ and leaves its numbers out, so a character index runs across string
// borders: in [(AB) -250 (C)] index 2 is C.
Std::String TextToken::GetCharCodes() const
{
    Std::String codes;
    for (const Element& e : ElementsOf(KeyOperator()))
        if (!e.isNumber)
            codes += *e.text;
    return codes;
}

std::uint32_t TextToken::GetNumberOfChars() const
{
    double size = 0;
    const auto font = FontInForce(size);
    return CountChars(*font, GetCharCodes());
}

std::uint32_t TextToken::CountChars(const Helpers::BasicFont& font, const Std::String& codes)
{
    std::uint32_t count = 0;
    for (std::size_t at = 0; at < codes.size(); at += CodeLength(font, codes, at))
        ++count;
    return count;
}

Util::U16String TextToken::TextOf(const Helpers::BasicFont& font, const Std::String& codes)
{
    Util::U16String text;
    for (std::size_t at = 0; at < codes.size(); at += CodeLength(font, codes, at))
        text.push_back(static_cast<Util::U16String::value_type>(font.GetUCS2Code(codes.substr(at))));
    return text;
}

// Drops the codes before character `index` and leaves the rest of the string, not just that one
// code; callers hand the remainder to the font for the code at its front. An index equal to the
// number of characters is out of range.
void TextToken::LocateCharCode(ADP::Dictionary_FontPtr font, Std::String& codes, std::size_t index) const
{
    if (font.IsEmpty() || codes.empty())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const auto basic = GetCore()->Fonts.CacheFont(font);
    std::size_t at = 0;
    for (std::size_t i = 0; i < index; ++i) {
        if (at >= codes.size())
            throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
        at += CodeLength(*basic, codes, at);
    }
    if (at >= codes.size())
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    codes.erase(0, at);
}

std::uint16_t TextToken::GetCharUCS2Code(std::uint32_t index) const
{
    double size = 0;
    ADP::Dictionary_FontPtr dictionary;
    const auto font = FontInForce(size, &dictionary);
    Std::String codes = GetCharCodes();
    LocateCharCode(dictionary, codes, index);
    return font->GetUCS2Code(codes);
}

double TextToken::GetCharWidth(std::uint32_t index) const
{
    double size = 0;
    ADP::Dictionary_FontPtr dictionary;
    const auto font = FontInForce(size, &dictionary);
    Std::String codes = GetCharCodes();
    LocateCharCode(dictionary, codes, index);
    return font->GetWidth(codes);
}

Util::U16String TextToken::GetText() const
{
    double size = 0;
    const auto font = FontInForce(size);
    return TextOf(*font, GetCharCodes());
}

bool TextToken::HasBlankText() const
{
    for (auto unit : GetText())
        if (unit != 32 && unit != 9)
            return false;
    return true;
}

void TextToken::SetText(const Util::U16String& text)
{
    double size = 0;
    const auto font = FontInForce(size);
    Std::String codes;
    // The font tells how many units of the text it used for a code; taking at least one keeps the
    // loop moving when it used none.
    for (std::size_t at = 0; at < text.size();) {
        Std::String code;
        const std::size_t used = font->GetCharCode(text.substr(at), code);
        at += std::max<std::size_t>(1, std::min(used, text.size() - at));
        codes += code;
    }
    Content& content = *GetContent();
    const OpIt key = GetKeyOperator();
    Operator& op = **key;
    switch (op.GetTypeId()) {
    case OP_Tj:
        content.BackupOperator(key, Content::Replace);
        static_cast<Operator_Tj&>(op).text = codes;
        break;
    case OP_SingleQuote:
        content.BackupOperator(key, Content::Replace);
        static_cast<Operator_SingleQuote&>(op).text = codes;
        break;
    case OP_DoubleQuote:
        content.BackupOperator(key, Content::Replace);
        static_cast<Operator_DoubleQuote&>(op).text = codes;
        break;
    // A TJ becomes a Tj, so its displacements go; they belonged to the old characters. The
    // placement is handed on because the start of the text does not move.
    default: {
        const auto& tj = static_cast<const TextShowingOperator&>(op);
        content.ReplaceOperator(key, new Operator_Tj(codes, tj.tmCtm, tj.tmCtmValid));
        break;
    }
    }
}

void TextToken::GetTextWidthHeight(double& width, double& height) const
{
    const OpIt key = GetKeyOperator();
    // The state the walk of the whole list read, when it is at hand: asking
    // for the bounds of every token then costs one walk, not a search back
    // from each token.
    if (const auto states = TextStates::Of(GetCore(), *GetContent()))
        if (const ShowState* known = states->Find(*key)) {
            RunExtent(**key, *known, width, height);
            return;
        }
    ShowState state;
    state.font = FontInForce(state.size);
    OpIt found;
    // Spacing is looked for from the key itself, as a " brings its own; font and scaling from the
    // operator before. std::prev is valid here because FontInForce has already thrown for a key at
    // the start of the list.
    state.tc = GetTcRel(key, found);
    state.tw = GetTwRel(key, found);
    state.th = GetThRel(std::prev(key), found);
    RunExtent(**key, state, width, height);
}

// Adds up the extent in text space, before the placement is applied, which is why the callers map
// the box 0 0 w h through it. In a horizontal font two codes of width 0.5 at size 10 give a width
// of 10; a TJ number of 200 between them takes off 200 / 1000 * 10 = 2 and leaves 8.
void TextToken::RunExtent(const Operator& op, const ShowState& state, double& width, double& height)
{
    width = height = 0;
    const Helpers::BasicFont& font = *state.font;
    const double size = state.size, tz = state.th;
    const bool horizontal = font.WriteModeIsHoriz();
    if (horizontal)
        height = size;
    for (const Element& e : ElementsOf(op)) {
        if (e.isNumber) {
            if (horizontal)
                width -= e.number / 1000 * size * tz / 100;
            else
                height -= e.number / 1000 * size;
            continue;
        }
        const Std::String& codes = *e.text;
        for (std::size_t at = 0; at < codes.size();) {
            const std::size_t n = CodeLength(font, codes, at);
            const Std::String code = codes.substr(at, n);
            const double s = n == 1 && code[0] == ' ' ? state.tw : 0;
            const double w = font.GetWidth(code);
            const double advance = w * size + state.tc + s;
            if (horizontal) {
                width += advance * tz / 100;
            } else {
                height += advance;
                width = std::max(width, w);
            }
            at += n;
        }
    }
}

double TextToken::GetTextWidth() const
{
    double w = 0, h = 0;
    GetTextWidthHeight(w, h);
    return w;
}

double TextToken::GetTextHeight() const
{
    double w = 0, h = 0;
    GetTextWidthHeight(w, h);
    return h;
}

double TextToken::GetCharDisplacement(std::uint32_t index) const
{
    if (index >= GetNumberOfChars())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, index);
    const Operator& op = KeyOperator();
    if (op.GetTypeId() != OP_TJ)
        return 0;
    double size = 0;
    return DisplacementOf(op, *FontInForce(size), index);
}

// `passed` counts the characters gone by, so a number met while it equals `index` stands directly
// before that character. In [(AB) -250 (C)] of a horizontal font, index 2 gives 0.25, a quarter of
// the font size, and index 1 gives 0 because B follows A in the same string.
double TextToken::DisplacementOf(const Operator& op, const Helpers::BasicFont& font, std::uint32_t index)
{
    if (op.GetTypeId() != OP_TJ)
        return 0;
    const bool horizontal = font.WriteModeIsHoriz();
    std::uint32_t passed = 0;
    for (const Element& e : ElementsOf(op)) {
        if (e.isNumber) {
            if (passed == index)
                return horizontal ? -e.number / 1000 : e.number / 1000;
            continue;
        }
        const Std::String& codes = *e.text;
        for (std::size_t at = 0; at < codes.size(); at += CodeLength(font, codes, at)) {
            if (passed == index)
                return 0;
            ++passed;
        }
    }
    throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, index);
}

// Turns the operator into a TJ, puts the number before the character and, where later text depends
// on the end position, adds the opposite change at the end of the array. For (AB) Tj, index 1 and
// 0.25 in a horizontal font, the number is -250: the items become (A) -250 (B), `change` is 250
// and a closing 250 brings the end back.
void TextToken::SetCharDisplacement(std::uint32_t index, double displacement)
{
    if (index >= GetNumberOfChars())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, index);
    if (!std::isfinite(displacement))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (displacement == GetCharDisplacement(index))
        return;
    double size = 0;
    const auto font = FontInForce(size);
    // (+ 0 so that no "-0" is written for a displacement of 0.)
    const double number = (font->WriteModeIsHoriz() ? -1000 * displacement : 1000 * displacement) + 0.0;
    // Whether text after the token starts where this one ends; asked before
    // anything changes.
    const OpIt key = GetKeyOperator();
    const bool keepEnd = !IsGSParmSafeToChange(std::next(key), GSP_TEXT_MATRIX, false);
    Content& content = *GetContent();
    Operator& op = **key;
    // Copies text and placement out of the old operator and has to run before ReplaceOperator
    // takes that one out of the list; afterwards the code goes through `key` and no longer through
    // `op`.
    const auto asTJ = [&](const Std::String& text) {
        const auto& shown = static_cast<const TextShowingOperator&>(op);
        auto* tj = new Operator_TJ();
        tj->items.emplace_back(text);
        tj->tmCtm = shown.tmCtm;
        tj->tmCtmValid = shown.tmCtmValid;
        return tj;
    };
    switch (op.GetTypeId()) {
    case OP_DoubleQuote: {
        const auto& dq = static_cast<const Operator_DoubleQuote&>(op);
        Operator_TJ* tj = asTJ(dq.text);
        // Spelled out, a " is Tw, Tc, T* and then the show; the inserts land before the key in
        // this order, so the line move and the spacings stay as they were.
        content.InsertOperator(key, new Operator_Tw(dq.wordSpacing));
        content.InsertOperator(key, new Operator_Tc(dq.charSpacing));
        content.InsertOperator(key, new Operator_T_star());
        content.ReplaceOperator(key, tj);
        break;
    }
    case OP_SingleQuote: {
        Operator_TJ* tj = asTJ(static_cast<const Operator_SingleQuote&>(op).text);
        content.InsertOperator(key, new Operator_T_star());
        content.ReplaceOperator(key, tj);
        break;
    }
    case OP_Tj:
        content.ReplaceOperator(key, asTJ(static_cast<const Operator_Tj&>(op).text));
        break;
    default:
        content.BackupOperator(key, Content::Replace);
        break;
    }
    auto& items = static_cast<Operator_TJ&>(**key).items;
    double change = 0;
    std::uint32_t passed = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].isNumber) {
            if (passed != index)
                continue;
            change = items[i].number - number;
            const bool between = i > 0 && i + 1 < items.size() && !items[i - 1].isNumber && !items[i + 1].isNumber;
            // Without its number the two strings would stand side by side; they are joined into
            // one, and the number and the second string are erased together.
            if (number == 0 && between) {
                items[i - 1].text += items[i + 1].text;
                items.erase(items.begin() + static_cast<std::ptrdiff_t>(i),
                            items.begin() + static_cast<std::ptrdiff_t>(i + 2));
            } else {
                items[i].number = number;
            }
            break;
        }
        // A copy, because the inserts below move the items.
        const Std::String codes = items[i].text;
        std::size_t at = 0;
        while (at < codes.size() && passed != index) {
            at += CodeLength(*font, codes, at);
            ++passed;
        }
        if (at >= codes.size())
            continue;
        change = -number;
        if (at == 0) {
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), Operator_TJ::Item(number));
        } else {
            // Both inserts go in at i, so the last one ends up first: head, number, tail.
            items[i].text = codes.substr(at);
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), Operator_TJ::Item(number));
            items.insert(items.begin() + static_cast<std::ptrdiff_t>(i), Operator_TJ::Item(codes.substr(0, at)));
        }
        break;
    }
    if (change == 0 || !keepEnd)
        return;
    if (!items.empty() && items.back().isNumber)
        items.back().number += change;
    else
        items.emplace_back(change);
}

// --- Placement ----------------------------------------------------------------------

void TextToken::ResetPropertiesToDefaults()
{
    Token::ResetPropertiesToDefaults();
}

void TextToken::GetTransformationMatrix(Matrix& m) const
{
    m = GetTMCTMCacheRef().GetMatrix();
}

double TextToken::GetTranslateX() const
{
    return GetTMCTMCacheRef().translateX;
}
double TextToken::GetTranslateY() const
{
    return GetTMCTMCacheRef().translateY;
}
void TextToken::GetTranslate(double& x, double& y) const
{
    const DecomposedMatrix& p = GetTMCTMCacheRef();
    x = p.translateX;
    y = p.translateY;
}
double TextToken::GetRotate() const
{
    return GetTMCTMCacheRef().rotation;
}
double TextToken::GetScaleX() const
{
    return GetTMCTMCacheRef().scaleX;
}
double TextToken::GetScaleY() const
{
    return GetTMCTMCacheRef().scaleY;
}
void TextToken::GetScale(double& x, double& y) const
{
    const DecomposedMatrix& p = GetTMCTMCacheRef();
    x = p.scaleX;
    y = p.scaleY;
}
double TextToken::GetSkewX() const
{
    return GetTMCTMCacheRef().skewX;
}
double TextToken::GetSkewY() const
{
    return GetTMCTMCacheRef().skewY;
}
void TextToken::GetSkew(double& x, double& y) const
{
    const DecomposedMatrix& p = GetTMCTMCacheRef();
    x = p.skewX;
    y = p.skewY;
}

// Changes the cached placement and writes it out as a Tm. A pivot is first taken back into text
// space; after the change the same text-space point is mapped again and the translation makes up
// the difference. If a pivot at 100 100 lands at 90 120, the translation gets +10 and -20, so the
// point stays put.
template <typename Change> void TextToken::EditPlacement(const Point* pivot, Change change)
{
    DecomposedMatrix& placement = GetTMCTMCacheRef();
    double qx = 0, qy = 0;
    if (pivot) {
        qx = pivot->x;
        qy = pivot->y;
        placement.GetMatrix().Inverted().TransformPoint(qx, qy);
    }
    // The operator CTM must be invertible to write the Tm.
    GetCTMCacheRef().GetMatrix().Inverted();
    // `placement` lives in the key operator, so the backup has to come before the change or it
    // would hold the new values.
    GetContent()->BackupOperator(GetKeyOperator(), Content::Replace);
    change(placement);
    if (pivot) {
        placement.GetMatrix().TransformPoint(qx, qy);
        placement.translateX += pivot->x - qx;
        placement.translateY += pivot->y - qy;
    }
    UpdateTMOps();
}

void TextToken::SetTransformationMatrix(const Matrix& m)
{
    CheckKeyOperator();
    if (m.IsBad())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (GetTMCTMCacheRef().GetMatrix() == m)
        return;
    EditPlacement(nullptr, [&m](DecomposedMatrix& p) { p = m; });
}

void TextToken::Translate(double dx, double dy)
{
    CheckKeyOperator();
    if (dx == 0 && dy == 0)
        return;
    EditPlacement(nullptr, [dx, dy](DecomposedMatrix& p) {
        p.translateX += dx;
        p.translateY += dy;
    });
}

void TextToken::Rotate(const Point& pivot, double angle)
{
    CheckKeyOperator();
    if (angle == 0)
        return;
    EditPlacement(&pivot, [angle](DecomposedMatrix& p) { p.rotation += angle; });
}

void TextToken::Scale(const Point& pivot, double fx, double fy)
{
    CheckKeyOperator();
    if (fx == 1 && fy == 1)
        return;
    EditPlacement(&pivot, [fx, fy](DecomposedMatrix& p) {
        p.scaleX *= fx;
        p.scaleY *= fy;
    });
}

void TextToken::Skew(const Point& pivot, double ax, double ay)
{
    CheckKeyOperator();
    if (ax == 0 && ay == 0)
        return;
    EditPlacement(&pivot, [ax, ay](DecomposedMatrix& p) {
        p.skewX += ax;
        p.skewY += ay;
    });
}

void TextToken::Shear(const Point& pivot, double hx, double hy)
{
    CheckKeyOperator();
    if (hx == 0 && hy == 0)
        return;
    // A shear factor is the tangent of an angle while the skews are held as angles: a factor of 1
    // adds atan(1), about 0.785 radians.
    EditPlacement(&pivot, [hx, hy](DecomposedMatrix& p) {
        p.skewX += std::atan(hy);
        p.skewY += std::atan(hx);
    });
}

void TextToken::FlattenTransformation()
{
    GetTMCTMCacheRef().Flatten();
}

bool TextToken::IsInside(double x, double y) const
{
    const Matrix m = GetTMCTMCacheRef().GetMatrix();
    if (m.IsBad())
        return false;
    double w = 0, h = 0;
    GetTextWidthHeight(w, h);
    return InsideBox(m, w, h, x, y);
}

// Takes the point back into text space instead of turning the box, so rotated or skewed text is
// tested against its real outline; points on the edge count as inside.
bool TextToken::InsideBox(const Matrix& placement, double w, double h, double x, double y)
{
    if (placement.IsBad())
        return false;
    placement.Inverted().TransformPoint(x, y);
    return x >= 0 && x <= w && y >= 0 && y <= h;
}

void TextToken::GetBoundingRectangle(RectangleDoubles& rect) const
{
    double w = 0, h = 0;
    GetTextWidthHeight(w, h);
    rect = BoundsOf(GetTMCTMCacheRef().GetMatrix(), 0, 0, w, h);
}

// Splits the placement: rect bounds the text under the part that is not decomposed, and m carries
// the decomposed rest, so rect has to be read together with m.
void TextToken::GetBoundingArea(RectangleDoubles& rect, Matrix& m) const
{
    const DecomposedMatrix placement = GetTMCTMCacheRef();
    double w = 0, h = 0;
    GetTextWidthHeight(w, h);
    m = placement.GetDecomposedPart();
    rect = BoundsOf(placement.GetNonDecomposedPart(), 0, 0, w, h);
}

// --- Lines and paragraphs -----------------------------------------------------------

Token::OpIt TextToken::GetLineFirstOp() const
{
    CheckKeyOperator();
    const OpIt first = List().begin();
    OpIt result = GetKeyOperator();
    const std::int32_t own = (*result)->GetTypeId();
    // A quote makes its own line move, so it is the first of its line.
    if (own == OP_SingleQuote || own == OP_DoubleQuote)
        return result;
    OpIt it = result;
    // `result` holds the earliest showing operator seen until a line move or BT ends the search:
    // from the third of three Tj after a Td it goes back to the first.
    while (it != first) {
        --it;
        const std::int32_t t = TypeOf(*it);
        if (IsLineMove(t) || t == OP_BT)
            return result;
        if (t == OP_Tj || t == OP_TJ)
            result = it;
        else if (t == OP_SingleQuote || t == OP_DoubleQuote)
            return it;
    }
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

// The mirror search: a quote ends the line here, as it opens the next one, and running off the
// list without an ET is a structure error.
Token::OpIt TextToken::GetLineLastOp() const
{
    CheckKeyOperator();
    const OpIt end = List().end();
    OpIt result = GetKeyOperator();
    for (OpIt it = std::next(result); it != end; ++it) {
        const std::int32_t t = TypeOf(*it);
        if (IsLineMove(t) || t == OP_ET || t == OP_SingleQuote || t == OP_DoubleQuote)
            return result;
        if (t == OP_Tj || t == OP_TJ)
            result = it;
    }
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

// A paragraph here is what is shown between a BT or Tm and the next Tm or ET, so Td, TD and T* do
// not end it.
Token::OpIt TextToken::GetParFirstOp() const
{
    CheckKeyOperator();
    const OpIt first = List().begin();
    OpIt result = GetKeyOperator();
    OpIt it = result;
    while (it != first) {
        --it;
        const std::int32_t t = TypeOf(*it);
        if (t == OP_BT || t == OP_Tm)
            return result;
        // Relies on the type ids of the showing operators filling the range from OP_Tj to OP_TJ;
        // another operator numbered in between would count as shown text.
        if (t >= OP_Tj && t <= OP_TJ)
            result = it;
    }
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

Token::OpIt TextToken::GetParLastOp() const
{
    CheckKeyOperator();
    const OpIt end = List().end();
    OpIt result = GetKeyOperator();
    for (OpIt it = std::next(result); it != end; ++it) {
        const std::int32_t t = TypeOf(*it);
        if (t == OP_ET || t == OP_Tm)
            return result;
        if (t >= OP_Tj && t <= OP_TJ)
            result = it;
    }
    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
}

// Cuts the token loose from the text after it, so that the token can move alone. The rest of the
// line gets a start of its own behind the token, and since that start also becomes the new line
// matrix, the first line move after the line is corrected by the same distance. withTm says that
// the caller is about to give the token a Tm, which changes the line matrix too.
void TextToken::ExcludeOpFromLinePar(bool withTm)
{
    CheckKeyOperator();
    const OpIt key = GetKeyOperator();
    const OpIt lineFirst = GetLineFirstOp();
    const OpIt lineLast = GetLineLastOp();
    const OpIt parLast = GetParLastOp();
    if (key == parLast)
        return;
    Content& content = *GetContent();
    const OpIt after = std::next(key);
    // The next line counts its move from the line matrix, which a Tm for the token replaces; hence
    // the matrix from before the line's first showing operator is set again. Without such a Tm
    // nothing is disturbed.
    if (key == lineLast) {
        if (withTm)
            content.InsertOperator(after, new Operator_Tm(GetTmRel(lineFirst)));
        return;
    }
    // Both are read by a walk of the operators and not from the cached placement, so they give the
    // old positions even after EditPlacement has changed the cache.
    const Matrix m1 = GetTmRel(lineFirst);
    const Matrix m2 = GetTmRel(after);
    // A Td moves in the space of the line matrix: the distance between the
    // two starts is taken into it (a text matrix that scales, as cairo
    // writes them, would otherwise move the rest of the line by the scale).
    double dx = m2.e - m1.e, dy = m2.f - m1.f;
    const Matrix linear(m1.a, m1.b, m1.c, m1.d, 0, 0);
    if (!linear.IsBad())
        linear.Inverted().TransformPoint(dx, dy);
    if (withTm)
        content.InsertOperator(after, new Operator_Tm(m2));
    else
        content.InsertOperator(after, new Operator_Td(dx, dy));
    if (lineLast == parLast)
        return;
    // The first line move takes the correction, and later ones count from it. If, in an unscaled
    // matrix, the line starts at x = 100 and its rest at 130, dx is 30 and 0 -14 Td becomes -30
    // -14 Td, which leads back to 100.
    for (OpIt it = std::next(lineLast); it != List().end(); ++it) {
        const std::int32_t t = TypeOf(*it);
        if (t == OP_Td) {
            const auto& td = static_cast<const Operator_Td&>(**it);
            content.ReplaceOperator(it, new Operator_Td(td.tx - dx, td.ty - dy));
            return;
        }
        if (t == OP_TD || t == OP_T_star || t == OP_SingleQuote || t == OP_DoubleQuote) {
            // These also set or use the leading, which a changed y would disturb, so they stay as
            // they are and a separate Td takes the shift back.
            content.InsertOperator(it, new Operator_Td(-dx, -dy));
            return;
        }
    }
}

void TextToken::UpdateTMOps()
{
    CheckKeyOperator();
    // Comes first, while the old Tm is still in place: the text that follows takes its positions
    // from it.
    ExcludeOpFromLinePar(true);
    const OpIt key = GetKeyOperator();
    const OpIt start = GetTmInitOpRel(key);
    // The cache holds Tm times CTM, so the CTM is divided out: under a CTM that doubles, a
    // placement at x = 200 needs a Tm at x = 100.
    const Matrix newTm = GetTMCTMCacheRef().GetMatrix() * GetCTMCacheRef().GetMatrix().Inverted();
    // The Tm may be rewritten only when nothing between it and the token
    // uses or moves the text matrix.
    bool rewrite = TypeOf(*start) == OP_Tm && IsGSParmSafeToChange(std::next(start), GSP_TEXT_MATRIX, true);
    for (OpIt it = std::next(start); rewrite && it != key; ++it) {
        const std::int32_t t = TypeOf(*it);
        rewrite = !IsLineMove(t) && !(t >= OP_Tj && t <= OP_TJ);
    }
    if (rewrite)
        GetContent()->ReplaceOperator(start, new Operator_Tm(newTm));
    else
        GetContent()->InsertOperator(key, new Operator_Tm(newTm));
}

// --- Font and text state -----------------------------------------------------------

namespace {

// The name an unfinished Tf of a new text token carries until its font is
// set.
const char* const kStubName = "00stub00";

// A font the resources really hold under that name makes it an ordinary Tf.
bool IsStubTf(const Operator& op, const ADP::Dictionary_ResourcePtr& resources)
{
    if (op.GetTypeId() != OP_Tf)
        return false;
    const auto& tf = static_cast<const Operator_Tf&>(op);
    return tf.fontName == kStubName && (resources.IsEmpty() || !resources->m_Font.Entries.count(tf.fontName));
}

// CORVANTA_HERE fills both `where` and `line`, so the error points to the calling setter.
void CheckFinite(double value, const char* where, int line)
{
    if (!std::isfinite(value))
        throw Error(ERR_WRONG_PARAM, where, line);
}

} // namespace

double TextToken::GetFontInfo(OpIt& found) const
{
    ADP::Dictionary_FontPtr font;
    return GetFontInfo(found, font);
}

double TextToken::GetFontInfo(OpIt& found, ADP::Dictionary_FontPtr& font) const
{
    CheckKeyOperator();
    const OpIt key = GetKeyOperator();
    if (key == List().begin())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    return GetFontInfoRel(std::prev(key), found, font);
}

double TextToken::GetFontSize() const
{
    OpIt found;
    return GetFontInfo(found);
}

Font::Ptr TextToken::GetFont() const
{
    OpIt found;
    ADP::Dictionary_FontPtr font;
    GetFontInfo(found, font);
    if (!font.IsIndirect())
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return std::make_shared<Font>(GetCore(), font);
}

void TextToken::SetFont(Font::ConstPtr font)
{
    CheckKeyOperator();
    if (!font)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    const ADP::Dictionary_FontPtr dictionary = font->GetFontPtr();
    if (dictionary.IsEmpty())
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
    Std::String name = "F";
    GetContent()->AddResourceIfNotExists(GetCore()->TypedDocument, dictionary, name);
    // 0 stands for keeping the size in force, which is why SetFontSize cannot accept it as a size.
    SetFontInfo(dictionary, 0);
}

void TextToken::SetFontSize(double size)
{
    CheckKeyOperator();
    if (size == 0 || !std::isfinite(size))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    SetFontInfo(ADP::Dictionary_FontPtr(), size);
}

// An empty font or a size of 0 keeps that half of the pair, because a Tf sets both at once. The
// change is made in one of three ways: by rewriting the setter, by a new Tf before the token when
// the text after it does not depend on the font, or by a new Tf before the token and the old one
// after it.
void TextToken::SetFontInfo(ADP::Dictionary_FontPtr font, double size)
{
    CheckKeyOperator();
    if (font.IsEmpty() && size == 0)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CheckFinite(size, CORVANTA_HERE);
    const OpIt key = GetKeyOperator();
    const OpIt end = List().end();
    Content& content = *GetContent();
    const ADP::Dictionary_ResourcePtr resources = content.GetResources();
    // The font in force: its size, dictionary and setting operator. The Tf
    // of a text token just added names no font yet and only has a size.
    OpIt setter = FindSetter(GSP_TEXT_FONT);
    ADP::Dictionary_FontPtr oldFont;
    double oldSize = 0;
    const bool stub = setter != end && IsStubTf(**setter, resources);
    if (stub)
        oldSize = static_cast<const Operator_Tf&>(**setter).fontSize;
    else
        oldSize = GetFontInfo(setter, oldFont);
    const ADP::Dictionary_FontPtr newFont = font.IsEmpty() ? oldFont : font;
    const double newSize = size == 0 ? oldSize : size;
    if (newFont.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    const bool sameFont = !oldFont.IsEmpty() && newFont.GetRef() == oldFont.GetRef();
    if (sameFont && newSize == oldSize)
        return;
    if (resources.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    ADP::Document& document = GetCore()->TypedDocument;
    const bool setterIsTf = (*setter)->GetTypeId() == OP_Tf;
    Std::String oldName = setterIsTf ? static_cast<const Operator_Tf&>(**setter).fontName : Std::String();
    // A font set by a gs is named among the fonts as well, so that a Tf can
    // set it.
    Std::String newName = oldName;
    if (!sameFont || !setterIsTf) {
        newName = "F";
        content.AddResourceIfNotExists(document, newFont, newName);
    }
    if (IsGSParmSafeToChange(key, GSP_TEXT_FONT, false)) {
        if (setterIsTf && IsGSParmSafeToChange(std::next(setter), GSP_TEXT_FONT, true)) {
            content.BackupOperator(setter, Content::Replace);
            auto& tf = static_cast<Operator_Tf&>(**setter);
            tf.fontName = newName;
            tf.fontSize = newSize;
        } else {
            content.InsertOperator(key, new Operator_Tf(newName, newSize));
        }
        return;
    }
    // The stub names no font that could be put back for the text that follows.
    if (stub)
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    // Setting the old font again after the token takes a Tf, and that needs a resource name, which
    // a gs did not give.
    if (!setterIsTf || !sameFont) {
        oldName = "F";
        content.AddResourceIfNotExists(document, oldFont, oldName);
    }
    content.InsertOperator(key, new Operator_Tf(newName, newSize));
    // std::next(key) still names the operator after the token, as the first insert went in before
    // it. The result is the new Tf, the show, the old Tf.
    content.InsertOperator(std::next(key), new Operator_Tf(oldName, oldSize));
}

double TextToken::GetTc(OpIt& found) const
{
    return GetTcRel(GetKeyOperator(), found);
}
double TextToken::GetCharSpacing() const
{
    OpIt found;
    return GetTc(found);
}
double TextToken::GetTw(OpIt& found) const
{
    return GetTwRel(GetKeyOperator(), found);
}
double TextToken::GetWordSpacing() const
{
    OpIt found;
    return GetTw(found);
}
double TextToken::GetTh(OpIt& found) const
{
    found = FindSetter(GSP_HORIZ_SCALING);
    return found == List().end() ? 100 : ThSetBy(**found);
}
double TextToken::GetHorScaling() const
{
    OpIt found;
    return GetTh(found);
}

TextRenderingMode TextToken::GetTmode(OpIt& found) const
{
    CheckKeyOperator();
    found = GetParamChangingOp(GetKeyOperator(), GSP_TEXT_RENDERING_MODE);
    if (found == List().end())
        return TEXT_RENDER_FILL;
    return static_cast<TextRenderingMode>(static_cast<const Operator_Tr&>(**found).mode);
}

RenderingMode TextToken::GetRenderingMode() const
{
    OpIt found;
    ADP::Dictionary_FontPtr font;
    GetFontInfo(found, font);
    // Type 3 glyphs are drawn by their own content streams, and PDF gives the rendering mode no
    // effect on them.
    if (font->subtype == ADP::Dictionary_Font::Type3)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    return static_cast<RenderingMode>(GetTmode(found));
}

double TextToken::GetTrise(OpIt& found) const
{
    found = FindSetter(GSP_TEXT_RISE);
    return found == List().end() ? 0 : static_cast<const Operator_Ts&>(**found).value;
}
double TextToken::GetTextRise() const
{
    OpIt found;
    return GetTrise(found);
}

// The common way of changing one text-state value for this token alone. The operator that set the
// value is rewritten if it is of the parameter's own type and IsGSParmSafeToChange allows it;
// otherwise a new one goes in before the token. If later text uses the value, the old one is set
// again behind the token: with 2 Tc in force, asking for 5 leaves the token between 5 Tc and 2 Tc.
void TextToken::SetTextState(GSParameter bit, std::int32_t ownType, const OpIt& found, double old, double value,
                             const std::function<Operator*(double)>& make,
                             const std::function<void(Operator&, double)>& assign)
{
    if (value == old)
        return;
    const OpIt key = GetKeyOperator();
    const OpIt end = List().end();
    // ownType keeps the rewrite away from a ", which may be the operator found for a spacing but
    // is not of the type that `assign` casts to.
    const bool rewrite =
        found != end && (*found)->GetTypeId() == ownType && IsGSParmSafeToChange(std::next(found), bit, true);
    // Both questions are asked before the list changes, since inserted operators could alter the
    // answers.
    const bool restore = !IsGSParmSafeToChange(std::next(key), bit, false);
    Content& content = *GetContent();
    if (rewrite) {
        content.BackupOperator(found, Content::Replace);
        assign(**found, value);
    } else {
        content.InsertOperator(key, make(value));
    }
    if (restore)
        content.InsertOperator(std::next(key), make(old));
}

// A " sets both spacings itself, so a Tc or Tw before it would be overridden; the value is changed
// inside the operator. Its spacings also stay in force for later text, hence the Tc or Tw with the
// old value after it.
void TextToken::SetQuoteSpacing(bool chars, double value)
{
    const OpIt key = GetKeyOperator();
    auto& dq = static_cast<Operator_DoubleQuote&>(**key);
    const double old = chars ? dq.charSpacing : dq.wordSpacing;
    if (value == old)
        return;
    const GSParameter bit = chars ? GSP_CHAR_SPACING : GSP_WORD_SPACING;
    const bool restore = !IsGSParmSafeToChange(std::next(key), bit, false);
    Content& content = *GetContent();
    content.BackupOperator(key, Content::Replace);
    (chars ? dq.charSpacing : dq.wordSpacing) = value;
    if (!restore)
        return;
    if (chars)
        content.InsertOperator(std::next(key), new Operator_Tc(old));
    else
        content.InsertOperator(std::next(key), new Operator_Tw(old));
}

void TextToken::SetCharSpacing(double spacing)
{
    CheckKeyOperator();
    CheckFinite(spacing, CORVANTA_HERE);
    if (KeyOperator().GetTypeId() == OP_DoubleQuote)
        return SetQuoteSpacing(true, spacing);
    OpIt found;
    const double old = GetTc(found);
    SetTextState(
        GSP_CHAR_SPACING, OP_Tc, found, old, spacing, [](double v) -> Operator* { return new Operator_Tc(v); },
        [](Operator& op, double v) { static_cast<Operator_Tc&>(op).value = v; });
}

void TextToken::SetWordSpacing(double spacing)
{
    CheckKeyOperator();
    CheckFinite(spacing, CORVANTA_HERE);
    if (KeyOperator().GetTypeId() == OP_DoubleQuote)
        return SetQuoteSpacing(false, spacing);
    OpIt found;
    const double old = GetTw(found);
    SetTextState(
        GSP_WORD_SPACING, OP_Tw, found, old, spacing, [](double v) -> Operator* { return new Operator_Tw(v); },
        [](Operator& op, double v) { static_cast<Operator_Tw&>(op).value = v; });
}

void TextToken::SetHorScaling(double scaling)
{
    CheckKeyOperator();
    // Written as !(scaling > 0) so that NaN fails too, which scaling <= 0 would let through.
    if (!(scaling > 0) || !std::isfinite(scaling))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpIt found;
    const double old = GetTh(found);
    SetTextState(
        GSP_HORIZ_SCALING, OP_Tz, found, old, scaling, [](double v) -> Operator* { return new Operator_Tz(v); },
        [](Operator& op, double v) { static_cast<Operator_Tz&>(op).value = v; });
}

void TextToken::SetRenderingMode(RenderingMode mode)
{
    CheckKeyOperator();
    OpIt found;
    ADP::Dictionary_FontPtr font;
    GetFontInfo(found, font);
    if (font->subtype == ADP::Dictionary_Font::Type3)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    if (mode < 0 || mode >= 8)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, mode);
    const double old = GetTmode(found);
    SetTextState(
        GSP_TEXT_RENDERING_MODE, OP_Tr, found, old, mode,
        [](double v) -> Operator* { return new Operator_Tr(static_cast<std::int32_t>(v)); },
        [](Operator& op, double v) { static_cast<Operator_Tr&>(op).mode = static_cast<std::int32_t>(v); });
}

// Zero and negative values are valid: they put the text on or below the baseline.
void TextToken::SetTextRise(double rise)
{
    CheckKeyOperator();
    CheckFinite(rise, CORVANTA_HERE);
    OpIt found;
    const double old = GetTrise(found);
    SetTextState(
        GSP_TEXT_RISE, OP_Ts, found, old, rise, [](double v) -> Operator* { return new Operator_Ts(v); },
        [](Operator& op, double v) { static_cast<Operator_Ts&>(op).value = v; });
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
