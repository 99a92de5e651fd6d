#include "KWB/AcroForms/PushButtonFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"

namespace Corvanta {
namespace KWB {

PushButtonFormFieldWidget::PushButtonFormFieldWidget(QWidget* parent) : QPushButton(parent)
{
    setStyleSheet(QStringLiteral("QPushButton { border: 0px solid #000000; }QPushButton {background-color: transparent; }"));
    setFocusPolicy(Qt::StrongFocus);
    // As narrow as its field: the style's least button size would spill
    // over the fields beside it.
    setMinimumSize(1, 1);
}

PushButtonFormFieldItem::PushButtonFormFieldItem(bool, FormFieldsControler* controller,
                                                 BackgroundWidgetItem* background,
                                                 std::shared_ptr<PushButtonAcroForm> model, QGraphicsItem* parent)
    : ProxyFormFieldItem(controller, background, model, parent), m_buttonModel(std::move(model)),
      m_widget(new PushButtonFormFieldWidget(nullptr))
{
    setWidget(m_widget);
    SetFormsType(FF_PUSH_BUTTON);
}

void PushButtonFormFieldItem::RenderNewPicture(bool)
{
    RenderPicturesToBackground();
}

void PushButtonFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Down);
    ProxyFormFieldItem::mousePressEvent(event);
}

void PushButtonFormFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (GetBackground())
        GetBackground()->Repaint(AcroFormField::Normal);
    ProxyFormFieldItem::mouseReleaseEvent(event);
}

void PushButtonFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    Guarded("Cannot read the push button's properties", [&] {
        ProxyFormFieldItem::GetProperties(properties);
        properties.insert(QStringLiteral("Name"), m_buttonModel->GetName());
    }, false);
    // A button without a caption reports it empty.
    QString normal, down;
    Guarded("Cannot read the push button's caption", [&] { normal = m_buttonModel->GetNormalCaption(); }, false);
    Guarded("Cannot read the push button's caption", [&] { down = m_buttonModel->GetDownCaption(); }, false);
    properties.insert(QStringLiteral("ButtonNormalCaption"), normal);
    properties.insert(QStringLiteral("ButtonDownCaption"), down);
}

void PushButtonFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    QMap<QString, QVariant> rest = properties;
    Guarded("Cannot update the push button", [&] {
        for (const QString& key : properties.keys()) {
            if (key == QLatin1String("Name")) {
                SetName(m_buttonModel->GetPartialName());
                rest.remove(key);
            } else if (key == QLatin1String("TextSize") || key == QLatin1String("TextColor") ||
                       key == QLatin1String("ButtonDownCaption") || key == QLatin1String("ButtonNormalCaption")) {
                needsRender = true;
                rest.remove(key);
            }
        }
        ProxyFormFieldItem::SetProperties(needsRender, rest);
    }, false);
    if (needsRender)
        RenderNewPicture(true);
}

} // namespace KWB
} // namespace Corvanta
