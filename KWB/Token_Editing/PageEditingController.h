#pragma once
// The page-content editing of one page item (its child): the page's current
// selection box, the selection tool, and the work of the token commands.
//
// Clicks and dragged areas of the selection tool select tokens (Control
// alone adds to the selection, any other modifiers replace it); each new
// selection is reported with TokenSelectionChanged (the token's
// transformation for a single token, an invalid record for several). A
// gesture on the box ends in a request, which becomes an undo command of the
// document view; the command's first run transforms the tokens through
// TranslateTokens ... SkewTokens with the apply flag, undo and redo call
// them without it (the document's own undo restores the content) so that
// only the page areas are redrawn and the box is read again.
//
// No exception leaves a slot or an operation here: a token whose bounds
// cannot be read gets no box, a token index that no longer exists is
// skipped, and the view is told through SignalError. GUI thread.

#include "KWB/Model/Error.h"
#include "KWB/Token_Editing/Model/TokenInfo.h"
#include "KWB/Token_Editing/TokenTransformationData.h"

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QVector>

class QGraphicsSceneMouseEvent;

namespace Corvanta {
namespace KWB {

class BoundingBox;
class TokenCreationData;
class MainDocViewPageItem;
class PDFPageContentEditor;
class PdfDocument;
class PdfToken;
class TokenEditAbstractTool;
class UndoCommand;

class PageEditingController : public QObject {
    Q_OBJECT

public:
    explicit PageEditingController(MainDocViewPageItem* item);
    ~PageEditingController() override;

    MainDocViewPageItem* GetPageItem() const { return m_item; }

    void DeleteToken(const TokenInfo& info, bool apply);
    void TranslateTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, double dx, double dy,
                         bool apply);
    void RotateTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot,
                      double angle, bool apply);
    void ScaleTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot, double sx,
                     double sy, bool apply);
    void SkewTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot, double kx,
                    double ky, bool apply);
    void MovePathPointTo(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex, QPointF position,
                         bool apply);
    void AddPathPoint(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex, QPointF position,
                      bool apply);
    void DeletePathPoint(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex, bool apply);
    // Puts the tool of that kind on the page: the select tool, a creation
    // tool (whose records become new path tokens), or the box's own gesture.
    void SetTool(TokenEditTool tool);
    QVector<PdfToken*> GetSelectedTokens() const;
    // The current selection box, or null.
    BoundingBox* GetBoundingBox() const { return m_box; }

signals:
    void TokenSelectionChanged(TokenTransformationData data);

public slots:
    // Takes the record (and deletes it): the path it describes becomes a new
    // path token at the end of the page's content, one undoable step. A
    // record that draws nothing changes nothing.
    void AddNewToken(TokenCreationData* data);

private slots:
    void ProcessTranslateTokensRequest(QVector<QRectF> rectsToUpdate, qreal tx, qreal ty);
    void ProcessRotateTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, qreal rotationInRAD);
    void ProcessScaleTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, qreal scaleX, qreal scaleY);
    void ProcessSkewTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, qreal skewX, qreal skewY);
    void ProcessPathPointMoveRequest(TokenInfo, unsigned int, unsigned int, QPointF) {}
    void ProcessAddPathPointRequest(TokenInfo, unsigned int, unsigned int, QPointF) {}
    void ProcessDeletePathPointRequest(TokenInfo, unsigned int, unsigned int) {}
    void ProcessBoundingBoxDoubleClickRequest() {}
    void ProcessPageClickRequest(QGraphicsSceneMouseEvent* event, QPointF posInPageCoordSystem);
    void ProcesPageAreaSelectionRequest(QGraphicsSceneMouseEvent* event, QRectF areaSelection);

private:
    // One token of the page by kind and index; null (the failure stored in
    // `error`) when it cannot be fetched.
    PdfToken* Fetch(const TokenInfo& info, Error* error) const;
    // The transform of every token, the refresh of the areas and the box.
    template <typename Edit>
    void Transform(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, bool apply, bool flatten, Edit edit);
    // Reads the box's tokens anew from the page (their layer tokens may not
    // have survived an undo); drops the box when none is left. After an edit
    // the box folds its gesture in, after an undo or redo it is read anew.
    void RefreshBox(bool afterEdit);
    void DropBox();
    // A new box around `token` (taken in every case); false when its bounds
    // cannot be read.
    bool MakeBox(PdfToken* token);
    void Describe(PdfToken* token);
    void DescribeSeveral();
    PdfDocument* Document() const;
    // Connects a creation tool's records and hands the tool to the mouse
    // handler (which deletes the previous one later).
    void InstallTool(TokenEditAbstractTool* tool);
    QVector<TokenInfo> SelectedInfos() const;
    void Report(const Error& error) const;
    // Hands the command to the view (which owns it from then on).
    bool Execute(UndoCommand* command);

    MainDocViewPageItem* m_item;
    BoundingBox* m_box = nullptr;
};

} // namespace KWB
} // namespace Corvanta
