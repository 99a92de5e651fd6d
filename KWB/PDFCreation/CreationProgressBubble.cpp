#include "KWB/PDFCreation/CreationProgressBubble.h"

namespace Corvanta {
namespace KWB {

CreationProgressBubble::CreationProgressBubble(unsigned margin, unsigned arrowWidth, unsigned arrowHeight,
                                               QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(int(200 + 2 * margin), int(60 + arrowHeight + arrowWidth / 4));
}

CreationProgressBubble::~CreationProgressBubble() = default;

} // namespace KWB
} // namespace Corvanta
