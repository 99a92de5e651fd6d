#pragma once
// The about box: the product version and the legal notices over the about
// artwork of the branded frame, closed by the frame's close button.
// User-interface thread only.

#include "KWB/Dialogs/BrandedDialog.h"

class QHBoxLayout;

namespace Corvanta {
namespace KWB {

// The header row of the branded dialogs: the small logo and the logo title.
QHBoxLayout* CreateBrandedHeaderRow(QWidget* parent);

class AboutDialog : public BrandedDialog {
    Q_OBJECT

public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    // The whole text the box shows.
    static QString AboutText();
};

} // namespace KWB
} // namespace Corvanta
