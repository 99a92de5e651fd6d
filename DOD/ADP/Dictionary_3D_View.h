#pragma once
// A 3D view: its names, the camera's distance to the centre of orbit, its
// projection, overlay, background, render mode and lighting scheme. Only the
// node path given as a string ("U3DPath") is read at once through a
// reference; everything else held by reference stays unread until used. The
// camera-to-world matrix, cross sections, node list and a node path given as
// an array are kept as read and written back after the held keys.

#include "DOD/ADP/Boolean.h"
#include "DOD/ADP/DictionaryBase.h"
#include "DOD/ADP/Dictionary_3D_Background.h"
#include "DOD/ADP/Dictionary_3D_LightingScheme.h"
#include "DOD/ADP/Dictionary_Projection.h"
#include "DOD/ADP/Dictionary_RenderMode.h"
#include "DOD/ADP/Kit/TypedClass.h"
#include "DOD/ADP/Name.h"
#include "DOD/ADP/Number.h"
#include "DOD/ADP/Stream.h"
#include "DOD/ADP/String.h"

namespace Corvanta {
namespace DOD {
namespace ADP {

#define CORVANTA_FIELDS_Dictionary_3D_View(F)                                                                          \
    F(NamePtr, m_Type, "Type", Kit::Ref())                                                                             \
    F(StringPtr, m_XN, "XN", Kit::Ref())                                                                               \
    F(StringPtr, m_IN, "IN", Kit::Ref())                                                                               \
    F(NamePtr, m_MS, "MS", Kit::Ref())                                                                                 \
    F(StringPtr, m_U3DPath, "U3DPath", Kit::Ref(Kit::Check))                                                           \
    F(NumberPtr, m_CO, "CO", Kit::Ref())                                                                               \
    F(Dictionary_ProjectionPtr, m_P, "P", Kit::Ref())                                                                  \
    F(StreamPtr, m_O, "O", Kit::Ref())                                                                                 \
    F(Dictionary_3D_BackgroundPtr, m_BG, "BG", Kit::Ref())                                                             \
    F(Dictionary_RenderModePtr, m_RM, "RM", Kit::Ref())                                                                \
    F(Dictionary_3D_LightingSchemePtr, m_LS, "LS", Kit::Ref())                                                         \
    F(Boolean::Ptr, m_NR, "NR", Kit::Ref())

class Dictionary_3D_View : public DictionaryBase {
    CORVANTA_TYPED_CLASS(Dictionary_3D_View, DictionaryBase, CORVANTA_FIELDS_Dictionary_3D_View)
};

using Dictionary_3D_ViewPtr = Dictionary_3D_View::Ptr;

} // namespace ADP
} // namespace DOD
} // namespace Corvanta
