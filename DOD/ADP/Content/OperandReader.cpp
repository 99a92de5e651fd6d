/*
 * Gives the operator classes their shared checks for reading raw operands and their shared way of
 * building them. The reader's methods either succeed or throw through Fail; callers check name and
 * count first, then fetch operands by index. The writer resets its target on construction and then
 * appends, so the order of calls is the operand order in the stream.
 */
#include "DOD/ADP/Content/OperandReader.h"

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

// Reports the location stored in the reader, so the error points at the operator being read and
// not at this helper.
void OperandReader::Fail(ErrorCode code) const
{
    throw Error(code, m_function, m_line);
}

namespace {

// name == text, without the library's out-of-line comparison: this runs
// once per operator.
bool NameIs(const std::string& name, const char* text)
{
    const std::size_t n = name.size();
    // Testing for the terminator first stops reads past a shorter text: "cm" against "c" fails at
    // index 1. The opposite case, "c" against "cm", passes the loop and fails on the final test.
    for (std::size_t i = 0; i < n; ++i)
        if (text[i] == '\0' || text[i] != name[i])
            return false;
    return text[n] == '\0';
}

} // namespace

void OperandReader::Name(const char* text, const char* other) const
{
    // The second spelling is optional and may be null. A mismatch means the wrong class was chosen
    // for the operator, hence ERR_WRONG_PARAM and not a syntax error.
    if (!NameIs(m_op.name, text) && !(other && NameIs(m_op.name, other)))
        Fail(ERR_WRONG_PARAM);
}

void OperandReader::Count(std::size_t n) const
{
    if (m_op.operands.size() != n)
        Fail(ERR_PDF_SYNTAX);
}

void OperandReader::Gate(PDFVersion version, bool strict, PDFVersion minimum) const
{
    if (strict && version < minimum)
        Fail(ERR_PDF_UNSUPPORTED_FEATURE);
}

std::int64_t IntegerValue(const COS::Object& number)
{
    // Whole numbers skip the double, which cannot hold every integer above 2^53. Numbers with a
    // point are cut toward zero: -1.7 gives -1.
    if (number.value.find('.') == std::string::npos)
        return number.ToInt();
    const double v = std::trunc(number.ToDouble());
    // Beyond 64 bits the value saturates, as ToInt does for long integers;
    // the callers' range checks refuse it either way.
    constexpr double kLimit = 9.2e18;
    // Written as a negation so that NaN is caught here too; casting NaN or an out-of-range double
    // to an integer is undefined. The limit lies just under 2^63, about 9.223e18.
    if (!(v > -kLimit))
        return std::numeric_limits<std::int64_t>::min();
    if (!(v < kLimit))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(v);
}

std::int64_t OperandReader::Integer(std::size_t i) const
{
    Expect(i, COS::OBJ_NUMERIC);
    return IntegerValue(At(i));
}

std::int32_t OperandReader::Code(std::size_t i, std::int32_t first, std::int32_t last) const
{
    const std::int64_t v = Integer(i);
    // Compared in 64 bits before narrowing; cast first, 4294967296 would become 0 and pass.
    if (v < first || v > last)
        Fail(ERR_PDF_SYNTAX);
    return static_cast<std::int32_t>(v);
}

std::string OperandReader::NameText(std::size_t i) const
{
    Expect(i, COS::OBJ_NAME);
    return At(i).value;
}

std::string OperandReader::Bytes(std::size_t i) const
{
    Expect(i, COS::OBJ_STRING);
    return At(i).value;
}

void OperandReader::Numbers(std::initializer_list<double*> fields, std::size_t first) const
{
    // Checks every type before storing anything, so a failure leaves all the fields as they were.
    // NumbersInTurn stores as it goes, so a bad third operand is found after two fields have
    // changed.
    for (std::size_t i = 0; i < fields.size(); ++i)
        Expect(first + i, COS::OBJ_NUMERIC);
    std::size_t i = first;
    for (double* field : fields)
        *field = At(i++).ToDouble();
}

void OperandReader::NumbersInTurn(std::initializer_list<double*> fields) const
{
    std::size_t i = 0;
    for (double* field : fields)
        *field = Number(i++);
}

void OperandReader::ReadMatrix(Matrix& m) const
{
    Numbers({&m.a, &m.b, &m.c, &m.d, &m.e, &m.f});
}

OperandWriter::OperandWriter(COS::Content::Operator& out, const std::string& name) : m_out(out)
{
    // Drops whatever the target held, so an operator object can be reused for one save after
    // another.
    m_out.Clear();
    m_out.name = name;
}

COS::ObjectPtr OperandWriter::MakeReal(double value)
{
    return std::make_shared<COS::Object>(value);
}

COS::ObjectPtr OperandWriter::MakeRealArray(const std::vector<double>& values)
{
    auto array = std::make_shared<COS::Object>();
    array->MakeArray();
    array->array.Reserve(values.size());
    for (double v : values)
        array->array.PushBack(MakeReal(v));
    return array;
}

void OperandWriter::Real(double value)
{
    m_out.operands.push_back(MakeReal(value));
}

void OperandWriter::Reals(std::initializer_list<double> values)
{
    for (double v : values)
        Real(v);
}

void OperandWriter::RealMatrix(const Matrix& m)
{
    Reals({m.a, m.b, m.c, m.d, m.e, m.f});
}

void OperandWriter::Integer(long long value)
{
    // The long long type selects the integer constructor, as double selects the real one in
    // MakeReal.
    m_out.operands.push_back(std::make_shared<COS::Object>(value));
}

void OperandWriter::Name(const std::string& text)
{
    // The flag makes the text a name; String passes false for the same constructor.
    m_out.operands.push_back(std::make_shared<COS::Object>(text, true));
}

void OperandWriter::String(const std::string& bytes)
{
    m_out.operands.push_back(std::make_shared<COS::Object>(bytes, false));
}

void OperandWriter::Add(COS::ObjectPtr object)
{
    // Appends the pointer itself, not a copy, so callers pass an object they do not go on sharing.
    m_out.operands.push_back(std::move(object));
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
