#include "KWB/AcroForms/FormPropertiesEditingDialog.h"

#include "KWB/AcroForms/AppearanceFormEditingTab.h"
#include "KWB/AcroForms/ButtonFormFieldTabs.h"
#include "KWB/AcroForms/ChoiceFormFieldOptionTabs.h"
#include "KWB/AcroForms/FormFieldOptionTabs.h"
#include "KWB/AcroForms/GeneralFormEditingTab.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// The tab bar's height over the current page.
constexpr int kTabBarHeight = 28;

void FitToCurrentPage(QTabWidget* tabs)
{
    QWidget* page = tabs->currentWidget();
    if (!page)
        return;
    page->adjustSize();
    tabs->setFixedSize(page->width(), page->height() + kTabBarHeight);
    tabs->updateGeometry();
}

} // namespace

FormPropertyTabWidget::FormPropertyTabWidget(QWidget* parent) : QTabWidget(parent)
{
    MakeUpdateConnection();
}

void FormPropertyTabWidget::MakeUpdateConnection()
{
    if (!m_update)
        m_update = connect(this, &QTabWidget::currentChanged, this, &FormPropertyTabWidget::UpdateGeometry);
}

void FormPropertyTabWidget::DisconnectUpdateConnection()
{
    disconnect(m_update);
    m_update = QMetaObject::Connection();
}

void FormPropertyTabWidget::UpdateGeometry()
{
    FitToCurrentPage(this);
    if (QWidget* window = this->window())
        if (window->layout())
            window->layout()->activate();
}

QSize FormPropertyTabWidget::sizeHint() const
{
    return currentWidget() ? currentWidget()->sizeHint() : QSize(-1, -1);
}

FormPropertiesEditingDialog::FormPropertiesEditingDialog(QWidget* parent) : QDialog(parent)
{
    m_general = new GeneralFormEditingTab(this);
    m_appearance = new AppearanceFormEditingTab(this);
    m_text = new TextFormFieldOptionsTab(this);
    m_check = new CheckFormFieldOptionTab(this);
    m_radio = new RadioFormFieldOptionTab(this);
    m_listBox = new ListBoxFormFieldOptionTab(this);
    m_dropDown = new DropDownFormFieldOptionTab(this);
    m_buttonActions = new ButtonFormFieldActionsTab(this);
    m_buttonOption = new ButtonFormFieldOptionTab(this);
    for (QWidget* page : std::initializer_list<QWidget*>{m_general, m_appearance, m_text, m_check, m_radio,
                                                         m_listBox, m_dropDown, m_buttonActions, m_buttonOption})
        page->hide(); // shown only inside the tab widget
    m_tabs = new FormPropertyTabWidget(this);
    m_locked = new QCheckBox(tr("Locked"), this);
    m_close = new QPushButton(tr("Close"), this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    auto* row = new QHBoxLayout;
    row->addWidget(m_locked);
    row->addStretch();
    row->addWidget(m_close);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_locked, &QCheckBox::toggled, this, &FormPropertiesEditingDialog::LockEditing);
}

FormPropertiesEditingDialog::~FormPropertiesEditingDialog() = default;

QWidget* FormPropertiesEditingDialog::TemplateFollower(FormFieldsTypes type) const
{
    switch (type) {
    case FF_TEXT:
        return m_text;
    case FF_COMBO_BOX:
        return m_dropDown;
    case FF_LIST_BOX:
        return m_listBox;
    default:
        return nullptr;
    }
}

void FormPropertiesEditingDialog::SetProperties(QMap<QString, QVariant>& properties, FormFieldsTypes type)
{
    auto value = [&properties](const char* key) { return properties.value(QLatin1String(key)); };
    switch (type) {
    case FF_TEXT:
        m_text->SetInitialValues(value("MultilineText").toBool(), value("Scrolltext").toBool(), false,
                                 value("Password").toBool(), 0, value("Text").toString());
        setWindowTitle(tr("Text Fields Properties"));
        break;
    case FF_CHECK_BOX:
        m_check->SetInitialValues(value("CheckBoxChecked").toBool(), value("CheckBoxExportedValue").toString());
        setWindowTitle(tr("Check Box Properties"));
        break;
    case FF_RADIO_BUTTON:
        m_radio->SetInitialValues(value("RadioChecked").toBool(), value("RadioUnison").toBool(),
                                  value("RadioNoToggleOff").toBool());
        setWindowTitle(tr("Radio Button Properties"));
        break;
    case FF_PUSH_BUTTON:
        m_buttonOption->SetInitialValues(value("ButtonDownCaption").toString(),
                                         value("ButtonNormalCaption").toString());
        setWindowTitle(tr("Button Properties"));
        break;
    case FF_COMBO_BOX:
        m_dropDown->SetInitialValues(value("EditComboBox").toBool(), value("SortComboBox").toBool(),
                                     value("ComboBoxSelection").toString(),
                                     value("ComboBoxExportedValues").toStringList(),
                                     value("ComboBoxItems").toStringList());
        setWindowTitle(tr("Combo Box Properties"));
        break;
    case FF_LIST_BOX:
        m_listBox->SetInitialValues(value("Multiselection").toBool(), value("SortListBox").toBool(),
                                    value("ListBoxSelection").toStringList(),
                                    value("ListBoxExportedValues").toStringList(),
                                    value("ListBoxItems").toStringList());
        setWindowTitle(tr("List Box Properties"));
        break;
    default:
        break;
    }
    // The option page follows the template the Appearance page takes now.
    disconnect(m_templateConnection);
    m_templateConnection = QMetaObject::Connection();
    if (type == FF_TEXT)
        m_templateConnection = connect(m_appearance, &AppearanceFormEditingTab::DodGraphicsTemplateApplied, m_text,
                                       &TextFormFieldOptionsTab::EnableAllWidgets);
    else if (type == FF_COMBO_BOX || type == FF_LIST_BOX)
        m_templateConnection =
            connect(m_appearance, &AppearanceFormEditingTab::DodGraphicsTemplateApplied,
                    static_cast<ChoiceFormFieldOptionTab*>(TemplateFollower(type)),
                    &ChoiceFormFieldOptionTab::EnableAllWidgets);

    bool templateOk = false;
    const unsigned int graphicsTemplate = value("GraphicsTemplates").toUInt(&templateOk);
    const QColor color = value("TextColor").value<QColor>();
    bool sizeOk = false;
    const float size = value("TextSize").toFloat(&sizeOk);
    if (templateOk && (sizeOk || size == 0) && color.isValid())
        m_appearance->SetInitialValues(static_cast<AcroFormField::GraphicsTemplates>(graphicsTemplate),
                                       static_cast<double>(sizeOk ? size : 0), color);

    m_general->SetInitialValues(value("ReadOnly").toBool(), value("Required").toBool(), value("Visibility").toBool(),
                                value("Name").toString(), value("ToolTip").toString(),
                                value("Orientation").toString());
}

int FormPropertiesEditingDialog::Exec(FormFieldsTypes type)
{
    AddCorrespondingTabs(type);
    return exec();
}

void FormPropertiesEditingDialog::AddCorrespondingTabs(FormFieldsTypes type)
{
    m_type = type;
    m_tabs->DisconnectUpdateConnection();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    const QString options = tr("Options");
    switch (type) {
    case FF_TEXT:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_text, options);
        break;
    case FF_CHECK_BOX:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_check, options);
        break;
    case FF_RADIO_BUTTON:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_radio, options);
        break;
    case FF_PUSH_BUTTON:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_buttonOption, tr("Option"));
        m_tabs->addTab(m_buttonActions, tr("Actions"));
        break;
    case FF_COMBO_BOX:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_dropDown, options);
        break;
    case FF_LIST_BOX:
        m_tabs->addTab(m_general, tr("General"));
        m_tabs->addTab(m_appearance, tr("Appearance"));
        m_tabs->addTab(m_listBox, options);
        break;
    default:
        break; // no page: nothing to show
    }
    if (m_tabs->count() > 0) {
        m_tabs->setCurrentIndex(0);
        FitToCurrentPage(m_tabs);
    }
    m_tabs->MakeUpdateConnection();
}

void FormPropertiesEditingDialog::CheckForChanges(QMap<QString, QVariant>& changes, FormFieldsTypes type)
{
    m_appearance->CheckForChange(changes);
    m_general->CheckForChange(changes);
    if (TemplateFollower(type)) {
        disconnect(m_templateConnection);
        m_templateConnection = QMetaObject::Connection();
    }
    switch (type) {
    case FF_TEXT:
        m_text->CheckForChange(changes);
        break;
    case FF_CHECK_BOX:
        m_check->CheckForChange(changes);
        break;
    case FF_RADIO_BUTTON:
        m_radio->CheckForChange(changes);
        break;
    case FF_PUSH_BUTTON:
        m_buttonOption->CheckForChange(changes);
        break;
    case FF_COMBO_BOX:
        m_dropDown->CheckForChange(changes);
        break;
    case FF_LIST_BOX:
        m_listBox->CheckForChange(changes);
        break;
    default:
        break;
    }
}

void FormPropertiesEditingDialog::LockEditing(bool locked)
{
    m_general->setEnabled(!locked);
    m_appearance->setEnabled(!locked);
    QWidget* third = nullptr;
    switch (m_type) {
    case FF_TEXT:
        third = m_text;
        break;
    case FF_CHECK_BOX:
        third = m_check;
        break;
    case FF_RADIO_BUTTON:
        third = m_radio;
        break;
    case FF_PUSH_BUTTON:
        third = m_buttonActions;
        break;
    case FF_COMBO_BOX:
        third = m_dropDown;
        break;
    case FF_LIST_BOX:
        third = m_listBox;
        break;
    default:
        break;
    }
    if (third)
        third->setEnabled(!locked);
}

QSize FormPropertiesEditingDialog::sizeHint() const
{
    return m_tabs->count() == 0 ? QSize(-1, -1) : m_tabs->sizeHint();
}

} // namespace KWB
} // namespace Corvanta
