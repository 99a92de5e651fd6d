#pragma once
// Three quick-start pictures (open, select, convert), one step at a time:
// Next moves on and disappears at the last step; Close ends the tips at any
// step. User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class ImageLabel;

class QuickStartTipsDialog : public Dialog {
    Q_OBJECT

public:
    explicit QuickStartTipsDialog(QWidget* parent = nullptr);
    ~QuickStartTipsDialog() override;

    int Step() const { return m_step; }

public slots:
    void OnNext();

private:
    void ShowStep();

    ImageLabel* m_tab;
    ImageLabel* m_picture;
    FooterButton* m_next;
    FooterButton* m_close;
    int m_step = 1;
};

} // namespace KWB
} // namespace Corvanta
