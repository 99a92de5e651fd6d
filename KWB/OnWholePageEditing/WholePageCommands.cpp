/*
 * Carries out page edits in two ways: the first run calls one PdfDocument operation, while redo
 * and undo touch only the conversion document and rely on the PDF being restored already. Delete
 * and move replay their steps page by page there, in an order that allows for the page numbers
 * shifting under them. Resize, rotate and scale only have the conversion pages read their metrics
 * again, so their undo and redo are the same Refresh(). Each path then notifies the view, if there
 * is one, before it refreshes the thumbnails.
 */
#include "KWB/OnWholePageEditing/WholePageCommands.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/PreviewPanel/ThumbnailsWidget.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/EngineCall.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/PDF/Page.h"

#include <QRectF>

namespace Corvanta {
namespace KWB {

#define KWB_COMMAND_SITE KWB_CALL_SITE("KWB/OnWholePageEditing/wholepagecommands")

// ---- shared -------------------------------------------------------------------

WholePageCommand::WholePageCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                   quint32 first, quint32 last)
    : UndoCommand(document, nullptr, view), m_first(first), m_last(last), m_thumbnails(thumbnails)
{
}

WholePageCommand::~WholePageCommand() = default;

void WholePageCommand::RefreshThumbnails()
{
    // The panel and the view may both be absent: without a panel nothing happens, and without a
    // view the thumbnails are set up with rotation 0.
    if (m_thumbnails)
        m_thumbnails->SetDoc(GetDocument(), GetView() ? GetView()->GetViewRotation() : 0);
}

void WholePageCommand::OnConversionDocument(const std::function<void(VUD::PDF::Document&)>& step)
{
    PdfDocument* document = GetDocument();
    Wrappers::Throwing(document, KWB_COMMAND_SITE, Wrappers::kUnknownExceptionRethrow, true, [&] {
        // The shared pointer keeps the conversion document alive while the step runs. The cast
        // gives null both for no document and for one of another type, and the step is then
        // skipped. The PdfDocument itself is used unchecked and must not be null.
        const auto conversion = std::dynamic_pointer_cast<VUD::PDF::Document>(document->GetVUDDocument());
        if (conversion)
            step(*conversion);
    });
}

void WholePageCommand::UpdateConversionMetrics()
{
    OnConversionDocument([this](VUD::PDF::Document& conversion) {
        // Both ends of the range are visited by their current numbers, so this suits only edits
        // that leave the page order alone.
        for (quint32 i = m_first; i <= m_last; ++i)
            if (const auto page = std::dynamic_pointer_cast<VUD::PDF::Page>(conversion.GetPage(i)))
                page->OnMetricsChanged();
    });
}

// ---- delete -------------------------------------------------------------------

DeletePagesCommand::DeletePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                       quint32 first, quint32 last)
    : WholePageCommand(view, thumbnails, document, first, last)
{
}

DeletePagesCommand::~DeletePagesCommand() = default;

void DeletePagesCommand::UpdateAfterAction()
{
    // The count comes from the view, so this must run after the view has been told of the change.
    // Deleting one of two pages leaves 1 and disables both actions; the undo brings back 2 and
    // enables them. Without a view they are disabled.
    const bool several = GetView() && GetView()->GetPageCount() > 1;
    for (unsigned id : {53u, 52u})
        if (Action* action = ActionManager::GetInstance()->GetAction(id))
            action->SetEnabled(several);
}

void DeletePagesCommand::FirstTimeRedoAction()
{
    GetDocument()->DeletePages(m_first, m_last, nullptr);
    if (GetView())
        GetView()->OnDocumentPagesDeleted(m_first, m_last);
    RefreshThumbnails();
    UpdateAfterAction();
}

void DeletePagesCommand::RedoAction()
{
    OnConversionDocument([this](VUD::PDF::Document& conversion) {
        // The number stays m_first because the following pages move up after each deletion. For
        // pages 3 to 5, page 3 is deleted three times; using i would remove the pages that were 3,
        // 5 and 7.
        for (quint32 i = m_first; i <= m_last; ++i)
            conversion.DeletePage(m_first);
    });
    if (GetView())
        GetView()->OnDocumentPagesDeleted(m_first, m_last);
    RefreshThumbnails();
    UpdateAfterAction();
}

void DeletePagesCommand::UndoAction()
{
    OnConversionDocument([this](VUD::PDF::Document& conversion) {
        // Ascending order lets each page return behind the one before it. If pages 3 to 5 were the
        // end of the document, page 5 could not take its place while only two pages exist.
        for (quint32 i = m_first; i <= m_last; ++i)
            conversion.AddPage(i);
    });
    if (GetView())
        GetView()->OnDocumentPagesAdded(m_first, m_last);
    RefreshThumbnails();
    UpdateAfterAction();
}

// ---- move ---------------------------------------------------------------------

MovePagesCommand::MovePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                   quint32 first, quint32 last, quint32 target)
    : WholePageCommand(view, thumbnails, document, first, last), m_target(target)
{
}

MovePagesCommand::~MovePagesCommand() = default;

void MovePagesCommand::FirstTimeRedoAction()
{
    GetDocument()->MovePages(m_first, m_last, m_target, nullptr);
    if (GetView())
        GetView()->OnDocumentPagesMoved(m_first, m_last, m_target, Forward(), true);
    RefreshThumbnails();
}

void MovePagesCommand::RedoAction()
{
    const quint32 n = m_last - m_first + 1;
    OnConversionDocument([&](VUD::PDF::Document& conversion) {
        // Going forward, each move pulls the next page of the block into m_first, so the same call
        // repeats: pages 2 to 3 with target 5 turn A B C D E into A C D E B, then A D E B C. Going
        // backward, the pages not yet moved keep their numbers, so both numbers advance: pages 4
        // to 5 with target 2 use 4 to 2, then 5 to 3. The target is thus the last page's new place
        // when going forward, and the first page's when going backward.
        for (quint32 k = 0; k < n; ++k) {
            if (Forward())
                conversion.MovePage(m_first, m_target);
            else
                conversion.MovePage(m_first + k, m_target + k);
        }
    });
    if (GetView())
        GetView()->OnDocumentPagesMoved(m_first, m_last, m_target, Forward(), true);
    RefreshThumbnails();
}

void MovePagesCommand::UndoAction()
{
    const quint32 n = m_last - m_first + 1;
    OnConversionDocument([&](VUD::PDF::Document& conversion) {
        // Reverses the moves of RedoAction(), last one first. For the forward example, 5 to 2 is
        // called twice and turns A D E B C back into A B C D E. For the backward one the calls are
        // 3 to 5, then 2 to 4.
        for (quint32 k = 0; k < n; ++k) {
            if (Forward())
                conversion.MovePage(m_target, m_first);
            else
                conversion.MovePage(m_target + (n - 1 - k), m_first + (n - 1 - k));
        }
    });
    if (GetView())
        GetView()->OnDocumentPagesMoved(m_first, m_last, m_target, Forward(), false);
    RefreshThumbnails();
}

// ---- resize -------------------------------------------------------------------

ResizePagesCommand::ResizePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                       quint32 first, quint32 last, double width, double height)
    : WholePageCommand(view, thumbnails, document, first, last), m_width(width), m_height(height)
{
}

ResizePagesCommand::~ResizePagesCommand() = default;

void ResizePagesCommand::FirstTimeRedoAction()
{
    GetDocument()->ResizePages(m_first, m_last, QRectF(0, 0, m_width, m_height), nullptr);
    if (GetView())
        GetView()->OnDocumentPagesResized(m_first, m_last);
    RefreshThumbnails();
}

void ResizePagesCommand::Refresh()
{
    // The conversion pages are updated before the view is notified, so that sizes read from them
    // in response are the restored ones. The width and height are not needed here: they serve the
    // first run only.
    UpdateConversionMetrics();
    if (GetView())
        GetView()->OnDocumentPagesResized(m_first, m_last);
    RefreshThumbnails();
}

void ResizePagesCommand::RedoAction()
{
    Refresh();
}

void ResizePagesCommand::UndoAction()
{
    Refresh();
}

// ---- rotate -------------------------------------------------------------------

RotatePagesCommand::RotatePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                       quint32 first, quint32 last, qint32 angle)
    : WholePageCommand(view, thumbnails, document, first, last), m_angle(angle)
{
}

RotatePagesCommand::~RotatePagesCommand() = default;

void RotatePagesCommand::FirstTimeRedoAction()
{
    // The cast to unsigned wraps a negative angle modulo 2^32, so -90 is passed as 4294967206,
    // while 90 and 180 pass unchanged.
    GetDocument()->RotatePages(m_first, m_last, static_cast<quint32>(m_angle), nullptr);
    if (GetView())
        GetView()->OnDocumentPagesRotated(m_first, m_last);
    RefreshThumbnails();
}

void RotatePagesCommand::Refresh()
{
    UpdateConversionMetrics();
    if (GetView())
        GetView()->OnDocumentPagesRotated(m_first, m_last);
    RefreshThumbnails();
}

void RotatePagesCommand::RedoAction()
{
    Refresh();
}

void RotatePagesCommand::UndoAction()
{
    Refresh();
}

// ---- scale --------------------------------------------------------------------

ScalePagesCommand::ScalePagesCommand(MainDocView* view, ThumbnailsWidget* thumbnails, PdfDocument* document,
                                     quint32 first, quint32 last, double factor)
    : WholePageCommand(view, thumbnails, document, first, last), m_factor(factor)
{
}

ScalePagesCommand::~ScalePagesCommand() = default;

void ScalePagesCommand::FirstTimeRedoAction()
{
    // The factor is applied only here. Redo does not multiply again, so repeated undo and redo
    // cannot add up rounding errors.
    GetDocument()->ScalePages(m_first, m_last, m_factor, nullptr);
    if (GetView())
        GetView()->OnDocumentPagesScale(m_first, m_last);
    RefreshThumbnails();
}

void ScalePagesCommand::Refresh()
{
    UpdateConversionMetrics();
    if (GetView())
        GetView()->OnDocumentPagesScale(m_first, m_last);
    RefreshThumbnails();
}

void ScalePagesCommand::RedoAction()
{
    Refresh();
}

void ScalePagesCommand::UndoAction()
{
    Refresh();
}

} // namespace KWB
} // namespace Corvanta
