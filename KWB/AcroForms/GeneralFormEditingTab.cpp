/*
 * Builds the page of general field settings and works out what the user changed on it.
 * SetInitialValues fills the widgets and keeps the same values in members as a baseline, and
 * CheckForChange later compares the widgets with that baseline and puts only the differences into
 * the map. It therefore has to run after SetInitialValues; before that it compares with the
 * members' defaults.
 */
#include "KWB/AcroForms/GeneralFormEditingTab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

PropertiesGroupBox::PropertiesGroupBox(QWidget* parent) : QGroupBox(parent)
{
    m_visibility = new QComboBox(this);
    const QString visible = tr("Visible");
    // The order of the two entries matters: index 0 is visible and index 1 hidden, and both
    // SetInitialValues and CheckForChange work by index, not by the translated text.
    const QString hidden = tr("Hidden");
    m_visibility->addItem(visible);
    m_visibility->addItem(hidden);
    // Room for the longer label plus five characters: with "Visible" (7) and "Hidden" (6) that is
    // 12.
    m_visibility->setMinimumContentsLength(qMax(visible.size(), hidden.size()) + 5);
    m_orientation = new QComboBox(this);
    // These texts are not translated because SetInitialValues looks the orientation up by its
    // exact text.
    for (const char* degrees : {"0", "90", "180", "270"})
        m_orientation->addItem(QString::fromLatin1(degrees));
    m_orientation->setMinimumContentsLength(5);
    m_orientation->setEnabled(false);
    m_readOnly = new QCheckBox(tr("Read Only"), this);
    m_required = new QCheckBox(tr("Required"), this);

    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(10);
    grid->addWidget(new QLabel(tr("Form Field:"), this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(m_visibility, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QWidget(this), 0, 2);
    grid->addWidget(m_readOnly, 0, 3, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QLabel(tr("Orientation:"), this), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    auto* orientationRow = new QHBoxLayout;
    orientationRow->addWidget(m_orientation);
    orientationRow->addSpacing(7);
    orientationRow->addWidget(new QLabel(tr("degrees"), this));
    grid->addLayout(orientationRow, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(new QWidget(this), 1, 2);
    grid->addWidget(m_required, 1, 3, Qt::AlignLeft | Qt::AlignVCenter);
}

GeneralFormEditingTab::GeneralFormEditingTab(QWidget* parent) : QWidget(parent)
{
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setMinimumWidth(200);
    m_toolTipEdit = new QLineEdit(this);
    m_toolTipEdit->setMinimumWidth(200);
    m_nameLabel = new QLabel(tr("Name"), this);
    m_toolTipLabel = new QLabel(QStringLiteral("Tooltip"), this);
    m_properties = new PropertiesGroupBox(this);

    // Created without a parent because it is nested in the vertical layout below, which is the one
    // installed on the page.
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(10);
    grid->addWidget(m_nameLabel, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_nameEdit, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_toolTipLabel, 1, 0, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(m_toolTipEdit, 1, 1, Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->setAlignment(grid, Qt::AlignLeft);
    layout->addSpacing(20);
    layout->addWidget(m_properties);
    adjustSize();
}

GeneralFormEditingTab::~GeneralFormEditingTab() = default;

void GeneralFormEditingTab::SetInitialValues(bool readOnly, bool required, bool visibility, QString name,
                                             QString toolTip, QString orientation)
{
    m_readOnly = readOnly;
    m_required = required;
    m_visibility = visibility;
    m_name = name;
    m_toolTip = toolTip;
    m_orientation = orientation;
    m_properties->GetReadOnlyBox()->setChecked(readOnly);
    m_properties->GetRequiredBox()->setChecked(required);
    m_nameEdit->setText(name);
    m_toolTipEdit->setText(toolTip);
    // True means hidden and selects index 1.
    m_properties->GetVisibilityBox()->setCurrentIndex(visibility ? 1 : 0);
    // An orientation that is not in the list, such as "45", gives -1 and the box keeps the entry
    // it had.
    const int orientationIndex = m_properties->GetOrientationBox()->findText(orientation, Qt::MatchExactly |
                                                                                              Qt::MatchCaseSensitive);
    if (orientationIndex >= 0)
        m_properties->GetOrientationBox()->setCurrentIndex(orientationIndex);
}

// Adds a key only where widget and baseline differ, so a name edited and then typed back leaves no
// entry. The baseline is not moved forward: a second call reports the same changes again.
// Orientation is left out, since its box is disabled.
void GeneralFormEditingTab::CheckForChange(QMap<QString, QVariant>& changes)
{
    const bool readOnly = m_properties->GetReadOnlyBox()->isChecked();
    if (readOnly != m_readOnly)
        changes.insert(QStringLiteral("ReadOnly"), readOnly);
    const bool required = m_properties->GetRequiredBox()->isChecked();
    if (required != m_required)
        changes.insert(QStringLiteral("Required"), required);
    if (m_nameEdit->text() != m_name)
        changes.insert(QStringLiteral("Name"), m_nameEdit->text());
    if (m_toolTipEdit->text() != m_toolTip)
        changes.insert(QStringLiteral("ToolTip"), m_toolTipEdit->text());
    const bool hidden = m_properties->GetVisibilityBox()->currentIndex() != 0;
    if (hidden != m_visibility)
        changes.insert(QStringLiteral("Visibility"), hidden);
}

} // namespace KWB
} // namespace Corvanta
