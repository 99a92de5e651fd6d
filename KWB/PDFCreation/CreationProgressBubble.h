#pragma once
// The dark balloon that points at the footer bar's creation-progress button
// while PDF-creation jobs run: a caption, a close button and three lines of
// text above a pointer whose tip is S(30) from the left edge at the bottom.
// Only the body and the pointer are visible and take the mouse.

#include "KWB/Dialogs/BubbleDialog.h"

namespace Corvanta {
namespace KWB {

class CreationProgressBubble : public BubbleDialog {
    Q_OBJECT

public:
    CreationProgressBubble(unsigned radius, unsigned pointerWidth, unsigned pointerHeight, QWidget* parent = nullptr);
    ~CreationProgressBubble() override;

    void SetVisibleAndMouseSensitiveRegion();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int PointerX() const;

    unsigned m_radius;
    unsigned m_pointerWidth;
    unsigned m_pointerHeight;
};

} // namespace KWB
} // namespace Corvanta
