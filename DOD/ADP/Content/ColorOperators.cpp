/*
 * Reads the glyph-metrics and colour operators of a content stream from their raw operands and
 * writes them back. Each reading constructor checks the operator's name, then the number of
 * operands, and then takes the values into its members. The colour-space, SC and SCN operators
 * also pass a version gate before their operands are read. SaveSerialize writes the operands in
 * the order the constructor takes them, so the two have to change together.
 */
#include "DOD/ADP/Content/ColorOperators.h"

#include "DOD/ADP/Content/OperandReader.h"

#include <algorithm>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

Operator_d0::Operator_d0(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_d0)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("d0");
    r.Count(2);
    r.NumbersInTurn({&wx, &wy});
}

void Operator_d0::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "d0").Reals({wx, wy});
}

Operator_d1::Operator_d1(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_d1)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("d1");
    r.Count(6);
    // The glyph's advance comes first, then its bounding box from the lower left to the upper
    // right corner.
    r.NumbersInTurn({&wx, &wy, &llx, &lly, &urx, &ury});
}

void Operator_d1::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "d1").Reals({wx, wy, llx, lly, urx, ury});
}

template <std::int32_t Id>
ColorSpaceOperator<Id>::ColorSpaceOperator(const COS::Content::Operator& op, PDFVersion version, bool strict)
    : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(1);
    // The version and strict arguments matter for the gated operators alone; d0, d1 and the gray,
    // RGB and CMYK operators ignore both.
    r.Gate(version, strict, PDF_VERSION_1_1);
    name = r.NameText(0);
}

template <std::int32_t Id>
void ColorSpaceOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Name(name);
}

template <std::int32_t Id>
ColorOperator<Id>::ColorOperator(const COS::Content::Operator& op, PDFVersion version, bool strict) : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    const std::size_t n = r.Size();
    // Two operands, or five and more, are a syntax error here; SCN and scn take any number from
    // one up.
    if (n != 1 && n != 3 && n != 4)
        r.Fail(ERR_PDF_SYNTAX);
    r.Gate(version, strict, PDF_VERSION_1_1);
    for (std::size_t i = 0; i < n; ++i)
        components[i] = r.Number(i);
    count = static_cast<std::uint8_t>(n);
}

// Copies just the components in use, since reading a gray colour sets one slot and leaves the
// others alone. The bound of 4 holds the copy to four slots even when count is larger: 3 copies
// three, 9 copies four.
template <std::int32_t Id>
ColorOperator<Id>::ColorOperator(const ColorOperator& other) : Operator(other), count(other.count)
{
    std::copy(other.components, other.components + std::min<unsigned>(count, 4), components);
}

template <std::int32_t Id>
ColorOperator<Id>& ColorOperator<Id>::operator=(const ColorOperator& other)
{
    Operator::operator=(other);
    count = other.count;
    std::copy(other.components, other.components + std::min<unsigned>(count, 4), components);
    return *this;
}

template <std::int32_t Id>
void ColorOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, GetOperatorText(Id));
    // The same bound as in copying, so a count above 4 writes four numbers.
    for (unsigned i = 0; i < std::min<unsigned>(count, 4); ++i)
        w.Real(components[i]);
}

template <std::int32_t Id>
PatternColorOperator<Id>::PatternColorOperator(const COS::Content::Operator& op, PDFVersion version, bool strict)
    : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    const std::size_t n = r.Size();
    if (n == 0)
        r.Fail(ERR_PDF_SYNTAX);
    r.Gate(version, strict, PDF_VERSION_1_2);
    components.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Numbers may be followed by one name, in last place: 0.5 0.2 /P1 gives the components 0.5
        // and 0.2 and the pattern name P1. With /P1 0.5 the first operand already fails, because a
        // name there is not the last. A name alone and numbers alone are both taken.
        if (r.Is(i, COS::OBJ_NUMERIC))
            components.push_back(r.At(i).ToDouble());
        else if (r.Is(i, COS::OBJ_NAME) && i + 1 == n)
            patternName = r.At(i).value;
        else
            r.Fail(ERR_PDF_SYNTAX);
    }
}

template <std::int32_t Id>
void PatternColorOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, GetOperatorText(Id));
    for (double c : components)
        w.Real(c);
    // An empty patternName stands for no pattern, so a plain colour goes out as numbers alone.
    if (!patternName.empty())
        w.Name(patternName);
}

template <std::int32_t Id>
GrayOperator<Id>::GrayOperator(const COS::Content::Operator& op, PDFVersion, bool) : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(1);
    gray = r.Number(0);
}

template <std::int32_t Id>
void GrayOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Real(gray);
}

template <std::int32_t Id>
RGBOperator<Id>::RGBOperator(const COS::Content::Operator& op, PDFVersion, bool) : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(3);
    r.Numbers({&red, &green, &blue});
}

template <std::int32_t Id>
void RGBOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Reals({red, green, blue});
}

template <std::int32_t Id>
CMYKOperator<Id>::CMYKOperator(const COS::Content::Operator& op, PDFVersion, bool) : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(4);
    r.Numbers({&cyan, &magenta, &yellow, &black});
}

template <std::int32_t Id>
void CMYKOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Reals({cyan, magenta, yellow, black});
}

// The template members are defined in this source file, so other files can link only against the
// instances listed here; an operator added to one of these templates needs its own line. The
// uppercase operators set the stroking colour, the lowercase ones the nonstroking colour.
template class ColorSpaceOperator<OP_CS>;
template class ColorSpaceOperator<OP_cs>;
template class ColorOperator<OP_SC>;
template class ColorOperator<OP_sc>;
template class PatternColorOperator<OP_SCN>;
template class PatternColorOperator<OP_scn>;
template class GrayOperator<OP_G>;
template class GrayOperator<OP_g>;
template class RGBOperator<OP_RG>;
template class RGBOperator<OP_rg>;
template class CMYKOperator<OP_K>;
template class CMYKOperator<OP_k>;

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
