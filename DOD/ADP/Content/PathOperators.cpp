#include "DOD/ADP/Content/PathOperators.h"

#include "DOD/ADP/Content/OperandReader.h"

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

Operator_m::Operator_m(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_m)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("m");
    r.Count(2);
    r.NumbersInTurn({&x, &y});
}

void Operator_m::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "m").Reals({x, y});
}

Operator_l::Operator_l(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_l)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("l");
    r.Count(2);
    r.NumbersInTurn({&x, &y});
}

void Operator_l::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "l").Reals({x, y});
}

Operator_c::Operator_c(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_c)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("c");
    r.Count(6);
    r.NumbersInTurn({&x1, &y1, &x2, &y2, &x3, &y3});
}

void Operator_c::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "c").Reals({x1, y1, x2, y2, x3, y3});
}

Operator_v::Operator_v(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_v)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("v");
    r.Count(4);
    r.NumbersInTurn({&x2, &y2, &x3, &y3});
}

void Operator_v::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "v").Reals({x2, y2, x3, y3});
}

Operator_y::Operator_y(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_y)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("y");
    r.Count(4);
    r.NumbersInTurn({&x1, &y1, &x3, &y3});
}

void Operator_y::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "y").Reals({x1, y1, x3, y3});
}

Operator_re::Operator_re(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_re)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("re");
    r.Count(4);
    r.NumbersInTurn({&x, &y, &width, &height});
}

void Operator_re::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "re").Reals({x, y, width, height});
}

Operator_sh::Operator_sh(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_sh)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("sh");
    r.Count(1);
    name = r.NameText(0);
}

void Operator_sh::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "sh").Name(name);
}

Operator_Do::Operator_Do(const COS::Content::Operator& op, PDFVersion, bool) : Operator(OP_Do)
{
    OperandReader r(op, CORVANTA_HERE);
    r.Name("Do");
    r.Count(1);
    name = r.NameText(0);
}

void Operator_Do::SaveSerialize(COS::Content::Operator& out) const
{
    OperandWriter(out, "Do").Name(name);
}

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
