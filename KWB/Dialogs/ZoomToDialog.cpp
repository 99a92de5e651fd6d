/*
 * Puts a labelled zoom box above OK and Cancel, which do no more than set the dialog's result. The
 * box is a child of the dialog, so its text must be read before the dialog is destroyed.
 */
#include "KWB/Dialogs/ZoomToDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/ZoomComboBox.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

ZoomToDialog::ZoomToDialog(QWidget* parent) : Dialog("View-ViewZoom.htm", parent), m_zoom(new ZoomComboBox(this))
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Zoom To"));
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("Magnification:"), this));
    m_zoom->setMinimumWidth(GetUIScaledSize(100));
    m_zoom->SetReactOnRetrunPressed(false);
    row->addWidget(m_zoom);
    row->addStretch();
    m_mainLayout->addLayout(row);

    auto* ok = new FooterButton(tr("&OK"), this);
    auto* cancel = new FooterButton(tr("&Cancel"), this);
    // No default button: Return in the box neither zooms nor accepts.
    ok->setAutoDefault(false);
    // Needed on both buttons: push buttons in a QDialog are auto-default from the start, and the
    // dialog would choose one as its default when shown.
    cancel->setAutoDefault(false);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, ok, cancel);
    m_zoom->setFocus(Qt::OtherFocusReason);
}

ZoomToDialog::~ZoomToDialog() = default;

} // namespace KWB
} // namespace Corvanta
