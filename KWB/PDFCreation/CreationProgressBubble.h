#pragma once
// The bubble that points at the footer's PDF-creation progress button.
//
// Placeholder: a frameless child widget of the given size parameters that
// the main window shows, hides and moves. Filled in place by the PDF
// creation issue. GUI thread only.

#include <QWidget>

namespace Corvanta {
namespace KWB {

class CreationProgressBubble : public QWidget {
    Q_OBJECT

public:
    CreationProgressBubble(unsigned margin, unsigned arrowWidth, unsigned arrowHeight, QWidget* parent = nullptr);
    ~CreationProgressBubble() override;
};

} // namespace KWB
} // namespace Corvanta
