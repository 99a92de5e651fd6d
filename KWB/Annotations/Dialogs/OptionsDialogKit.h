#pragma once
// What the annotation options dialogs share: the colour button's icon, the
// opacity pair of slider (per cent) and line edit, the opacity validator and
// the modification date's text. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"

#include <QColor>
#include <QDateTime>
#include <QIcon>
#include <QString>
#include <QVector>

#include <memory>

class QAbstractButton;
class QComboBox;
class QSpinBox;
class QLabel;
class QLineEdit;
class QSlider;
class QValidator;
class QObject;
class QWidget;

namespace Corvanta {
namespace KWB {
namespace OptionsDialogKit {

// A 16 x 16 picture filled with the colour.
QIcon ColorIcon(const QColor& color);

// Shows an opacity of 0 to 1: the slider at x * 100 truncated, then the line
// edit at x * 100 written in the shortest form of at most 15 significant
// digits (the line edit keeps its first 4 characters).
void ShowOpacity(QSlider* slider, QLineEdit* lineEdit, double opacity);

// The line edit's text read as a decimal integer; 0 when it is none.
int OpacityTextValue(const QString& text);

// Accepts one or two decimal digits, or 100.
QValidator* NewOpacityValidator(QObject* parent);

// "dd/MM/yyyy hh:mm:ss" as the date holds it; empty for an invalid date.
QString DateText(const QDateTime& date);

// Runs the colour pick dialog over `parent`, preset with `preset` unless it
// is null. True with `chosen` set when the user picked a colour.
bool PickColor(QWidget* parent, const QColor* preset, QColor& chosen);

// The fields every options dialog has: the colour (and its button), the
// opacity pair, title, subject and the date label, with what the user
// changed of them. The dialog makes its connections to its own slots and
// calls Track once to follow the user's changes; a setter is no change.
class CommonFields {
public:
    CommonFields(QAbstractButton* colorButton, QSlider* slider, QLineEdit* opacityEdit, QLineEdit* titleEdit,
                 QLineEdit* subjectEdit, QLabel* dateLabel);

    // Connects the change tracking; `context` is the dialog.
    void Track(QObject* context);

    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }
    void SetOpacity(double opacity);
    double GetOpacity() const;
    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetSubject(const QString& subject);
    QString GetSubject() const;
    void SetModificationDate(const QDateTime& date);

    // The slots of the opacity pair. Only a text the user edited moves the
    // slider; the text a setter wrote (33.3 for a third) stands for the
    // value set.
    void UpdateOpacityLineEdit(int value);
    void UpdateOpacitySlider();
    // The colour pick dialog preset with the colour (or not); true when the
    // user chose one, which is then stored and counted as a change.
    bool PickColor(QWidget* dialog, bool preset);

    bool IsColorChanged() const { return m_colorChanged; }
    bool IsOpacityChanged() const { return m_opacityChanged; }
    bool IsTitleChanged() const { return m_titleChanged; }
    bool IsSubjectChanged() const { return m_subjectChanged; }

    // Runs `set` as a setter: what it changes is not the user's change.
    template <typename F> void Setting(F set)
    {
        const bool outer = m_setting;
        m_setting = true;
        set();
        m_setting = outer;
    }
    bool InSetter() const { return m_setting; }

private:
    QAbstractButton* m_colorButton;
    QSlider* m_slider;
    QLineEdit* m_opacityEdit;
    QLineEdit* m_titleEdit;
    QLineEdit* m_subjectEdit;
    QLabel* m_dateLabel;
    QColor m_color;
    bool m_setting = false;
    bool m_opacityTextEdited = false;
    bool m_colorChanged = false;
    bool m_opacityChanged = false;
    bool m_titleChanged = false;
    bool m_subjectChanged = false;
};

// The accessors of the common fields, for a dialog that owns them (it
// makes m_fields in its constructor): the setters, the getters, what the
// user changed, and the model's values with the dialog's ones for the
// controls the user changed.
class CommonFieldsOwner {
public:
    void SetColor(const QColor& color) { m_fields->SetColor(color); }
    QColor GetColor() const { return m_fields->GetColor(); }
    void SetOpacity(double opacity) { m_fields->SetOpacity(opacity); }
    double GetOpacity() const { return m_fields->GetOpacity(); }
    void SetTitle(const QString& title) { m_fields->SetTitle(title); }
    QString GetTitle() const { return m_fields->GetTitle(); }
    void SetSubject(const QString& subject) { m_fields->SetSubject(subject); }
    QString GetSubject() const { return m_fields->GetSubject(); }
    void SetModificationDate(const QDateTime& date) { m_fields->SetModificationDate(date); }
    bool IsColorChanged() const { return m_fields->IsColorChanged(); }
    bool IsOpacityChanged() const { return m_fields->IsOpacityChanged(); }
    bool IsTitleChanged() const { return m_fields->IsTitleChanged(); }
    bool IsSubjectChanged() const { return m_fields->IsSubjectChanged(); }

protected:
    ~CommonFieldsOwner() = default;
    template <typename Values> Values ChangedCommonValues(const Values& model) const
    {
        Values values = model;
        if (IsColorChanged())
            values.color = GetColor();
        if (IsOpacityChanged())
            values.opacity = GetOpacity();
        if (IsTitleChanged())
            values.title = GetTitle();
        if (IsSubjectChanged())
            values.subject = GetSubject();
        return values;
    }

    std::unique_ptr<CommonFields> m_fields;
};

// The border fields of the shape dialogs (line, polyline, circle, square,
// polygon): the dash-style list, offering seven patterns and appending once
// a pattern set that none of them equals, the thickness spin box and the
// fill colour with its button, with what the user changed of them (a
// setter is no change; the common fields' Setting decides).
class ShapeStyleFields {
public:
    ShapeStyleFields(CommonFields& common, QComboBox* styles, QSpinBox* thickness, QAbstractButton* fillButton);

    // Connects the change tracking; `context` is the dialog.
    void Track(QObject* context);

    void AddDashStyle(const DashPattern& pattern);
    void SetDashPattern(const DashPattern& pattern);
    // The current entry's pattern; empty without one.
    DashPattern GetDashPattern() const;
    // The pattern of the list's entry `index`; false past the list.
    bool DashAt(int index, DashPattern& pattern) const;
    const QVector<DashPattern>& DashStyles() const { return m_patterns; }
    // Shown up to the spin box's maximum.
    void SetThickness(unsigned int thickness);
    int GetThickness() const;
    void SetFillColor(const QColor& color);
    QColor GetFillColor() const { return m_fillColor; }
    // The colour pick dialog, preset with the fill colour held (or not);
    // true when the user chose one, which is then held and counted as a
    // change.
    bool PickFillColor(QWidget* dialog, bool preset);

    bool IsDashChanged() const { return m_dashChanged; }
    bool IsThicknessChanged() const { return m_thicknessChanged; }
    bool IsFillColorChanged() const { return m_fillColorChanged; }

private:
    CommonFields& m_common;
    QComboBox* m_styles;
    QSpinBox* m_thickness;
    QAbstractButton* m_fillButton;
    QVector<DashPattern> m_patterns;
    QColor m_fillColor;
    bool m_dashChanged = false;
    bool m_thicknessChanged = false;
    bool m_fillColorChanged = false;
};

} // namespace OptionsDialogKit
} // namespace KWB
} // namespace Corvanta
