#include "KWB/Conversion/BasicConversionDialog.h"

#include "KWB/Options/Model/ConversionOptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

BasicConversionDialog::BasicConversionDialog(const char* helpPage, QWidget* parent)
    : Dialog(helpPage, parent), m_cancelButton(new FooterButton(tr("&Cancel"), this)), m_cells(new QHBoxLayout) {
    setModal(true);
    m_cells->setSpacing(GetUIScaledSize(10));
    m_mainLayout->addLayout(m_cells);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    FinishLayout(nullptr, m_cancelButton);
}

BasicConversionDialog::~BasicConversionDialog() = default;

void BasicConversionDialog::AddConversionOption(ConversionDialogCellWidget::DialogOption option) {
    using Cell = ConversionDialogCellWidget;
    if (option < Cell::AutomaticExel || option > Cell::OpenOfficeCalc)
        return;
    Cell* cell = Cell::Create(option, this);
    if (!cell)
        return;
    QPushButton* button = cell->GetButton();
    m_options.insert(button, option);
    connect(button, &QPushButton::clicked, this, &BasicConversionDialog::OnOptionButtonClicked);
    m_cells->addWidget(cell);
    switch (option) {
    case Cell::AutomaticExel:
    case Cell::PerDocExel:
    case Cell::StandardWord:
    case Cell::FrameWord:
    case Cell::StandardPublisher:
        m_initialFocus = button;
        break;
    case Cell::ParagraphPublisher:
    case Cell::TokenPublisher:
    case Cell::OpenOfficeWriter:
    case Cell::OpenOfficeImpress:
    case Cell::OpenOfficeCalc:
        m_initialFocus = m_cancelButton;
        break;
    case Cell::TextWord:
        if (ConversionOptions::GetInstance()->GetMSWordFormat() == MSWordFormat2007)
            button->setEnabled(false);
        break;
    default:
        break;
    }
}

void BasicConversionDialog::OnOptionButtonClicked() {
    auto* button = qobject_cast<QPushButton*>(sender());
    auto it = m_options.constFind(button);
    if (it == m_options.constEnd())
        return;
    m_selected = it.value();
    accept();
}

BasicConversionDialog* BasicConversionDialog::Create(
    const char* helpPage, const QString& title,
    std::initializer_list<ConversionDialogCellWidget::DialogOption> options, QWidget* parent) {
    auto* dialog = new BasicConversionDialog(helpPage, parent);
    dialog->setWindowTitle(title);
    for (auto option : options)
        dialog->AddConversionOption(option);
    return dialog;
}

BasicConversionDialog* BasicConversionDialog::CreateFirstExcelDialog(QWidget* parent) {
    return Create("File-Convert2Excel.htm", tr("Convert to Excel"),
                  {ConversionDialogCellWidget::AutomaticExel, ConversionDialogCellWidget::CustomExel}, parent);
}

BasicConversionDialog* BasicConversionDialog::CreateSecondExcelDialog(QWidget* parent) {
    return Create(nullptr, tr("Convert to Excel"),
                  {ConversionDialogCellWidget::PerDocExel, ConversionDialogCellWidget::PerPageExel}, parent);
}

BasicConversionDialog* BasicConversionDialog::CreateFirstWordDialog(QWidget* parent) {
    return Create(nullptr, tr("Convert to Word"),
                  {ConversionDialogCellWidget::StandardWord, ConversionDialogCellWidget::CustomWord}, parent);
}

BasicConversionDialog* BasicConversionDialog::CreateSecondWordDialog(QWidget* parent) {
    return Create(nullptr, tr("Convert to Word"),
                  {ConversionDialogCellWidget::FrameWord, ConversionDialogCellWidget::TextWord}, parent);
}

BasicConversionDialog* BasicConversionDialog::CreateFirstPublisherDialog(QWidget* parent) {
    return Create("File-Convert2Publisher.htm", tr("Convert to Publisher"),
                  {ConversionDialogCellWidget::StandardPublisher, ConversionDialogCellWidget::CustomPublisher},
                  parent);
}

BasicConversionDialog* BasicConversionDialog::CreateSecondPublisherDialog(QWidget* parent) {
    return Create("File-Convert2Publisher.htm", tr("Convert to Publisher"),
                  {ConversionDialogCellWidget::ParagraphPublisher, ConversionDialogCellWidget::TokenPublisher},
                  parent);
}

BasicConversionDialog* BasicConversionDialog::CreateOpenOfficeDialog(QWidget* parent) {
    return Create("File-Convert2OpenOffice.htm", tr("Convert to OpenOffice"),
                  {ConversionDialogCellWidget::OpenOfficeCalc, ConversionDialogCellWidget::OpenOfficeWriter,
                   ConversionDialogCellWidget::OpenOfficeImpress},
                  parent);
}

} // namespace KWB
} // namespace Corvanta
