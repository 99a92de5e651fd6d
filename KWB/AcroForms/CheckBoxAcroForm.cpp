#include "KWB/AcroForms/CheckBoxAcroForm.h"


namespace Corvanta {
namespace KWB {

namespace {
using Dod = DOD::DAL::CheckBox;
} // namespace

CheckBoxAcroForm::CheckBoxAcroForm(std::shared_ptr<Dod> field, PdfDocument* document, QObject* parent)
    : AcroFormField(std::move(field), document, parent)
{
}

CheckBoxAcroForm::~CheckBoxAcroForm() = default;

bool CheckBoxAcroForm::IsChecked() const
{
    return IsOn<Dod>(false);
}

void CheckBoxAcroForm::SetState(bool checked)
{
    SetOn<Dod>(checked, false);
    MarkFilled();
}

bool CheckBoxAcroForm::IsCheckedAsDefault() const
{
    return IsOn<Dod>(true);
}

void CheckBoxAcroForm::SetDefaultState(bool checked)
{
    SetOn<Dod>(checked, true);
}

QString CheckBoxAcroForm::GetExportedValue() const
{
    return ExportedValueOf<Dod>();
}

void CheckBoxAcroForm::SetExportedValue(const QString& value)
{
    SetExportedValueOf<Dod>(value);
}

void CheckBoxAcroForm::GetFieldsSameGroup(QVector<std::shared_ptr<CheckBoxAcroForm>>& group) const
{
    AppendGroup<Dod, CheckBoxAcroForm>(group);
}

void CheckBoxAcroForm::Renderer(double zoom, double pixelsPerUnitX, double pixelsPerUnitY, QVector<QImage>& images)
{
    RenderPictures(zoom, pixelsPerUnitX, pixelsPerUnitY, images, RenderRule());
}

void CheckBoxAcroForm::SetProperties(QMap<QString, QVariant>& properties)
{
    std::vector<PropertyAction> actions = GroupActions<Dod, CheckBoxAcroForm>();
    actions.push_back({"CheckBoxChecked", [this](const QVariant& v) { SetState(v.toBool()); }});
    actions.push_back({"CheckBoxExportedValue", [](const QVariant&) {}});
    actions.push_back({"Name", [this](const QVariant& v) { SetPartialName(v.toString()); }});
    ApplyProperties(properties, actions);
}

} // namespace KWB
} // namespace Corvanta
