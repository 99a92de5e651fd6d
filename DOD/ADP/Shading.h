#pragma once
// A shading of any of the seven types: function-based, axial and radial
// shadings are dictionaries (types 1 to 3); free-form and lattice-form
// triangle meshes and Coons and tensor-product patch meshes are streams
// (types 4 to 7) whose data are kept as read, not unpacked: the renderer
// checks them against the bit widths before it reads them.
//
// Reading checks what the renderer relies on (ERR_PDF_SYNTAX otherwise): a
// /ShadingType of 1 to 7 and a /ColorSpace key; types 1 to 3 a dictionary
// with /Function, types 2 and 3 /Coords of 4 or 6 numbers; types 4 to 7 a
// stream with /BitsPerCoordinate (1, 2, 4, 8, 12, 16, 24 or 32),
// /BitsPerComponent (1, 2, 4, 8, 12 or 16), /BitsPerFlag (2, 4 or 8; not for
// type 5), /VerticesPerRow (2 to 2^32 - 1; type 5 only) and /Decode of an
// even count of numbers. Widths are read at full width, so no value wraps
// into an allowed one. Optional keys of another form ("Domain" of a wrong
// count, "Matrix" not of six numbers, "Extend" not of two booleans, a
// "Background" with a non-number, a colour space or function the classes
// refuse) leave their member at its initial value and are kept.
//
// "Function" fills one member, decided by the value's kind (a reference is
// read as a skeleton to tell): a function dictionary or stream `function`,
// an array `functionArray`.
//
// Nothing is lost: entries the members do not model or refuse, and defaults
// the writer leaves out, are kept and written back. SaveSerialize refuses
// (ERR_INCONSISTENCY) a shading its own reading would refuse, such as one
// made in code and never given its colour space, function, coordinates or
// decode array.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/ColorSpace.h"
#include "DOD/ADP/CommonProperties.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Kit/RawEntries.h"
#include "DOD/ADP/Memory/SwapablePtr.h"
#include "DOD/ADP/Rectangle.h"
#include "DOD/Util/Matrix.h"
#include "DOD/Util/StringTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

class Shading : public CommonProperties {
public:
    using Ptr = Memory::SwapablePtr<Shading>;
    using FunctionArrayPtr = Memory::SwapablePtr<Array<FunctionPtr>>;

    enum ShadingType : std::int32_t {
        TYPE_FUNCTION_BASED = 1,
        TYPE_AXIAL = 2,
        TYPE_RADIAL = 3,
        TYPE_FREE_FORM_TRIANGLE_MESH = 4,
        TYPE_LATTICE_FORM_TRIANGLE_MESH = 5,
        TYPE_COONS_PATCH_MESH = 6,
        TYPE_TENSOR_PRODUCT_PATCH_MESH = 7,
    };

    ShadingType type;
    ColorSpacePtr colorSpace;
    std::vector<double> background;
    RectanglePtr bbox;
    bool antiAlias = false;
    // Types 1 to 3: four numbers (type 1) or two (types 2 and 3), or empty
    // when not given.
    std::vector<double> domain;
    // Type 1.
    Matrix matrix;
    FunctionPtr function;
    FunctionArrayPtr functionArray;
    // Types 2 and 3: x0 y0 x1 y1, or x0 y0 r0 x1 y1 r1.
    std::vector<double> coords;
    std::array<bool, 2> extend{{false, false}};
    // Types 4 to 7.
    std::uint8_t bitsPerCoordinate = 1;
    std::uint8_t bitsPerComponent = 1;
    std::uint8_t bitsPerFlag = 0;
    std::vector<double> decode;
    std::uint32_t verticesPerRow = 2;
    Std::String data;

    Kit::RawEntries Unmodelled;

    // An empty shading of `shadingType` (ERR_WRONG_PARAM outside 1 to 7).
    explicit Shading(ShadingType shadingType);
    // ERR_WRONG_PARAM for a null object; ERR_PDF_SYNTAX for a shading the
    // checks above refuse.
    Shading(Document& document, const COS::ConstObjectPtr& object);
    ~Shading() override = default;

    // A dictionary for types 1 to 3, a stream for types 4 to 7.
    COS::ObjectPtr SaveSerialize() const override;

    // A dictionary or a stream; references as every typed class takes them.
    static Ptr Create(Document& document, const COS::ConstObjectPtr& object, bool check);

    static bool IsMeshType(long long shadingType) { return shadingType >= 4 && shadingType <= 7; }

private:
    void LoadFunction(Document& document, const COS::ConstObjectPtr& value);
    void LoadMesh(Document& document, const COS::Dictionary& raw);
    COS::ObjectPtr WriteModelled() const;
    void CheckWritable(const COS::Dictionary& written) const;
};

using ShadingPtr = Shading::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
