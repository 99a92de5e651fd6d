#pragma once
// What the combo-box and list-box models share (`Dod` the library kind,
// `kType` the type): the
// options as item texts and exported values (KWB/AcroForms/Model/ChoiceTexts.h),
// and the pictures (appearance i in picture i, Down without its text). Each
// kind adds its selection, its flags and its property keys.

#include "KWB/AcroForms/Model/AcroFormField.h"

#include <QStringList>

namespace Corvanta {
namespace KWB {

template <typename Dod, FormFieldsTypes kType> class ChoiceAcroForm : public AcroFormField {
public:
    ChoiceAcroForm(std::shared_ptr<Dod> field, PdfDocument* document, QObject* parent = nullptr)
        : AcroFormField(std::move(field), document, parent)
    {
    }

    FormFieldsTypes GetType() const override { return kType; }

    // Appended in option order; the lists are not cleared.
    void GetOptions(QStringList& items, QStringList& exportedValues) const
    {
        OptionsOf<Dod>().AppendTo(items, exportedValues);
    }
    void SetOptions(const QStringList& items, const QStringList& exportedValues)
    {
        SetOptionsOf<Dod>(items, exportedValues);
    }
    void AddOptions(const QStringList& items, const QStringList& exportedValues)
    {
        AddOptionsOf<Dod>(items, exportedValues);
    }
    void RemoveOptions(const QStringList& items) { RemoveOptionsOf<Dod>(items); }

    void Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images) override
    {
        RenderRule rule;
        rule.downWithoutText = true;
        RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, rule);
    }
};

} // namespace KWB
} // namespace Corvanta
