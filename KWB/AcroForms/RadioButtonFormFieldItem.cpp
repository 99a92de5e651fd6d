#include "KWB/AcroForms/RadioButtonFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace Corvanta {
namespace KWB {

void RadioButtonFormFieldWidget::SetImage(const QImage& image)
{
    m_picture = image;
    update();
}

void RadioButtonFormFieldWidget::SetImages(const QVector<QImage>& images)
{
    m_pictures = images;
    if (!images.isEmpty())
        m_picture = images.first();
    update();
}

void RadioButtonFormFieldWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!IsChecked())
        emit EmitStateChanged();
    ToggleFormFieldWidget::mouseReleaseEvent(event);
}

void RadioButtonFormFieldWidget::keyPressEvent(QKeyEvent* event)
{
    if (!IsChecked() && event->key() == Qt::Key_Return)
        emit EmitStateChanged();
    QWidget::keyPressEvent(event);
}

RadioButtonFormFieldItem::RadioButtonFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                                                   std::shared_ptr<RadioButtonAcroForm> model, QGraphicsItem* parent)
    : ToggleFormFieldItem(controller, background, std::move(model), parent)
{
    SetFormsType(FF_RADIO_BUTTON);
    Guarded("Cannot read the radio button", [&] {
        m_builtChecked = m_model->IsChecked();
        m_groupName = m_model->GetName();
    }, false);
}

void RadioButtonFormFieldItem::EmitStateChanged()
{
    if (GetControler() && GetPrediction())
        GetControler()->UpdateRadioButtonStateInConversionMode(m_groupName, GetPrediction()->GetOrderNumber());
}

void RadioButtonFormFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    bool changed = false;
    Guarded("Cannot change the radio button", [&] {
        const bool stays = m_model->GetRadioSpecificFlag(RadioButtonAcroForm::NoToggleToOff);
        const bool on = m_model->IsChecked();
        // A click on a button that shows on beside others of its group (a
        // file with all of them on) picks it alone.
        const bool picks = on && m_model->OthersOfGroupOn();
        if (stays && on && !picks)
            return; // a selected button of such a group is not switched off by a click
        m_model->SetState(picks || !on);
        changed = true;
    }, true);
    MainFormFieldsControler* main = GetControler() ? GetControler()->GetMainFormFieldControler() : nullptr;
    if (changed && main)
        main->ChangeRadioButtonGroupState(m_groupName);
    else if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Normal); // not left pressed
    ProxyFormFieldItem::mouseReleaseEvent(event);
}

void RadioButtonFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    Guarded("Cannot read the radio button's properties", [&] {
        ProxyFormFieldItem::GetProperties(properties);
        properties.insert(QStringLiteral("Name"), m_model->GetPartialName());
        properties.insert(QStringLiteral("RadioChecked"), m_model->IsChecked());
        properties.insert(QStringLiteral("RadioUnison"),
                          m_model->GetRadioSpecificFlag(RadioButtonAcroForm::RadiosInUnison));
        properties.insert(QStringLiteral("RadioNoToggleOff"),
                          m_model->GetRadioSpecificFlag(RadioButtonAcroForm::NoToggleToOff));
    }, false);
}

void RadioButtonFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    const QStringList keys = properties.keys();
    Guarded("Cannot update the radio button", [&] {
        for (const QString& key : keys) {
            if (key == QLatin1String("GraphicsTemplates") || key == QLatin1String("TextSize") ||
                key == QLatin1String("TextColor"))
                needsRender = true;
            else if (key == QLatin1String("Visibility"))
                SetVisibility(m_model->GetFlag(AcroFormField::Hidden));
            else if (key == QLatin1String("Name"))
                SetName(m_model->GetPartialName());
        }
    }, false);
}

} // namespace KWB
} // namespace Corvanta
