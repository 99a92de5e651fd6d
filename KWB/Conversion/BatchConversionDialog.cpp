#include "KWB/Conversion/BatchConversionDialog.h"

#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Util/Model/OSInfo.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/ListWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

// CodeWidget

CodeWidget::CodeWidget(QWidget* parent) : QFrame(parent)
{
    setFixedSize(GetUIScaledSize(80), GetUIScaledSize(30));
    setStyleSheet(QStringLiteral("QFrame{font-size: %1px;border: %2px solid rgb(209, 209, 209);border-radius: "
                                 "%2px;background-color: rgb(243, 243, 243);}")
                      .arg(GetUIScaledSize(11))
                      .arg(GetUIScaledSize(1)));
}

CodeWidget::~CodeWidget() = default;

void CodeWidget::SetText(const QString& text)
{
    m_text = text;
    update();
}

void CodeWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_text.isNull())
        return;
    QPainter painter(this);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter, m_text);
}

// BatchConversionDialog

const QString BatchConversionDialog::s_codeChars = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

BatchConversionDialog::BatchConversionDialog(QWidget* parent) : Dialog("File-BatchConversion.htm", parent)
{
    setWindowTitle(QStringLiteral("Batch Conversion"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    GenerateCode();

    m_fileList = new ListWidget(this);
    m_fileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileList->setFixedSize(GetUIScaledSize(560), GetUIScaledSize(215));
    m_mainLayout->addWidget(m_fileList);
    auto* listButtons = new QHBoxLayout;
    listButtons->setSpacing(GetUIScaledSize(10));
    m_addButton = new StandardButton(QStringLiteral("&Add Files..."), this);
    m_removeButton = new StandardButton(QStringLiteral("&Remove Selected"), this);
    connect(m_addButton, &QAbstractButton::clicked, this, &BatchConversionDialog::OnAddButtonClicked);
    connect(m_removeButton, &QAbstractButton::clicked, this, &BatchConversionDialog::OnRemoveButtonClicked);
    listButtons->addWidget(m_addButton);
    listButtons->addWidget(m_removeButton);
    listButtons->addStretch();
    m_mainLayout->addLayout(listButtons);

    auto* grid = new QGridLayout;
    grid->setSpacing(GetUIScaledSize(10));
    m_outputFolder = new LineEdit(this);
    m_outputFolder->setEnabled(false);
    m_browseButton = new StandardButton(QStringLiteral("&Browse..."), this);
    connect(m_browseButton, &QAbstractButton::clicked, this, &BatchConversionDialog::OnBrowseButtonClicked);
    grid->addWidget(new Label(QStringLiteral("Output Folder:"), this), 0, 0);
    grid->addWidget(m_outputFolder, 0, 1);
    grid->addWidget(m_browseButton, 0, 2);

    m_typeBox = new ComboBox(this);
    const bool textWord = ConversionOptions::GetInstance()->GetMSWordFormat() != MSWordFormat2007;
    const bool publisher = Util::IsMSOfficeAutomationAvailable();
    const struct {
        ConversionType type;
        const char* text;
        bool offered;
    } items[] = {
        {Excel, "Excel", true},
        {WordStandard, "Word - Standard", true},
        {WordFrames, "Word - Frames", true},
        {WordText, "Word - Text", textWord},
        {PowerPoint, "PowerPoint", true},
        {PublisherStandard, "Publisher - Standard", publisher},
        {PublisherFramePerParagraph, "Publisher - Frame per Paragraph", publisher},
        {PublisherFramePerToken, "Publisher - Frame per Token", publisher},
        {OpenOfficeWriter, "OpenOffice Writer", true},
        {OpenOfficeImpress, "OpenOffice Impress", true},
        {OpenOfficeCalc, "OpenOffice Calc", true},
        {PlainText, "Text", true},
    };
    for (const auto& item : items)
        if (item.offered)
            m_typeBox->addItem(QString::fromLatin1(item.text), QVariant::fromValue(qint32(item.type)));
    m_typeBox->setMaxVisibleItems(15);
    m_typeBox->setMinimumWidth(GetUIScaledSize(350));
    grid->addWidget(new Label(QStringLiteral("Convert to:"), this), 1, 0);
    grid->addWidget(m_typeBox, 1, 1);
    grid->addWidget(
        new Label(QStringLiteral("Enter Characters Seen Below and Click \"Convert\" to Begin Batch Conversion:"), this), 2,
        0, 1, 3);
    auto* codeRow = new QHBoxLayout;
    codeRow->setSpacing(GetUIScaledSize(10));
    m_codeWidget = new CodeWidget(this);
    m_codeWidget->setFixedHeight(GetUIScaledSize(22));
    m_codeWidget->SetText(m_code);
    m_codeEntry = new LineEdit(this);
    m_codeEntry->setAlignment(Qt::AlignHCenter);
    m_codeEntry->setMaxLength(s_codeLength);
    connect(m_codeEntry, &QLineEdit::textChanged, this, &BatchConversionDialog::UpdateConvertButton);
    codeRow->addWidget(m_codeWidget);
    codeRow->addWidget(m_codeEntry);
    codeRow->addWidget(new Label(QStringLiteral("(case insensitive)"), this));
    grid->addLayout(codeRow, 3, 1);
    m_mainLayout->addLayout(grid);

    m_convertButton = new FooterButton(QStringLiteral("Con&vert"), this);
    m_cancelButton = new FooterButton(QStringLiteral("&Cancel"), this);
    m_convertButton->setEnabled(false);
    connect(m_convertButton, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, m_convertButton, m_cancelButton);
    m_addButton->setFocus();
    m_convertButton->setDefault(true);
}

BatchConversionDialog::~BatchConversionDialog() = default;

void BatchConversionDialog::GenerateCode()
{
    // Drawn from the system-seeded generator: two dialogs of one second
    // differ.
    m_code.clear();
    QRandomGenerator* generator = QRandomGenerator::global();
    for (int i = 0; i < s_codeLength; ++i)
        m_code.append(s_codeChars.at(int(generator->bounded(quint32(s_codeChars.size())))));
}

BatchConversionDialog::ConversionType BatchConversionDialog::GetConversionType() const
{
    return ConversionType(m_typeBox->currentData().toInt());
}

QString BatchConversionDialog::GetOutputDir() const
{
    return m_outputFolder->text();
}

QStringList BatchConversionDialog::GetFileList() const
{
    QStringList files;
    for (int i = 0; i < m_fileList->count(); ++i)
        files << m_fileList->item(i)->text();
    return files;
}

void BatchConversionDialog::OnAddButtonClicked()
{
    const QStringList chosen = FileDialog::GetOpenFilesDialog(
        this, QStringLiteral("All Supported Files (*.pdf *.txt);;PDF Files (*.pdf);;Text Files (*.txt)"));
    for (const QString& path : chosen) {
        bool known = false;
        for (int i = 0; i < m_fileList->count() && !known; ++i)
            known = m_fileList->item(i)->text().compare(path, Qt::CaseInsensitive) == 0;
        if (!known)
            m_fileList->addItem(path);
    }
    UpdateConvertButton();
}

void BatchConversionDialog::OnRemoveButtonClicked()
{
    for (QListWidgetItem* item : m_fileList->selectedItems())
        delete m_fileList->takeItem(m_fileList->row(item));
    UpdateConvertButton();
}

void BatchConversionDialog::OnBrowseButtonClicked()
{
    const QString folder = FileDialog::GetDirectoryDialog(this);
    if (!folder.isEmpty())
        m_outputFolder->setText(folder);
    UpdateConvertButton();
}

void BatchConversionDialog::UpdateConvertButton()
{
    const bool ready = m_fileList->count() > 0 && !m_outputFolder->text().isEmpty() &&
                       m_codeWidget->GetText().compare(m_codeEntry->text(), Qt::CaseInsensitive) == 0;
    m_convertButton->setEnabled(ready);
    if (ready)
        m_convertButton->setFocus();
}

} // namespace KWB
} // namespace Corvanta
