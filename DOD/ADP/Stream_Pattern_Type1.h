#pragma once
// A tiling pattern (/PatternType 1): the stream's data are the content
// stream that paints one cell; the dictionary says how the cell is painted,
// tiled and placed. /Type may be absent or /Pattern.
//
// "PatternType", "PaintType" and "TilingType" are required and read in full
// (257 is refused, not taken for 1; 2.0 is 2): PatternType must be 1,
// PaintType 1 (coloured) or 2 (uncoloured), TilingType 1, 2 or 3. "BBox"
// must be four numbers, kept in the order written (not put in order as a
// rectangle would be); "XStep" and "YStep" are required numbers, taken as
// they are. "Resources" is required; a value of another kind is kept as
// read. "Matrix", when present, must be six numbers. Every failure is
// ERR_PDF_SYNTAX.
//
// Nothing here follows the cell's resources: the renderer guards patterns
// that paint themselves.

#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/StreamBase.h"
#include "DOD/Util/Matrix.h"

#include <cstdint>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Stream_Pattern_Type1(F)                                                                        \
    F(std::uint8_t, patternType, "PatternType",                                                                        \
      Kit::Value(std::uint8_t(1), Kit::Strict | Kit::Required | Kit::Always))                                          \
    F(std::uint8_t, paintType, "PaintType",                                                                            \
      Kit::Value(std::uint8_t(Stream_Pattern_Type1::PAINT_COLOURED), Kit::Strict | Kit::Required | Kit::Always))       \
    F(std::uint8_t, tilingType, "TilingType",                                                                          \
      Kit::Value(std::uint8_t(Stream_Pattern_Type1::TILING_CONSTANT_SPACING),                                          \
                 Kit::Strict | Kit::Required | Kit::Always))                                                           \
    F(std::vector<double>, bBox, "BBox", Kit::Values<double>(Kit::Strict | Kit::Required | Kit::Always))               \
    F(double, xStep, "XStep", Kit::Value(0.0, Kit::Strict | Kit::Required | Kit::Always))                              \
    F(double, yStep, "YStep", Kit::Value(0.0, Kit::Strict | Kit::Required | Kit::Always))                              \
    F(Dictionary_ResourcePtr, resources, "Resources", Kit::Ref())                                                      \
    F(Matrix, matrix, "Matrix", Kit::Value(Matrix(), Kit::Strict))

class Stream_Pattern_Type1 : public StreamBase {
public:
    // The values of "PaintType" and "TilingType", as the file writes them.
    enum PaintType : std::uint8_t {
        PAINT_COLOURED = 1,
        PAINT_UNCOLOURED = 2,
    };
    enum TilingType : std::uint8_t {
        TILING_CONSTANT_SPACING = 1,
        TILING_NO_DISTORTION = 2,
        TILING_CONSTANT_SPACING_FASTER = 3,
    };

    CORVANTA_TYPED_CLASS(Stream_Pattern_Type1, StreamBase, CORVANTA_FIELDS_Stream_Pattern_Type1,
                         Kit::TypeName("Pattern"))
    // The checks of the values read.
    void OnLoad(Document& document, const COS::ConstObjectPtr& object, Kit::KeySet& taken);
};

using Stream_Pattern_Type1Ptr = Stream_Pattern_Type1::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
