#pragma once
// The form-field controller of one PDF page, a child of its page item: the
// field items (page item layer 6), design predictions (7), outlines (8) and
// the rubber-band selection (9).
//
// Placeholder: every operation writes a log line at most and reports
// nothing selected; the form-field control component fills it in place.
// The operations are virtual so that the view's tests can record them.

#include "KWB/ModeManager/DocumentInteractionMode.h"
#include "KWB/RenderJob.h"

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
class ProxyFormFieldItem;

class FormFieldsControler : public QObject {
    Q_OBJECT
public:
    explicit FormFieldsControler(QObject* parent = nullptr) : QObject(parent) {}
    ~FormFieldsControler() override = default;

    virtual void InsertAcroForms(bool, bool) {}
    virtual bool IsCurrentActive() { return false; }
    virtual void ClearSelection() {}
    virtual void StartRectangleSelection() {}
    virtual void DrawSelectionRectangle(QPointF, QPointF) {}
    virtual void TerminateRectangleSelection(bool) {}
    virtual void PaintFormFields(const ImageVector&) {}
    virtual void SetWorkingMode(DocumentInteractionSubMode) {}
    // A press on an outline (button, on a resize zone, outline selected,
    // the outline, its start position, the press position); the move group
    // of the selection is formed and dissolved here.
    virtual void UpdateSelection(Qt::MouseButton, bool, bool, FormFieldsPrediction*, QPointF, QPointF) {}
    virtual void CreateGroup(bool, QPointF, QPointF, QRectF) {}
    virtual void DestroyGroup(bool, bool) {}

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

private:
    QList<ProxyFormFieldItem*> m_items;
};

} // namespace KWB
} // namespace Corvanta
