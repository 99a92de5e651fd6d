/*
 * Lets the user choose what happens around a created PDF: progress display, follow-up action,
 * target folder and name, and the handling of an existing file. The tab and its nested group box
 * share one PDFCreationOptions record, and the tab's LoadSettings and SaveSettings call the group
 * box's, so the owner deals with the tab alone. Enumerated choices are tied to controls by number,
 * as combo box index or button id, or by explicit branches. Nothing here writes to PCROptions.
 */
#include "KWB/PDFCreation/PDFCreationOutputTabWidget.h"

#include "KWB/Dialogs/FileDialog.h"
#include "KWB/PDFCreation/Model/PDFCreationOptions.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/CheckBox.h"
#include "KWB/Widgets/ComboBox.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/Label.h"
#include "KWB/Widgets/LineEdit.h"
#include "KWB/Widgets/RadioButton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

// The radio buttons get the group box as parent, which makes them exclusive among themselves and
// keeps them apart from the radio buttons of the surrounding tab. The record is kept by reference
// and must outlive the box.
CreationOutputPDFNameGroupBox::CreationOutputPDFNameGroupBox(const QString& title, PCROptions& options,
                                                             PDFCreationOptions& creationOptions, QWidget* parent)
    : GroupBox(title, parent), m_options(options), m_creationOptions(creationOptions),
      m_defaultRadioButton(NamedCreationControl(new RadioButton(tr("Use Default Location and File Name"), this),
                                                "defaultNameRadioButton")),
      m_lastLocationRadioButton(NamedCreationControl(
          new RadioButton(tr("Use Location of the Last Created PDF and Default File Name"), this),
          "lastLocationRadioButton")),
      m_lastLocationAndNameRadioButton(NamedCreationControl(
          new RadioButton(tr("Use Location and File Name of the Last Created PDF"), this),
          "lastLocationAndNameRadioButton")),
      m_folderEdit(NamedCreationControl(new LineEdit(this), "outputFolderEdit")),
      m_browseButton(NamedCreationControl(new StandardButton(tr("Browse..."), this), "browseButton"))
{
    m_folderEdit->setMinimumWidth(GetUIScaledSize(250));
    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_defaultRadioButton);
    column->addWidget(m_lastLocationRadioButton);
    column->addWidget(m_lastLocationAndNameRadioButton);
    auto* row = new QHBoxLayout();
    row->setSpacing(GetUIScaledSize(10));
    row->addWidget(new Label(tr("Default Location:")));
    row->addWidget(m_folderEdit);
    row->addWidget(m_browseButton);
    column->addLayout(row);
    column->addStretch();
    setLayout(column);
    connect(m_browseButton, &QPushButton::clicked, this, &CreationOutputPDFNameGroupBox::BrowseButtonClicked);
}

CreationOutputPDFNameGroupBox::~CreationOutputPDFNameGroupBox() = default;

// Selects the button by named value, so the order of the buttons on screen need not follow the
// enumeration. A value outside the three cases leaves the selection as it was; a new enumerator
// needs a case here and a branch in SaveSettings.
void CreationOutputPDFNameGroupBox::LoadSettings()
{
    switch (m_creationOptions.GetDefaultFileName()) {
    case PDFCreationOptions::DefaultLocationAndName:
        m_defaultRadioButton->setChecked(true);
        break;
    case PDFCreationOptions::LastLocationAndName:
        m_lastLocationAndNameRadioButton->setChecked(true);
        break;
    case PDFCreationOptions::LastLocationDefaultName:
        m_lastLocationRadioButton->setChecked(true);
        break;
    }
    m_folderEdit->setText(m_creationOptions.GetOutputDirPath());
}

// The last branch also applies when no button is checked, as before the first LoadSettings; the
// record then gets LastLocationAndName. The folder is stored whichever button is selected, so it
// is kept while another choice is active.
void CreationOutputPDFNameGroupBox::SaveSettings()
{
    if (m_defaultRadioButton->isChecked())
        m_creationOptions.SetDefaultFileName(PDFCreationOptions::DefaultLocationAndName);
    else if (m_lastLocationRadioButton->isChecked())
        m_creationOptions.SetDefaultFileName(PDFCreationOptions::LastLocationDefaultName);
    else
        m_creationOptions.SetDefaultFileName(PDFCreationOptions::LastLocationAndName);
    m_creationOptions.SetOutputDirPath(m_folderEdit->text());
}

// Starts from the folder now in the edit, which may not be saved yet. An empty result means that
// no folder was chosen, and the old text stays. A chosen folder goes into the edit only; the
// record gets it with the next SaveSettings.
void CreationOutputPDFNameGroupBox::BrowseButtonClicked()
{
    const QString folder = FileDialog::GetDirectoryDialog(this, m_folderEdit->text());
    if (!folder.isEmpty())
        m_folderEdit->setText(folder);
}

PDFCreationOutputTabWidget::PDFCreationOutputTabWidget(PCROptions& options, PDFCreationOptions& creationOptions,
                                                       QWidget* parent)
    : PDFCreationOptionsDialogTabWidget(options, creationOptions, parent),
      m_showProgressCheckBox(
          NamedCreationControl(new CheckBox(tr("Show PDF Creation Progress")), "showProgressCheckBox")),
      m_openResultComboBox(NamedCreationControl(new ComboBox(), "openResultComboBox")),
      m_promptCheckBox(
          NamedCreationControl(new CheckBox(tr("Confirm Output PDF Location and File Name")), "promptCheckBox")),
      m_nameGroupBox(new CreationOutputPDFNameGroupBox(tr("Initial Output PDF Location and File Name"), options,
                                                       creationOptions)),
      m_replaceRadioButton(NamedCreationControl(new RadioButton(tr("Replace")), "replaceRadioButton")),
      m_askRadioButton(NamedCreationControl(new RadioButton(tr("Ask for Action")), "askRadioButton")),
      m_alterRadioButton(NamedCreationControl(new RadioButton(tr("Automatically Alter the Output PDF File Name")),
                                              "alterRadioButton")),
      m_replaceGroup(new QButtonGroup(this))
{
    // The position of an entry is its stored value: LoadSettings uses the OpenResultAction as
    // index and SaveSettings casts the index back. Choosing the second entry, index 1, stores
    // OpenResultAction(1). Entries must therefore keep the order of the enumeration, and a new one
    // needs its enumerator at the same position.
    m_openResultComboBox->addItems({tr("Open in Folivex"), tr("Open in Default PDF Reader"),
                                    tr("Open Containing Folder"), tr("Do Nothing")});
    m_openResultComboBox->setEditable(false);
    m_openResultComboBox->setMinimumWidth(GetUIScaledSize(200));
    m_openResultComboBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    // The selection until LoadSettings runs, and the one that remains if the first stored action
    // loaded is out of range.
    m_openResultComboBox->setCurrentIndex(PDFCreationOptions::DoNothing);
    // Makes the surrounding layout use the box's full rectangle instead of the style's adjusted
    // item rectangle, which can differ on some platforms.
    m_nameGroupBox->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    m_replaceGroup->setExclusive(true);
    // The enumerators serve as button ids, so LoadSettings can find the button for a stored action
    // without a switch. The group does not own the buttons; they become children of the tab
    // through setLayout, while the group itself was created as its child.
    m_replaceGroup->addButton(m_replaceRadioButton, PDFCreationOptions::Replace);
    m_replaceGroup->addButton(m_askRadioButton, PDFCreationOptions::AskForAction);
    m_replaceGroup->addButton(m_alterRadioButton, PDFCreationOptions::AlterFileName);

    auto* column = new QVBoxLayout();
    column->setSpacing(GetUIScaledSize(10));
    column->addWidget(m_showProgressCheckBox);
    auto* resultRow = new QHBoxLayout();
    resultRow->setSpacing(GetUIScaledSize(10));
    resultRow->addWidget(new Label(tr("When PDF Is Created:")));
    resultRow->addWidget(m_openResultComboBox);
    column->addLayout(resultRow);
    column->addWidget(m_promptCheckBox);
    column->addWidget(m_nameGroupBox);
    column->addWidget(new Label(tr("If a File With the Same Location and File Name Already Exists Then:")));
    auto* replaceRow = new QHBoxLayout();
    replaceRow->setSpacing(GetUIScaledSize(10));
    // Indents the three choices below the label they belong to.
    replaceRow->addSpacing(GetUIScaledSize(10));
    auto* radios = new QVBoxLayout();
    radios->setSpacing(GetUIScaledSize(10));
    radios->addWidget(m_replaceRadioButton);
    radios->addWidget(m_askRadioButton);
    radios->addWidget(m_alterRadioButton);
    radios->addStretch();
    replaceRow->addLayout(radios);
    replaceRow->addStretch();
    column->addLayout(replaceRow);
    column->addStretch();
    setLayout(column);
}

PDFCreationOutputTabWidget::~PDFCreationOutputTabWidget() = default;

void PDFCreationOutputTabWidget::LoadSettings()
{
    m_showProgressCheckBox->setChecked(m_creationOptions.GetShowProgress());
    const int action = m_creationOptions.GetOpenResultAction();
    // The list has four entries, so 0 to 3 are accepted. With -1 or 4 the current selection stays,
    // whereas passing -1 on would leave the combo box empty.
    if (action >= 0 && action < m_openResultComboBox->count())
        m_openResultComboBox->setCurrentIndex(action);
    m_promptCheckBox->setChecked(m_creationOptions.GetPromptDestination());
    m_nameGroupBox->LoadSettings();
    // The lookup gives null for an id that no button has, so an unknown stored action leaves the
    // selection unchanged.
    if (QAbstractButton* button = m_replaceGroup->button(m_creationOptions.GetReplaceExistingAction()))
        button->setChecked(true);
}

void PDFCreationOutputTabWidget::SaveSettings()
{
    m_creationOptions.SetShowProgress(m_showProgressCheckBox->isChecked());
    const int action = m_openResultComboBox->currentIndex();
    // The index is -1 when nothing is selected; the record then keeps its previous action instead
    // of getting a value outside the list.
    if (action >= 0)
        m_creationOptions.SetOpenResultAction(PDFCreationOptions::OpenResultAction(action));
    m_creationOptions.SetPromptDestination(m_promptCheckBox->isChecked());
    // The group box writes its choice and folder into the same record, so the tab's owner needs no
    // separate call.
    m_nameGroupBox->SaveSettings();
    // Replace is stored only when its button is checked. With no button checked the last branch
    // applies and stores AlterFileName, so a missing choice does not turn into replacing files.
    if (m_replaceRadioButton->isChecked())
        m_creationOptions.SetReplaceExistingAction(PDFCreationOptions::Replace);
    else if (m_askRadioButton->isChecked())
        m_creationOptions.SetReplaceExistingAction(PDFCreationOptions::AskForAction);
    else
        m_creationOptions.SetReplaceExistingAction(PDFCreationOptions::AlterFileName);
}

} // namespace KWB
} // namespace Corvanta
