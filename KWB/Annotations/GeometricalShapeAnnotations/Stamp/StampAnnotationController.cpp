/*
 * Turns what stamp page items ask for into commands, and writes stamp values back into the models.
 * The two Process slots hand the old and new values to MainDocView and change no model themselves.
 * Each passes this controller along, and SetStampRotation and ChangeAnnotationProperties are the
 * methods here that reach the models, found through the AnnotationInfo rather than through an
 * item. A change therefore doesn't depend on the page item that asked for it.
 */
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/StampAnnotationController.h"

#include "KWB/Annotations/AnnotationController.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/ChangeStampAnnotationPropertiesCommand.h"
#include "KWB/Annotations/GeometricalShapeAnnotations/Stamp/ChangeStampAnnotationRotationCommand.h"
#include "KWB/Annotations/TextMarkup/PropertiesCommandSupport.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

namespace Corvanta {
namespace KWB {

StampAnnotationController::StampAnnotationController(AnnotationController* parent, MainDocView* view)
    : QObject(parent), m_annotationController(parent), m_view(view)
{
    // The slots spell their argument types as KWB::..., without the outer namespace, so the types
    // are registered under exactly that text; a queued connection looks its arguments up by name.
    // The statics make the registration run once, however many controllers are built.
    static const int itemType = qRegisterMetaType<StampAnnotationViewItem*>("KWB::StampAnnotationViewItem*");
    static const int recordType = qRegisterMetaType<InDialogTextMarkupAnnotationProperties>(
        "KWB::InDialogTextMarkupAnnotationProperties");
    (void)itemType;
    (void)recordType;
}

void StampAnnotationController::ProcessStampItemRotateRequest(StampAnnotationViewItem* item,
                                                              QTransform oldTransform, QTransform newTransform,
                                                              QRectF oldRect, QRectF newRect)
{
    // The command is built from the item's AnnotationInfo, so a missing item, model or view ends
    // the request before anything is executed.
    if (!item || !item->GetAnnotation() || !m_view)
        return;
    auto* document = qobject_cast<PdfDocument*>(m_view->GetDoc());
    m_view->ExecuteCommand(new ChangeStampAnnotationRotationCommand(item->GetAnnotation()->GetAnnotationInfo(),
                                                                    oldTransform, newTransform, oldRect, newRect,
                                                                    document, this));
}

void StampAnnotationController::ProcessInDialogPropertiesChangeRequest(StampAnnotationViewItem* item,
                                                                       InDialogTextMarkupAnnotationProperties oldProps,
                                                                       InDialogTextMarkupAnnotationProperties newProps)
{
    Annotations::ExecutePropertiesCommand<ChangeStampAnnotationPropertiesCommand>(m_view, item, oldProps, newProps,
                                                                                  this);
}

void StampAnnotationController::SetStampRotation(const AnnotationInfo& info, const QTransform& matrix,
                                                 const QRectF& rect, bool notifyOnly)
{
    Annotations::ForEachModelOf<StampAnnotation>(m_annotationController, info, [&](StampAnnotation& model) {
        model.SetTransformationMatrix(matrix, notifyOnly);
        model.SetBoundingRect(rect, notifyOnly);
    });
}

void StampAnnotationController::ChangeAnnotationProperties(const AnnotationInfo& info,
                                                           const InDialogTextMarkupAnnotationProperties& properties,
                                                           bool force)
{
    Annotations::ForEachModelOf<StampAnnotation>(m_annotationController, info, [&](StampAnnotation& model) {
        // An invalid colour means "leave it". The stamp dialog sends QColor() in both the old and
        // the new set, so neither direction of the change touches the colour. Opacity, title and
        // subject have no such marker and are written each time.
        if (properties.m_color.isValid())
            model.SetColor(properties.m_color, force);
        model.SetOpacity(properties.m_opacity, force);
        model.SetTitle(properties.m_title, force);
        model.SetSubject(properties.m_subject, force);
    });
}

} // namespace KWB
} // namespace Corvanta
