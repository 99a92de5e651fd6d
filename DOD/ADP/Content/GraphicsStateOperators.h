/*
 * Declares the graphics-state operators as small value classes, each tied to one operator id that
 * its constructors hand to the base class. An object starts either from typed values, which are
 * stored unchecked, or from a raw operator, whose name and operands are validated and which throws
 * on a mismatch; ri and i offer only the second way. The fields are public and may be edited
 * freely before SaveSerialize turns them back into raw operands.
 */
#pragma once
// Graphics-state operators: q, Q, cm, w, J, j, M, d, ri, i and gs.

#include "DOD/ADP/Content/BareOperator.h"
#include "DOD/ADP/Content/Operator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

using Operator_q = BareOperator<OP_q>;
using Operator_Q = BareOperator<OP_Q>;

// Holds the six operands as one matrix, read and written in the order a, b, c, d, e, f.
class Operator_cm : public Operator {
public:
    Matrix matrix;

    // Also the default constructor. Being explicit, it keeps a bare Matrix from turning silently
    // into an operator.
    explicit Operator_cm(const Matrix& m = Matrix()) : Operator(OP_cm), matrix(m) {}
    Operator_cm(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Refused in strict mode before PDF 1.3.
class Operator_w : public Operator {
public:
    double lineWidth = 0;

    explicit Operator_w(double width = 0) : Operator(OP_w), lineWidth(width) {}
    Operator_w(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// The values are the operand numbers found in the stream. The reading constructor takes the first
// and last enumerators as its limits, so the range must stay contiguous and in this order.
enum LineCap : std::int32_t { LINE_CAP_BUTT = 0, LINE_CAP_ROUND = 1, LINE_CAP_SQUARE = 2 };
// Bound to the stream's numbers and used as range limits in the same way as LineCap.
enum LineJoin : std::int32_t { LINE_JOIN_MITER = 0, LINE_JOIN_ROUND = 1, LINE_JOIN_BEVEL = 2 };

class Operator_J : public Operator {
public:
    // A plain integer, not a LineCap: the 0 to 2 range is enforced when a raw operator is read,
    // not on assignment or in the constructor below.
    std::int32_t lineCap = LINE_CAP_BUTT;

    explicit Operator_J(std::int32_t cap = LINE_CAP_BUTT) : Operator(OP_J), lineCap(cap) {}
    Operator_J(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_j : public Operator {
public:
    std::int32_t lineJoin = LINE_JOIN_MITER;

    explicit Operator_j(std::int32_t join = LINE_JOIN_MITER) : Operator(OP_j), lineJoin(join) {}
    Operator_j(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_M : public Operator {
public:
    double miterLimit = 0;

    explicit Operator_M(double limit = 0) : Operator(OP_M), miterLimit(limit) {}
    Operator_M(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_d : public Operator {
public:
    // Lengths in stream order; may be empty. Written as the first operand, a nested array, with
    // dashPhase as the second.
    std::vector<double> dashArray;
    double dashPhase = 0;

    Operator_d() : Operator(OP_d) {}
    // Takes the vector by value and moves it in, so a caller passing a temporary pays for no copy.
    Operator_d(std::vector<double> dashes, double phase) : Operator(OP_d), dashArray(std::move(dashes)), dashPhase(phase)
    {
    }
    Operator_d(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Rendering intent codes; not alphabetical.
enum RenderingIntent : std::int32_t {
    // These codes index the name table behind GetRenderingIntentName, so a changed or added code
    // needs the table and its bounds changed too.
    INTENT_ABSOLUTE_COLORIMETRIC = 0,
    INTENT_RELATIVE_COLORIMETRIC = 1,
    INTENT_SATURATION = 2,
    INTENT_PERCEPTUAL = 3,
};

// The intent's name, or "" for a code outside the table.
const char* GetRenderingIntentName(std::int32_t code);

class Operator_ri : public Operator {
public:
    // Stored as a code, whereas the stream holds a name; the constructor and SaveSerialize
    // translate between them.
    std::int32_t intent = INTENT_ABSOLUTE_COLORIMETRIC;

    Operator_ri(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_i : public Operator {
public:
    double flatness = 0;

    Operator_i(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Refused in strict mode before PDF 1.2.
class Operator_gs : public Operator {
public:
    // The ExtGState resource's key.
    std::string name;

    explicit Operator_gs(std::string resource = std::string()) : Operator(OP_gs), name(std::move(resource)) {}
    Operator_gs(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
