/*
 * Adds opacity and dialog previews to the annotation item. Model signals and option dialogs both
 * end in SetOpacity, which stores the value and repaints. The dialog runners connect the preview
 * signals, run the dialog modally and then return the item to the model's appearance, leaving
 * accepted values to the caller, who gets the result code.
 */
#include "KWB/Annotations/MarkupAnnotationViewItem.h"

#include "KWB/Annotations/Dialogs/AttachedAnnotationsOptionsDialog.h"
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"

namespace Corvanta {
namespace KWB {

MarkupAnnotationViewItem::MarkupAnnotationViewItem(MarkupAnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                                   QGraphicsItem* parent)
    : AnnotationViewItem(annotation, pageItem, parent), m_markupAnnotation(std::move(annotation))
{
    // The static makes the registration run once; it lets queued connections carry the pointer
    // type.
    static const int itemType = qRegisterMetaType<MarkupAnnotationViewItem*>("KWB::MarkupAnnotationViewItem*");
    (void)itemType;
    // Tests the member, because the parameter has been moved from; a null annotation leaves the
    // default opacity and no connection.
    if (m_markupAnnotation) {
        m_opacity = m_markupAnnotation->GetOpacity();
        connect(m_markupAnnotation.get(), &MarkupAnnotation::OpacityChanged, this,
                &MarkupAnnotationViewItem::SetOpacity);
    }
}

void MarkupAnnotationViewItem::ShowModelAppearance()
{
    if (!m_markupAnnotation)
        return;
    SetColor(m_markupAnnotation->GetColor());
    SetOpacity(m_markupAnnotation->GetOpacity());
}

int MarkupAnnotationViewItem::RunWithPreview(QDialog& dialog, const QList<QMetaObject::Connection>& preview)
{
    const int result = dialog.exec();
    // Cut before the appearance is restored, since the dialog belongs to the caller and lives on
    // after exec.
    for (const QMetaObject::Connection& connection : preview)
        disconnect(connection);
    ShowModelAppearance();
    return result;
}

int MarkupAnnotationViewItem::RunOptionsDialog(MarkupAnnotationOptionsDialog& dialog)
{
    // The connections are made while the argument list is built, so they exist before exec starts.
    return RunWithPreview(dialog, {connect(&dialog, &MarkupAnnotationOptionsDialog::ColorChanged, this,
                                           &MarkupAnnotationViewItem::SetColor),
                                   connect(&dialog, &MarkupAnnotationOptionsDialog::OpacityChanged, this,
                                           &MarkupAnnotationViewItem::SetOpacity)});
}

int MarkupAnnotationViewItem::RunOptionsDialog(AttachedAnnotationsOptionsDialog& dialog)
{
    return RunWithPreview(dialog, {connect(&dialog, &AttachedAnnotationsOptionsDialog::ColorChanged, this,
                                           &MarkupAnnotationViewItem::SetColor),
                                   connect(&dialog, &AttachedAnnotationsOptionsDialog::OpacityChanged, this,
                                           &MarkupAnnotationViewItem::SetOpacity)});
}

void MarkupAnnotationViewItem::Replay()
{
    emit AddReplayRequested(this);
}

void MarkupAnnotationViewItem::OpenPopNote()
{
    emit ShowPopUp(this);
}

void MarkupAnnotationViewItem::SetOpacity(double opacity)
{
    m_opacity = opacity;
    update();
}

} // namespace KWB
} // namespace Corvanta
