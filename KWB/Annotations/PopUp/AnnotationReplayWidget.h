#pragma once
// One reply to an annotation inside an open pop-up note: its title and date,
// its text (edited in place, saved when the note is accepted) and, below the
// text, one nested widget per shown reply to it, to any depth. Requests to
// add or remove replies travel up as signals to the content editor.
//
// Texts are shown and read back as plain text, so a text the user did not
// touch reads back exactly as stored. A reply added to the annotation
// (ReplayAdded) is shown at once by a nested widget over its own model of
// the same annotation. The walk over the reply tree ends, logged, at a reply
// that comes back to one of its ancestors and below the depth limit
// (ReplyTreeWalk.h). GUI thread only.

#include "KWB/Annotations/Model/MarkupAnnotation.h"
#include "KWB/Annotations/Model/ReplyTreeWalk.h"

#include <QList>
#include <QWidget>

class QAction;
class QHBoxLayout;
class QLabel;
class QSplitter;
class QTextEdit;
class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class Menu;

class AnnotationReplayWidget : public QWidget {
    Q_OBJECT
public:
    AnnotationReplayWidget(MarkupAnnotationPtr annotation, QWidget* parent = nullptr);
    // As above, below the annotations of `walk`.
    AnnotationReplayWidget(MarkupAnnotationPtr annotation, const Annotations::ReplyTreeWalk& walk, QWidget* parent);
    ~AnnotationReplayWidget() override;

    MarkupAnnotationPtr GetAnnotation() const { return m_annotation; }
    QString GetContentText() const;
    // The nested reply widgets directly below this one, in order.
    QList<AnnotationReplayWidget*> GetChildren() const;
    // A nested widget for a new reply, appended and wired; UpdateRequest.
    void AddReplayWidget(AnnotationReplayWidget* widget);
    void AddReplayWidget(int index, AnnotationReplayWidget* widget);
    int GetReplayWidgetIndex(AnnotationReplayWidget* widget) const;
    void SetUpContextMenu();
    Menu* GetContextMenu() const { return m_menu; }
    QTextEdit* GetTextEdit() const { return m_textEdit; }

signals:
    void DeleteReplay(KWB::AnnotationReplayWidget* parentReplay, KWB::AnnotationReplayWidget* replay);
    void ReadyToBeDeleted(KWB::AnnotationReplayWidget* replay);
    void RequestAddReplay(KWB::AnnotationPtr invoker);
    void UpdateRequest();

public slots:
    void SetContentText(QString content);
    void EmitAddNewReplay();
    void EmitDeleteReplay();
    void ReEmitDeleteReplaySignal(KWB::AnnotationReplayWidget* replay);
    void AddReplayWidget(KWB::MarkupAnnotationPtr replayPtr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    // ReplayAdded's model belongs to the caller of AddReplay: the nested
    // widget gets its own model of the same annotation.
    void OnReplayAdded(KWB::MarkupAnnotation* reply);

private:
    void Connect(AnnotationReplayWidget* child);

    MarkupAnnotationPtr m_annotation;
    Annotations::ReplyTreeWalk m_walk;
    QSplitter* m_splitter = nullptr;
    QVBoxLayout* m_mainLayout = nullptr;
    QHBoxLayout* m_headerLayout = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    Menu* m_menu = nullptr;
    QAction* m_addAction = nullptr;
    QAction* m_removeAction = nullptr;
};

// A new model of the same annotation as `model`, as a markup annotation;
// empty when it is none.
MarkupAnnotationPtr OwnMarkupModel(const Annotation* model);

} // namespace KWB
} // namespace Corvanta

Q_DECLARE_METATYPE(Corvanta::KWB::MarkupAnnotationPtr)
