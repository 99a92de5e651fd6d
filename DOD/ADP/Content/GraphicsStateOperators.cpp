/*
 * Converts graphics-state operators between raw operand lists and typed fields. Each constructor
 * wraps the raw operator in an OperandReader and checks the name, then the operand count, then a
 * version gate if there is one, before it reads a field; a failed check throws, so no half-read
 * operator comes into being. Each SaveSerialize goes the other way through an OperandWriter,
 * appending operands in the order the constructor expects them. One name table serves rendering
 * intents in both directions.
 */
#include "DOD/ADP/Content/GraphicsStateOperators.h"

#include "DOD/ADP/Content/OperandReader.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

namespace {

// Indexed by the RenderingIntent codes, so the order must follow that enum: entry 2 is
// "Saturation", as INTENT_SATURATION is 2. The literal 4 in the lookups below is this table's
// length.
const char* const kIntentNames[] = {"AbsoluteColorimetric", "RelativeColorimetric", "Saturation", "Perceptual"};

} // namespace

const char* GetRenderingIntentName(std::int32_t code)
{
    // Codes such as -1 or 4 give "" instead of indexing outside the table.
    return code >= 0 && code < 4 ? kIntentNames[code] : "";
}

Operator_cm::Operator_cm(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_cm)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("cm");
    r.Count(6);
    r.ReadMatrix(matrix);
}

void Operator_cm::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "cm").RealMatrix(matrix);
}

Operator_w::Operator_w(const COS::Content::Operator& op, PDFVersion version, bool strict) : Operator(OP_w)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("w");
    r.Count(1);
    // Comes after the count check, so a strict read of an old file with two operands reports
    // ERR_PDF_SYNTAX, not the unsupported feature.
    r.Gate(version, strict, PDF_VERSION_1_3);
    lineWidth = r.Number(0);
}

void Operator_w::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "w").Real(lineWidth);
}

Operator_J::Operator_J(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_J)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("J");
    r.Count(1);
    // The enumerators are the inclusive limits: 2 is accepted, 3 fails with ERR_PDF_SYNTAX, and
    // 1.9 is truncated to 1 before the test.
    lineCap = r.Code(0, LINE_CAP_BUTT, LINE_CAP_SQUARE);
}

void Operator_J::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "J").Integer(lineCap);
}

Operator_j::Operator_j(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_j)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("j");
    r.Count(1);
    lineJoin = r.Code(0, LINE_JOIN_MITER, LINE_JOIN_BEVEL);
}

void Operator_j::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "j").Integer(lineJoin);
}

Operator_M::Operator_M(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_M)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("M");
    r.Count(1);
    miterLimit = r.Number(0);
}

void Operator_M::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "M").Real(miterLimit);
}

Operator_d::Operator_d(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_d)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("d");
    r.Count(2);
    r.Expect(0, COS::OBJ_ARRAY);
    const COS::Array& dashes = r.At(0).array;
    dashArray.reserve(dashes.Size());
    for (std::size_t k = 0; k < dashes.Size(); ++k) {
        // One null or non-numeric element refuses the whole operator. An empty array passes and
        // leaves dashArray empty, which is PDF's solid line.
        if (!dashes[k] || dashes[k]->type != COS::OBJ_NUMERIC)
            r.Fail(ERR_PDF_SYNTAX);
        dashArray.push_back(dashes[k]->ToDouble());
    }
    dashPhase = r.Number(1);
}

void Operator_d::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, "d");
    w.Add(OperandWriter::MakeRealArray(dashArray));
    w.Real(dashPhase);
}

Operator_ri::Operator_ri(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_ri)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("ri");
    r.Count(1);
    const std::string text = r.NameText(0);
    // The comparison is exact and case-sensitive. A match ends the constructor, so the Fail below
    // is reached only by an unknown name.
    for (std::int32_t code = 0; code < 4; ++code)
        if (text == kIntentNames[code]) {
            intent = code;
            return;
        }
    r.Fail(ERR_PDF_SYNTAX);
}

void Operator_ri::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "ri").Name(GetRenderingIntentName(intent));
}

Operator_i::Operator_i(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_i)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("i");
    r.Count(1);
    flatness = r.Number(0);
}

void Operator_i::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "i").Real(flatness);
}

Operator_gs::Operator_gs(const COS::Content::Operator& op, PDFVersion version, bool strict) : Operator(OP_gs)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("gs");
    r.Count(1);
    r.Gate(version, strict, PDF_VERSION_1_2);
    name = r.NameText(0);
}

void Operator_gs::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "gs").Name(name);
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
