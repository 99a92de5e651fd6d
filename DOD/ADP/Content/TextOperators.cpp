#include "DOD/ADP/Content/TextOperators.h"

#include "DOD/ADP/Content/OperandReader.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

template <std::int32_t Id>
TextStateNumberOperator<Id>::TextStateNumberOperator(const COS::Content::Operator& op, PDFVersion, bool)
    : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(1);
    value = r.Number(0);
}

template <std::int32_t Id>
void TextStateNumberOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Real(value);
}

template class TextStateNumberOperator<OP_Tc>;
template class TextStateNumberOperator<OP_Tw>;
template class TextStateNumberOperator<OP_Tz>;
template class TextStateNumberOperator<OP_TL>;
template class TextStateNumberOperator<OP_Ts>;

Operator_Tf::Operator_Tf(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_Tf)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("Tf");
    r.Count(2);
    fontName = r.NameText(0);
    fontSize = r.Number(1);
}

void Operator_Tf::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, "Tf");
    w.Name(fontName);
    w.Real(fontSize);
}

Operator_Tr::Operator_Tr(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_Tr)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("Tr");
    r.Count(1);
    mode = r.Code(0, TEXT_RENDER_FILL, TEXT_RENDER_CLIP);
}

void Operator_Tr::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "Tr").Integer(mode);
}

template <std::int32_t Id>
TextMoveOperator<Id>::TextMoveOperator(const COS::Content::Operator& op, PDFVersion, bool) : Operator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(2);
    r.NumbersInTurn({&tx, &ty});
}

template <std::int32_t Id>
void TextMoveOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).Reals({tx, ty});
}

template class TextMoveOperator<OP_Td>;
template class TextMoveOperator<OP_TD>;

Operator_Tm::Operator_Tm(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_Tm)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("Tm");
    r.Count(6);
    r.ReadMatrix(matrix);
}

void Operator_Tm::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "Tm").RealMatrix(matrix);
}

template <std::int32_t Id>
TextStringOperator<Id>::TextStringOperator(const COS::Content::Operator& op, PDFVersion, bool)
    : TextShowingOperator(Id)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name(GetOperatorText(Id));
    r.Count(1);
    text = r.Bytes(0);
}

template <std::int32_t Id>
void TextStringOperator<Id>::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, GetOperatorText(Id)).String(text);
}

template class TextStringOperator<OP_Tj>;
template class TextStringOperator<OP_SingleQuote>;

Operator_DoubleQuote::Operator_DoubleQuote(const COS::Content::Operator& op, PDFVersion, bool)
    : TextShowingOperator(OP_DoubleQuote)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("\"");
    r.Count(3);
    wordSpacing = r.Number(0);
    charSpacing = r.Number(1);
    text = r.Bytes(2);
}

void Operator_DoubleQuote::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter w(out, "\"");
    w.Reals({wordSpacing, charSpacing});
    w.String(text);
}

Operator_TJ::Item::Item(const Item& other) : isNumber(other.isNumber)
{
    if (isNumber)
        number = other.number;
    else
        text = other.text;
}

Operator_TJ::Item& Operator_TJ::Item::operator=(const Item& other)
{
    if (this != &other) {
        isNumber = other.isNumber;
        number = isNumber ? other.number : 0;
        if (isNumber)
            text.clear();
        else
            text = other.text;
    }
    return *this;
}

Operator_TJ::Operator_TJ(const COS::Content::Operator& op, PDFVersion, bool) : TextShowingOperator(OP_TJ)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("TJ");
    r.Count(1);
    r.Expect(0, COS::OBJ_ARRAY);
    // The members read in place: no reference to them is taken.
    const std::vector<COS::ObjectPtr>& members = r.At(0).array.items;
    items.reserve(members.size());
    for (const COS::ObjectPtr& member : members) {
        const COS::Object* element = member.get();
        if (!element || element->type == COS::OBJ_UNSET)
            continue;
        if (element->type == COS::OBJ_NUMERIC)
            items.emplace_back(element->ToDouble());
        else if (element->type == COS::OBJ_STRING)
            items.emplace_back(element->value);
        else
            r.Fail(ERR_PDF_SYNTAX);
    }
}

void Operator_TJ::SaveSerialize(COS::Content::Operator& out) const
{
    auto array = std::make_shared<COS::Object>();
    array->MakeArray();
    array->array.Reserve(items.size());
    for (const Item& item : items)
        array->array.PushBack(item.isNumber ? OperandWriter::MakeReal(item.number)
                                            : std::make_shared<COS::Object>(item.text, false));
    OperandWriter(out, "TJ").Add(std::move(array));
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
