#pragma once
// The undo commands of token edits on one page. Each keeps the tokens (kind
// and index), the page areas to redraw and its numbers, and leaves the work
// to the page editing controller: the first run applies the edit, undo and
// later redos only refresh (the document's own undo and redo restore and
// reapply the content) with the inverse or the command's own numbers.
//
// The point move and the four commands whose own actions are empty (a new
// token, a deleted token, an added or deleted path point: the edit is made
// by whoever pushes them, after the snapshot their first run takes) redraw
// the whole page after undo and after a later redo, since no area of theirs
// says what changed. Commands are built without a view; the stack that runs
// them gives them its own.

#include "KWB/Token_Editing/Model/TokenInfo.h"
#include "KWB/UndoCommand.h"

#include <QPointF>
#include <QRectF>
#include <QVector>

namespace Corvanta {
namespace KWB {

class PageEditingController;
class PdfDocument;

// The common part: the tokens, the areas and the controller.
class PdfTokenCommand : public UndoCommand {
public:
    PdfTokenCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, PageEditingController* controller,
                    PdfDocument* document);

protected:
    QVector<TokenInfo> m_tokens;
    QVector<QRectF> m_rects;
    PageEditingController* m_controller;
};

class PdfTokenTranslateCommand : public PdfTokenCommand {
public:
    PdfTokenTranslateCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, double& dx, double& dy,
                             PageEditingController* controller, PdfDocument* document);

protected:
    void FirstTimeRedoAction() override;
    void UndoAction() override;
    void RedoAction() override;

private:
    double m_dx, m_dy;
};

class PdfTokenRotationCommand : public PdfTokenCommand {
public:
    PdfTokenRotationCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot,
                            double angle, PageEditingController* controller, PdfDocument* document);

protected:
    void FirstTimeRedoAction() override;
    void UndoAction() override;
    void RedoAction() override;

private:
    QPointF m_pivot;
    double m_angle;
};

class PdfTokenScaleCommand : public PdfTokenCommand {
public:
    PdfTokenScaleCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot,
                         double sx, double sy, PageEditingController* controller, PdfDocument* document);

protected:
    void FirstTimeRedoAction() override;
    void UndoAction() override;
    void RedoAction() override;

private:
    QPointF m_pivot;
    double m_sx, m_sy;
};

class PdfTokenSkewCommand : public PdfTokenCommand {
public:
    PdfTokenSkewCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, const QPointF& pivot, double kx,
                        double ky, PageEditingController* controller, PdfDocument* document);

protected:
    void FirstTimeRedoAction() override;
    void UndoAction() override;
    void RedoAction() override;

private:
    QPointF m_pivot;
    double m_kx, m_ky;
};

// A step whose undo and redo redraw the controller's page.
class PdfPageRedrawCommand : public UndoCommand {
public:
    PdfPageRedrawCommand(PageEditingController* controller, PdfDocument* document);

protected:
    void FirstTimeRedoAction() override {}
    void UndoAction() override { RedrawPage(); }
    void RedoAction() override { RedrawPage(); }
    void RedrawPage();

    PageEditingController* m_controller;
};

class PdfPathPointMoveCommand : public PdfPageRedrawCommand {
public:
    PdfPathPointMoveCommand(const TokenInfo& token, unsigned int pointIndex, unsigned int subPathIndex,
                            const QPointF& oldPosition, const QPointF& newPosition, PageEditingController* controller,
                            PdfDocument* document);

protected:
    void FirstTimeRedoAction() override;
    void UndoAction() override;
    void RedoAction() override;

private:
    TokenInfo m_token;
    unsigned int m_pointIndex, m_subPathIndex;
    QPointF m_old, m_new;
};

class AddNewTokenCommand : public PdfPageRedrawCommand {
public:
    AddNewTokenCommand(PageEditingController* controller, PdfDocument* document);

    const TokenInfo& GetToken() const { return m_token; }

private:
    // No token of the three kinds yet: kind 0, index 4294967295.
    TokenInfo m_token;
};

class DeleteTokenCommand : public PdfPageRedrawCommand {
public:
    DeleteTokenCommand(const TokenInfo& token, PageEditingController* controller, PdfDocument* document);

private:
    TokenInfo m_token;
};

class AddPathPointCommand : public PdfPageRedrawCommand {
public:
    AddPathPointCommand(const QVector<TokenInfo>& tokens, unsigned int index, const QPointF& position,
                        PageEditingController* controller, PdfDocument* document);

private:
    QVector<TokenInfo> m_tokens;
    unsigned int m_index;
    QPointF m_position;
};

class DeletePathPointCommand : public PdfPageRedrawCommand {
public:
    DeletePathPointCommand(const QVector<TokenInfo>& tokens, unsigned int index, PageEditingController* controller,
                           PdfDocument* document);

private:
    QVector<TokenInfo> m_tokens;
    unsigned int m_index;
};

} // namespace KWB
} // namespace Corvanta
