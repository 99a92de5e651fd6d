#pragma once
// Operators without operands: q, Q, h, the painting and clipping operators,
// BT, ET, T*, EMC, BX and EX. One template serves them all; the painting
// operators add the CTM in force where they run.

#include "DOD/ADP/Content/Operator.h"
#include "DOD/Util/Error.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

// Checks a raw operator for an operator of `typeId` without operands:
// ERR_WRONG_PARAM for another name ("F" is taken for "f"), ERR_PDF_SYNTAX
// for any operand. The error names `function`.
void CheckBareOperator(const COS::Content::Operator& op, std::int32_t typeId, const char* function, unsigned line);
// Writes the operator's text alone.
void SaveBareOperator(COS::Content::Operator& out, std::int32_t typeId);

template <std::int32_t Id>
class BareOperator : public Operator {
public:
    BareOperator() : Operator(Id) {}
    explicit BareOperator(const COS::Content::Operator& op, PDFVersion = PDF_VERSION_1_7, bool = false)
        : Operator(Id)
    {
        CheckBareOperator(op, Id, CORVANTA_HERE);
    }
    void SaveSerialize(COS::Content::Operator& out) const override { SaveBareOperator(out, Id); }
};

template <std::int32_t Id>
class PaintingOperator : public Operator {
public:
    // The CTM where the path is painted; the operator list fills it.
    DecomposedMatrix ctm;

    PaintingOperator() : Operator(Id) {}
    explicit PaintingOperator(const COS::Content::Operator& op, PDFVersion = PDF_VERSION_1_7, bool = false)
        : Operator(Id)
    {
        CheckBareOperator(op, Id, CORVANTA_HERE);
    }
    void SaveSerialize(COS::Content::Operator& out) const override { SaveBareOperator(out, Id); }
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
