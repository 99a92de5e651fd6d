#include "KWB/Token_Editing/ContentAndLayoutPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

#include <limits>

namespace Corvanta {
namespace KWB {

ContentAndLayoutPanel::ContentAndLayoutPanel(QWidget* parent)
    : QWidget(parent), m_fonts(new QComboBox(this)), m_sizes(new QComboBox(this)),
      m_bold(new QCheckBox(tr("Bold"), this)), m_italic(new QCheckBox(tr("Italic"), this)),
      m_underline(new QCheckBox(tr("Underline"), this))
{
    auto* layout = new QFormLayout(this);
    layout->addRow(tr("Font"), m_fonts);
    layout->addRow(tr("Size"), m_sizes);
    layout->addRow(m_bold);
    layout->addRow(m_italic);
    layout->addRow(m_underline);
    const char* names[7] = {"Translation X", "Translation Y", "Scale X", "Scale Y", "Skew X", "Skew Y", "Rotation"};
    for (int i = 0; i < 7; ++i) {
        m_fields[i] = new QDoubleSpinBox(this);
        m_fields[i]->setDecimals(3);
        m_fields[i]->setRange(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        m_fields[i]->setValue(i == 2 || i == 3 ? 1.0 : 0.0);
        layout->addRow(tr(names[i]), m_fields[i]);
    }
}

ContentAndLayoutPanel::~ContentAndLayoutPanel() = default;

void ContentAndLayoutPanel::SetFontNames(QStringList& names)
{
    m_fonts->clear();
    m_fonts->addItems(names);
}

void ContentAndLayoutPanel::ClearFontNames()
{
    m_fonts->clear();
}

void ContentAndLayoutPanel::AddFont(QString& family)
{
    int at = m_fonts->findText(family);
    if (at < 0) {
        m_fonts->addItem(family);
        at = m_fonts->count() - 1;
    }
    m_fonts->setCurrentIndex(at);
}

void ContentAndLayoutPanel::AddFontSize(double size)
{
    const QString text = QString::number(size);
    int at = m_sizes->findText(text);
    if (at < 0) {
        m_sizes->addItem(text, size);
        at = m_sizes->count() - 1;
    }
    m_sizes->setCurrentIndex(at);
}

void ContentAndLayoutPanel::SetBold(bool on)
{
    m_bold->setChecked(on);
}

void ContentAndLayoutPanel::SetItalic(bool on)
{
    m_italic->setChecked(on);
}

void ContentAndLayoutPanel::SetUnderline(bool on)
{
    m_underline->setChecked(on);
}

QStringList ContentAndLayoutPanel::GetFontNames() const
{
    QStringList names;
    for (int i = 0; i < m_fonts->count(); ++i)
        names << m_fonts->itemText(i);
    return names;
}

QString ContentAndLayoutPanel::GetCurrentFont() const
{
    return m_fonts->currentText();
}

double ContentAndLayoutPanel::GetCurrentFontSize() const
{
    return m_sizes->currentText().toDouble();
}

bool ContentAndLayoutPanel::IsBold() const
{
    return m_bold->isChecked();
}

bool ContentAndLayoutPanel::IsItalic() const
{
    return m_italic->isChecked();
}

bool ContentAndLayoutPanel::IsUnderline() const
{
    return m_underline->isChecked();
}

double ContentAndLayoutPanel::GetTokenTranslationX() const
{
    return m_fields[0]->value();
}
double ContentAndLayoutPanel::GetTokenTranslationY() const
{
    return m_fields[1]->value();
}
double ContentAndLayoutPanel::GetTokenScaleX() const
{
    return m_fields[2]->value();
}
double ContentAndLayoutPanel::GetTokenScaleY() const
{
    return m_fields[3]->value();
}
double ContentAndLayoutPanel::GetTokenSkewX() const
{
    return m_fields[4]->value();
}
double ContentAndLayoutPanel::GetTokenSkewY() const
{
    return m_fields[5]->value();
}
double ContentAndLayoutPanel::GetTokenRotation() const
{
    return m_fields[6]->value();
}

QDoubleSpinBox* ContentAndLayoutPanel::GetTransformField(int index) const
{
    return index >= 0 && index < 7 ? m_fields[index] : nullptr;
}

} // namespace KWB
} // namespace Corvanta
