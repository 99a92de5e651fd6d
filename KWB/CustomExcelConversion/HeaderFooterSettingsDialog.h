#pragma once
// The modal dialog "Header/Footer Settings": whether the page range uses a
// header band and a footer band, and whether the first header and the last
// footer are kept. A band switched off greys its keep box out but keeps the
// box's state, which the getter still returns. The dialog only shows and
// hands back the four values.

#include "KWB/Dialogs/Dialog.h"

namespace Corvanta {
namespace KWB {

class CheckBox;
class FooterButton;

class HeaderFooterSettingsDialog : public Dialog {
    Q_OBJECT

public:
    HeaderFooterSettingsDialog(bool headerEnabled, bool footerEnabled, bool keepFirstHeader, bool keepLastFooter,
                               QWidget* parent = nullptr);
    ~HeaderFooterSettingsDialog() override;

    bool GetHeaderEnabled() const;
    bool GetFooterEnabled() const;
    bool GetKeepFirstHeader() const;
    bool GetKeepLastFooter() const;

    CheckBox* GetHeaderBox() const { return m_headerBox; }
    CheckBox* GetKeepFirstHeaderBox() const { return m_keepFirstHeaderBox; }
    CheckBox* GetFooterBox() const { return m_footerBox; }
    CheckBox* GetKeepLastFooterBox() const { return m_keepLastFooterBox; }
    FooterButton* GetOKButton() const { return m_ok; }
    FooterButton* GetCancelButton() const { return m_cancel; }

private:
    CheckBox* m_headerBox;
    CheckBox* m_keepFirstHeaderBox;
    CheckBox* m_footerBox;
    CheckBox* m_keepLastFooterBox;
    FooterButton* m_ok;
    FooterButton* m_cancel;
};

} // namespace KWB
} // namespace Corvanta
