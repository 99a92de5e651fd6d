#pragma once
// One hint balloon of the guided first conversion: a dark, rounded,
// semi-transparent box (RGB 76, 76, 76, alpha 230) with an arrow on its top
// edge, a caption, a text and a close button that hides it. Step 1's arrow
// is right-angled near the left edge (its tip at scaled 30 while the main
// tool bar is shown, action 47 checked, else at scaled 20), steps 2 and 3
// point from the middle. The widget's mask follows the outline with square
// body corners, so clicks beside the arrow reach what lies below; it is
// renewed at every paint. User-interface thread only.

#include "KWB/Dialogs/BubbleDialog.h"

namespace Corvanta {
namespace KWB {

class BubbleHintDialog : public BubbleDialog {
    Q_OBJECT

public:
    enum BubbleMeaning { Step1OpenFile = 0, Step2SelectData = 1, Step3Convert = 2 };

    // The radius and the arrow's sizes are final pixel sizes.
    BubbleHintDialog(unsigned cornerRadius, unsigned arrowWidth, unsigned arrowHeight, BubbleMeaning meaning,
                     QWidget* parent = nullptr);
    ~BubbleHintDialog() override;

    BubbleMeaning Meaning() const { return m_meaning; }
    void SetVisibleAndMouseSensitiveRegion();

    // The texts of each step.
    static QString CaptionText(BubbleMeaning meaning);
    static QString HintText(BubbleMeaning meaning);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where step 1's arrow starts: scaled 30 with the main tool bar shown.
    int StepOneArrowX() const;

    unsigned m_cornerRadius;
    unsigned m_arrowWidth;
    unsigned m_arrowHeight;
    BubbleMeaning m_meaning;
    CaptionLabel* m_caption;
    Label* m_text;
    CloseButton* m_close;
};

} // namespace KWB
} // namespace Corvanta
