#pragma once
// The question box: an icon, the question as plain text (short texts padded
// by PadShortMessage), and Yes and No (buttons 3), Yes, No and Cancel
// (buttons 11) or OK alone (any other value). Results: Yes 1, No 2, OK 4,
// Cancel 8. Escape answers No (2) whatever the box shows; every other key is
// swallowed, so Return presses nothing. The box opens with the focus on
// Cancel (Yes, No and Cancel), No (Yes and No) or OK, so that Space, the key
// a focused button takes, never answers Yes. Yes is chosen with the mouse,
// with Alt+Y, or by Tab to it and Space.
// ShowQuestion answers 8 for a box closed another way (the window's close
// control). The title is the caller's, "Question" when empty; the label
// widths are those of the information box.

#include "KWB/Dialogs/MessageDialog.h"

namespace Corvanta {
namespace KWB {

class QuestionMessageDialog : public MessageDialog {
    Q_OBJECT

public:
    QuestionMessageDialog(const QString& text, KWBDialogButtons buttons, const QString& title = QString(),
                          QWidget* parent = nullptr, unsigned minimumWidth = 0);
    ~QuestionMessageDialog() override;

    static int ShowQuestion(const QString& text, KWBDialogButtons buttons, const QString& title = QString(),
                            QWidget* parent = nullptr, unsigned minimumWidth = 0);
    // A new box with OK alone, title "Question", no parent.
    static QuestionMessageDialog* GetQuestionDialog(const QString& text);

    FooterButton* GetYesButton() const { return m_yesButton; }
    FooterButton* GetNoButton() const { return m_noButton; }
    FooterButton* GetCancelButton() const { return m_cancelButton; }

public slots:
    void OnYesClicked();
    void OnNoClicked();
    void OnCancelClicked();
    void OnOkClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    FooterButton* m_yesButton;
    FooterButton* m_noButton;
    FooterButton* m_cancelButton;
    // The button that has the focus when the box opens.
    FooterButton* m_safeButton = nullptr;
};

} // namespace KWB
} // namespace Corvanta
