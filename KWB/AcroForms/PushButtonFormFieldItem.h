#pragma once
// A push button on its page: an invisible button over the field's
// pictures that shows the down picture while pressed. It runs none of the
// actions the PDF gives the button.
#include "KWB/AcroForms/ProxyFormFieldItem.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"

#include <QPushButton>

namespace Corvanta {
namespace KWB {

class PushButtonFormFieldWidget : public QPushButton {
    Q_OBJECT
public:
    explicit PushButtonFormFieldWidget(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override { QPushButton::mousePressEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { QPushButton::mouseReleaseEvent(event); }
    void enterEvent(QEvent* event) override { QPushButton::enterEvent(event); }
    void leaveEvent(QEvent* event) override { QPushButton::leaveEvent(event); }
};

class PushButtonFormFieldItem : public ProxyFormFieldItem {
    Q_OBJECT
public:
    PushButtonFormFieldItem(bool unused, FormFieldsControler* controller, BackgroundWidgetItem* background,
                            std::shared_ptr<PushButtonAcroForm> model, QGraphicsItem* parent);

    using ProxyFormFieldItem::RenderNewPicture;
    void RenderNewPicture(bool);
    void GetProperties(QMap<QString, QVariant>& properties) override;
    void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    std::shared_ptr<PushButtonAcroForm> m_buttonModel;
    PushButtonFormFieldWidget* m_widget;
};

} // namespace KWB
} // namespace Corvanta
