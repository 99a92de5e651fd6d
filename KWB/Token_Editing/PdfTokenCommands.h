#pragma once
// The undo commands of token edits on one page. Each keeps the tokens (kind
// and index), the page areas to redraw and its numbers, and leaves the work
// to the page editing controller: the first run applies the edit, undo and
// later redos only refresh (the document's own undo and redo restore and
// reapply the content) with the inverse or the command's own numbers.

#include "KWB/Token_Editing/TokenInfo.h"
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

class PdfPathPointMoveCommand : public UndoCommand {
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
    PageEditingController* m_controller;
};

} // namespace KWB
} // namespace Corvanta
