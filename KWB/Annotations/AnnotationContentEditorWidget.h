#pragma once
// The panel inside an open pop-up note: a header with the author, the
// modification date and the accept and cancel buttons, the annotation's text
// in an editable box and below it one reply widget per shown reply. Its
// context menu offers "Replay". The editor only passes requests on as
// signals; the pop-up note item saves the texts and the controller changes
// the document.
//
// Texts are shown as plain text (they read back as stored until edited).
// Its size is fixed at construction. GUI thread only.

#include "KWB/Annotations/Model/Annotation.h"

#include <QDateTime>
#include <QVector>
#include <QWidget>

class QAction;
class QLabel;
class QScrollArea;
class QSplitter;
class QTextEdit;
class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class AnnotationReplayWidget;
class Menu;
class PixmapButton;

class AnnotationContentEditorWidget : public QWidget {
    Q_OBJECT
public:
    // `annotation` must not be empty.
    AnnotationContentEditorWidget(unsigned width, unsigned height, AnnotationPtr annotation, QWidget* parent);
    ~AnnotationContentEditorWidget() override;

    QString GetContentText() const;
    void SetContentText(const QString& text);
    QDateTime GetModificationDate() const;
    void SetModificationDate(const QDateTime& date);
    QVector<AnnotationReplayWidget*> GetReplays() const;
    AnnotationPtr GetAnnotation() const { return m_annotation; }
    void AddReplayWidget(AnnotationReplayWidget* widget);
    void CreateContextMenu();

    QLabel* GetTitleLabel() const { return m_titleLabel; }
    QTextEdit* GetTextEdit() const { return m_textEdit; }
    PixmapButton* GetAcceptButton() const { return m_acceptButton; }
    PixmapButton* GetCancelButton() const { return m_cancelButton; }
    Menu* GetContextMenu() const { return m_contextMenu; }

signals:
    void Accepted();
    void Rejected();
    void RequestAddReplay(KWB::AnnotationPtr invoker);
    void DeleteReplay(KWB::AnnotationReplayWidget* parentReplay, KWB::AnnotationReplayWidget* replay);
    void DeleteReplay(KWB::AnnotationReplayWidget* replay);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private slots:
    void RequestAddReplay();
    void EmitDeleteReplay(KWB::AnnotationReplayWidget* replay);
    void OnReplayAdded(KWB::MarkupAnnotation* reply);

private:
    void Connect(AnnotationReplayWidget* widget);

    QLabel* m_titleLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    PixmapButton* m_acceptButton = nullptr;
    PixmapButton* m_cancelButton = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QSplitter* m_contentSplitter = nullptr;
    QSplitter* m_replySplitter = nullptr;
    Menu* m_contextMenu = nullptr;
    QAction* m_replyAction = nullptr;
    AnnotationPtr m_annotation;
};

} // namespace KWB
} // namespace Corvanta
