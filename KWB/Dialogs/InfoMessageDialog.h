#pragma once
// The information box: an icon, the text as plain text (short texts padded
// by PadShortMessage) and "&OK". Title "Information". The label is at
// least the caller's minimum width (scaled 300 when 0; callers pass pixels)
// and at most scaled 800 wide.

#include "KWB/Dialogs/MessageDialog.h"

namespace Corvanta {
namespace KWB {

class InfoMessageDialog : public MessageDialog {
    Q_OBJECT

public:
    InfoMessageDialog(const QString& text, QWidget* parent = nullptr, unsigned minimumWidth = 0);
    ~InfoMessageDialog() override;

    static void ShowInfo(const QString& text, QWidget* parent = nullptr, unsigned minimumWidth = 0);
    static InfoMessageDialog* GetInfoDialog(const QString& text);
};

// The message label's width limits of the information and question boxes.
void SetMessageLabelWidths(QWidget* label, unsigned minimumWidth);

} // namespace KWB
} // namespace Corvanta
