/*
 * Shows the page items in a scene that is kept at the size of the view, and decides which events
 * go on to the parent widgets. An event left ignored here is passed up by Qt, an accepted one
 * stops, so the order of ignore() or accept() and the base class call matters in each handler.
 */
#include "KWB/Views/GraphicsView.h"

#include <QDir>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QUrl>
#include <QWheelEvent>

namespace Corvanta {
namespace KWB {

GraphicsScene::GraphicsScene(QObject* parent) : QGraphicsScene(parent)
{
    // The items move and scale with the document, so the scene keeps no index of them that would
    // need updating; lookups go through the items one by one.
    setItemIndexMethod(QGraphicsScene::NoIndex);
}

GraphicsView::GraphicsView(QWidget* parent) : QGraphicsView(parent), m_scene(new GraphicsScene(this))
{
    // Queued connections find a type by the name written in the signal's declaration, so both
    // spellings are registered.
    qRegisterMetaType<FilePathsAndSourceNames>("FilePathsAndSourceNames");
    qRegisterMetaType<FilePathsAndSourceNames>("KWB::FilePathsAndSourceNames");
    setScene(m_scene);
    // The scene's rectangle is the view's (see resizeEvent) from the start:
    // without one the scene would measure every item of the document (each
    // page with its layers) whenever it is asked for its rectangle, first of
    // all at the view's first resize.
    m_scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(size())));
    setStyleSheet(QStringLiteral("background: transparent"));
    setWindowOpacity(0);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAcceptDrops(true);
    // Drag and drop events arrive at the viewport, not at the frame around it.
    viewport()->setAcceptDrops(true);
}

void GraphicsView::mousePressEvent(QMouseEvent* e)
{
    // Ignored before the base call, so that an item that accepts the press keeps it; the other
    // mouse handlers ignore the event afterwards, whatever the items did.
    e->ignore();
    QGraphicsView::mousePressEvent(e);
}

void GraphicsView::mouseReleaseEvent(QMouseEvent* e)
{
    QGraphicsView::mouseReleaseEvent(e);
    e->ignore();
}

void GraphicsView::mouseMoveEvent(QMouseEvent* e)
{
    QGraphicsView::mouseMoveEvent(e);
    e->ignore();
}

void GraphicsView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QGraphicsView::mouseDoubleClickEvent(e);
    e->ignore();
}

void GraphicsView::keyPressEvent(QKeyEvent* e)
{
    QGraphicsView::keyPressEvent(e);
    // Without a focused item nothing in the scene wants the key, so the parent gets it.
    if (!m_scene->focusItem())
        e->ignore();
}

void GraphicsView::resizeEvent(QResizeEvent* e)
{
    QGraphicsView::resizeEvent(e);
    m_scene->setSceneRect(0, 0, e->size().width(), e->size().height());
}

void GraphicsView::wheelEvent(QWheelEvent* e)
{
    e->ignore();
}

void GraphicsView::dragEnterEvent(QDragEnterEvent* e)
{
    QGraphicsView::dragEnterEvent(e);
    // Accepted after the base class, which refuses a drag that no item takes; a refused drag would
    // bring no drop.
    e->accept();
}

void GraphicsView::dragMoveEvent(QDragMoveEvent* e)
{
    QGraphicsView::dragMoveEvent(e);
    e->accept();
}

void GraphicsView::dragLeaveEvent(QDragLeaveEvent* e)
{
    QGraphicsView::dragLeaveEvent(e);
    e->accept();
}

void GraphicsView::dropEvent(QDropEvent* e)
{
    const QMimeData* data = e->mimeData();
    if (data && data->hasUrls()) {
        FilePathsAndSourceNames requests;
        for (const QUrl& url : data->urls()) {
            FilePathsAndSourceName request;
            request.filePath = QDir::toNativeSeparators(url.toLocalFile());
            requests.append(request);
        }
        emit OpenFilesRequest(requests);
    }
    e->accept();
    QGraphicsView::dropEvent(e);
}

} // namespace KWB
} // namespace Corvanta
