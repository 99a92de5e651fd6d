#include "KWB/Annotations/GeometricalShapeAnnotations/OpenShapeViewItem.h"

namespace Corvanta {
namespace KWB {

void OpenShapeViewItem::SetLineEnding(unsigned int index, KWB::Annotations::LINE_ENDING_STYLE style)
{
    if (index > 1)
        return;
    if (index == 0)
        m_startStyle = style;
    else
        m_endStyle = style;
    EndingsChanged();
    update();
}

void OpenShapeViewItem::SetLineEndings(KWB::Annotations::LINE_ENDING_STYLE firstEndStyle,
                                       KWB::Annotations::LINE_ENDING_STYLE secondEndStyle)
{
    m_startStyle = firstEndStyle;
    m_endStyle = secondEndStyle;
    EndingsChanged();
    update();
}

} // namespace KWB
} // namespace Corvanta
