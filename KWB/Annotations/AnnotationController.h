#pragma once
// The annotation side of one main document view.
//
// It owns the eighteen per-type controllers, puts the current annotation
// tool on every page item, makes and wires one page item for every
// annotation of a page the first time the page's image arrives (once per
// page), keeps the selection (several items form a group that moves
// together), opens and closes pop-up notes, and turns every change the user
// makes into an undo command that it hands to the view. The commands call
// back the operations below; with a zero offset or `announceOnly` set they
// only bring the items in line with a document restored by undo or redo.
//
// Walks over reply trees and groups read from the file end, logged, at a
// cycle or below a depth limit (ReplyTreeWalk.h). No exception leaves a slot.
// GUI thread only.

#include "KWB/Actions/Model/ToolValues.h"
#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/ModeManager/DocumentInteractionMode.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QGraphicsSceneMouseEvent;
class QKeyEvent;

namespace Corvanta {
namespace KWB {

struct AnnotationCreationData;
struct ScreenAnnotationCreationData;
class ScreenAnnotation;
class AnnotationGroupItem;
class AnnotationReplayWidget;
class AnnotationViewItem;
class CaretAnnotationController;
class CircleAnnotationController;
class FileAttachmentAnnotationController;
class FreeTextAnnotationController;
class HighlightAnnotationController;
class InkAnnotationController;
class LineAnnotationController;
class LinkAnnotationController;
class MainDocView;
class MainDocViewPageItem;
class MarkupAnnotationViewItem;
class PolygonAnnotationController;
class PolyLineAnnotationController;
class PopUpAnnotationViewItem;
class ScreenAnnotationController;
class SoundAnnotationController;
class SquareAnnotationController;
class SquigglyAnnotationController;
class StampAnnotationController;
class StickyNoteAnnotationController;
class StrikeOutAnnotationController;
class UnderlineAnnotationController;

class AnnotationController : public QObject {
    Q_OBJECT
public:
    explicit AnnotationController(MainDocView* view);
    ~AnnotationController() override;

    MainDocView* GetMainDocView() const { return m_view; }

    // Tools and page items.
    // The item of the annotation (and of its group's members), on layer 0;
    // null when nothing was made. Not wired.
    AnnotationViewItem* AddAnnotationViewItem(AnnotationPtr annotation, MainDocViewPageItem* pageItem);
    void ConnectAnotationViewItemToControllers(AnnotationViewItem* item);
    // Every page not loaded yet.
    void LoadAnnotations();
    // Once per page; a page whose list cannot be read stays unloaded.
    void LoadAnnotationsForPage(unsigned int page);
    bool AreAnnotationsLoaded(unsigned int page) const;
    QVector<AnnotationViewItem*> GetAnnotationItemList() const { return m_items; }
    AnnotationPtr GetAnnotation(const AnnotationInfo& info) const;
    AnnotationPtr FindAnnotationReplay(AnnotationPtr annotation, const AnnotationInfo& info) const;
    void RemoveAnnotationViewItem(AnnotationViewItem* item);
    int GetCurrentTool() const { return m_currentTool; }

    // Selection, deletions, moves and edits.
    QVector<AnnotationViewItem*> GetSelection() const { return m_selection; }
    AnnotationGroupItem* GetGroupItem() const { return m_groupItem; }
    void AddToSelection(AnnotationViewItem* item);
    void DeleteAnnotation(AnnotationViewItem* item, bool removeFromDocument);
    void DeleteMultipleAnnotations(QList<AnnotationViewItem*> items, bool removeFromDocument);
    void RemoveAllAnnotationsFromPage(unsigned int page, bool removeFromDocument);
    // Null when the page no longer has an annotation at the key's index.
    AnnotationViewItem* CreateAnnotationView(const AnnotationInfo& key);
    QList<AnnotationViewItem*> CreateMultipleAnnotationViews(const QVector<AnnotationInfo>& keys);
    void MoveAnnotation(const AnnotationInfo& key, const QPointF& offset);
    void MoveMultipleAnnotations(const QVector<AnnotationInfo>& keys, const QPointF& offset);
    void ChangeContentText(const AnnotationInfo& key, QString text, bool announceOnly);
    void MultipleChangeContentText(const QMap<AnnotationInfo, QString>& texts, bool announceOnly);
    void ChangeBoundingRectSize(const AnnotationInfo& key, const QRectF& rect, bool announceOnly);

    // Creation (AnnotationControllerCreation.cpp): a new annotation of the
    // record's kind with the defaults of its kind and, where the kind has
    // one, its pop-up note; its page item made and wired. Null when nothing
    // was made.
    AnnotationViewItem* AddAnnotation(AnnotationCreationData* data, MainDocViewPageItem* pageItem);

    // Pop-up notes and replies.
    QMap<AnnotationViewItem*, AnnotationViewItem*> GetOpenPopUps() const { return m_openPopUps; }
    void CloseAnnotationPopUp(const AnnotationInfo& popUpKey);
    void CloseAnnotationsPopUp(const AnnotationInfo& ownerKey);
    void AddNewReplayToAnnotation(AnnotationPtr annotation);
    void RemoveReplayFromAnnotation(const AnnotationInfo& parentKey, const AnnotationInfo& replyKey, bool remove);
    // Page space; the note `width` x `height` page-item units, 20 units off
    // the annotation's corner that faces the page centre.
    static QRectF CalculatePopUpBorderRect(MainDocViewPageItem* pageItem, const QRectF& rect, double width,
                                           double height);

public slots:
    void SetTool(ANNOTATION_TOOL tool);
    void DeleteSelectedAnnotations();
    void ClearSelection();
    void ProcessItemClickEvent(KWB::AnnotationViewItem* invoker, QGraphicsSceneMouseEvent* event);
    void ProcessGroupKeyEvents(QKeyEvent* event);
    void ProcessItemKeyEvent(KWB::AnnotationViewItem* invoker, QKeyEvent* event);
    void RemoveItemFromSelection(KWB::AnnotationViewItem* invoker);
    void ProcessItemMoveRequest(KWB::AnnotationViewItem* invoker, QPointF translationVector);
    void ProcessGroupMoveRequest(KWB::AnnotationGroupItem* groupItem, QPointF translationVector);
    void ProcessContentChangeRequest(KWB::AnnotationViewItem* invoker,
                                     QMap<KWB::AnnotationInfo, QPair<QString, QString>> changedContent);
    void ProcessBoundingRectSizeChangeRequest(KWB::AnnotationViewItem* invoker, QRectF dodOldRect, QRectF dodNewRect);
    void ProcessAddReplayRequest(KWB::MarkupAnnotationViewItem* invoker);
    void ProcessAddReplayRequest(KWB::PopUpAnnotationViewItem* invoker, KWB::AnnotationPtr parent);
    void ProcessDeleteReplayRequest(KWB::AnnotationViewItem* parentPopUp, KWB::AnnotationReplayWidget* replay);
    void ProcessDeleteReplayRequest(KWB::AnnotationViewItem* parentPopUp, KWB::AnnotationReplayWidget* parentReplay,
                                    KWB::AnnotationReplayWidget* replay);
    void ProcessAddAnnotationRequest(KWB::AnnotationCreationData* data, KWB::MainDocViewPageItem* targetPage);
    void ProcessItemDoubleClicked(KWB::AnnotationViewItem* invoker, QGraphicsSceneMouseEvent* event);
    void ProcessItemDeleteRequest(KWB::AnnotationViewItem* invoker);
    void ProcessOpenAllPopup();
    void ProcessMinimizeAllPopup();
    void ProcessSetStateRequest(KWB::AnnotationViewItem* invoker, KWB::StickyNoteState state);
    void ShowPopUp(KWB::AnnotationViewItem* parentViewItem);
    void ClosePopUp(KWB::AnnotationViewItem* popUpViewItem);
    void DeleteAnnotActionMode(DocumentInteractionMode mode, DocumentInteractionSubMode subMode);
    void SetDeleteActionEnabled(bool enabled);

private:
    AnnotationViewItem* AddAnnotationViewItem(AnnotationPtr annotation, MainDocViewPageItem* pageItem,
                                              QVector<AnnotationInfo> path);
    AnnotationViewItem* MakeItem(const AnnotationPtr& annotation, MainDocViewPageItem* pageItem);
    AnnotationPtr FindReply(const AnnotationPtr& annotation, const AnnotationInfo& info,
                            QVector<AnnotationInfo> path) const;
    // The model of the item's annotation or of a reply in its tree with the key.
    AnnotationPtr TargetOf(AnnotationViewItem* item, const AnnotationInfo& key) const;
    bool Execute(class UndoCommand* command);
    class PdfDocument* Document() const;
    AnnotationViewItem* OwnerOf(AnnotationViewItem* popUpItem) const;
    // A new pop-up note linked to the markup annotation (/Popup and
    // /Parent), 250 x 250 page-item units placed from `from`; null (logged)
    // when the annotation can have none or the library refuses it.
    PopUpAnnotationPtr AttachPopUp(const AnnotationPtr& annotation, MainDocViewPageItem* pageItem,
                                   const QRectF& from);
    // The properties of the record's kind (the table of defaults).
    void SetCreationDefaults(AnnotationCreationData* data, const AnnotationPtr& annotation,
                             MainDocViewPageItem* pageItem);
    // Those of the link, stamp, attachment, sound, movie and screen kinds;
    // the rectangle their pop-up note would be placed from.
    QRectF SetMediaCreationDefaults(AnnotationCreationData* data, const AnnotationPtr& annotation);
    // False, after telling the user why, for a record whose file cannot
    // make its annotation (a sound of a file that is no readable WAVE).
    bool CanCreateFrom(const AnnotationCreationData* data);
    void SetScreenRendition(const ScreenAnnotationCreationData& record, const std::shared_ptr<ScreenAnnotation>& screen);

    QVector<AnnotationViewItem*> m_selection;
    QMap<AnnotationViewItem*, AnnotationViewItem*> m_openPopUps;
    QMap<unsigned int, bool> m_loadedPages;
    // Set while a page that holds no annotation groups is loaded.
    bool m_loadingPageWithoutGroups = false;
    AnnotationGroupItem* m_groupItem = nullptr;
    MainDocView* m_view;
    QVector<AnnotationViewItem*> m_items;
    // -1 until the first SetTool.
    int m_currentTool = -1;
    CaretAnnotationController* m_caretController = nullptr;
    CircleAnnotationController* m_circleController = nullptr;
    InkAnnotationController* m_inkController = nullptr;
    LineAnnotationController* m_lineController = nullptr;
    PolygonAnnotationController* m_polygonController = nullptr;
    PolyLineAnnotationController* m_polyLineController = nullptr;
    SquareAnnotationController* m_squareController = nullptr;
    HighlightAnnotationController* m_highlightController = nullptr;
    StrikeOutAnnotationController* m_strikeOutController = nullptr;
    UnderlineAnnotationController* m_underlineController = nullptr;
    StickyNoteAnnotationController* m_stickyNoteController = nullptr;
    FileAttachmentAnnotationController* m_fileAttachmentController = nullptr;
    SoundAnnotationController* m_soundController = nullptr;
    FreeTextAnnotationController* m_freeTextController = nullptr;
    LinkAnnotationController* m_linkController = nullptr;
    StampAnnotationController* m_stampController = nullptr;
    SquigglyAnnotationController* m_squigglyController = nullptr;
    ScreenAnnotationController* m_screenController = nullptr;
};

} // namespace KWB
} // namespace Corvanta
