#pragma once
// The checks every typed operator runs on its raw operator, and the builder
// every SaveSerialize writes through. Internal to the operator classes.
//
// A reader is made by a constructor with its own CORVANTA_HERE, so every
// error it throws names that constructor. Checks run in the order the
// constructor calls them: name, count, version gate, operand kinds.

#include "DOD/Util/Error.h"

#include "DOD/COS/Content/Operator.h"
#include "DOD/COS/Object.h"
#include "DOD/Util/Matrix.h"
#include "DOD/Util/PDFVersion.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class OperandReader {
public:
    OperandReader(const COS::Content::Operator& op, const char* function, unsigned line)
        : m_op(op), m_function(function), m_line(line)
    {
    }

    // ERR_WRONG_PARAM unless the operator's name is `text` (or `other`).
    void Name(const char* text, const char* other = nullptr) const;
    // ERR_PDF_SYNTAX unless there are exactly `n` operands.
    void Count(std::size_t n) const;
    std::size_t Size() const { return m_op.operands.size(); }
    // ERR_PDF_UNSUPPORTED_FEATURE in strict mode below `minimum`.
    void Gate(PDFVersion version, bool strict, PDFVersion minimum) const;

    const COS::Object& At(std::size_t i) const { return *m_op.operands[i]; }
    bool Is(std::size_t i, COS::ObjectType type) const { return At(i).type == type; }
    // ERR_PDF_SYNTAX unless operand `i` is of `type`. Inline, as Number:
    // every operand of every typed operator passes here.
    void Expect(std::size_t i, COS::ObjectType type) const
    {
        if (!m_op.operands[i] || m_op.operands[i]->type != type)
            Fail(ERR_PDF_SYNTAX);
    }

    double Number(std::size_t i) const
    {
        Expect(i, COS::OBJ_NUMERIC);
        return At(i).ToDouble();
    }
    // An integer operand; an integral real counts as that integer and other
    // reals are truncated toward zero.
    std::int64_t Integer(std::size_t i) const;
    // An integer in [first, last]; ERR_PDF_SYNTAX outside.
    std::int32_t Code(std::size_t i, std::int32_t first, std::int32_t last) const;
    std::string NameText(std::size_t i) const;
    std::string Bytes(std::size_t i) const;

    // Operands from `first` on into `fields`: all kinds checked before any
    // value is read.
    void Numbers(std::initializer_list<double*> fields, std::size_t first = 0) const;
    // The same, each operand checked and read before the next.
    void NumbersInTurn(std::initializer_list<double*> fields) const;
    void ReadMatrix(Matrix& m) const;

    [[noreturn]] void Fail(ErrorCode code) const;

private:
    const COS::Content::Operator& m_op;
    const char* m_function;
    unsigned m_line;
};

// Reads an object as an integer operand (see OperandReader::Integer).
std::int64_t IntegerValue(const COS::Object& number);

class OperandWriter {
public:
    // Clears `out` and names it.
    OperandWriter(COS::Content::Operator& out, const std::string& name);

    void Real(double value);
    void Reals(std::initializer_list<double> values);
    void RealMatrix(const Matrix& m);
    void Integer(long long value);
    void Name(const std::string& text);
    void String(const std::string& bytes);
    void Add(COS::ObjectPtr object);

    static COS::ObjectPtr MakeReal(double value);
    static COS::ObjectPtr MakeRealArray(const std::vector<double>& values);

private:
    COS::Content::Operator& m_out;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
