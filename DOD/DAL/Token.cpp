/*
 * Finds the operator that gives a token its value of a graphics-state parameter, tells whether
 * changing that value would reach other drawing, and edits the operator list so that a new CTM
 * holds for the token alone. Two tables turn operator types into parameter bits: what an operator
 * sets and what it uses. The backward search reads the first, the forward walk reads both, and
 * both follow q and Q so that closed scopes do not leak. A geometry edit changes a copy of the CTM
 * cached in the key operator, then goes through ApplyNewCTM: plan, back up, store the new cache,
 * run the plan. The plan must come first, because it reads the list as it stands before the edit.
 */
#include "DOD/DAL/Token.h"

#include "DOD/Util/Error.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;

namespace {

using P = Token;

constexpr Token::GSParameter kStrokeColour = P::GSP_STROKE_COLOR_SPACE | P::GSP_STROKE_COLOR;
constexpr Token::GSParameter kFillColour = P::GSP_FILL_COLOR_SPACE | P::GSP_FILL_COLOR;
// Kept as one group because the painting operators in ParametersUsedBy take the line parameters
// together.
constexpr Token::GSParameter kLineStyle =
    P::GSP_LINE_WIDTH | P::GSP_LINE_CAP | P::GSP_LINE_JOIN | P::GSP_MITER_LIMIT | P::GSP_DASH_PATTERN;
// Character and word spacing are left out on purpose: Tj, TJ and ' add them in ParametersUsedBy,
// while " carries its own and does not depend on those in force.
constexpr Token::GSParameter kTextShowing = P::GSP_CTM | kStrokeColour | kFillColour | P::GSP_TEXT_MATRIX |
                                            P::GSP_HORIZ_SCALING | P::GSP_TEXT_FONT | P::GSP_TEXT_RENDERING_MODE |
                                            P::GSP_TEXT_RISE;
// Every bit that names a parameter: 1 and 3 to 36.
constexpr Token::GSParameter kAllParameters = (((1ull << 37) - 1) & ~1ull & ~(1ull << 2));

// A null pointer is not a placeholder. The two cases stay apart because CheckKeyOperator reports
// them with different errors.
bool IsPlaceholder(const Operator* op)
{
    return op && op->GetTypeId() == OP_NULL;
}

Token::GSParameter ExtGStateParameters(const ADP::Dictionary_GraphicsStateParameter& gs)
{
    // Only the presence of an entry counts, not its value: a dictionary that sets the line width
    // to the width already in force still sets it. Where a parameter can be stored in several
    // forms, one form present is enough.
    Token::GSParameter set = 0;
    auto add = [&set](bool present, Token::GSParameter p) {
        if (present)
            set |= p;
    };
    add(!gs.lineWidth.IsEmpty(), P::GSP_LINE_WIDTH);
    add(!gs.lineCap.IsEmpty(), P::GSP_LINE_CAP);
    add(!gs.lineJoin.IsEmpty(), P::GSP_LINE_JOIN);
    add(!gs.miterLimit.IsEmpty(), P::GSP_MITER_LIMIT);
    add(!gs.dashPattern.IsEmpty(), P::GSP_DASH_PATTERN);
    add(!gs.renderingIntent.IsEmpty(), P::GSP_RENDERING_INTENT);
    add(!gs.strokeAdjustment.IsEmpty(), P::GSP_STROKE_ADJUSTMENT);
    add(!gs.blendMode.IsEmpty() || !gs.blendModeRaw.IsEmpty(), P::GSP_BLEND_MODE);
    add(!gs.softMask.IsEmpty() || !gs.softMaskName.IsEmpty(), P::GSP_SOFT_MASK);
    add(!gs.strokeAlpha.IsEmpty(), P::GSP_STROKE_ALPHA);
    add(!gs.nonStrokeAlpha.IsEmpty(), P::GSP_FILL_ALPHA);
    add(!gs.alphaIsShape.IsEmpty(), P::GSP_ALPHA_IS_SHAPE);
    add(!gs.font.IsEmpty(), P::GSP_TEXT_FONT);
    add(!gs.textKnockout.IsEmpty(), P::GSP_TEXT_KNOCKOUT);
    add(!gs.overprintStroke.IsEmpty(), P::GSP_STROKE_OVERPRINT);
    add(!gs.overprintOther.IsEmpty(), P::GSP_FILL_OVERPRINT);
    add(!gs.overprintMode.IsEmpty(), P::GSP_OVERPRINT_MODE);
    add(!gs.blackGeneration.IsEmpty() || !gs.blackGeneration2.IsEmpty() || !gs.blackGeneration2Name.IsEmpty(),
        P::GSP_BLACK_GENERATION);
    add(!gs.undercolorRemoval.IsEmpty() || !gs.undercolorRemoval2.IsEmpty() || !gs.undercolorRemoval2Name.IsEmpty(),
        P::GSP_UNDERCOLOR_REMOVAL);
    add(!gs.transfer.IsEmpty() || !gs.transferArray.IsEmpty() || !gs.transferName.IsEmpty() ||
            !gs.transfer2.IsEmpty() || !gs.transfer2Array.IsEmpty() || !gs.transfer2Name.IsEmpty(),
        P::GSP_TRANSFER);
    add(!gs.halftone.IsEmpty() || !gs.halftoneName.IsEmpty(), P::GSP_HALFTONE);
    add(!gs.flatness.IsEmpty(), P::GSP_FLATNESS);
    add(!gs.smoothness.IsEmpty(), P::GSP_SMOOTHNESS);
    return set;
}

// The parameters an operator (other than gs) sets, as the backward search
// sees it.
Token::GSParameter FixedParametersSetBy(std::int32_t type)
{
    // The colour operators fall into two kinds. CS, G, RG and K replace the colour space and with
    // it the colour, so they set both bits; SC and SCN give a colour within the space in force and
    // set one. The lower-case operators do the same for fills.
    switch (type) {
    case OP_cm:
        return P::GSP_CTM;
    case OP_CS:
    case OP_G:
    case OP_RG:
    case OP_K:
        return kStrokeColour;
    case OP_SC:
    case OP_SCN:
        return P::GSP_STROKE_COLOR;
    case OP_cs:
    case OP_g:
    case OP_rg:
    case OP_k:
        return kFillColour;
    case OP_sc:
    case OP_scn:
        return P::GSP_FILL_COLOR;
    case OP_w:
        return P::GSP_LINE_WIDTH;
    case OP_J:
        return P::GSP_LINE_CAP;
    case OP_j:
        return P::GSP_LINE_JOIN;
    case OP_M:
        return P::GSP_MITER_LIMIT;
    case OP_d:
        return P::GSP_DASH_PATTERN;
    case OP_ri:
        return P::GSP_RENDERING_INTENT;
    case OP_i:
        return P::GSP_FLATNESS;
    // These include operators that only move the text matrix on from its old value.
    // IsGSParmSafeToChange has to take that bit out again for them, since they do not hide an
    // earlier change.
    case OP_BT:
    case OP_Td:
    case OP_Tm:
    case OP_T_star:
    case OP_Tj:
    case OP_SingleQuote:
    case OP_TJ:
        return P::GSP_TEXT_MATRIX;
    case OP_TD:
        return P::GSP_TEXT_MATRIX | P::GSP_TEXT_LEADING;
    case OP_DoubleQuote:
        return P::GSP_TEXT_MATRIX | P::GSP_CHAR_SPACING | P::GSP_WORD_SPACING;
    case OP_Tc:
        return P::GSP_CHAR_SPACING;
    case OP_Tw:
        return P::GSP_WORD_SPACING;
    case OP_Tz:
        return P::GSP_HORIZ_SCALING;
    case OP_TL:
        return P::GSP_TEXT_LEADING;
    case OP_Tf:
        return P::GSP_TEXT_FONT;
    case OP_Tr:
        return P::GSP_TEXT_RENDERING_MODE;
    case OP_Ts:
        return P::GSP_TEXT_RISE;
    default:
        return 0;
    }
}

// The parameters whose value an operator uses, in the forward walk.
Token::GSParameter ParametersUsedBy(std::int32_t type)
{
    // Operators missing here count as using nothing, so the forward walk passes over them without
    // finding a conflict.
    switch (type) {
    case OP_S:
    case OP_s:
        return P::GSP_CTM | kStrokeColour | kLineStyle;
    case OP_f:
    case OP_f_star:
        return P::GSP_CTM | kFillColour | kLineStyle;
    case OP_B:
    case OP_B_star:
    case OP_b:
    case OP_b_star:
        return P::GSP_CTM | kStrokeColour | kFillColour | kLineStyle;
    case OP_n:
    case OP_sh:
    case OP_BI_ID_EI:
    case OP_Do:
        return P::GSP_CTM;
    case OP_Tj:
    case OP_TJ:
        return kTextShowing | P::GSP_CHAR_SPACING | P::GSP_WORD_SPACING;
    // The leading is used because ' first moves to the next line, by the leading in force, before
    // it shows its string.
    case OP_SingleQuote:
        return kTextShowing | P::GSP_CHAR_SPACING | P::GSP_WORD_SPACING | P::GSP_TEXT_LEADING;
    case OP_DoubleQuote:
        return kTextShowing | P::GSP_TEXT_LEADING;
    default:
        return 0;
    }
}

// A product of a cm and its inverse as written to the file (ten decimals)
// and read back.
bool IsNearIdentity(const Matrix& m)
{
    // Rounding leaves a small remainder: a scale of 3 has the inverse 0.3333333333 in the file,
    // and the product 0.9999999999 is off by 1e-10, well within the tolerance.
    const double tolerance = 1e-6;
    return std::fabs(m.a - 1) < tolerance && std::fabs(m.b) < tolerance && std::fabs(m.c) < tolerance &&
           std::fabs(m.d - 1) < tolerance && std::fabs(m.e) < tolerance && std::fabs(m.f) < tolerance;
}

bool IsSingleParameter(Token::GSParameter p)
{
    // p & (p - 1) clears the lowest set bit, so it is zero just for one bit: 8 & 7 is 0, while 10
    // & 9 is 8. The last test refuses the bits that name no parameter.
    return p != 0 && (p & (p - 1)) == 0 && (p & kAllParameters) == p;
}

} // namespace

// What an edit of the CTM will do to the operator list, worked out before the list is touched.
// With `nothing`, `rewrite` and `pair` all false, `matrix` is inserted before the token's run,
// with `wrap` or `undoAfter` shielding later drawing if needed. `setter` is filled for `rewrite`
// and `pair`, `inverse` for `pair` alone.
struct Token::CTMPlan {
    bool nothing = false;
    bool rewrite = false; // replace `setter` by `matrix`
    bool wrap = false;    // insert q/Q around the run first
    // A clipping path: `matrix` goes before the run and its inverse right
    // after the key operator (insert), or replaces the pair an earlier edit
    // put there (`setter` and `inverse`).
    bool undoAfter = false;
    bool pair = false;
    OpIt setter;
    OpIt inverse;
    Matrix matrix;
};

// Only stores its arguments. An unusable key operator is reported by the first method that calls
// CheckKeyOperator.
Token::Token(Type type, Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : m_type(type), m_core(std::move(core)), m_content(std::move(content)), m_keyOperator(keyOperator)
{
}

Token::~Token()
{
    // The token's own reference goes first, so that it no longer counts when the core releases
    // unreferenced contents. The core is let go last because it is still needed for that call, and
    // the catch is required since an exception leaving a destructor ends the program.
    m_content.reset();
    try {
        if (m_core)
            m_core->ReleaseUnrefContent();
    } catch (...) {
        // A content that cannot be written stays cached; nothing to do here.
    }
    m_core.reset();
}

// --- Key operator -------------------------------------------------------------------

void Token::CheckKeyOperator() const
{
    // The tests depend on their order: the list's end must be ruled out before the iterator is
    // dereferenced. A missing operator is an internal inconsistency, whereas a placeholder means
    // that the token's operator is gone from the content.
    if (!m_content || m_keyOperator == List().end() || !*m_keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    if (IsPlaceholder(*m_keyOperator))
        throw Error(ERR_OBJECT_NOT_FOUND, CORVANTA_HERE);
}

const Operator& Token::KeyOperator() const
{
    CheckKeyOperator();
    return **m_keyOperator;
}

bool Token::IsNull() const
{
    // Answers for a placeholder instead of throwing, unlike CheckKeyOperator, so a caller can ask
    // whether the token still has its operator.
    if (!m_content || m_keyOperator == List().end() || !*m_keyOperator)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return IsPlaceholder(*m_keyOperator);
}

DecomposedMatrix& Token::GetCTMCacheRef()
{
    // Casting const away is valid because the list holds pointers to non-const operators. Writing
    // through the reference makes no backup; ApplyNewCTM makes one before it does so.
    return const_cast<DecomposedMatrix&>(static_cast<const Token*>(this)->GetCTMCacheRef());
}

const DecomposedMatrix& Token::GetCTMCacheRef() const
{
    const Operator& op = KeyOperator();
    const DecomposedMatrix* ctm = op.GetCTM();
    if (!ctm)
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, op.GetTypeId());
    return *ctm;
}

Token::OpIt Token::GetTokenFirstOp() const
{
    // For a vector token the run is the path built before the painting operator, clipping
    // operators included; other tokens consist of their key operator alone. In "w m l S" the walk
    // back from S stops at w and the result is m.
    const Operator& key = KeyOperator();
    if (m_type != TOKEN_VECTOR)
        return m_keyOperator;
    if (!key.IsPathPaintingOperator())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    const OpIt first = List().begin();
    OpIt it = m_keyOperator;
    while (it != first) {
        const Operator* previous = *std::prev(it);
        if (!previous ||
            !(IsPlaceholder(previous) || previous->IsPathConstructionOperator() || previous->IsClippingPathOperator()))
            break;
        --it;
    }
    // Placeholders at the front do not belong to the path, so insertions go right before its first
    // real operator. Those between path operators stay inside the run.
    while (it != m_keyOperator && IsPlaceholder(*it))
        ++it;
    return it;
}

bool Token::ClipsLaterDrawing() const
{
    // W and W* take effect once the path is painted and last until the closing Q, so a path
    // holding one shapes what is drawn after it. PlanCTMUpdate must not put such a path in its own
    // q/Q.
    if (m_type != TOKEN_VECTOR)
        return false;
    for (OpIt it = GetTokenFirstOp(); it != m_keyOperator; ++it)
        if (*it && (*it)->IsClippingPathOperator())
            return true;
    return false;
}

// --- Searches -----------------------------------------------------------------------

ADP::Dictionary_GraphicsStateParameterPtr Token::FindExtGState(const ADP::Dictionary_ResourcePtr& resources,
                                                               const Std::String& name)
{
    // Missing resources and an unknown name both give an empty pointer, so callers test IsEmpty
    // before reading an entry.
    if (resources.IsEmpty())
        return ADP::Dictionary_GraphicsStateParameterPtr();
    const auto& entries = resources->m_ExtGState.Entries;
    auto it = entries.find(name);
    if (it == entries.end())
        return ADP::Dictionary_GraphicsStateParameterPtr();
    return it->second;
}

Token::GSParameter Token::ParametersSetBy(const Operator& op, const ADP::Dictionary_ResourcePtr& resources)
{
    // What a gs sets depends on the dictionary it names, so the fixed table cannot answer for it.
    // A name that is not in the resources sets nothing.
    if (op.GetTypeId() != OP_gs)
        return FixedParametersSetBy(op.GetTypeId());
    const auto gs = Token::FindExtGState(resources, static_cast<const Operator_gs&>(op).name);
    return gs.IsEmpty() ? 0 : ExtGStateParameters(*gs.operator->());
}

Token::OpIt Token::GetParamChangingOp(const OpIt& start, GSParameter parameter) const
{
    // The search stops at the first match, so with several bits the caller could not tell which
    // parameter the operator was found for.
    if (!IsSingleParameter(parameter))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE, static_cast<std::int64_t>(parameter));
    Content::OperatorList& list = List();
    if (list.empty())
        return list.end();
    const ADP::Dictionary_ResourcePtr resources = m_content->GetResources();
    // The operator at `start` takes part in the search, and the list's end stands for the last
    // operator. Callers that want to look strictly before an operator pass its predecessor.
    OpIt it = start == list.end() ? std::prev(list.end()) : start;
    // Zero or below: a Q met going backward enters a closed scope and its q leaves it. In "1 w q 2
    // w Q S" the search from S skips 2 w and finds 1 w. A q met at zero opens the scope around
    // `start`, and the search goes on past it because the state before it is inherited. A Q
    // without a q hides everything before it.
    int depth = 0;
    for (;;) {
        const Operator* op = *it;
        if (op) {
            const std::int32_t type = op->GetTypeId();
            if (type == OP_Q) {
                --depth;
            } else if (type == OP_q) {
                if (depth < 0)
                    ++depth;
            } else if (depth == 0 && (ParametersSetBy(*op, resources) & parameter)) {
                return it;
            }
        }
        // Tested before the step back, since an iterator must not be moved before the beginning of
        // the list.
        if (it == list.begin())
            return list.end();
        --it;
    }
}

bool Token::IsGSParmSafeToChange(const OpConstIt& start, GSParameter set, bool stopAtToken) const
{
    // Walks forward from `start` and asks whether an operator other than the token's uses one of
    // the parameters in `set` before it is given a new value. `set` shrinks as parameters are
    // overridden; the first use of one still in it makes the answer false.
    CheckKeyOperator();
    const Content::OperatorList& list = List();
    if (start == list.end() || set == 0)
        return true;
    const ADP::Dictionary_ResourcePtr resources = m_content->GetResources();
    std::vector<GSParameter> saved;
    int depth = 0;
    bool skipping = false;
    int nested = 0;
    for (OpConstIt it = start; it != list.end(); ++it) {
        // The token is meant to see the change, so its own use is no conflict. With `stopAtToken`
        // the question covers just the operators before it.
        if (it == OpConstIt(m_keyOperator)) {
            if (stopAtToken)
                return true;
            continue;
        }
        const Operator* op = *it;
        if (!op)
            continue;
        const std::int32_t type = op->GetTypeId();
        // All parameters have been overridden within an inner scope, so nothing matters until the
        // Q that closes it. `nested` counts the scopes opened meanwhile; when it is zero, the Q
        // falls through to the common handling below.
        if (skipping) {
            if (type == OP_q) {
                ++nested;
                continue;
            }
            if (type != OP_Q)
                continue;
            if (nested > 0) {
                --nested;
                continue;
            }
        }
        if (type == OP_q) {
            saved.push_back(set);
            ++depth;
            continue;
        }
        if (type == OP_Q) {
            // This Q closes the scope in which the change was made and brings back the values from
            // before it, so operators further on cannot see the change.
            if (depth == 0)
                return true;
            // An override inside q and Q ends with the Q. In "q 2 w S Q S" the 2 w hides a changed
            // line width from the first S, but the width is back in `set` for the second, which
            // gives false.
            set = saved.back();
            saved.pop_back();
            --depth;
            skipping = false;
            continue;
        }
        // Must come before the test of use: the operator sets its own spacings before it shows its
        // string, and they stay in force after it.
        if (type == OP_DoubleQuote)
            set &= ~(GSP_CHAR_SPACING | GSP_WORD_SPACING);
        if (ParametersUsedBy(type) & set)
            return false;
        GSParameter overrides = ParametersSetBy(*op, resources);
        // Only BT and Tm give the text matrix a value of its own. The others move it on from where
        // it was, so a changed matrix shows through them.
        if (type != OP_BT && type != OP_Tm)
            overrides &= ~GSP_TEXT_MATRIX;
        // A cm multiplies the CTM instead of replacing it, so an earlier change is still in the
        // product.
        if (type == OP_cm)
            overrides = 0;
        set &= ~overrides;
        if ((type == OP_Td || type == OP_T_star) && (set & GSP_TEXT_LEADING))
            set |= GSP_TEXT_MATRIX;
        // At the outer level nothing is left that could be seen. Inside a q the walk has to go on,
        // because the Q brings back the set saved there.
        if (set == 0) {
            if (depth == 0)
                return true;
            skipping = true;
            nested = 0;
        }
    }
    return true;
}

bool Token::FindLastOpSameContext(OperatorTypeId type, OpIt& position) const
{
    // Looks strictly before `position` and moves it only on success. It asks for an operator type,
    // but also accepts operators that set the same value in another way, so the caller must check
    // the type of what was found before casting it.
    CheckKeyOperator();
    Content::OperatorList& list = List();
    if (list.empty() || position == list.begin())
        return false;
    const ADP::Dictionary_ResourcePtr resources = m_content->GetResources();
    auto gsSets = [&](const Operator& op, GSParameter p) -> bool {
        const auto gs = Token::FindExtGState(resources, static_cast<const Operator_gs&>(op).name);
        if (gs.IsEmpty())
            return false;
        // A font entry counts only when it names a font dictionary; an empty entry is passed over
        // and the search goes on to an earlier Tf or gs.
        if (p == GSP_TEXT_FONT)
            return !gs->font.IsEmpty() && !gs->font->empty() && !gs->font->front().Value1.IsEmpty();
        return (ExtGStateParameters(*gs.operator->()) & p) != 0;
    };
    // Stays 0 for types whose value is not looked for in a gs, which switches that test off below.
    GSParameter viaGS = 0;
    switch (type) {
    case OP_w:
        viaGS = GSP_LINE_WIDTH;
        break;
    case OP_J:
        viaGS = GSP_LINE_CAP;
        break;
    case OP_j:
        viaGS = GSP_LINE_JOIN;
        break;
    case OP_M:
        viaGS = GSP_MITER_LIMIT;
        break;
    case OP_d:
        viaGS = GSP_DASH_PATTERN;
        break;
    case OP_Tf:
        viaGS = GSP_TEXT_FONT;
        break;
    default:
        break;
    }
    OpIt it = std::prev(position);
    int depth = 0;
    for (;;) {
        const Operator* op = *it;
        if (op) {
            const std::int32_t t = op->GetTypeId();
            if (t == OP_Q) {
                --depth;
            } else if (t == OP_q) {
                if (depth < 0)
                    ++depth;
            } else if (depth == 0) {
                bool found = t == type;
                if (!found && t == OP_gs && viaGS)
                    found = gsSets(*op, viaGS);
                // A " sets both spacings from its operands, and a TD sets the leading to minus its
                // vertical move.
                if (!found && t == OP_DoubleQuote && (type == OP_Tc || type == OP_Tw))
                    found = true;
                if (!found && t == OP_TD && type == OP_TL)
                    found = true;
                if (found) {
                    position = it;
                    return true;
                }
                // BT resets the text matrix, so a Tm before it has no effect on the text object
                // being searched.
                if (t == OP_BT && type == OP_Tm)
                    return false;
            }
        }
        if (it == list.begin())
            return false;
        --it;
    }
}

// --- q/Q pairs ----------------------------------------------------------------------

void Token::InsertQPair()
{
    CheckKeyOperator();
    // PDF does not allow q and Q inside a text object, where a text token's operator stands.
    if (m_type == TOKEN_TEXT)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    // The q goes before the whole run, not just before the painting operator: "m l S" becomes "q m
    // l S Q". Between path operators it would break up the path.
    const OpIt first = GetTokenFirstOp();
    m_content->InsertOperator(first, new Operator_q());
    m_content->InsertOperator(std::next(m_keyOperator), new Operator_Q());
}

void Token::InsertQPair(const OpIt& position)
{
    CheckKeyOperator();
    // The pair encloses the single operator at `position`, so there has to be one; the list's end
    // also has no successor for the Q.
    if (position == List().end())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    m_content->InsertOperator(position, new Operator_q());
    m_content->InsertOperator(std::next(position), new Operator_Q());
}

// --- Iterator helpers ---------------------------------------------------------------

Token::OpIt Token::GetIncOpIt(const OpIt& position, unsigned long n)
{
    // The iterator helpers do not check bounds: the caller keeps the result within the list. The
    // forms taking a const reference return a moved copy; IncOpIt and DecOpIt move the caller's
    // iterator.
    return std::next(position, static_cast<long>(n));
}
Token::OpConstIt Token::GetIncOpIt(const OpConstIt& position, unsigned long n)
{
    return std::next(position, static_cast<long>(n));
}
Token::OpIt Token::GetDecOpIt(const OpIt& position, unsigned long n)
{
    return std::prev(position, static_cast<long>(n));
}
Token::OpConstIt Token::GetDecOpIt(const OpConstIt& position, unsigned long n)
{
    return std::prev(position, static_cast<long>(n));
}
Token::OpIt& Token::IncOpIt(OpIt& position, unsigned long n)
{
    std::advance(position, static_cast<long>(n));
    return position;
}
Token::OpConstIt& Token::IncOpIt(OpConstIt& position, unsigned long n)
{
    std::advance(position, static_cast<long>(n));
    return position;
}
Token::OpIt& Token::DecOpIt(OpIt& position, unsigned long n)
{
    // Converted before it is negated: 3 becomes -3, whereas negating the unsigned value would wrap
    // round to a huge number.
    std::advance(position, -static_cast<long>(n));
    return position;
}
Token::OpConstIt& Token::DecOpIt(OpConstIt& position, unsigned long n)
{
    std::advance(position, -static_cast<long>(n));
    return position;
}

// --- Transformation -----------------------------------------------------------------

Token::CTMPlan Token::PlanCTMUpdate(const Matrix& oldCtm, const Matrix& newCtm) const
{
    // Only reads the list, so an error thrown here leaves the content as it was. The first choice
    // is to rewrite the cm in force, which adds no operators; otherwise a new cm goes before the
    // run.
    CheckKeyOperator();
    if (m_type == TOKEN_TEXT)
        throw Error(ERR_OBJ_NOT_SUPPORTED_OPERATION, CORVANTA_HERE);
    // A bad old matrix comes from the document and a bad new one from the caller, hence the two
    // error codes.
    if (oldCtm.IsBad())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    if (newCtm.IsBad())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    CTMPlan plan;
    if (oldCtm == newCtm) {
        plan.nothing = true;
        return plan;
    }
    Content::OperatorList& list = List();
    const OpIt setter = GetParamChangingOp(m_keyOperator, GSP_CTM);
    // The cm may be rewritten only if nothing but the token draws under it, so the check starts
    // right after it and goes on past the token.
    if (setter != list.end() && IsGSParmSafeToChange(std::next(setter), GSP_CTM, false)) {
        // The chain of cm operators the setter builds on, latest first.
        std::vector<OpIt> chain;
        // Each search starts just before the cm found last, so cm operators in closed scopes are
        // left out. GSP_CTM is set by cm alone, which makes the cast below valid.
        OpIt current = setter;
        while (current != list.begin()) {
            const OpIt found = GetParamChangingOp(std::prev(current), GSP_CTM);
            if (found == list.end())
                break;
            chain.push_back(found);
            current = found;
        }
        // The CTM is the setter's matrix times the earlier ones, latest first, so their inverses
        // are applied from the earliest on; matrices do not commute. With an earlier cm scaling by
        // 2 and a wanted scale of 6, the setter becomes a scale of 3.
        Matrix m = newCtm;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it)
            m = m * static_cast<const Operator_cm&>(***it).matrix.Inverted();
        plan.rewrite = true;
        plan.setter = setter;
        plan.matrix = m;
        return plan;
    }
    // A cm placed before the run is multiplied from the left, so the matrix M must satisfy M * old
    // = new. From a scale of 2 to one of 6, M scales by 3.
    plan.matrix = newCtm * oldCtm.Inverted();
    const OpIt after = std::next(m_keyOperator);
    if (ClipsLaterDrawing()) {
        // A q/Q pair would take the clip away from everything drawn after
        // the path in its scope: the change is taken back by its inverse
        // right after the path instead, and a later edit rewrites that pair.
        const OpIt first = GetTokenFirstOp();
        // An earlier edit shows as a cm directly on either side of the run whose product is the
        // identity. Both ends of the list are ruled out before the neighbours are read.
        if (first != list.begin() && after != list.end() && TypeOf(*std::prev(first)) == OP_cm &&
            TypeOf(*after) == OP_cm) {
            const Matrix& before = static_cast<const Operator_cm&>(**std::prev(first)).matrix;
            const Matrix& back = static_cast<const Operator_cm&>(**after).matrix;
            if (IsNearIdentity(before * back)) {
                plan.pair = true;
                plan.setter = std::prev(first);
                plan.inverse = after;
                // The old CTM already contains `before`, so the new change is multiplied onto it:
                // a pair scaling by 2 and 1/2, changed by 3, becomes 6 and 1/6. Repeated edits
                // thus do not pile up operators.
                plan.matrix = plan.matrix * before;
                return plan;
            }
        }
        // The inverse is needed only if something later in the scope still uses the CTM; `wrap`
        // below follows the same rule.
        plan.undoAfter = !IsGSParmSafeToChange(after, GSP_CTM, false);
        return plan;
    }
    plan.wrap = !IsGSParmSafeToChange(after, GSP_CTM, false);
    return plan;
}

void Token::RunCTMPlan(const CTMPlan& plan)
{
    if (plan.nothing)
        return;
    if (plan.rewrite) {
        m_content->ReplaceOperator(plan.setter, new Operator_cm(plan.matrix));
        return;
    }
    if (plan.pair) {
        m_content->ReplaceOperator(plan.setter, new Operator_cm(plan.matrix));
        m_content->ReplaceOperator(plan.inverse, new Operator_cm(plan.matrix.Inverted()));
        return;
    }
    if (plan.undoAfter)
        m_content->InsertOperator(std::next(m_keyOperator), new Operator_cm(plan.matrix.Inverted()));
    // The pair must be in place before the cm goes in, giving "q cm m l S Q". The other way round,
    // the run would begin after the cm, and the q would leave the cm outside the pair, in force
    // for later drawing.
    if (plan.wrap)
        InsertQPair();
    m_content->InsertOperator(GetTokenFirstOp(), new Operator_cm(plan.matrix));
}

void Token::UpdateCTMOps(const Matrix& oldCtm, const Matrix& newCtm)
{
    // Changes the operators only; storing the new matrix in the key operator's cache is left to
    // the caller, as ApplyNewCTM does.
    RunCTMPlan(PlanCTMUpdate(oldCtm, newCtm));
}

void Token::ApplyNewCTM(const DecomposedMatrix& updated)
{
    // The old matrix is copied because the cache is about to be overwritten. Planning comes before
    // the first change, so a refused matrix leaves nothing half done, and the backup comes before
    // the new cache value, so that it records the old one.
    DecomposedMatrix& cache = GetCTMCacheRef();
    const Matrix oldCtm = cache.GetMatrix();
    const CTMPlan plan = PlanCTMUpdate(oldCtm, updated.GetMatrix());
    m_content->BackupOperator(m_keyOperator, Content::Replace);
    cache = updated;
    RunCTMPlan(plan);
}

void Token::ResetPropertiesToDefaults()
{
    CheckKeyOperator();
    // Reads and writes through the virtual methods, so a derived class that overrides them has its
    // own matrix reset. A token already at the identity is not touched.
    Matrix m;
    GetTransformationMatrix(m);
    if (m != Matrix())
        SetTransformationMatrix(Matrix());
}

void Token::GetTransformationMatrix(Matrix& m) const
{
    m = GetCTMCacheRef().GetMatrix();
}

void Token::SetTransformationMatrix(const Matrix& m)
{
    CheckKeyOperator();
    if (m.IsBad())
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    // An equal matrix returns before a backup is made or an operator changed. Otherwise the
    // decomposition is built anew from `m`, while the edits below change single components of the
    // existing one.
    if (GetCTMCacheRef().GetMatrix() == m)
        return;
    ApplyNewCTM(DecomposedMatrix(m));
}

double Token::GetTranslateX() const
{
    return GetCTMCacheRef().translateX;
}
double Token::GetTranslateY() const
{
    return GetCTMCacheRef().translateY;
}
void Token::GetTranslate(double& x, double& y) const
{
    const DecomposedMatrix& cache = GetCTMCacheRef();
    x = cache.translateX;
    y = cache.translateY;
}
void Token::TranslateX(double d)
{
    // Goes through the virtual Translate, so an override of it also serves the one-axis forms.
    Translate(d, 0);
}
void Token::TranslateY(double d)
{
    Translate(0, d);
}

void Token::Translate(double dx, double dy)
{
    CheckKeyOperator();
    if (dx == 0 && dy == 0)
        return;
    // Works on a copy, since ApplyNewCTM still needs the old matrix from the cache. The shift is
    // applied after scale and rotation: a token scaled by 2 and translated by 10 moves by 10, not
    // 20.
    DecomposedMatrix updated = GetCTMCacheRef();
    updated.translateX += dx;
    updated.translateY += dy;
    ApplyNewCTM(updated);
}

template <typename Change> void Token::PivotedEdit(const Point& pivot, Change change)
{
    // The pivot is given in the space the CTM maps to and must stay where it is. It is taken back
    // through the old matrix, sent through the changed one, and the translation makes up the
    // difference. Scaling the identity by 2 about (10, 0) sends the pivot to (20, 0), so
    // translateX drops by 10.
    DecomposedMatrix updated = GetCTMCacheRef();
    const Matrix m0 = updated.GetMatrix();
    double px = pivot.x, py = pivot.y;
    m0.Inverted().TransformPoint(px, py);
    change(updated);
    double qx = px, qy = py;
    updated.GetMatrix().TransformPoint(qx, qy);
    updated.translateX += pivot.x - qx;
    updated.translateY += pivot.y - qy;
    ApplyNewCTM(updated);
}

double Token::GetRotate() const
{
    return GetCTMCacheRef().rotation;
}

void Token::Rotate(const Point& pivot, double angle)
{
    CheckKeyOperator();
    if (angle == 0)
        return;
    // The angle is added to the stored rotation rather than multiplied in as a matrix, so scale
    // and skew keep their values.
    PivotedEdit(pivot, [angle](DecomposedMatrix& m) { m.rotation += angle; });
}

double Token::GetScaleX() const
{
    return GetCTMCacheRef().scaleX;
}
double Token::GetScaleY() const
{
    return GetCTMCacheRef().scaleY;
}
void Token::GetScale(double& x, double& y) const
{
    const DecomposedMatrix& cache = GetCTMCacheRef();
    x = cache.scaleX;
    y = cache.scaleY;
}
void Token::ScaleX(const Point& pivot, double factor)
{
    Scale(pivot, factor, 1);
}
void Token::ScaleY(const Point& pivot, double factor)
{
    Scale(pivot, 1, factor);
}

void Token::Scale(const Point& pivot, double fx, double fy)
{
    CheckKeyOperator();
    if (fx == 1 && fy == 1)
        return;
    // Factors build on the stored scale: a token at 2 scaled by 3 ends at 6, and a factor of 1
    // leaves its axis alone.
    PivotedEdit(pivot, [fx, fy](DecomposedMatrix& m) {
        m.scaleX *= fx;
        m.scaleY *= fy;
    });
}

double Token::GetSkewX() const
{
    return GetCTMCacheRef().skewX;
}
double Token::GetSkewY() const
{
    return GetCTMCacheRef().skewY;
}
void Token::GetSkew(double& x, double& y) const
{
    const DecomposedMatrix& cache = GetCTMCacheRef();
    x = cache.skewX;
    y = cache.skewY;
}
void Token::SkewX(const Point& pivot, double angle)
{
    Skew(pivot, angle, 0);
}
void Token::SkewY(const Point& pivot, double angle)
{
    Skew(pivot, 0, angle);
}

void Token::Skew(const Point& pivot, double ax, double ay)
{
    CheckKeyOperator();
    if (ax == 0 && ay == 0)
        return;
    // Skews are angles and add up, unlike the factors that Shear takes.
    PivotedEdit(pivot, [ax, ay](DecomposedMatrix& m) {
        m.skewX += ax;
        m.skewY += ay;
    });
}

void Token::ShearX(const Point& pivot, double h)
{
    Shear(pivot, h, 0);
}
void Token::ShearY(const Point& pivot, double h)
{
    Shear(pivot, 0, h);
}

void Token::Shear(const Point& pivot, double hx, double hy)
{
    CheckKeyOperator();
    if (hx == 0 && hy == 0)
        return;
    // A shear factor h becomes the angle atan(h), so 1 gives pi/4. The axes cross over: hx changes
    // skewY and hy changes skewX, while Skew adds ax to skewX.
    PivotedEdit(pivot, [hx, hy](DecomposedMatrix& m) {
        m.skewX += std::atan(hy);
        m.skewY += std::atan(hx);
    });
}

void Token::FlattenTransformation()
{
    // Works on the cached decomposition alone; no plan is made and no operator is inserted or
    // replaced here.
    GetCTMCacheRef().Flatten();
}

RectangleDoubles Token::BoundsOf(const Matrix& m, double x1, double y1, double x2, double y2)
{
    // All four corners are needed, because a rotation can make any of them the outermost. The unit
    // square turned by 90 degrees gives -1, 0, 0, 1.
    const double corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    RectangleDoubles rect;
    for (int i = 0; i < 4; ++i) {
        double x = corners[i][0], y = corners[i][1];
        m.TransformPoint(x, y);
        // The first corner starts the rectangle, so that a box away from the origin is not
        // stretched to include it.
        if (i == 0) {
            rect = RectangleDoubles{x, y, x, y};
            continue;
        }
        rect.x1 = std::min(rect.x1, x);
        rect.y1 = std::min(rect.y1, y);
        rect.x2 = std::max(rect.x2, x);
        rect.y2 = std::max(rect.y2, y);
    }
    return rect;
}

void Token::GetBoundingArea(Points& points) const
{
    CheckKeyOperator();
    RectangleDoubles rect;
    Matrix m;
    // The overload gives an upright box and the matrix that places it; the points are its four
    // corners after that matrix, in order round the box, so a rotated token keeps its slanted
    // outline. The caller's points are cleared only once this call has succeeded.
    GetBoundingArea(rect, m);
    points.clear();
    const double corners[4][2] = {{rect.x1, rect.y1}, {rect.x2, rect.y1}, {rect.x2, rect.y2}, {rect.x1, rect.y2}};
    for (const auto& c : corners) {
        Point p{c[0], c[1]};
        m.TransformPoint(p.x, p.y);
        points.push_back(p);
    }
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
