/*
 * Shows the agreement text and ends with the user's answer as the dialog result. The constructor
 * leaves the view empty and ReadEULAFile fills it. Focus, default button and key handling are
 * arranged together so that a stray key press doesn't accept.
 */
#include "KWB/Dialogs/StartupEULADialog.h"

#include "KWB/Dialogs/AboutDialog.h"
#include "KWB/Model/FileSystem.h"
#include "KWB/Util/Model/UIScale.h"

#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTextStream>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

StartupEULADialog::StartupEULADialog(QWidget* parent)
    : BrandedDialog(QStringLiteral(":/Images/BrandedDialog/agreement-background.%1").arg(GetUIScaledResourceFormat()),
                    GetUIScaledSize(607), GetUIScaledSize(383), false, parent),
      m_text(new BrandedDialog::TextEdit(this)), m_decline(new BrandedDialog::StandardButton(tr("Decline"), this))
{
    m_mainLayout->addLayout(CreateBrandedHeaderRow(this));
    m_text->setReadOnly(true);
    m_text->setAcceptRichText(false);
    // Keeps the keyboard focus on the buttons; the view can't take it from Decline.
    m_text->setFocusPolicy(Qt::NoFocus);
    m_mainLayout->addWidget(m_text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(GetUIScaledSize(10));
    buttons->addStretch();
    auto* accept = new BrandedDialog::StandardButton(tr("Accept"), this);
    buttons->addWidget(accept);
    buttons->addWidget(m_decline);
    buttons->addStretch();
    m_mainLayout->addLayout(buttons);
    connect(accept, &QAbstractButton::clicked, this, &StartupEULADialog::AcceptedClicked);
    connect(m_decline, &QAbstractButton::clicked, this, &StartupEULADialog::DeclinedClicked);
    FinishLayout(false);
    // Without this, Accept would become the default button as soon as it got the focus. Now Return
    // still means Decline after tabbing to Accept, which needs Space or a click.
    accept->setAutoDefault(false);
    m_decline->setDefault(true);
    m_decline->setFocus(Qt::OtherFocusReason);
}

StartupEULADialog::~StartupEULADialog() = default;

bool StartupEULADialog::ReadEULAFile()
{
    // No separator is added here, so the directory path has to end with one.
    QFile file(GetDataDirPath(true) + QStringLiteral("EULA.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    // Must precede the read; otherwise the stream would decode with the system's locale.
    stream.setCodec("UTF-8");
    m_text->setPlainText(stream.readAll());
    file.close();
    return true;
}

void StartupEULADialog::AcceptedClicked()
{
    done(QDialog::Accepted);
}

void StartupEULADialog::DeclinedClicked()
{
    done(QDialog::Rejected);
}

void StartupEULADialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Escape, which the caller couldn't tell from Decline.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace KWB
} // namespace Corvanta
