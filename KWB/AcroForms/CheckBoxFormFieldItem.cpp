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
    : ProxyFormFieldItem(controller, background, model, parent), m_widget(new CheckBoxFormFieldWidget(nullptr)),
      m_checkModel(std::move(model))
{
    setWidget(m_widget);
    SetFormsType(FF_CHECK_BOX);
    Guarded("Cannot read the check box", [&] { m_groupName = m_checkModel->GetName(); }, false);
}

CheckBoxFormFieldItem::~CheckBoxFormFieldItem() = default;

void CheckBoxFormFieldItem::SetWidget(QWidget* widget)
{
    m_widget = qobject_cast<CheckBoxFormFieldWidget*>(widget);
    if (m_widget)
        connect(m_widget, &ToggleFormFieldWidget::EmitStateChanged, this, &CheckBoxFormFieldItem::EmitStateChanged);
    setWidget(widget);
}

void CheckBoxFormFieldItem::SetChecked(bool checked)
{
    if (m_widget)
        m_widget->SetChecked(checked);
}

void CheckBoxFormFieldItem::EmitStateChanged()
{
    if (GetControler() && GetPrediction())
        GetControler()->EmitCheckBoxHasToChangeState(GetPrediction()->GetOrderNumber());
}

void CheckBoxFormFieldItem::RenderNewPicture(bool show)
{
    QVector<QImage> pictures;
    if (!RenderPictures(pictures))
        return; // the pictures shown stay as they were
    m_pictures = pictures;
    if (show && GetBackground())
        GetBackground()->SetImages(m_pictures);
}

void CheckBoxFormFieldItem::UpdateNewPicture()
{
    if (GetBackground())
        GetBackground()->update();
}

void CheckBoxFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Down);
    ProxyFormFieldItem::mousePressEvent(event);
}

void CheckBoxFormFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    event->accept();
    const bool written = Guarded("Cannot change the check box", [&] { m_checkModel->SetState(!m_checkModel->IsChecked()); },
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
        properties.insert(QStringLiteral("Name"), m_checkModel->GetName());
        properties.insert(QStringLiteral("CheckBoxChecked"), m_checkModel->IsChecked());
        properties.insert(QStringLiteral("CheckBoxExportedValue"), m_checkModel->GetExportedValue());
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
                SetVisibility(m_checkModel->GetFlag(AcroFormField::Hidden));
            else if (key == QLatin1String("Name"))
                SetName(m_checkModel->GetName());
        }
    }, false);
}

void CheckBoxGroupControler::GetNewStatePictures()
{
    for (CheckBoxFormFieldItem* item : m_items)
        item->RenderNewPicture(true);
}

} // namespace KWB
} // namespace Corvanta
