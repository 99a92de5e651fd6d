/*
 * Turns token edits into undo steps whose constructors only store the arguments and whose actions
 * call the page editing controller. The transformation commands share one pattern: the first run
 * passes true as the last argument, while undo and later redos pass false. Undo hands over the
 * inverse numbers, or the old position for a path point. The remaining commands have no numbers to
 * hand over and rely on RedrawPage, which repaints the whole page item.
 */
#include "KWB/Token_Editing/PdfTokenCommands.h"

#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Views/MainDocViewPageItem.h"

namespace Corvanta {
namespace KWB {

// The controller is held as a plain pointer, so it has to outlive the command on the undo stack.
PdfTokenCommand::PdfTokenCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                 PageEditingController* controller, PdfDocument* document)
    : UndoCommand(document, nullptr, nullptr), m_tokens(tokens), m_rects(rects), m_controller(controller)
{
}

// dx and dy arrive by reference but are copied into the members, so later changes to the caller's
// variables do not affect undo or redo.
PdfTokenTranslateCommand::PdfTokenTranslateCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                                   double& dx, double& dy, PageEditingController* controller,
                                                   PdfDocument* document)
    : PdfTokenCommand(tokens, rects, controller, document), m_dx(dx), m_dy(dy)
{
}

void PdfTokenTranslateCommand::FirstTimeRedoAction()
{
    // The true flag marks the run that really moves the tokens; passing it again from RedoAction
    // would add the shift to content the document has already restored.
    m_controller->TranslateTokens(m_tokens, m_rects, m_dx, m_dy, true);
}
void PdfTokenTranslateCommand::UndoAction()
{
    // A move by (5, -3) is refreshed on undo as (-5, 3).
    m_controller->TranslateTokens(m_tokens, m_rects, -m_dx, -m_dy, false);
}
void PdfTokenTranslateCommand::RedoAction()
{
    m_controller->TranslateTokens(m_tokens, m_rects, m_dx, m_dy, false);
}

PdfTokenRotationCommand::PdfTokenRotationCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                                 const QPointF& pivot, double angle, PageEditingController* controller,
                                                 PdfDocument* document)
    : PdfTokenCommand(tokens, rects, controller, document), m_pivot(pivot), m_angle(angle)
{
}

void PdfTokenRotationCommand::FirstTimeRedoAction()
{
    m_controller->RotateTokens(m_tokens, m_rects, m_pivot, m_angle, true);
}
void PdfTokenRotationCommand::UndoAction()
{
    // The inverse rotation needs the same pivot; only the angle changes sign.
    m_controller->RotateTokens(m_tokens, m_rects, m_pivot, -m_angle, false);
}
void PdfTokenRotationCommand::RedoAction()
{
    m_controller->RotateTokens(m_tokens, m_rects, m_pivot, m_angle, false);
}

PdfTokenScaleCommand::PdfTokenScaleCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                           const QPointF& pivot, double sx, double sy,
                                           PageEditingController* controller, PdfDocument* document)
    : PdfTokenCommand(tokens, rects, controller, document), m_pivot(pivot), m_sx(sx), m_sy(sy)
{
}

void PdfTokenScaleCommand::FirstTimeRedoAction()
{
    m_controller->ScaleTokens(m_tokens, m_rects, m_pivot, m_sx, m_sy, true);
}
void PdfTokenScaleCommand::UndoAction()
{
    // Scaling is undone by the reciprocal, not the negative: factors 2 and 0.5 become 0.5 and 2.
    // Both factors must be non-zero for this to be finite.
    m_controller->ScaleTokens(m_tokens, m_rects, m_pivot, 1 / m_sx, 1 / m_sy, false);
}
void PdfTokenScaleCommand::RedoAction()
{
    m_controller->ScaleTokens(m_tokens, m_rects, m_pivot, m_sx, m_sy, false);
}

PdfTokenSkewCommand::PdfTokenSkewCommand(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                         const QPointF& pivot, double kx, double ky, PageEditingController* controller,
                                         PdfDocument* document)
    : PdfTokenCommand(tokens, rects, controller, document), m_pivot(pivot), m_kx(kx), m_ky(ky)
{
}

void PdfTokenSkewCommand::FirstTimeRedoAction()
{
    m_controller->SkewTokens(m_tokens, m_rects, m_pivot, m_kx, m_ky, true);
}
void PdfTokenSkewCommand::UndoAction()
{
    // Both skew values are negated around the unchanged pivot, so (10, 0) goes back as (-10, 0).
    m_controller->SkewTokens(m_tokens, m_rects, m_pivot, -m_kx, -m_ky, false);
}
void PdfTokenSkewCommand::RedoAction()
{
    m_controller->SkewTokens(m_tokens, m_rects, m_pivot, m_kx, m_ky, false);
}

// Stores both end positions as absolute points, so undo needs no computed inverse and simply names
// the old position.
PdfPathPointMoveCommand::PdfPathPointMoveCommand(const TokenInfo& token, unsigned int pointIndex,
                                                 unsigned int subPathIndex, const QPointF& oldPosition,
                                                 const QPointF& newPosition, PageEditingController* controller,
                                                 PdfDocument* document)
    : PdfPageRedrawCommand(controller, document), m_token(token), m_pointIndex(pointIndex),
      m_subPathIndex(subPathIndex), m_old(oldPosition), m_new(newPosition)
{
}

void PdfPathPointMoveCommand::FirstTimeRedoAction()
{
    // The first run does not call RedrawPage; the two later actions do.
    m_controller->MovePathPointTo(m_token, m_pointIndex, m_subPathIndex, m_new, true);
}
void PdfPathPointMoveCommand::UndoAction()
{
    // The controller is told the old position first and the page is redrawn afterwards, so the
    // repaint follows the update.
    m_controller->MovePathPointTo(m_token, m_pointIndex, m_subPathIndex, m_old, false);
    RedrawPage();
}
void PdfPathPointMoveCommand::RedoAction()
{
    m_controller->MovePathPointTo(m_token, m_pointIndex, m_subPathIndex, m_new, false);
    RedrawPage();
}

PdfPageRedrawCommand::PdfPageRedrawCommand(PageEditingController* controller, PdfDocument* document)
    : UndoCommand(document, nullptr, nullptr), m_controller(controller)
{
}

// Serves the default undo and redo of the derived commands as well as the point move. Without a
// controller it does nothing.
void PdfPageRedrawCommand::RedrawPage()
{
    if (!m_controller)
        return;
    MainDocViewPageItem* item = m_controller->GetPageItem();
    // The item's full bounding rectangle is passed as the single area, as these commands store no
    // rectangle of their own.
    item->UpdatePageArea({item->boundingRect()});
}

AddNewTokenCommand::AddNewTokenCommand(PageEditingController* controller, PdfDocument* document)
    : PdfPageRedrawCommand(controller, document), m_token{static_cast<TokenType>(0), qint32(-1)}
{
}

// The token is copied, so the command does not depend on the caller's record staying alive.
DeleteTokenCommand::DeleteTokenCommand(const TokenInfo& token, PageEditingController* controller, PdfDocument* document)
    : PdfPageRedrawCommand(controller, document), m_token(token)
{
}

AddPathPointCommand::AddPathPointCommand(const QVector<TokenInfo>& tokens, unsigned int index, const QPointF& position,
                                         PageEditingController* controller, PdfDocument* document)
    : PdfPageRedrawCommand(controller, document), m_tokens(tokens), m_index(index), m_position(position)
{
}

DeletePathPointCommand::DeletePathPointCommand(const QVector<TokenInfo>& tokens, unsigned int index,
                                               PageEditingController* controller, PdfDocument* document)
    : PdfPageRedrawCommand(controller, document), m_tokens(tokens), m_index(index)
{
}

} // namespace KWB
} // namespace Corvanta
