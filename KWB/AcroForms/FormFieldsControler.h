#pragma once
// The form-field controller of one PDF page, a child of its page item: the
// field items (page item layer 6), design predictions (7), outlines (8) and
// the rubber-band selection (9).
//
// The selection of outlines (click, Control-click, rubber band), the move
// group of a dragged selection and the requests of the items are here;
// building the items is still to come (InsertAcroForms does nothing yet).
// The operations are virtual so that the view's tests can record them.

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/RenderJob.h"

#include <QGraphicsRectItem>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRectF>

namespace Corvanta {
namespace KWB {

class BasicPageItem;
class FormFieldsPrediction;
class MainFormFieldsControler;
class PredictionGroupItem;
class ProxyFormFieldItem;

class FormFieldsControler : public QObject {
    Q_OBJECT
public:
    // The parent is the page item; the hidden rubber band goes on its
    // layer 9.
    explicit FormFieldsControler(QObject* parent = nullptr);
    ~FormFieldsControler() override;

    virtual void InsertAcroForms(bool, bool) {}
    virtual bool IsCurrentActive() { return m_currentActive; }
    void SetCurrentActive(bool active) { m_currentActive = active; }
    virtual void PaintFormFields(const ImageVector&) {}
    virtual void SetWorkingMode(DocumentInteractionSubMode) {}

    // Selection. Every selected outline loses its marks, the lists are
    // emptied; the focused outline is kept.
    virtual void ClearSelection();
    // A press on an outline: button, on a resize zone, the outline's
    // selected mark before the press, the outline, its start position, the
    // press position (null points on a zone).
    virtual void UpdateSelection(Qt::MouseButton button, bool onHandle, bool wasSelected,
                                 FormFieldsPrediction* outline, QPointF startPos, QPointF pressPos);
    // The move group over the selection, and its end (the group's release).
    virtual void CreateGroup(bool movable, QPointF startPos, QPointF pressPos, QRectF rect);
    virtual void DestroyGroup(bool movable, bool moved);
    virtual void StartRectangleSelection();
    virtual void DrawSelectionRectangle(QPointF start, QPointF current);
    // Selects every outline the band touches when `apply` is set.
    virtual void TerminateRectangleSelection(bool apply);
    void SelectAllFormFields();
    void UpdateSelectionAfterSwitchToFormEditing(FormFieldsPrediction* outline);
    QRectF GetSelectionBoundingRect(bool inUserSpace) const;
    QList<quint32> GetSelectedFields() const { return m_selectedFieldNumbers; }
    QList<FormFieldsPrediction*> GetSelectedOutlines() const { return m_selectedOutlines; }
    FormFieldsPrediction* GetFocusedOutline() const { return m_focusedOutline; }
    QRectF GetFocusFieldGeometry() const;
    ProxyFormFieldItem* GetInFocusFormFieldItem() const;
    unsigned int GetInFocusFormFieldItemIndex() const;
    PredictionGroupItem* GetGroupItem();
    QGraphicsRectItem* GetRubberBand() const { return m_rubberBand; }

    // The page item this controller serves (its Qt parent).
    BasicPageItem* GetPageItem() const;
    // The page item's rotation in degrees.
    quint16 GetPageRotation() const;
    // Turns the scrolling of the page's document view on or off.
    void SetScrollingEnabled(bool enabled);
    // Gives keyboard focus to the item after `index` in the page's item
    // list, or to the first after the last; nothing for a larger index.
    void ManageFocusTransition(unsigned int index);
    MainFormFieldsControler* GetMainFormFieldControler() const;
    // The page's form-field items in page order.
    QList<ProxyFormFieldItem*>& GetFormFieldItems() { return m_items; }

    // Radios of one group follow each other only through the document in
    // this mode: nothing to do here.
    void UpdateRadioButtonStateInConversionMode(QString, unsigned int) {}

    // Requests of the items and outlines, answered by the view's main
    // controller.
    void EmitCheckBoxHasToChangeState(unsigned int orderNumber);
    void EmitFormFieldHasToResize(unsigned int orderNumber, QRectF rect);
    void EmitShowPropertiesDialog();
    void ShowFormFieldContextMenu(QPoint screenPosition);

signals:
    void CheckBoxHasToChangeStateSignal(quint32 pageNumber, quint32 orderNumber);
    void FormFieldHasToResizeSignal(quint32 pageNumber, quint32 orderNumber, QRectF userSpaceRect);
    void ShowPropertiesDialogSignal();
    void ShowFormFieldContextMenuSignal(QPoint screenPosition);
    void SelectionChangedSignal();
    void FormFieldsHaveToMoveSignal(quint32 pageNo, qreal xPosShift, qreal yPosShift, QList<quint32> widgetNumbers);

private:
    // Asks the view's main controller to make this page's the active one.
    void BecomeActive();
    void MoveFocusTo(FormFieldsPrediction* outline);
    void Append(FormFieldsPrediction* outline);
    void Deselect(FormFieldsPrediction* outline);
    // The outlines of the page's items in field-number order.
    QList<FormFieldsPrediction*> Outlines() const;

    bool m_currentActive = false;
    QGraphicsRectItem* m_rubberBand = nullptr;
    FormFieldsPrediction* m_focusedOutline = nullptr;
    PredictionGroupItem* m_groupItem = nullptr;
    QList<FormFieldsPrediction*> m_selectedOutlines;
    QList<quint32> m_selectedFieldNumbers;
    QList<ProxyFormFieldItem*> m_items;
};

} // namespace KWB
} // namespace Corvanta
