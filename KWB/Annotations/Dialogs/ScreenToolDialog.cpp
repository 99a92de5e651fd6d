/*
 * Collects the file and MIME type for a screen of the given type. The type chosen at construction
 * decides the MIME entries added and the filter of the browse dialog. The path can come from
 * browsing or from the line edit, so it is checked once, when OK is pressed.
 */
#include "KWB/Annotations/Dialogs/ScreenToolDialog.h"

#include "KWB/Dialogs/FileDialog.h"
#include "ui_ScreenToolDialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Corvanta {

ScreenToolDialog::ScreenToolDialog(KWB::ScreenType type, QWidget* parent)
    : QDialog(parent), m_ui(new Ui_ScreenToolDialog), m_type(type)
{
    m_ui->setupUi(this);
    // For other types the combo box keeps just the entries the form gave it.
    if (type == KWB::SCREEN_SOUND) {
        m_ui->m_mimeDataComboBox->addItem(QStringLiteral("audio/aiff"));
        m_ui->m_mimeDataComboBox->addItem(QStringLiteral("audio/mpeg3"));
        m_ui->m_mimeDataComboBox->addItem(QStringLiteral("audio/wav"));
    }
    connect(m_ui->m_browseButton, &QPushButton::clicked, this, &ScreenToolDialog::ShowFileBrowseDialog);
    connect(m_ui->m_buttonBox->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
            &ScreenToolDialog::OkButtonPressed);
}

ScreenToolDialog::~ScreenToolDialog()
{
    delete m_ui;
}

QString ScreenToolDialog::GetFilePath() const
{
    return m_ui->m_filePathLineEdit->text();
}

QString ScreenToolDialog::GetMimeData() const
{
    return m_ui->m_mimeDataComboBox->currentText();
}

void ScreenToolDialog::ShowFileBrowseDialog()
{
    QString filter;
    if (m_type == KWB::SCREEN_MOVIE)
        filter = QStringLiteral("Video Files (*.avi *.mpeg *.asf *.wmv)");
    else if (m_type == KWB::SCREEN_SOUND)
        filter = QStringLiteral("Audio Files (*.mp3 *.wav *.aiff)");
    else
        return;
    // An empty result leaves the path already in the line edit as it was.
    const QString path = KWB::FileDialog::GetOpenFileDialog(this, filter);
    if (!path.isEmpty())
        m_ui->m_filePathLineEdit->setText(path);
}

void ScreenToolDialog::OkButtonPressed()
{
    // A path that names no readable file would give a screen whose clip has
    // no data.
    const QFileInfo info(GetFilePath());
    // isFile refuses a folder, which can exist and be readable too. The empty path is tested on
    // its own, before the file system is asked.
    if (!GetFilePath().isEmpty() && info.isFile() && info.isReadable()) {
        accept();
        return;
    }
    // accept was not called on this path, so the user can correct the entry and press OK again.
    QMessageBox::critical(this, tr("Error no file"), tr("You must specify a file to import"), QMessageBox::Ok,
                          QMessageBox::NoButton);
}

} // namespace Corvanta
