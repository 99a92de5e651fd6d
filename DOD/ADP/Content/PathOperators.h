#pragma once
// Path construction (m, l, c, v, y, h, re), painting (S, s, f or F, f*, B,
// B*, b, b*, n), clipping (W, W*), shading (sh) and XObject (Do) operators.
// The painting operators and Do keep the CTM in force where they run.

#include "DOD/ADP/Content/BareOperator.h"
#include "DOD/ADP/Content/Operator.h"

#include <string>
#include <utility>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class Operator_m : public Operator {
public:
    double x = 0, y = 0;

    Operator_m(double x_ = 0, double y_ = 0) : Operator(OP_m), x(x_), y(y_) {}
    Operator_m(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_l : public Operator {
public:
    double x = 0, y = 0;

    Operator_l(double x_ = 0, double y_ = 0) : Operator(OP_l), x(x_), y(y_) {}
    Operator_l(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// Two control points, then the end point.
class Operator_c : public Operator {
public:
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;

    Operator_c() : Operator(OP_c) {}
    Operator_c(double x1_, double y1_, double x2_, double y2_, double x3_, double y3_)
        : Operator(OP_c), x1(x1_), y1(y1_), x2(x2_), y2(y2_), x3(x3_), y3(y3_)
    {
    }
    Operator_c(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// The first control point is the current point.
class Operator_v : public Operator {
public:
    double x2 = 0, y2 = 0, x3 = 0, y3 = 0;

    Operator_v(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// The second control point is the end point.
class Operator_y : public Operator {
public:
    double x1 = 0, y1 = 0, x3 = 0, y3 = 0;

    Operator_y(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_h = BareOperator<OP_h>;

class Operator_re : public Operator {
public:
    double x = 0, y = 0, width = 0, height = 0;

    Operator_re() : Operator(OP_re) {}
    Operator_re(double x_, double y_, double w, double h) : Operator(OP_re), x(x_), y(y_), width(w), height(h) {}
    Operator_re(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_S = PaintingOperator<OP_S>;
using Operator_s = PaintingOperator<OP_s>;
// Also read from the old spelling "F"; always written "f".
using Operator_f = PaintingOperator<OP_f>;
using Operator_f_star = PaintingOperator<OP_f_star>;
using Operator_B = PaintingOperator<OP_B>;
using Operator_B_star = PaintingOperator<OP_B_star>;
using Operator_b = PaintingOperator<OP_b>;
using Operator_b_star = PaintingOperator<OP_b_star>;
using Operator_n = PaintingOperator<OP_n>;

using Operator_W = BareOperator<OP_W>;
using Operator_W_star = BareOperator<OP_W_star>;

class Operator_sh : public Operator {
public:
    // The Shading resource's key.
    std::string name;

    Operator_sh(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_Do : public Operator {
public:
    // The XObject resource's key.
    std::string name;
    // The CTM where the XObject is drawn; the operator list fills it.
    DecomposedMatrix ctm;

    explicit Operator_Do(std::string resource = std::string()) : Operator(OP_Do), name(std::move(resource)) {}
    Operator_Do(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
