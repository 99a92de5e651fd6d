#include "KWB/AcroForms/CheckBoxFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

#include <QGraphicsSceneMouseEvent>

namespace Corvanta {
namespace KWB {

CheckBoxFormFieldItem::CheckBoxFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                                             std::shared_ptr<CheckBoxAcroForm> model, QGraphicsItem* parent)
    : ToggleFormFieldItem(controller, background, std::move(model), parent)
{
    SetFormsType(FF_CHECK_BOX);
    Guarded("Cannot read the check box", [&] { m_groupName = m_model->GetName(); }, false);
}

void CheckBoxFormFieldItem::EmitStateChanged()
{
    if (GetControler() && GetPrediction())
        GetControler()->EmitCheckBoxHasToChangeState(GetPrediction()->GetOrderNumber());
}

void CheckBoxFormFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const bool written = Guarded("Cannot change the check box", [&] { m_model->SetState(!m_model->IsChecked()); },
                                 true);
    MainFormFieldsControler* main = GetControler() ? GetControler()->GetMainFormFieldControler() : nullptr;
    if (written && main)
        main->ChangeCheckBoxGroupState(m_groupName);
    else if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Normal); // the field as it was
}

void CheckBoxFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    Guarded("Cannot read the check box's properties", [&] {
        ProxyFormFieldItem::GetProperties(properties);
        properties.insert(QStringLiteral("Name"), m_model->GetName());
        properties.insert(QStringLiteral("CheckBoxChecked"), m_model->IsChecked());
        properties.insert(QStringLiteral("CheckBoxExportedValue"), m_model->GetExportedValue());
    }, false);
}

void CheckBoxFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    const QStringList keys = properties.keys();
    Guarded("Cannot update the check box", [&] {
        for (const QString& key : keys) {
            if (key == QLatin1String("CheckBoxChecked") || key == QLatin1String("GraphicsTemplates") ||
                key == QLatin1String("TextSize") || key == QLatin1String("TextColor"))
                needsRender = true;
            else if (key == QLatin1String("Visibility"))
                SetVisibility(m_model->GetFlag(AcroFormField::Hidden));
            else if (key == QLatin1String("Name"))
                SetName(m_model->GetName());
        }
    }, false);
}

} // namespace KWB
} // namespace Corvanta
