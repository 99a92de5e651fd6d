#include "KWB/printrelay/MainDialog.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/PDFCreation/PCROptions.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/PDFCreation/PDFCreationOptionsDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/RadioButton.h"
#include "KWB/printrelay/FileNaming.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

template <typename T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

MainDialog::MainDialog(const QString& path, PCROptions& options, PDFCreationOptions& creationOptions,
                       QWidget* parent)
    : Dialog("PDFCreation-Unsolicited-Tutorial.htm", parent, Qt::Window | Qt::WindowStaysOnTopHint),
      m_options(options), m_creationOptions(creationOptions), m_pathEdit(Named(new LineEdit(this), "pathEdit")),
      m_openResultComboBox(Named(new ComboBox(this), "openResultComboBox")),
      m_browseButton(Named(new StandardButton(tr("Browse..."), this), "browseButton")),
      m_optionsButton(Named(new StandardButton(tr("Options..."), this), "optionsButton")),
      m_okButton(Named(new FooterButton(tr("OK"), this), "okButton")),
      m_cancelButton(Named(new FooterButton(tr("Cancel"), this), "cancelButton"))
{
    setWindowTitle(tr("Folivex Print Relay"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);

    auto* pathRow = new QHBoxLayout();
    pathRow->setSpacing(GetUIScaledSize(10));
    pathRow->addWidget(new Label(tr("Save PDF As:"), this));
    m_pathEdit->setMinimumWidth(GetUIScaledSize(250));
    m_pathEdit->setText(path);
    pathRow->addWidget(m_pathEdit);
    pathRow->addWidget(m_browseButton);
    m_mainLayout->addLayout(pathRow);

    auto* resultRow = new QHBoxLayout();
    resultRow->setSpacing(GetUIScaledSize(10));
    resultRow->addWidget(new Label(tr("When PDF Is Created:"), this));
    m_openResultComboBox->setMinimumWidth(GetUIScaledSize(200));
    m_openResultComboBox->setEditable(false);
    m_openResultComboBox->addItems({tr("Open in Folivex"), tr("Open in Default PDF Reader"),
                                    tr("Open Containing Folder"), tr("Do Nothing")});
    const int action = m_creationOptions.GetOpenResultAction();
    m_openResultComboBox->setCurrentIndex(action >= 0 && action <= 3 ? action : 3);
    resultRow->addWidget(m_openResultComboBox);
    resultRow->addWidget(m_optionsButton);
    m_mainLayout->addLayout(resultRow);

    FinishLayout(nullptr, m_okButton, m_cancelButton);
    m_okButton->setDefault(true);
    m_okButton->setFocus();

    connect(m_browseButton, &QPushButton::clicked, this, &MainDialog::BrowseClicked);
    connect(m_optionsButton, &QPushButton::clicked, this, &MainDialog::OptionsClicked);
    connect(m_openResultComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainDialog::OpenResultActionChanged);
    connect(m_okButton, &QPushButton::clicked, this, &MainDialog::OkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &MainDialog::CancelClicked);
}

MainDialog::~MainDialog() = default;

bool MainDialog::Exec()
{
    m_okButton->setFocus();
    return exec() == QDialog::Accepted;
}

QString MainDialog::GetFileName() const
{
    return QDir::toNativeSeparators(m_pathEdit->text());
}

void MainDialog::BrowseClicked()
{
    const QString text = m_pathEdit->text();
    showMinimized();
    const QString chosen = FileDialog::GetSaveAsDialog(nullptr, text, tr("PDF Files (*.pdf)"));
    showNormal();
    if (!chosen.isEmpty())
        m_pathEdit->setText(QDir::toNativeSeparators(chosen));
}

void MainDialog::OptionsClicked()
{
    PDFCreationOptionsDialog dialog(PDFCreationOptionsDialog::PerJob, m_options, m_creationOptions, this);
    if (!dialog.Exec())
        return;
    const int action = m_creationOptions.GetOpenResultAction();
    if (action >= 0 && action <= 3)
        m_openResultComboBox->setCurrentIndex(action);
}

void MainDialog::OpenResultActionChanged()
{
    const int index = m_openResultComboBox->currentIndex();
    if (index >= 0 && index <= 3)
        m_creationOptions.SetOpenResultAction(PDFCreationOptions::OpenResultAction(index));
}

bool MainDialog::IsValidPath()
{
    return RefusedPath().isEmpty();
}

QString MainDialog::RefusedPath()
{
    const QString text = m_pathEdit->text();
    if (text.isEmpty())
        return QString();
    const QString folder = QFileInfo(AbsoluteCleanPath(text, QDir::homePath())).absolutePath();
    KWB_LOG << Message("\"") << Message(folder) << Message("\"");
    return OutputFolderFault(folder, true);
}

void MainDialog::OkClicked()
{
    const QString refused = RefusedPath();
    if (refused.isEmpty()) {
        accept();
        return;
    }
    ErrorMessageDialog::ShowError(tr("Cannot create \"") + m_pathEdit->text() + QStringLiteral("\"\n\n") + refused,
                                  this);
}

void MainDialog::CancelClicked()
{
    reject();
}

ExistingPDFDialog::ExistingPDFDialog(QWidget* parent)
    : Dialog(nullptr, parent),
      m_replaceRadioButton(Named(new RadioButton(tr("&Replace"), this), "replaceRadioButton")),
      m_alterRadioButton(
          Named(new RadioButton(tr("&Automatically Alter the Output PDF File Name"), this), "alterRadioButton")),
      m_okButton(Named(new FooterButton(tr("&OK"), this), "okButton")),
      m_cancelButton(Named(new FooterButton(tr("&Cancel"), this), "cancelButton"))
{
    setWindowTitle(tr("Existing PDF File"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_mainLayout->addWidget(new Label(tr("A File With the Specified Name Already Exists, Choose Action:"), this));
    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addSpacing(GetUIScaledSize(10));
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_replaceRadioButton);
    column->addWidget(m_alterRadioButton);
    column->addStretch();
    row->addLayout(column);
    row->addStretch();
    m_mainLayout->addLayout(row);
    m_alterRadioButton->setChecked(true);
    FinishLayout(nullptr, m_okButton, m_cancelButton);
    m_okButton->setFocus();
    connect(m_okButton, &QPushButton::clicked, this, &ExistingPDFDialog::OkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ExistingPDFDialog::CancelClicked);
}

ExistingPDFDialog::~ExistingPDFDialog() = default;

int ExistingPDFDialog::Exec()
{
    const int result = exec();
    return result == 1 || result == 2 ? result : 0;
}

void ExistingPDFDialog::OkClicked()
{
    done(m_replaceRadioButton->isChecked() ? 1 : 2);
}

void ExistingPDFDialog::CancelClicked()
{
    done(0);
}

} // namespace KWB
} // namespace Corvanta
