/*
 * Moves values between the dialogs' widgets and the code that runs them, and records which ones
 * the user changed. Setters that write to a control with a change signal run inside
 * CommonFields::Setting, and the handlers connected by Track ignore signals that arrive meanwhile.
 * ShapeStyleFields shares that guard through its reference to the common fields, so those must
 * outlive it. Colours have no such signal: their change flags are raised in the pick methods,
 * after the user has chosen.
 */
#include "KWB/Annotations/Dialogs/OptionsDialogKit.h"

#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>

#include <climits>
#include <cmath>

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {

QIcon ColorIcon(const QColor& color)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(color);
    return QIcon(pixmap);
}

void ShowOpacity(QSlider* slider, QLineEdit* lineEdit, double opacity)
{
    const double percent = opacity * 100.0;
    // A NaN or an infinite opacity leaves the slider where it is. The whole
    // percents below the value, the product's rounding error forgiven (0.29
    // is 28.999... percent, and shows as 29).
    if (std::isfinite(percent))
        slider->setValue(int(std::trunc(percent + 1e-9)));
    // Written after the slider, because a slider move runs UpdateOpacityLineEdit, which puts the
    // whole percent into the edit. For 0.333 the text becomes 33 first and then 33.3.
    lineEdit->setText(QString::number(percent, 'g', 15));
}

int OpacityTextValue(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}

QValidator* NewOpacityValidator(QObject* parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^[0-9]{1,2}$|^100$")), parent);
}

QString DateText(const QDateTime& date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

bool PickColor(QWidget* parent, const QColor* preset, QColor& chosen)
{
    BasicColorPickDialog dialog(parent);
    if (preset)
        dialog.SetCurrentColor(*preset);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    chosen = dialog.SelectedColor();
    return true;
}

CommonFields::CommonFields(QAbstractButton* colorButton, QSlider* slider, QLineEdit* opacityEdit, QLineEdit* titleEdit,
                           QLineEdit* subjectEdit, QLabel* dateLabel)
    : m_colorButton(colorButton), m_slider(slider), m_opacityEdit(opacityEdit), m_titleEdit(titleEdit),
      m_subjectEdit(subjectEdit), m_dateLabel(dateLabel)
{
    m_dateLabel->setTextFormat(Qt::PlainText);
}

void CommonFields::Track(QObject* context)
{
    // The flag is only ever raised, so a slider dragged back to its first position still counts as
    // changed.
    QObject::connect(m_slider, &QSlider::valueChanged, context, [this] { m_opacityChanged |= !m_setting; });
    // textEdited comes from the user's editing and not from setText, so these three handlers need
    // no look at m_setting.
    QObject::connect(m_opacityEdit, &QLineEdit::textEdited, context, [this] { m_opacityTextEdited = true; });
    QObject::connect(m_titleEdit, &QLineEdit::textEdited, context, [this] { m_titleChanged = true; });
    QObject::connect(m_subjectEdit, &QLineEdit::textEdited, context, [this] { m_subjectChanged = true; });
}

void CommonFields::SetColor(const QColor& color)
{
    m_color = color;
    m_colorButton->setIcon(ColorIcon(color));
}

void CommonFields::SetOpacity(double opacity)
{
    Setting([&] { ShowOpacity(m_slider, m_opacityEdit, opacity); });
    // Drops an edit made before the setter. Otherwise the next editingFinished would read the
    // setter's text, and 33.3 is no integer, so the slider would jump to 0.
    m_opacityTextEdited = false;
}

double CommonFields::GetOpacity() const
{
    // Read from the slider, so the result is in whole hundredths: a set 0.333 comes back as 0.33.
    return m_slider->value() / 100.0;
}

void CommonFields::SetTitle(const QString& title)
{
    m_titleEdit->setText(title);
}

QString CommonFields::GetTitle() const
{
    return m_titleEdit->text();
}

void CommonFields::SetSubject(const QString& subject)
{
    m_subjectEdit->setText(subject);
}

QString CommonFields::GetSubject() const
{
    return m_subjectEdit->text();
}

void CommonFields::SetModificationDate(const QDateTime& date)
{
    m_dateLabel->setText(DateText(date));
}

void CommonFields::UpdateOpacityLineEdit(int value)
{
    m_opacityEdit->setText(QString::number(value));
}

void CommonFields::UpdateOpacitySlider()
{
    // editingFinished also comes when the edit merely loses the focus, with nothing typed.
    if (!m_opacityTextEdited)
        return;
    m_opacityTextEdited = false;
    m_slider->setValue(OpacityTextValue(m_opacityEdit->text()));
}

bool CommonFields::PickColor(QWidget* dialog, bool preset)
{
    QColor chosen;
    // The qualified name is needed, as the member PickColor hides the free function. A cancelled
    // dialog leaves both the colour and its flag alone.
    if (!OptionsDialogKit::PickColor(dialog, preset ? &m_color : nullptr, chosen))
        return false;
    SetColor(chosen);
    m_colorChanged = true;
    return true;
}

ShapeStyleFields::ShapeStyleFields(CommonFields& common, QComboBox* styles, QSpinBox* thickness,
                                   QAbstractButton* fillButton)
    : m_common(common), m_styles(styles), m_thickness(thickness), m_fillButton(fillButton)
{
    // AddDashStyle makes its pictures at the combo box's size, so the icon size is set to match.
    m_styles->setIconSize(m_styles->size());
    static const QVector<double> defaults[7] = {{1, 0},       {1, 2},        {3, 2},      {4, 3},
                                                {4, 2, 2, 2}, {4, 3, 16, 3}, {8, 4, 4, 4}};
    // The solid line comes first and so becomes the current entry of a list that starts empty.
    for (const QVector<double>& dashes : defaults)
        AddDashStyle(DashPattern{dashes, 0.0});
}

void ShapeStyleFields::Track(QObject* context)
{
    QObject::connect(m_thickness, QOverload<int>::of(&QSpinBox::valueChanged), context,
                     [this] { m_thicknessChanged |= !m_common.InSetter(); });
    QObject::connect(m_styles, QOverload<int>::of(&QComboBox::currentIndexChanged), context,
                     [this] { m_dashChanged |= !m_common.InSetter(); });
}

void ShapeStyleFields::AddDashStyle(const DashPattern& pattern)
{
    const QPixmap picture = DashLineImageGenerator::GenerateImage(pattern, m_styles->width(), m_styles->height());
    // The list first, so that the entry that becomes current (the first of
    // an empty list) finds its pattern.
    m_patterns.append(pattern);
    // Entry i of the combo box belongs to m_patterns[i], so entries must be added through here
    // alone. Setting keeps the first entry's index change from counting as the user's.
    m_common.Setting([&] { m_styles->addItem(QIcon(picture), QString()); });
}

void ShapeStyleFields::SetDashPattern(const DashPattern& pattern)
{
    // AddDashStyle enters Setting again. The inner call restores the outer state, true, so the
    // index change after it is still covered.
    m_common.Setting([&] {
        const int found = m_patterns.indexOf(pattern);
        if (found >= 0) {
            m_styles->setCurrentIndex(found);
        } else {
            AddDashStyle(pattern);
            // The new pattern is the last one: the first added to the seven defaults gets index 7.
            m_styles->setCurrentIndex(m_patterns.size() - 1);
        }
    });
}

DashPattern ShapeStyleFields::GetDashPattern() const
{
    DashPattern pattern;
    DashAt(m_styles->currentIndex(), pattern);
    return pattern;
}

bool ShapeStyleFields::DashAt(int index, DashPattern& pattern) const
{
    // The combo box gives -1 when it has no current entry. The caller's pattern is left untouched
    // then.
    if (index < 0 || index >= m_patterns.size())
        return false;
    pattern = m_patterns[index];
    return true;
}

void ShapeStyleFields::SetThickness(unsigned int thickness)
{
    // Capped before the cast, as 4000000000 would not fit an int. The spin box then limits the
    // value to its own range.
    m_common.Setting([&] { m_thickness->setValue(thickness > unsigned(INT_MAX) ? INT_MAX : int(thickness)); });
}

int ShapeStyleFields::GetThickness() const
{
    return m_thickness->value();
}

void ShapeStyleFields::SetFillColor(const QColor& color)
{
    m_fillColor = color;
    m_fillButton->setIcon(ColorIcon(color));
}

bool ShapeStyleFields::PickFillColor(QWidget* dialog, bool preset)
{
    QColor chosen;
    // Until a fill colour is set, m_fillColor is invalid, and the pick dialog is opened without a
    // preset.
    if (!PickColor(dialog, preset && m_fillColor.isValid() ? &m_fillColor : nullptr, chosen))
        return false;
    SetFillColor(chosen);
    m_fillColorChanged = true;
    return true;
}

} // namespace OptionsDialogKit
} // namespace KWB
} // namespace Corvanta
