#include "KWB/Views/MainDocView.h"

#include "KWB/Conversion/ConversionSelectionController.h"
#include "KWB/DebugLogger.h"
#include "KWB/UndoStack.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QMouseEvent>
#include <QResizeEvent>

namespace Corvanta {
namespace KWB {

MainDocView::MainDocView(IReadOnlyDoc* doc, QWidget* parent)
    : BasicDocView(doc, nullptr, MainView, nullptr, parent, 0), m_selectionController(new ConversionSelectionController(this))
{
    if (doc && doc->GetType() == 0)
        m_undoStack = new UndoStack(this, 10);
}

MainDocView::~MainDocView()
{
    // Rendered pages still queued for this view hold pages of the document,
    // which goes with the view's children: they go first.
    QCoreApplication::removePostedEvents(this);
}

MainDocView* MainDocView::CreateMainDocView(IReadOnlyDoc* doc, ModeManager*, QWidget* parent)
{
    if (!doc)
        return nullptr;
    auto* view = new MainDocView(doc, parent);
    // The view owns the document it was made for.
    doc->setParent(view);
    return view;
}

void MainDocView::SetViewMode(ViewMode viewMode)
{
    m_viewMode = viewMode;
}

void MainDocView::SaveDocument()
{
    auto* pdf = qobject_cast<PdfDocument*>(GetDoc());
    if (!pdf) {
        KWB_LOG << Message("Error, cannot save changes in a non pdf document");
        return;
    }
    pdf->Save();
    if (m_undoStack)
        m_undoStack->SetClean();
}

void MainDocView::SaveToDocument(QString path, KWB::Error* error)
{
    auto* pdf = qobject_cast<PdfDocument*>(GetDoc());
    if (!pdf) {
        KWB_LOG << Message("Error, cannot save changes to a new non pdf document");
        return;
    }
    Error local;
    pdf->SaveTo(path, &local);
    if (!local.IsEmpty()) {
        if (error)
            *error = local;
        return;
    }
    if (m_undoStack)
        m_undoStack->SetClean();
}

bool MainDocView::IsDocumentModified() const
{
    auto* pdf = qobject_cast<PdfDocument*>(GetDoc());
    if (!pdf) {
        KWB_LOG << Message("Error, cannot check out for modification on a non pdf document");
        return false;
    }
    return pdf->IsModified() || (m_undoStack && !m_undoStack->IsClean());
}

void MainDocView::SignalError(KWB::Error error)
{
    emit ErrorOccured(error);
}

MainDocViewOverlay::MainDocViewOverlay(QWidget* parent) : QWidget(parent)
{
    if (parent)
        parent->installEventFilter(this);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

MainDocViewOverlay::~MainDocViewOverlay() = default;

void MainDocViewOverlay::SetDialog(QDialog* dialog)
{
    if (!dialog) {
        RemoveDialog();
        return;
    }
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
    m_dialog = dialog;
    dialog->setParent(this, dialog->windowFlags() & ~Qt::WindowType_Mask);
    connect(dialog, &QDialog::finished, this, &MainDocViewOverlay::RemoveDialog);
    Centre();
    dialog->show();
    show();
}

void MainDocViewOverlay::RemoveDialog()
{
    QObject* origin = sender();
    if (!m_dialog || (origin && origin != m_dialog))
        return;
    m_dialog->deleteLater();
    m_dialog = nullptr;
    hide();
}

void MainDocViewOverlay::Centre()
{
    if (m_dialog)
        m_dialog->move((width() - m_dialog->width()) / 2, (height() - m_dialog->height()) / 2);
}

bool MainDocViewOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setFixedSize(static_cast<QResizeEvent*>(event)->size());
    return false;
}

void MainDocViewOverlay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Centre();
}

void MainDocViewOverlay::mousePressEvent(QMouseEvent*) {}

void MainDocViewOverlay::mouseDoubleClickEvent(QMouseEvent*) {}

} // namespace KWB
} // namespace Corvanta
