#pragma once
// The base of the page items that show one form field: a proxy widget that
// hosts the field's live widget exactly over the field's rectangle, in
// front of the background item that paints the field's pictures. The
// item keeps the model, routes input to the widget (Tab walks the page's
// fields, a read-only field takes no keys and no clicks) and keeps its
// outline, hover frame and background congruent with itself.
#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QGraphicsProxyWidget>
#include <QMap>
#include <QVariant>

#include <memory>

namespace Corvanta {
namespace KWB {

class BackgroundWidgetItem;
class BorderRectangle;
class EditHoverIndicatorBorder;
class FormFieldsControler;
class FormFieldsPrediction;

class ProxyFormFieldItem : public QGraphicsProxyWidget {
    Q_OBJECT
public:
    ProxyFormFieldItem(FormFieldsControler* controller, BackgroundWidgetItem* background,
                       std::shared_ptr<AcroFormField> model, QGraphicsItem* parent);
    ~ProxyFormFieldItem() override;

    void SetPrediction(FormFieldsPrediction* prediction) { m_prediction = prediction; }
    FormFieldsPrediction* GetPrediction() const { return m_prediction; }
    void SetBorderRectangle(BorderRectangle* border) { m_border = border; }
    BorderRectangle* GetBorderRectangle() const { return m_border; }
    void SetHoverIndicatorRectangle(EditHoverIndicatorBorder* frame) { m_hoverFrame = frame; }
    EditHoverIndicatorBorder* GetHoverIndicatorRectangle() const { return m_hoverFrame; }
    BackgroundWidgetItem* GetBackground() const { return m_background; }
    FormFieldsControler* GetControler() const { return m_controller; }
    std::shared_ptr<AcroFormField> GetModel() const { return m_model; }

    virtual void SetWorkingMode(DocumentInteractionSubMode mode);
    virtual void SetWidget(QWidget* widget);
    virtual void RenderNewPicture() {}
    // Shows the field's value anew after another widget of the field
    // changed it (nothing for the kinds whose groups do that themselves).
    virtual void ShowFieldValue() {}
    // Every other item of this item's field, on every page of the view,
    // shows the value this item just wrote.
    void ShowValueInOtherWidgets();
    // The picture the item shows now: Down while it is edited.
    virtual AcroFormField::PictureStates ShownPicture() const { return AcroFormField::Normal; }
    virtual QString GetName() { return m_name; }
    virtual void SetName(QString name);
    virtual void GetProperties(QMap<QString, QVariant>& properties);
    virtual void SetProperties(bool& needsRender, QMap<QString, QVariant>& properties);

    void SetGeometry(const QRectF& rect);
    void MoveToNewPosition(QPointF delta);
    void SetNewPosition(QPointF position);
    void SetNewXPosition(double x);
    void SetNewYPosition(double y);

    void SetAsRequired(bool required);
    bool IsRequired() const { return m_required; }
    bool IsLocked() const;
    void SetToolTip(const QString& text);
    void SetVisibility(bool hidden) { m_hidden = hidden; }
    bool IsHidden() const { return m_hidden; }
    void SetZValue(double z);
    double GetZValue() const { return m_z; }
    FormFieldsTypes GetFormsType() const { return m_kind; }
    void SetFormsType(FormFieldsTypes kind) { m_kind = kind; }
    DocumentInteractionSubMode GetWorkingMode() const { return m_mode; }
    bool IsInDesignMode() const { return m_mode == DocumentInteractionSubMode::EditAcroForms; }

    void DeleteBackground();
    void Repaint(const QVector<QImage>& images);
    void Repaint(const QImage& image);

public slots:
    void DrawBorderRect();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    // The model's read-only flag; a model that cannot be read counts as
    // read-only, so that nothing is written into it.
    bool IsReadOnly() const;
    // Runs `call`; a library error is logged with the field's name and,
    // when `show` is set, shown in the error message box. True when the
    // call went through.
    bool Guarded(const char* what, const std::function<void()>& call, bool show);
    // Renders the model's three pictures at the page item's current scale
    // and hands them to the background item.
    void RenderPicturesToBackground();
    // Renders the three pictures into `images`; false when the page item
    // is missing or the library refused (logged).
    bool RenderPictures(QVector<QImage>& images);
    void AskForNextField(bool backwards = false);

private:
    bool m_required = false;
    bool m_hidden = false;
    double m_z = 0;
    FormFieldsTypes m_kind = FF_NONE;
    QString m_name;
    FormFieldsControler* m_controller;
    BackgroundWidgetItem* m_background;
    BorderRectangle* m_border;
    FormFieldsPrediction* m_prediction = nullptr;
    EditHoverIndicatorBorder* m_hoverFrame = nullptr;
    std::shared_ptr<AcroFormField> m_model;
    DocumentInteractionSubMode m_mode = DocumentInteractionSubMode::Conversion;
};

} // namespace KWB
} // namespace Corvanta
