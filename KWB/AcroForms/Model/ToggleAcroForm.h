#pragma once
// What the check-box and radio-button models share (`Dod` the library kind,
// `Model` the model itself, `kType` its type): the state and the default state (true for on),
// the exported value, the other widgets of the field as new models, and the
// pictures (appearance i in picture i). Each kind adds its property keys
// and, for radio buttons, the group's flags.

#include "KWB/AcroForms/Model/AcroFormField.h"

namespace Corvanta {
namespace KWB {

template <typename Dod, typename Model, FormFieldsTypes kType> class ToggleAcroForm : public AcroFormField {
public:
    ToggleAcroForm(std::shared_ptr<Dod> field, PdfDocument* document, QObject* parent = nullptr)
        : AcroFormField(std::move(field), document, parent)
    {
    }

    FormFieldsTypes GetType() const override { return kType; }
    bool IsChecked() const { return IsOn<Dod>(false); }
    void SetState(bool checked)
    {
        SetOn<Dod>(checked, false);
        MarkFilled();
    }
    bool IsCheckedAsDefault() const { return IsOn<Dod>(true); }
    void SetDefaultState(bool checked) { SetOn<Dod>(checked, true); }
    QString GetExportedValue() const { return ExportedValueOf<Dod>(); }
    void SetExportedValue(const QString& value) { SetExportedValueOf<Dod>(value); }
    // Appends one new model per other widget of the same field.
    void GetFieldsSameGroup(QVector<std::shared_ptr<Model>>& group) const { AppendGroup<Dod, Model>(group); }

    void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images) override
    {
        RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, RenderRule());
    }
};

} // namespace KWB
} // namespace Corvanta
