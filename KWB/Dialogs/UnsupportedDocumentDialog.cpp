/*
 * Builds a notice with an icon beside two lines of text, and keeps the file's path for the Open
 * button. Open hands that path to the desktop and accepts, while Cancel rejects. An accepted
 * result therefore tells that the user asked for the file to be opened, not that an application
 * really started.
 */
#include "KWB/Dialogs/UnsupportedDocumentDialog.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Model/Version.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageLabel.h"
#include "KWB/Widgets/Label.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

UnsupportedDocumentDialog::UnsupportedDocumentDialog(QString filePath, QWidget* parent)
    : Dialog(nullptr, parent), m_filePath(std::move(filePath))
{
    setWindowTitle(tr("Unsupported File Format"));
    const QString product = QString::fromLatin1(kProductName);
    auto* row = new QHBoxLayout;
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new ImageLabel(QStringLiteral(":/Images/MessageBox/message-icon-info.svg"), GetUIScaledSize(46),
                                  GetUIScaledSize(45), this));
    auto* column = new QVBoxLayout;
    column->setSpacing(GetUIScaledSize(10));
    auto* first = new Label(product + QStringLiteral(" is unable to automatically create a PDF from this file"), this);
    // Changes a copy of the label's own font, so family and size stay as they were and the weight
    // alone differs.
    QFont bold = first->font();
    bold.setWeight(75);
    first->setFont(bold);
    column->addWidget(first);
    column->addWidget(new Label(QStringLiteral("Please, open the file in the associated application and then print it "
                                               "from that application on the \n") +
                                    product + QStringLiteral(" printer"),
                                this));
    row->addLayout(column);
    row->addStretch();
    m_mainLayout->addLayout(row);
    m_mainLayout->addStretch();

    // Both buttons are created without a parent, so it is left to FinishLayout to place them in
    // the dialog.
    auto* open = new FooterButton(tr("&Open the File"));
    auto* cancel = new FooterButton(tr("&Cancel"));
    connect(open, &QAbstractButton::clicked, this, &UnsupportedDocumentDialog::Open);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, open, cancel);
}

UnsupportedDocumentDialog::~UnsupportedDocumentDialog() = default;

void UnsupportedDocumentDialog::Open()
{
    // fromLocalFile() takes the string as a path, not as URL text: in "/tmp/a#1.doc" the "#1"
    // stays part of the file name instead of becoming a fragment.
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_filePath));
    accept();
}

} // namespace KWB
} // namespace Corvanta
