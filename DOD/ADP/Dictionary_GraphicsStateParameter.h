#pragma once
// A graphics state parameter dictionary (/Type /ExtGState, optional): line
// style, dash pattern, font, overprint, transfer, black-generation and
// undercolour-removal functions, halftone, soft mask, blend mode and alpha.
// Values are kept as read, without range checks or defaults: whoever applies
// the state checks them.
//
// A key whose value takes several forms has one member per form; each form
// is asked with the check set, so one value (a reference read as a
// skeleton to tell) fills one member. "BM" is a name, or, kept raw, a blend
// mode array, a string or a reference to something else. A value no form
// takes, such as a halftone or function written directly that its class
// refuses, leaves the members empty and is kept as read, so the rest of the
// state still loads; "D" holding a dash array alone, "Font" whose first
// element is no font and "TR" arrays with /Identity elements are kept by
// their containers.

#include "DOD/ADP/Array.h"
#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_Font.h"
#include "DOD/ADP/Dictionary_SoftMask.h"
#include "DOD/ADP/Function.h"
#include "DOD/ADP/Halftone.h"
#include "DOD/ADP/Integer.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Stub.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

namespace GraphicsState {
// [dash array, phase] pairs.
using DashPatternPtr = Memory::SwapablePtr<FixedArray2<Memory::SwapablePtr<Array<NumberPtr>>, NumberPtr>>;
// [font, size] pairs.
using FontPtr = Memory::SwapablePtr<FixedArray2<Dictionary_FontPtr, NumberPtr>>;
// One transfer function per colorant.
using FunctionArrayPtr = Memory::SwapablePtr<Array<FunctionPtr>>;
} // namespace GraphicsState

#define CORVANTA_FIELDS_Dictionary_GraphicsStateParameter(F)                                                           \
    F(NumberPtr, lineWidth, "LW", Kit::Ref())                                                                          \
    F(IntegerPtr, lineCap, "LC", Kit::Ref())                                                                           \
    F(IntegerPtr, lineJoin, "LJ", Kit::Ref())                                                                          \
    F(NumberPtr, miterLimit, "ML", Kit::Ref())                                                                         \
    F(GraphicsState::DashPatternPtr, dashPattern, "D", Kit::Ref())                                                     \
    F(NamePtr, renderingIntent, "RI", Kit::Ref())                                                                      \
    F(Boolean::Ptr, overprintStroke, "OP", Kit::Ref())                                                                 \
    F(Boolean::Ptr, overprintOther, "op", Kit::Ref())                                                                  \
    F(IntegerPtr, overprintMode, "OPM", Kit::Ref())                                                                    \
    F(GraphicsState::FontPtr, font, "Font", Kit::Ref())                                                                \
    F(FunctionPtr, blackGeneration, "BG", Kit::Ref(Kit::Check))                                                        \
    F(FunctionPtr, blackGeneration2, "BG2", Kit::Ref(Kit::Check))                                                      \
    F(NamePtr, blackGeneration2Name, "BG2", Kit::Ref(Kit::Check))                                                      \
    F(FunctionPtr, undercolorRemoval, "UCR", Kit::Ref(Kit::Check))                                                     \
    F(FunctionPtr, undercolorRemoval2, "UCR2", Kit::Ref(Kit::Check))                                                   \
    F(NamePtr, undercolorRemoval2Name, "UCR2", Kit::Ref(Kit::Check))                                                   \
    F(FunctionPtr, transfer, "TR", Kit::Ref(Kit::Check))                                                               \
    F(GraphicsState::FunctionArrayPtr, transferArray, "TR", Kit::Ref(Kit::Check))                                      \
    F(NamePtr, transferName, "TR", Kit::Ref(Kit::Check))                                                               \
    F(FunctionPtr, transfer2, "TR2", Kit::Ref(Kit::Check))                                                             \
    F(GraphicsState::FunctionArrayPtr, transfer2Array, "TR2", Kit::Ref(Kit::Check))                                    \
    F(NamePtr, transfer2Name, "TR2", Kit::Ref(Kit::Check))                                                             \
    F(HalftonePtr, halftone, "HT", Kit::Ref(Kit::Check))                                                               \
    F(NamePtr, halftoneName, "HT", Kit::Ref(Kit::Check))                                                               \
    F(NumberPtr, flatness, "FL", Kit::Ref())                                                                           \
    F(NumberPtr, smoothness, "SM", Kit::Ref())                                                                         \
    F(Boolean::Ptr, strokeAdjustment, "SA", Kit::Ref())                                                                \
    F(NamePtr, blendMode, "BM", Kit::Ref(Kit::Check))                                                                  \
    F(StubPtr, blendModeRaw, "BM", Kit::Ref(Kit::IfUntaken))                                                           \
    F(Dictionary_SoftMaskPtr, softMask, "SMask", Kit::Ref(Kit::Check))                                                 \
    F(NamePtr, softMaskName, "SMask", Kit::Ref(Kit::Check))                                                            \
    F(NumberPtr, strokeAlpha, "CA", Kit::Ref())                                                                        \
    F(NumberPtr, nonStrokeAlpha, "ca", Kit::Ref())                                                                     \
    F(Boolean::Ptr, alphaIsShape, "AIS", Kit::Ref())                                                                   \
    F(Boolean::Ptr, textKnockout, "TK", Kit::Ref())

class Dictionary_GraphicsStateParameter : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_GraphicsStateParameter, DictionaryBase,
                         CORVANTA_FIELDS_Dictionary_GraphicsStateParameter, Kit::TypeName("ExtGState"))
};

using Dictionary_GraphicsStateParameterPtr = Dictionary_GraphicsStateParameter::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
