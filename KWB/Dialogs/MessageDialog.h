#pragma once
// The application's message boxes share this base: a Dialog without help
// whose content row holds an icon column (the icon scaled 46 × 45, kept at
// the top) and then the message, with an "&OK" footer button that closes
// the box. Every text a box shows is plain text: file names, engine
// messages and paths appear character for character, never as markup.
// User-interface thread only.

#include "KWB/Dialogs/Dialog.h"

#include <QFlags>

class QHBoxLayout;
class QLabel;

namespace Corvanta {
namespace KWB {

// The buttons of the question box and, with the same values, its results.
enum KWBDialogButton {
    KWBNoButton = 0,
    KWBYes = 1,
    KWBNo = 2,
    KWBOk = 4,
    KWBCancel = 8,
};
Q_DECLARE_FLAGS(KWBDialogButtons, KWBDialogButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(KWBDialogButtons)

class MessageDialog : public Dialog {
    Q_OBJECT

public:
    // iconPath may be null: no icon column.
    explicit MessageDialog(const char* iconPath, QWidget* parent = nullptr);
    ~MessageDialog() override;

    FooterButton* GetOkButton() const { return m_okButton; }
    // The label that shows the message (set by the derived box).
    QLabel* GetMessageLabel() const { return m_messageLabel; }

protected:
    // A word-wrapped plain-text label of the kit with the text.
    QLabel* CreateMessageLabel(const QString& text);

    FooterButton* m_okButton;
    QHBoxLayout* m_contentRow;
    QLabel* m_messageLabel = nullptr;
};

// Short messages keep the boxes from collapsing to one line: a text with at
// most one line break gets one more at its end; a longer text is unchanged.
QString PadShortMessage(const QString& text);

} // namespace KWB
} // namespace Corvanta
