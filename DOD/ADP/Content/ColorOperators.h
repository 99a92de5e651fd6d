#pragma once
// Type 3 glyph metrics (d0, d1) and colour operators (CS, cs, SC, SCN, sc,
// scn, G, g, RG, rg, K, k). Upper case sets the stroking colour, lower case
// the non-stroking one; each pair shares one template. A colour space is
// kept as its name: resolving it against the resources, and how many
// components a colour needs, is up to the layers above.

#include "DOD/ADP/Content/Operator.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {
namespace Content {

class Operator_d0 : public Operator {
public:
    double wx = 0, wy = 0;

    Operator_d0(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

class Operator_d1 : public Operator {
public:
    double wx = 0, wy = 0, llx = 0, lly = 0, urx = 0, ury = 0;

    Operator_d1(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

// CS and cs; refused in strict mode before PDF 1.1.
template <std::int32_t Id>
class ColorSpaceOperator : public Operator {
public:
    // A device family name, Pattern, or a ColorSpace resource's key.
    std::string name;

    ColorSpaceOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_CS = ColorSpaceOperator<OP_CS>;
using Operator_cs = ColorSpaceOperator<OP_cs>;

// SC and sc: 1, 3 or 4 components; refused in strict mode before PDF 1.1.
template <std::int32_t Id>
class ColorOperator : public Operator {
public:
    std::uint8_t count = 1;
    // The first `count` are used.
    double components[4] = {0, 0, 0, 0};

    ColorOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    ColorOperator(const ColorOperator& other);
    ColorOperator& operator=(const ColorOperator& other);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_SC = ColorOperator<OP_SC>;
using Operator_sc = ColorOperator<OP_sc>;

// SCN and scn: any number of components, optionally followed by the name of
// a Pattern resource; refused in strict mode before PDF 1.2.
template <std::int32_t Id>
class PatternColorOperator : public Operator {
public:
    std::vector<double> components;
    // Empty when the operator has only components.
    std::string patternName;

    PatternColorOperator(std::vector<double> values, std::string pattern)
        : Operator(Id), components(std::move(values)), patternName(std::move(pattern))
    {
    }
    PatternColorOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_SCN = PatternColorOperator<OP_SCN>;
using Operator_scn = PatternColorOperator<OP_scn>;

template <std::int32_t Id>
class GrayOperator : public Operator {
public:
    double gray = 0;

    explicit GrayOperator(double g = 0) : Operator(Id), gray(g) {}
    GrayOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_G = GrayOperator<OP_G>;
using Operator_g = GrayOperator<OP_g>;

template <std::int32_t Id>
class RGBOperator : public Operator {
public:
    double red = 0, green = 0, blue = 0;

    RGBOperator(double r = 0, double g = 0, double b = 0) : Operator(Id), red(r), green(g), blue(b) {}
    RGBOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_RG = RGBOperator<OP_RG>;
using Operator_rg = RGBOperator<OP_rg>;

template <std::int32_t Id>
class CMYKOperator : public Operator {
public:
    double cyan = 0, magenta = 0, yellow = 0, black = 0;

    CMYKOperator(double c = 0, double m = 0, double y = 0, double k = 0)
        : Operator(Id), cyan(c), magenta(m), yellow(y), black(k)
    {
    }
    CMYKOperator(const COS::Content::Operator& op, PDFVersion version, bool strict);
    void SaveSerialize(COS::Content::Operator& out) const override;
};

using Operator_K = CMYKOperator<OP_K>;
using Operator_k = CMYKOperator<OP_k>;

extern template class ColorSpaceOperator<OP_CS>;
extern template class ColorSpaceOperator<OP_cs>;
extern template class ColorOperator<OP_SC>;
extern template class ColorOperator<OP_sc>;
extern template class PatternColorOperator<OP_SCN>;
extern template class PatternColorOperator<OP_scn>;
extern template class GrayOperator<OP_G>;
extern template class GrayOperator<OP_g>;
extern template class RGBOperator<OP_RG>;
extern template class RGBOperator<OP_rg>;
extern template class CMYKOperator<OP_K>;
extern template class CMYKOperator<OP_k>;

} // namespace Content
} // namespace ADP
} // namespace DOD
} // namespace Corvanta
