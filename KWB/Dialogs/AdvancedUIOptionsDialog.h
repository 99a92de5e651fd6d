#pragma once
// The hidden "Advanced UI Options" dialog (Control+Alt+A in the main window):
// edits the stored user-interface and content scale factors, which take
// effect at the next start. OK stores them and writes the scale settings
// file; Cancel changes nothing.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class DoubleSpinBox;
class FooterButton;

class AdvancedUIOptionsDialog : public Dialog {
    Q_OBJECT

public:
    explicit AdvancedUIOptionsDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AdvancedUIOptionsDialog() override;

public slots:
    void Accept();

private:
    DoubleSpinBox* m_uiScaleSpinBox;
    DoubleSpinBox* m_contentScaleSpinBox;
    FooterButton* m_okButton;
    FooterButton* m_cancelButton;
};

} // namespace KWB
} // namespace Corvanta
