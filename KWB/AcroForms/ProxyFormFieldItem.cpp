#include "KWB/AcroForms/ProxyFormFieldItem.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/BorderRectangle.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Model/Error.h"
#include "KWB/Views/BasicPageItem.h"



#include <QColor>
#include <QFocusEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

namespace Corvanta {
namespace KWB {

ProxyFormFieldItem::ProxyFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                                       std::shared_ptr<AcroFormField> model, QGraphicsItem* parent)
    : QGraphicsProxyWidget(parent), m_controller(controller), m_background(background),
      m_border(new BorderRectangle(this)), m_model(std::move(model))
{
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setFlag(QGraphicsItem::ItemIsFocusable, true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QGraphicsWidget::geometryChanged, this, &ProxyFormFieldItem::DrawBorderRect);
}

ProxyFormFieldItem::~ProxyFormFieldItem() = default;

void ProxyFormFieldItem::SetWorkingMode(DocumentInteractionSubMode mode)
{
    m_mode = mode;
    setAcceptedMouseButtons(Qt::NoButton);
    // Filling needs the keyboard (typed text, Tab, the commit at focus-out);
    // in form design the outlines above take the input.
    const bool design = mode == DocumentInteractionSubMode::EditAcroForms;
    setFlag(QGraphicsItem::ItemIsFocusable, !design);
    if (design && hasFocus())
        clearFocus();
    m_border->SetWorkingMode(mode);
    if (m_hoverFrame)
        m_hoverFrame->SetWorkingMode(mode);
}

void ProxyFormFieldItem::SetWidget(QWidget* widget)
{
    setWidget(widget);
}

void ProxyFormFieldItem::SetName(QString name)
{
    if (m_hoverFrame)
        m_hoverFrame->SetWidgetName(name, true);
    m_name = name;
}

void ProxyFormFieldItem::GetProperties(QMap<QString, QVariant>& properties)
{
    properties.insert(QStringLiteral("ToolTip"), m_model->GetToolTip());
    properties.insert(QStringLiteral("Visibility"), m_model->GetFlag(AcroFormField::Hidden));
    properties.insert(QStringLiteral("Locked"), m_model->GetFlag(AcroFormField::Locked));
    properties.insert(QStringLiteral("ReadOnly"), m_model->GetFlag(AcroFormField::ReadOnly));
    properties.insert(QStringLiteral("Required"), m_model->GetFlag(AcroFormField::Required));
    properties.insert(QStringLiteral("GraphicsTemplates"),
                      static_cast<unsigned int>(m_model->GetAppearanceTemplate()));
    const double size = m_model->GetTextSize();
    properties.insert(QStringLiteral("TextSize"),
                      size != 0 ? QString::number(size, 'g', 6) : QStringLiteral("Auto"));
    properties.insert(QStringLiteral("TextColor"), m_model->GetTextColor());
}

void ProxyFormFieldItem::SetProperties(bool& needsRender, QMap<QString, QVariant>& properties)
{
    const QStringList keys = properties.keys(); // ascending
    for (const QString& key : keys) {
        if (key == QLatin1String("ToolTip"))
            m_border->setToolTip(m_model->GetToolTip());
        else if (key == QLatin1String("Visibility"))
            m_hidden = m_model->GetFlag(AcroFormField::Hidden);
        else if (key == QLatin1String("Required"))
            SetAsRequired(m_model->GetFlag(AcroFormField::Required));
        else if (key == QLatin1String("GraphicsTemplates"))
            needsRender = true;
    }
}

void ProxyFormFieldItem::SetGeometry(const QRectF& rect)
{
    setGeometry(rect);
    if (m_prediction)
        m_prediction->SetGeometry(rect);
    if (m_hoverFrame)
        m_hoverFrame->SetGeometry(rect);
    if (m_background)
        m_background->SetGeometry(rect);
}

void ProxyFormFieldItem::MoveToNewPosition(QPointF delta)
{
    SetNewPosition(pos() + delta);
}

void ProxyFormFieldItem::SetNewPosition(QPointF position)
{
    setPos(position);
    const QRectF rect = geometry();
    if (m_prediction)
        m_prediction->SetGeometry(rect);
    if (m_hoverFrame)
        m_hoverFrame->SetGeometry(rect);
    if (m_background)
        m_background->SetGeometry(rect);
}

void ProxyFormFieldItem::SetNewXPosition(double x)
{
    SetNewPosition(QPointF(x, pos().y()));
}

void ProxyFormFieldItem::SetNewYPosition(double y)
{
    SetNewPosition(QPointF(pos().x(), y));
}

void ProxyFormFieldItem::DrawBorderRect()
{
    m_border->SetGeometry(QRectF(0, 0, size().width(), size().height()));
}

void ProxyFormFieldItem::SetAsRequired(bool required)
{
    m_required = required;
    m_border->SetAsRequired(required);
    if (m_hoverFrame)
        m_hoverFrame->SetAsRequired(required);
}

bool ProxyFormFieldItem::IsLocked() const
{
    return m_model->GetFlag(AcroFormField::Locked);
}

void ProxyFormFieldItem::SetToolTip(const QString& text)
{
    m_border->setToolTip(text);
}

void ProxyFormFieldItem::SetZValue(double z)
{
    m_z = z;
    if (m_background)
        m_background->setZValue(z);
    setZValue(z);
}

void ProxyFormFieldItem::DeleteBackground()
{
    delete m_background;
    m_background = nullptr;
}

void ProxyFormFieldItem::Repaint(const QVector<QImage>& images)
{
    if (m_background)
        m_background->SetImages(images);
}

void ProxyFormFieldItem::Repaint(const QImage& image)
{
    if (m_background)
        m_background->SetImage(image);
}

bool ProxyFormFieldItem::IsReadOnly() const
{
    try {
        return m_model->GetFlag(AcroFormField::ReadOnly);
    } catch (const KWB::Error& error) {
        // Any failure, logged: a field whose flags cannot be read is taken
        // for read-only, so that nothing is written into it.
        KWB_LOG << Message("Cannot read the form field's flags:") << Message(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message("Cannot read the form field's flags:") << Message(error);
    }
    return true;
}

bool ProxyFormFieldItem::Guarded(const char* what, const std::function<void()>& call, bool show)
{
    try {
        call();
        return true;
    } catch (const KWB::Error& error) {
        KWB_LOG << Message(what) << Message(m_name) << Message(error);
        if (show)
            ErrorMessageDialog::ShowError(error);
    } catch (const DOD::Error& error) {
        KWB_LOG << Message(what) << Message(m_name) << Message(error);
        if (show)
            ErrorMessageDialog::ShowError(error);
    }
    return false;
}

void ProxyFormFieldItem::ShowValueInOtherWidgets()
{
    if (MainFormFieldsControler* main = m_controller ? m_controller->GetMainFormFieldControler() : nullptr)
        main->ShowFieldValueElsewhere(this);
}

bool ProxyFormFieldItem::RenderPictures(QVector<QImage>& images)
{
    BasicPageItem* page = m_controller ? m_controller->GetPageItem() : nullptr;
    images = QVector<QImage>(3);
    if (!page)
        return false;
    return Guarded("Cannot render the form field", [&] {
        m_model->RenderFormField(page->scale(), page->GetPixelsPerUnitX(), page->GetPixelsPerUnitY(), images);
    }, false);
}

void ProxyFormFieldItem::RenderPicturesToBackground()
{
    QVector<QImage> images;
    if (RenderPictures(images) && m_background)
        m_background->SetImages(images);
}

void ProxyFormFieldItem::AskForNextField(bool backwards)
{
    if (m_controller && m_prediction)
        m_controller->ManageFocusTransition(m_prediction->GetOrderNumber(), backwards);
}

bool ProxyFormFieldItem::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            AskForNextField();
            return true;
        }
        if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && key->modifiers() == Qt::ShiftModifier)) {
            AskForNextField(true);
            return true;
        }
        if (IsReadOnly())
            return false;
        break;
    }
    case QEvent::GraphicsSceneMousePress:
    case QEvent::GraphicsSceneMouseRelease:
    case QEvent::GraphicsSceneMouseDoubleClick:
        if (IsReadOnly()) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QGraphicsProxyWidget::event(event);
}

void ProxyFormFieldItem::focusInEvent(QFocusEvent* event)
{
    if (event->reason() == Qt::OtherFocusReason)
        return;
    QGraphicsProxyWidget::focusInEvent(event);
}

void ProxyFormFieldItem::focusOutEvent(QFocusEvent* event)
{
    if (m_hoverFrame)
        m_hoverFrame->SetInteractiveFocus(false);
    QGraphicsProxyWidget::focusOutEvent(event);
}

void ProxyFormFieldItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverMoveEvent(event);
}

void ProxyFormFieldItem::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverLeaveEvent(event);
}

void ProxyFormFieldItem::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    QGraphicsProxyWidget::hoverEnterEvent(event);
}

void ProxyFormFieldItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mouseMoveEvent(event);
    event->accept();
}

void ProxyFormFieldItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mousePressEvent(event);
    event->accept();
}

void ProxyFormFieldItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsProxyWidget::mouseReleaseEvent(event);
    event->accept();
}

void ProxyFormFieldItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    QGraphicsItem::mouseDoubleClickEvent(event);
}

void ProxyFormFieldItem::wheelEvent(QGraphicsSceneWheelEvent* event)
{
    QGraphicsProxyWidget::wheelEvent(event);
}

void ProxyFormFieldItem::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab) {
        if (!focusNextPrevChild(true))
            AskForNextField();
        return;
    }
    QGraphicsProxyWidget::keyPressEvent(event);
}

void ProxyFormFieldItem::keyReleaseEvent(QKeyEvent* event)
{
    QGraphicsProxyWidget::keyReleaseEvent(event);
}

} // namespace KWB
} // namespace Corvanta
