#pragma once
// The graphics view of a document view and its scene. The scene is always
// exactly as large as the view, so the view itself never scrolls: the
// document view moves and scales the page items instead. Mouse events go on
// to the document view after the items had them; wheel events go to the
// scroll area. Files dropped onto the view become one open request.
// GUI thread only.

#include "KWB/FilePathsAndSourceName.h"

#include <QGraphicsScene>
#include <QGraphicsView>

namespace Corvanta {
namespace KWB {

class GraphicsScene : public QGraphicsScene {
    Q_OBJECT

public:
    explicit GraphicsScene(QObject* parent = nullptr);
};

class GraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    explicit GraphicsView(QWidget* parent = nullptr);
    GraphicsScene* GetScene() const { return m_scene; }

signals:
    void OpenFilesRequest(KWB::FilePathsAndSourceNames requests);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    GraphicsScene* m_scene;
};

} // namespace KWB
} // namespace Corvanta
