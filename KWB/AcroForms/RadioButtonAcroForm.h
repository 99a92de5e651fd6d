#pragma once
// The model of one radio button, one widget of a radio-group field
// (KWB/AcroForms/AcroFormField.h): names (the group's), on and default
// state (true for on), exported value, the group's two flags, the other
// buttons of the group, its pictures and the keys "Name", "RadioChecked",
// "RadioNoToggleOff", "RadioUnison", "RadioExportedValue" (not written) of
// the property map; "ReadOnly", "Required" and "ToolTip" reach every button
// of the group.

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/RadioButton.h"

namespace Corvanta {
namespace KWB {

class RadioButtonAcroForm : public AcroFormField {
    Q_OBJECT
public:
    // Any other value goes to the library unchanged.
    enum Flag : quint32 { NoToggleToOff = 0, RadiosInUnison = 1 };

    RadioButtonAcroForm(std::shared_ptr<DOD::DAL::RadioButton> field, PdfDocument* document, QObject* parent = nullptr);
    ~RadioButtonAcroForm() override;

    FormFieldsTypes GetType() const override { return FF_RADIO_BUTTON; }
    void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images) override;
    void SetProperties(QMap<QString, QVariant>& properties) override;

    QString GetPartialName() const { return PartialNameOfField(); }
    void SetPartialName(const QString& name) { SetPartialNameOfField(name); }
    QString GetName() const { return NameOfField(); }
    bool IsChecked() const;
    void SetState(bool checked);
    bool IsCheckedAsDefault() const;
    void SetDefaultState(bool checked);
    QString GetExportedValue() const;
    void SetExportedValue(const QString& value);
    // Appends one new model per other widget of the same field.
    void GetFieldsSameGroup(QVector<std::shared_ptr<RadioButtonAcroForm>>& group) const;
    bool GetRadioSpecificFlag(Flag flag) const;
    void SetRadioButtonFlag(Flag flag, bool on);

    std::shared_ptr<DOD::DAL::RadioButton> GetDODRadioButton() const { return Typed<DOD::DAL::RadioButton>(); }
};

} // namespace KWB
} // namespace Corvanta
