#pragma once
// The end-user agreement in the branded frame, for acceptance: Accept ends
// exec() with 1, Decline (the default button) with 0; Escape does not
// dismiss it. The agreement is "EULA.txt" of the data directory, shown as
// plain text; whoever shows the dialog calls ReadEULAFile() first.
// User-interface thread only.

#include "KWB/Dialogs/BrandedDialog.h"

namespace Corvanta {
namespace KWB {

class StartupEULADialog : public BrandedDialog {
    Q_OBJECT

public:
    explicit StartupEULADialog(QWidget* parent = nullptr);
    ~StartupEULADialog() override;

    // Loads the agreement into the view; false (and an empty view) when the
    // file cannot be read.
    bool ReadEULAFile();

public slots:
    void AcceptedClicked();
    void DeclinedClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    BrandedDialog::TextEdit* m_text;
    BrandedDialog::StandardButton* m_decline;
};

} // namespace KWB
} // namespace Corvanta
