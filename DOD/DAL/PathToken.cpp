/*
 * Finds the operators that give a token its colours and line style, and edits the content so that
 * the token is painted with other values. Getters start from FindSetter, and stroke and fill share
 * GetColour and SetColour, told apart by the kStroke and kFill tables. A setter checks its
 * arguments, then runs the getter before any edit, because the iterators and values it yields
 * decide between rewriting and inserting and also supply what is set again after the token. Colour
 * edits end in OverwriteComponents or a new operator, line-style edits in WriteLineParameter.
 */
#include "DOD/DAL/PathToken.h"

#include "DOD/COS/Syntax.h"
#include "DOD/DAL/ColorSpaceMatch.h"
#include "DOD/DAL/Initialize.h"
#include "DOD/Util/Error.h"

#include <cmath>
#include <memory>

namespace Corvanta {
namespace DOD {
namespace DAL {

using namespace ADP::Content;
using CSType = ADP::ColorSpace::Type;

// The operators and bits of one side (stroke or fill) of the colour.
struct PathToken::ColourSide {
    GSParameter spaceBit;
    GSParameter colourBit;
    // Operator type ids, compared with GetTypeId(). G, RG and K choose a device space together
    // with the colour, CS names a space, and SC and SCN give components in the space already in
    // force.
    std::int32_t CS, SC, SCN, G, RG, K;
};

namespace {

// PDF writes stroking operators in upper case and filling ones in lower case. A swapped entry
// would make one side read or edit the other's colour.
const PathToken::ColourSide kStroke{
    Token::GSP_STROKE_COLOR_SPACE, Token::GSP_STROKE_COLOR, OP_CS, OP_SC, OP_SCN, OP_G, OP_RG, OP_K};
const PathToken::ColourSide kFill{
    Token::GSP_FILL_COLOR_SPACE, Token::GSP_FILL_COLOR, OP_cs, OP_sc, OP_scn, OP_g, OP_rg, OP_k};

ADP::ColorSpacePtr DeviceSpace(CSType type)
{
    return ADP::ColorSpacePtr(new ADP::ColorSpace(type));
}

bool AllFinite(const std::vector<double>& values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The casts are unchecked: `op` must be a CS or cs operator. The reference points into the
// operator, so it is good only while that operator lives.
const std::string& SpaceName(const Operator& op)
{
    if (op.GetTypeId() == OP_CS)
        return static_cast<const Operator_CS&>(op).name;
    return static_cast<const Operator_cs&>(op).name;
}

// The components an operator of either side gives; false for a colour-space
// operator.
bool ComponentsOf(const Operator& op, std::vector<double>& out)
{
    // Cleared first, so that a false return leaves `out` empty; ComponentCount ignores the result
    // and relies on this to give 0 for a colour-space operator.
    out.clear();
    const auto take = [&out](const auto& c) {
        // The count is capped before it is used as a length, so a larger count stored in the
        // operator cannot carry the copy past the fourth component.
        out.assign(c.components, c.components + std::min<std::size_t>(c.count, 4));
    };
    switch (op.GetTypeId()) {
    case OP_SC:
        take(static_cast<const Operator_SC&>(op));
        return true;
    case OP_sc:
        take(static_cast<const Operator_sc&>(op));
        return true;
    case OP_SCN:
        out = static_cast<const Operator_SCN&>(op).components;
        return true;
    case OP_scn:
        out = static_cast<const Operator_scn&>(op).components;
        return true;
    case OP_G:
        out = {static_cast<const Operator_G&>(op).gray};
        return true;
    case OP_g:
        out = {static_cast<const Operator_g&>(op).gray};
        return true;
    case OP_RG:
    case OP_rg: {
        const auto rgb = [&out](const auto& c) { out = {c.red, c.green, c.blue}; };
        if (op.GetTypeId() == OP_RG)
            rgb(static_cast<const Operator_RG&>(op));
        else
            rgb(static_cast<const Operator_rg&>(op));
        return true;
    }
    case OP_K:
    case OP_k: {
        const auto cmyk = [&out](const auto& c) { out = {c.cyan, c.magenta, c.yellow, c.black}; };
        if (op.GetTypeId() == OP_K)
            cmyk(static_cast<const Operator_K&>(op));
        else
            cmyk(static_cast<const Operator_k&>(op));
        return true;
    }
    default:
        return false;
    }
}

// Overwrites the components of a colour operator of either side in place.
void OverwriteComponents(Operator& op, const std::vector<double>& values)
{
    const auto sc = [&values](auto& c) {
        // At most four values are written and the operator's own count stays as it is, so the
        // caller has to pass as many values as the operator already holds. SetColour checks that
        // with ComponentCount.
        for (std::size_t i = 0; i < values.size() && i < 4; ++i)
            c.components[i] = values[i];
    };
    const auto rgb = [&values](auto& c) {
        c.red = values.at(0);
        c.green = values.at(1);
        c.blue = values.at(2);
    };
    const auto cmyk = [&values](auto& c) {
        c.cyan = values.at(0);
        c.magenta = values.at(1);
        c.yellow = values.at(2);
        c.black = values.at(3);
    };
    switch (op.GetTypeId()) {
    case OP_SC:
        sc(static_cast<Operator_SC&>(op));
        break;
    case OP_sc:
        sc(static_cast<Operator_sc&>(op));
        break;
    case OP_SCN:
        static_cast<Operator_SCN&>(op).components = values;
        break;
    case OP_scn:
        static_cast<Operator_scn&>(op).components = values;
        break;
    case OP_G:
        static_cast<Operator_G&>(op).gray = values.at(0);
        break;
    case OP_g:
        static_cast<Operator_g&>(op).gray = values.at(0);
        break;
    case OP_RG:
        rgb(static_cast<Operator_RG&>(op));
        break;
    case OP_rg:
        rgb(static_cast<Operator_rg&>(op));
        break;
    case OP_K:
        cmyk(static_cast<Operator_K&>(op));
        break;
    case OP_k:
        cmyk(static_cast<Operator_k&>(op));
        break;
    default:
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE, op.GetTypeId());
    }
}

std::size_t ComponentCount(const Operator& op)
{
    std::vector<double> values;
    ComponentsOf(op, values);
    return values.size();
}

// A new device colour operator of the side for `model`.
Operator* NewDeviceOperator(bool stroke, ColorModel model, const std::vector<double>& v)
{
    // The caller owns the result. `v` needs 1 value for gray, 3 for RGB and 4 for anything else,
    // which is treated as CMYK; too few throw std::out_of_range.
    switch (model) {
    case CM_GRAY:
        return stroke ? static_cast<Operator*>(new Operator_G(v.at(0))) : new Operator_g(v.at(0));
    case CM_RGB:
        return stroke ? static_cast<Operator*>(new Operator_RG(v.at(0), v.at(1), v.at(2)))
                      : new Operator_rg(v.at(0), v.at(1), v.at(2));
    default:
        return stroke ? static_cast<Operator*>(new Operator_K(v.at(0), v.at(1), v.at(2), v.at(3)))
                      : new Operator_k(v.at(0), v.at(1), v.at(2), v.at(3));
    }
}

LineCapStyle CapOf(long long value)
{
    // A value outside the three styles reads as the default instead of failing, so a J operand of
    // 7 gives ButtCap. SetLineCap is stricter and refuses it.
    return value == 1 || value == 2 ? static_cast<LineCapStyle>(value) : ButtCap;
}
LineJoinStyle JoinOf(long long value)
{
    return value == 1 || value == 2 ? static_cast<LineJoinStyle>(value) : MiterJoin;
}

} // namespace

PathToken::PathToken(Type type, Core::Ptr core, Content::Ptr content, const OpIt& keyOperator)
    : Token(type, std::move(core), std::move(content), keyOperator)
{
}

Token::OpIt PathToken::FindSetter(GSParameter parameter) const
{
    CheckKeyOperator();
    const OpIt key = GetKeyOperator();
    // With nothing before the key operator, std::prev would step off the list. The getters read
    // the end iterator as "nothing set" and answer with the initial value.
    if (key == List().begin())
        return List().end();
    return GetParamChangingOp(std::prev(key), parameter);
}

ADP::Dictionary_GraphicsStateParameterPtr PathToken::ExtGStateOf(const OpIt& op) const
{
    const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
    if (resources.IsEmpty())
        throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
    const auto gs = FindExtGState(resources, static_cast<const Operator_gs&>(**op).name);
    // The search stops only at a gs whose ExtGState it could read.
    if (gs.IsEmpty())
        throw Error(ERR_INCONSISTENCY, CORVANTA_HERE);
    return gs;
}

// --- Colours ------------------------------------------------------------------------

ADP::ColorSpacePtr PathToken::GetColour(const ColourSide& side, OpIt& spaceOp, OpIt& colourOp,
                                        std::vector<double>& components) const
{
    // Two searches, because space and colour may come from different operators: after "/CS0 cs"
    // and "0.2 0.4 0.6 scn" the first sets the space and the second the colour, while a single rg
    // answers both.
    spaceOp = FindSetter(side.spaceBit);
    colourOp = FindSetter(side.colourBit);
    const OpIt end = List().end();
    ADP::ColorSpacePtr space;
    if (spaceOp == end) {
        space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
    } else {
        const Operator& op = **spaceOp;
        const std::int32_t type = op.GetTypeId();
        if (type == side.G) {
            space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
        } else if (type == side.RG) {
            space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_RGB);
        } else if (type == side.K) {
            space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_CMYK);
        } else {
            const std::string& name = SpaceName(op);
            // The device names are matched before the resources are consulted, so these spaces
            // work in content without resources. CS_NAME_CAL_CMYK is read as DeviceCMYK too.
            if (name == COS::CS_NAME_DEVICE_GRAY)
                space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_GRAY);
            else if (name == COS::CS_NAME_DEVICE_RGB)
                space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_RGB);
            else if (name == COS::CS_NAME_DEVICE_CMYK || name == COS::CS_NAME_CAL_CMYK)
                space = DeviceSpace(ADP::ColorSpace::TYPE_DEVICE_CMYK);
            else if (name == COS::CS_NAME_PATTERN)
                throw Error(ERR_PDF_UNSUPPORTED_FEATURE, CORVANTA_HERE);
            else {
                const ADP::Dictionary_ResourcePtr resources = GetContent()->GetResources();
                if (resources.IsEmpty())
                    throw Error(ERR_PDF_STRUCTURE, CORVANTA_HERE);
                const auto& entries = resources->m_ColorSpace.Entries;
                auto it = entries.find(name);
                if (it == entries.end() || it->second.IsEmpty())
                    throw Error(ERR_PDF_STREAM_CORRUPTED, CORVANTA_HERE);
                space = it->second;
            }
        }
    }
    components.clear();
    // When the setter found is a colour-space operator it gives no components, so the default
    // colour of the space applies. The same happens when no operator set the colour.
    if (colourOp == end || !ComponentsOf(**colourOp, components))
        Colors::GetDefaultColor(space, components);
    return space;
}

ADP::ColorSpacePtr PathToken::GetStrokeColor(OpIt& spaceOp, OpIt& colourOp, std::vector<double>& components) const
{
    return GetColour(kStroke, spaceOp, colourOp, components);
}

ADP::ColorSpacePtr PathToken::GetFillColor(OpIt& spaceOp, OpIt& colourOp, std::vector<double>& components) const
{
    return GetColour(kFill, spaceOp, colourOp, components);
}

void PathToken::GetStrokeColor(ColorModel model, ColorSpace space, std::vector<double>& out) const
{
    OpIt spaceOp, colourOp;
    std::vector<double> components;
    const ADP::ColorSpacePtr source = GetColour(kStroke, spaceOp, colourOp, components);
    GetCore()->Colors.ConvertColor(source, components, model, space, out, ADP::FunctionPtr(), ADP::FunctionPtr());
}

void PathToken::GetFillColor(ColorModel model, ColorSpace space, std::vector<double>& out) const
{
    OpIt spaceOp, colourOp;
    std::vector<double> components;
    const ADP::ColorSpacePtr source = GetColour(kFill, spaceOp, colourOp, components);
    GetCore()->Colors.ConvertColor(source, components, model, space, out, ADP::FunctionPtr(), ADP::FunctionPtr());
}

void PathToken::SetColour(const ColourSide& side, ColorModel model, ColorSpace space,
                          const std::vector<double>& components)
{
    CheckKeyOperator();
    if (components.size() != Colors::GetNumberOfComponents(model) || !AllFinite(components))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpIt spaceOp, colourOp;
    std::vector<double> current;
    const ADP::ColorSpacePtr inForce = GetColour(side, spaceOp, colourOp, current);
    const bool stroke = side.spaceBit == GSP_STROKE_COLOR_SPACE;
    const GSParameter both = side.spaceBit | side.colourBit;
    const bool special = IsSpecialColorSpace(inForce);
    const bool oneComponent = !special && Colors::GetNumberOfComponents(inForce) == 1;
    Content& content = *GetContent();
    const OpIt end = List().end();

    // A device operator is inserted where the space in force is not fit to take the colour: a
    // special space, or for RGB and CMYK also a space with one component, which could not keep the
    // hue. With DeviceGray in force, an RGB fill takes this branch and becomes an rg, while a gray
    // value goes on below and stays in DeviceGray.
    if ((model == CM_GRAY && special) || (model != CM_GRAY && (special || oneComponent))) {
        const CSType family = model == CM_GRAY  ? ADP::ColorSpace::TYPE_DEVICE_GRAY
                              : model == CM_RGB ? ADP::ColorSpace::TYPE_DEVICE_RGB
                                                : ADP::ColorSpace::TYPE_DEVICE_CMYK;
        std::vector<double> converted;
        GetCore()->Colors.ConvertColor(model, space, components, DeviceSpace(family), converted, ADP::FunctionPtr(),
                                       ADP::FunctionPtr());
        // Built before Protect, so that a failed construction comes before any edit, and held by
        // the unique_ptr until release(), so that a throw from Protect does not leak it.
        std::unique_ptr<Operator> op(NewDeviceOperator(stroke, model, converted));
        // Both bits are asked about, since a device operator replaces the space as well as the
        // colour. Protect runs before the insertion and GetTokenFirstOp() is called after it, so
        // the position comes from the list as Protect left it.
        if (!IsGSParmSafeToChange(GetKeyOperator(), both, false))
            Protect(spaceOp, colourOp, stroke);
        content.InsertOperator(GetTokenFirstOp(), op.release());
        return;
    }

    std::vector<double> converted;
    GetCore()->Colors.ConvertColor(model, space, components, inForce, converted, ADP::FunctionPtr(),
                                   ADP::FunctionPtr());
    if (colourOp != end && ComponentCount(**colourOp) != 0) {
        const std::int32_t type = (*colourOp)->GetTypeId();
        const bool general = type == side.SC || type == side.SCN;
        // Stays 0 when the operator's type does not fit the space in force; the code then goes on
        // to insert a new operator.
        GSParameter bits = 0;
        switch (inForce->type) {
        case ADP::ColorSpace::TYPE_DEVICE_GRAY:
            if (type == side.G || general)
                bits = both;
            break;
        case ADP::ColorSpace::TYPE_DEVICE_RGB:
            if (type == side.RG || general)
                bits = side.colourBit;
            break;
        case ADP::ColorSpace::TYPE_DEVICE_CMYK:
            if (type == side.K || general)
                bits = both;
            break;
        case ADP::ColorSpace::TYPE_CAL_GRAY:
        case ADP::ColorSpace::TYPE_CAL_RGB:
        case ADP::ColorSpace::TYPE_LAB:
        case ADP::ColorSpace::TYPE_ICCBASED:
            if (general)
                bits = side.colourBit;
            break;
        default:
            break;
        }
        // The counts have to match because the overwrite keeps the operator's form: three
        // converted values cannot go into an sc that holds one. The use check starts after the
        // colour operator, as drawing between it and the token may depend on its old value.
        if (bits != 0 && ComponentCount(**colourOp) == converted.size() &&
            IsGSParmSafeToChange(std::next(colourOp), bits, false)) {
            // The backup has to come first, since OverwriteComponents changes the operator in
            // place and undo needs its earlier state.
            content.BackupOperator(colourOp, Content::Replace);
            OverwriteComponents(**colourOp, converted);
            return;
        }
    }
    // The colour space stays: only the colour must not reach later drawing.
    std::unique_ptr<Operator> op(stroke ? static_cast<Operator*>(new Operator_SCN(converted, std::string()))
                                        : new Operator_scn(converted, std::string()));
    if (!IsGSParmSafeToChange(GetKeyOperator(), side.colourBit, false))
        Protect(spaceOp, colourOp, stroke);
    content.InsertOperator(GetTokenFirstOp(), op.release());
}

void PathToken::Protect(const OpIt& spaceOp, const OpIt& colourOp, bool stroke)
{
    if (GetTokenType() != TOKEN_TEXT && !ClipsLaterDrawing()) {
        InsertQPair();
        return;
    }
    // A text object cannot hold q/Q, and a Q after a clipping path would
    // end its clip: the colour in force is set again right after the token
    // instead.
    std::vector<std::unique_ptr<Operator>> restore;
    const OpIt end = List().end();
    // With no setter, the value to return to is the initial one, black in DeviceGray; a single G
    // or g with 0 sets both the space and the colour.
    if (spaceOp == end)
        restore.emplace_back(stroke ? static_cast<Operator*>(new Operator_G(0)) : new Operator_g(0));
    else
        restore.push_back((*spaceOp)->Clone());
    // Space first, colour second, because selecting a space resets the colour. An RG found for
    // both bits is cloned once; a cs with a later scn gives two clones.
    if (colourOp != end && colourOp != spaceOp)
        restore.push_back((*colourOp)->Clone());
    Content& content = *GetContent();
    // Taken once, before the loop: each insertion goes in front of this same position, so the
    // operators end up in the order of `restore`.
    const OpIt after = std::next(GetKeyOperator());
    for (auto& op : restore)
        content.InsertOperator(after, op.release());
}

void PathToken::SetStrokeColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    SetColour(kStroke, model, space, components);
}

void PathToken::SetFillColor(ColorModel model, ColorSpace space, const std::vector<double>& components)
{
    SetColour(kFill, model, space, components);
}

// --- Line style ---------------------------------------------------------------------

double PathToken::GetLineWidth(OpIt& op) const
{
    op = FindSetter(GSP_LINE_WIDTH);
    if (op == List().end())
        return 1.0;
    if ((*op)->GetTypeId() == OP_w)
        return static_cast<const Operator_w&>(**op).lineWidth;
    // The search stops either at a w or at a gs whose ExtGState has the key, so lineWidth is read
    // without a test for a missing value.
    return ExtGStateOf(op)->lineWidth->GetAsDouble();
}

LineCapStyle PathToken::GetLineCap(OpIt& op) const
{
    op = FindSetter(GSP_LINE_CAP);
    if (op == List().end())
        return ButtCap;
    if ((*op)->GetTypeId() == OP_J)
        return CapOf(static_cast<const Operator_J&>(**op).lineCap);
    return CapOf(ExtGStateOf(op)->lineCap->Value);
}

LineJoinStyle PathToken::GetLineJoin(OpIt& op) const
{
    op = FindSetter(GSP_LINE_JOIN);
    if (op == List().end())
        return MiterJoin;
    if ((*op)->GetTypeId() == OP_j)
        return JoinOf(static_cast<const Operator_j&>(**op).lineJoin);
    return JoinOf(ExtGStateOf(op)->lineJoin->Value);
}

double PathToken::GetMiterLimit(OpIt& op) const
{
    op = FindSetter(GSP_MITER_LIMIT);
    if (op == List().end())
        return 10.0;
    if ((*op)->GetTypeId() == OP_M)
        return static_cast<const Operator_M&>(**op).miterLimit;
    return ExtGStateOf(op)->miterLimit->GetAsDouble();
}

LineDashPattern PathToken::GetLineDashPattern(OpIt& op) const
{
    op = FindSetter(GSP_DASH_PATTERN);
    LineDashPattern pattern;
    if (op == List().end())
        return pattern;
    if ((*op)->GetTypeId() == OP_d) {
        const auto& d = static_cast<const Operator_d&>(**op);
        pattern.dashArray = d.dashArray;
        pattern.phase = d.dashPhase;
        return pattern;
    }
    const auto gs = ExtGStateOf(op);
    const auto& dash = gs->dashPattern;
    if (dash->empty() || dash->front().Value1.IsEmpty() || dash->front().Value2.IsEmpty())
        throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
    // An empty element fails the whole read instead of being skipped, since dropping one would
    // shift the alternation of dashes and gaps.
    for (const auto& element : *dash->front().Value1.operator->()) {
        if (element.IsEmpty())
            throw Error(ERR_PDF_SYNTAX, CORVANTA_HERE);
        pattern.dashArray.push_back(element->GetAsDouble());
    }
    pattern.phase = dash->front().Value2->GetAsDouble();
    return pattern;
}

double PathToken::GetLineWidth() const
{
    OpIt op;
    return GetLineWidth(op);
}
LineCapStyle PathToken::GetLineCap() const
{
    OpIt op;
    return GetLineCap(op);
}
LineJoinStyle PathToken::GetLineJoin() const
{
    OpIt op;
    return GetLineJoin(op);
}
double PathToken::GetMiterLimit() const
{
    OpIt op;
    return GetMiterLimit(op);
}
LineDashPattern PathToken::GetLineDashPattern() const
{
    OpIt op;
    return GetLineDashPattern(op);
}

void PathToken::WriteLineParameter(GSParameter bit, std::int32_t ownType, const OpIt& inForce, Operator* replacement,
                                   Operator* restore)
{
    // Both operators are owned from the start, so one that is not handed to the content is deleted
    // on every way out, a throw included.
    std::unique_ptr<Operator> owned(replacement);
    std::unique_ptr<Operator> back(restore);
    Content& content = *GetContent();
    // A gs that sets the value is not rewritten, since its type differs from `ownType`; a new
    // operator before the token overrides it. So "2 w" used by this token alone is replaced by "5
    // w", while a width of 2 from a gs stays and "5 w" is inserted after it.
    if (inForce != List().end() && (*inForce)->GetTypeId() == ownType &&
        IsGSParmSafeToChange(std::next(inForce), bit, false)) {
        content.ReplaceOperator(inForce, owned.release());
        return;
    }
    // Asked from the key operator on: if later drawing would pick up the new value, the old one
    // has to return after the token. This comes before the insertion below, whose position is then
    // read from the changed list.
    if (!IsGSParmSafeToChange(GetKeyOperator(), bit, false)) {
        if (ClipsLaterDrawing())
            content.InsertOperator(std::next(GetKeyOperator()), back.release());
        else
            InsertQPair();
    }
    content.InsertOperator(GetTokenFirstOp(), owned.release());
}

void PathToken::SetLineWidth(double width)
{
    CheckKeyOperator();
    if (!std::isfinite(width))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (width < 0)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    OpIt op;
    const double current = GetLineWidth(op);
    // An exact comparison: when the value is already in force, the content stays untouched and
    // gains no operator.
    if (current == width)
        return;
    WriteLineParameter(GSP_LINE_WIDTH, OP_w, op, new Operator_w(width), new Operator_w(current));
}

void PathToken::SetLineCap(LineCapStyle cap)
{
    CheckKeyOperator();
    // An enum with a fixed underlying type can hold any std::int32_t, so a value cast by the
    // caller may lie outside the three styles.
    if (cap < 0 || cap > 2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpIt op;
    const LineCapStyle current = GetLineCap(op);
    if (current == cap)
        return;
    WriteLineParameter(GSP_LINE_CAP, OP_J, op, new Operator_J(cap), new Operator_J(current));
}

void PathToken::SetLineJoin(LineJoinStyle join)
{
    CheckKeyOperator();
    if (join < 0 || join > 2)
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpIt op;
    const LineJoinStyle current = GetLineJoin(op);
    if (current == join)
        return;
    WriteLineParameter(GSP_LINE_JOIN, OP_j, op, new Operator_j(join), new Operator_j(current));
}

void PathToken::SetMiterLimit(double limit)
{
    CheckKeyOperator();
    if (!std::isfinite(limit))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    if (limit < 0)
        throw Error(ERR_OUT_OF_RANGE, CORVANTA_HERE);
    OpIt op;
    const double current = GetMiterLimit(op);
    if (current == limit)
        return;
    WriteLineParameter(GSP_MITER_LIMIT, OP_M, op, new Operator_M(limit), new Operator_M(current));
}

void PathToken::SetLineDashPattern(LineDashPattern pattern)
{
    CheckKeyOperator();
    // An empty array is accepted, as it means a solid line, hence the starting value. [0 3] passes
    // because of its 3, while [0 0] leaves the flag false and is refused.
    bool anyAboveZero = pattern.dashArray.empty();
    for (double v : pattern.dashArray) {
        if (!std::isfinite(v) || v < 0)
            throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
        anyAboveZero = anyAboveZero || v > 0;
    }
    if (!anyAboveZero || !std::isfinite(pattern.phase))
        throw Error(ERR_WRONG_PARAM, CORVANTA_HERE);
    OpIt op;
    const LineDashPattern current = GetLineDashPattern(op);
    if (current.dashArray == pattern.dashArray && current.phase == pattern.phase)
        return;
    WriteLineParameter(GSP_DASH_PATTERN, OP_d, op, new Operator_d(pattern.dashArray, pattern.phase),
                       new Operator_d(current.dashArray, current.phase));
}

// --- Reset --------------------------------------------------------------------------

void PathToken::ResetPropertiesToDefaults()
{
    CheckKeyOperator();
    Token::ResetPropertiesToDefaults();
    const ColorSpace rgb = GetDefaultRGBCS();
    const std::vector<double> black{0, 0, 0};
    std::vector<double> colour;
    // The comparison is made after conversion to RGB, so a colour set through another space whose
    // conversion gives exactly 0 0 0 counts as black and adds no operator.
    GetStrokeColor(CM_RGB, rgb, colour);
    if (colour != black)
        SetStrokeColor(CM_RGB, rgb, black);
    GetFillColor(CM_RGB, rgb, colour);
    if (colour != black)
        SetFillColor(CM_RGB, rgb, black);
}

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
