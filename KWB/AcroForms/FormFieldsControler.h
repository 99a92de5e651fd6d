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

#include <QObject>
#include <QPointF>

namespace Corvanta {
namespace KWB {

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
};

} // namespace KWB
} // namespace Corvanta
