#pragma once
// The model of one check-box widget (KWB/AcroForms/AcroFormField.h): names,
// checked and default state (true for checked), exported value, the other
// widgets of its field, its pictures (appearance i in picture i) and the
// keys "Name", "CheckBoxChecked", "CheckBoxExportedValue" (not written) of
// the property map; "ReadOnly", "Required" and "ToolTip" reach every
// widget of the field.

#include "KWB/AcroForms/AcroFormField.h"

#include "DOD/DAL/CheckBox.h"

namespace Corvanta {
namespace KWB {

class CheckBoxAcroForm : public AcroFormField {
    Q_OBJECT
public:
    CheckBoxAcroForm(std::shared_ptr<DOD::DAL::CheckBox> field, PdfDocument* document, QObject* parent = nullptr);
    ~CheckBoxAcroForm() override;

    FormFieldsTypes GetType() const override { return FF_CHECK_BOX; }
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
    void GetFieldsSameGroup(QVector<std::shared_ptr<CheckBoxAcroForm>>& group) const;

    std::shared_ptr<DOD::DAL::CheckBox> GetDODCheckBox() const { return Typed<DOD::DAL::CheckBox>(); }
};

} // namespace KWB
} // namespace Corvanta
