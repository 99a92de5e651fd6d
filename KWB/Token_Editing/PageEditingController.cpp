/*
 * Turns clicks and gestures on one page item into a selection and into undo commands, and does the
 * page edits those commands ask for. The select tool's signals lead to a query on the page's
 * content editor, and the tokens found go into the box m_box, the one piece of selection state.
 * Signals of the box's frame come back as Process...Request slots, which hand a command to the
 * view through Execute. The command is given this controller, whose transform functions share
 * Transform and end in RefreshBox. Tokens travel along this path as TokenInfo, kind and index,
 * because the token objects are replaced after an edit.
 */
#include "KWB/Token_Editing/PageEditingController.h"

#include "KWB/Model/DebugLogger.h"
#include "KWB/Token_Editing/BoundingBox.h"
#include "KWB/Token_Editing/PDFPageContentEditor.h"
#include "KWB/Token_Editing/PdfTokenCommands.h"
#include "KWB/Token_Editing/TokenCreationTools.h"
#include "KWB/Token_Editing/TokenEditSelectTool.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Views/PageItemHandlers.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <QGraphicsSceneMouseEvent>

namespace Corvanta {
namespace KWB {

namespace {

// Control alone adds to the selection.
bool Adds(const QGraphicsSceneMouseEvent* event)
{
    // Compared for equality and not tested as a bit, so Control with Shift gives false. A null
    // event gives false as well and therefore replaces the selection.
    return event && event->modifiers() == Qt::ControlModifier;
}

// May only be called while an exception is being handled: the bare throw raises the current one
// again, and without one the program terminates. The function and line passed in are used only for
// exceptions that are not already an Error, which keeps its own origin.
Error CurrentError(const char* function, unsigned int line)
{
    try {
        throw;
    } catch (const Error& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return Error(ERR_NOT_ENOUGH_MEMORY, function, line);
    } catch (...) {
        return Error(ERR_UNKNOWN, function, line);
    }
}

} // namespace

// The item is the parent as well as m_item, so the controller is deleted with it. It must not be
// null, since the functions below use m_item unchecked.
PageEditingController::PageEditingController(MainDocViewPageItem* item) : QObject(item), m_item(item)
{
    // Once for the program, not for each of a document's pages.
    static const int registered = qRegisterMetaType<TokenTransformationData>("TokenTransformationData");
    Q_UNUSED(registered);
}

PageEditingController::~PageEditingController()
{
    delete m_box;
}

// Null without a view, and also when the view shows a document that is not a PdfDocument.
PdfDocument* PageEditingController::Document() const
{
    MainDocView* view = m_item->GetDocView();
    return view ? dynamic_cast<PdfDocument*>(view->GetDoc()) : nullptr;
}

void PageEditingController::Report(const Error& error) const
{
    // Logged first, so the error leaves a trace even when the item has no view to signal.
    KWB_LOG << Message(error);
    if (MainDocView* view = m_item->GetDocView())
        view->SignalError(error);
}

// The caller owns the result. Null alone does not tell a failure from a plain miss: no editor, a
// negative index or an unknown kind give null with `error` untouched, while an exception is stored
// in it. `error` may be null when the caller does not care.
PdfToken* PageEditingController::Fetch(const TokenInfo& info, Error* error) const
{
    try {
        PDFPageContentEditor* editor = m_item->GetContentEditor();
        // The index is signed in TokenInfo but unsigned in the editor, where -1 would become a
        // huge index; it is sorted out before the casts below.
        if (!editor || info.index < 0)
            return nullptr;
        switch (info.type) {
        case TokenTypeImage:
            return editor->GetImageToken(unsigned(info.index));
        case TokenTypeVector:
            return editor->GetVectorToken(unsigned(info.index));
        case TokenTypeText:
            return editor->GetTextToken(unsigned(info.index));
        }
    } catch (...) {
        if (error)
            *error = CurrentError(__PRETTY_FUNCTION__, __LINE__);
    }
    return nullptr;
}

QVector<PdfToken*> PageEditingController::GetSelectedTokens() const
{
    return m_box ? m_box->GetTokens() : QVector<PdfToken*>();
}

// Commands are given these records instead of token pointers, because RefreshBox puts new token
// objects into the box after each edit.
QVector<TokenInfo> PageEditingController::SelectedInfos() const
{
    QVector<TokenInfo> infos;
    for (PdfToken* token : GetSelectedTokens())
        infos.append(token->GetTokenInfo());
    return infos;
}

void PageEditingController::InstallTool(TokenEditAbstractTool* tool)
{
    // Only creation tools have records to deliver. For other tools the cast gives null; the select
    // tool's signals are connected in SetTool.
    if (auto* creation = qobject_cast<AbstractCreateTokenTool*>(tool))
        connect(creation, &AbstractCreateTokenTool::CreateToken, this, &PageEditingController::AddNewToken);
    // The handler takes the tool over. When the item has no handler of this type nobody would own
    // the tool, so it is deleted, which also undoes the connection made above.
    if (auto* handler =
            dynamic_cast<TokenEditMouseHandler*>(m_item->GetMouseHandler(MainDocViewPageItem::TokenEditHandler)))
        handler->SetTokenEditTool(tool);
    else
        delete tool;
}

void PageEditingController::SetTool(TokenEditTool tool)
{
    QGraphicsItem* layer = m_item->GetLayer(MainDocViewPageItem::PageContentLayer);
    switch (tool) {
    case TokenEditSelect: {
        auto* select = new TokenEditSelectTool(m_item, layer);
        // AreaSelectionChanged has two overloads, and qOverload picks one for each connect: the
        // point version for a click, the rectangle version for a dragged area.
        connect(select, qOverload<QGraphicsSceneMouseEvent*, QPointF>(&TokenEditSelectTool::AreaSelectionChanged), this,
                &PageEditingController::ProcessPageClickRequest);
        connect(select, qOverload<QGraphicsSceneMouseEvent*, QRectF>(&TokenEditSelectTool::AreaSelectionChanged), this,
                &PageEditingController::ProcesPageAreaSelectionRequest);
        InstallTool(select);
        break;
    }
    case TokenEditCreateLine:
        InstallTool(new CreateLineTokenTool(m_item, layer));
        break;
    case TokenEditCreateRectangle:
        InstallTool(new CreateSquareTokenTool(m_item, layer));
        break;
    case TokenEditCreateEllipse:
        InstallTool(new CreateCircleTokenTool(m_item, layer));
        break;
    case TokenEditCreatePath:
        InstallTool(new CreateVectorTokenTool(m_item, layer));
        break;
    case TokenEditMoveScale:
    case TokenEditRotate:
    case TokenEditSkew:
        // These three kinds leave the page's mouse tool in place and change only what a gesture on
        // the current box does. Without a box the call has no effect, and a box made later starts
        // with TokenEditMoveScale.
        if (m_box)
            m_box->SetTokenEditTool(tool);
        break;
    default:
        break;
    }
}

void PageEditingController::DropBox()
{
    if (m_box) {
        // Deferred, because this can run inside a signal of the box's own frame: a request
        // executes a command, whose edit ends in RefreshBox and may drop the box. Deleting at once
        // would return into a destroyed object. m_box is cleared right away, so no other function
        // here still sees the old box.
        m_box->deleteLater();
        m_box = nullptr;
    }
}

// Overwrites m_box without looking at it, so callers make sure that no box is current. On failure
// m_box keeps its value.
bool PageEditingController::MakeBox(PdfToken* token)
{
    BoundingBox* box = nullptr;
    try {
        box =
            new BoundingBox(token, m_item, m_item->GetLayer(MainDocViewPageItem::PageContentLayer), TokenEditMoveScale);
    } catch (...) {
        KWB_LOG << Message("No selection box for a token whose bounds cannot be read:")
                << Message(CurrentError(__PRETTY_FUNCTION__, __LINE__));
        delete token;
        return false;
    }
    m_box = box;
    BoundingBoxRect* frame = box->GetBoundingBoxRect();
    // The requests come from the frame, not from the box. RefreshBox keeps the same frame and only
    // swaps its tokens, so these connections last as long as the box does.
    connect(frame, &BoundingBoxRect::TranslateRequest, this, &PageEditingController::ProcessTranslateTokensRequest);
    connect(frame, &BoundingBoxRect::RotateRequest, this, &PageEditingController::ProcessRotateTokensRequest);
    connect(frame, &BoundingBoxRect::ScaleRequest, this, &PageEditingController::ProcessScaleTokensRequest);
    connect(frame, &BoundingBoxRect::SkewRequest, this, &PageEditingController::ProcessSkewTokensRequest);
    return true;
}

void PageEditingController::Describe(PdfToken* token)
{
    TokenTransformationData data;
    token->GetTranslate(data.translateX, data.translateY);
    data.rotation = token->GetRotate();
    token->GetScale(data.scaleX, data.scaleY);
    token->GetSkew(data.skewX, data.skewY);
    // DescribeSeveral sends a default-built record; this flag tells listeners that the numbers
    // belong to one token.
    data.isValid = true;
    emit TokenSelectionChanged(data);
}

void PageEditingController::DescribeSeveral()
{
    emit TokenSelectionChanged(TokenTransformationData());
}

void PageEditingController::ProcessPageClickRequest(QGraphicsSceneMouseEvent* event, QPointF posInPageCoordSystem)
{
    if (!m_item->GetPage())
        return;
    PdfToken* token = nullptr;
    // The page is asked before the selection is touched, so a failing query is reported and leaves
    // the current box as it was.
    try {
        if (PDFPageContentEditor* editor = m_item->GetContentEditor())
            token = editor->GetToken(posInPageCoordSystem);
    } catch (...) {
        Report(CurrentError(__PRETTY_FUNCTION__, __LINE__));
        return;
    }
    if (!Adds(event)) {
        // A replacing click drops the old box even when it hit nothing, which is how a click on an
        // empty spot clears the selection. It also meets MakeBox's condition that no box is
        // current.
        DropBox();
        if (token && MakeBox(token))
            Describe(token);
        return;
    }
    // A Control click that hits nothing keeps the selection.
    if (!token)
        return;
    if (m_box) {
        m_box->AddToken(token);
        DescribeSeveral();
    } else if (MakeBox(token)) {
        // Control without a selection starts one, so the single token is described just as after a
        // plain click.
        Describe(token);
    }
}

void PageEditingController::ProcesPageAreaSelectionRequest(QGraphicsSceneMouseEvent* event, QRectF areaSelection)
{
    if (!m_item->GetPage())
        return;
    QVector<PdfToken*> tokens;
    try {
        if (PDFPageContentEditor* editor = m_item->GetContentEditor())
            tokens = editor->GetAllTokens(areaSelection);
    } catch (...) {
        Report(CurrentError(__PRETTY_FUNCTION__, __LINE__));
        return;
    }
    // An empty area clears the selection unless Control is held, the same rule as for a click.
    if (tokens.isEmpty()) {
        if (!Adds(event))
            DropBox();
        return;
    }
    if (Adds(event) && m_box) {
        for (PdfToken* token : tokens)
            m_box->AddToken(token);
        DescribeSeveral();
        return;
    }
    DropBox();
    // The first token whose bounds can be read carries the box.
    int first = 0;
    // MakeBox deletes a token it fails on, so the ones passed over need no cleanup. If token 0
    // fails and token 1 works, `first` stops at 1 and the loop below adds the tokens from 2 on.
    while (first < tokens.size() && !MakeBox(tokens[first]))
        ++first;
    // No token was usable; MakeBox has deleted them all by now, and the selection stays empty.
    if (!m_box)
        return;
    for (int i = first + 1; i < tokens.size(); ++i)
        m_box->AddToken(tokens[i]);
    // Counted in the box and not in `tokens`, because the tokens passed over are not in it. With
    // two tokens found and the first unreadable, the box holds one, and its transformation is
    // reported.
    if (m_box->GetTokens().size() == 1)
        Describe(m_box->GetTokens().front());
    else
        DescribeSeveral();
}

// False means that the edit must not go on, which AddNewToken relies on. Without a view no one
// takes the command over, so it is deleted here.
bool PageEditingController::Execute(UndoCommand* command)
{
    MainDocView* view = m_item->GetDocView();
    if (!view) {
        KWB_LOG << Message("A token edit without a document view is dropped");
        delete command;
        return false;
    }
    return view->ExecuteCommand(command);
}

// Changes no token itself. The selection is recorded as it is now, and the command gets `this` so
// that its run can come back through TranslateTokens. The other three request slots work alike.
void PageEditingController::ProcessTranslateTokensRequest(QVector<QRectF> rectsToUpdate, qreal tx, qreal ty)
{
    double dx = tx, dy = ty;
    Execute(new PdfTokenTranslateCommand(SelectedInfos(), rectsToUpdate, dx, dy, this, Document()));
}

void PageEditingController::ProcessRotateTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot,
                                                       qreal rotationInRAD)
{
    Execute(new PdfTokenRotationCommand(SelectedInfos(), rectsToUpdate, pivot, rotationInRAD, this, Document()));
}

void PageEditingController::ProcessScaleTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, qreal scaleX,
                                                      qreal scaleY)
{
    Execute(new PdfTokenScaleCommand(SelectedInfos(), rectsToUpdate, pivot, scaleX, scaleY, this, Document()));
}

void PageEditingController::ProcessSkewTokensRequest(QVector<QRectF> rectsToUpdate, QPointF pivot, qreal skewX,
                                                     qreal skewY)
{
    Execute(new PdfTokenSkewCommand(SelectedInfos(), rectsToUpdate, pivot, skewX, skewY, this, Document()));
}

// Carries out one step for all four transform functions, which differ only in `edit`. With `apply`
// false, on undo and redo, the whole token loop is skipped, and only the redraw of `rects` and the
// box refresh remain.
template <typename Edit>
void PageEditingController::Transform(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, bool apply,
                                      bool flatten, Edit edit)
{
    if (apply && m_item->GetPage()) {
        // One Error serves the whole loop and a later failure overwrites an earlier one, so
        // several tokens that cannot be fetched lead to a single report.
        Error error;
        for (const TokenInfo& info : tokens) {
            if (info.type != TokenTypeText && info.type != TokenTypeVector && info.type != TokenTypeImage)
                continue;
            // A temporary object for this one edit. The box holds other objects for the same
            // tokens, which is why they are read again at the end.
            std::unique_ptr<PdfToken> token(Fetch(info, &error));
            if (!token)
                continue; // no longer on the page: skipped, reported below
            // Comes before the edit, so that it acts on the transformation the token has had so
            // far and not on the one being added.
            if (flatten)
                token->FlattenTransformation();
            edit(*token);
        }
        // Reset only after the loop, so that all tokens of the step are treated alike. The next
        // gesture then finds the flag false unless the box has raised it again.
        if (flatten && m_box)
            m_box->ResetShouldFlattenTokens();
        if (!error.IsEmpty())
            Report(error);
    }
    m_item->UpdatePageArea(rects.toList());
    RefreshBox(apply);
}

void PageEditingController::RefreshBox(bool afterEdit)
{
    if (!m_box)
        return;
    // The box's tokens are read anew by kind and index: an undo may have
    // replaced the operators their layer tokens stood on.
    BoundingBoxRect* frame = m_box->GetBoundingBoxRect();
    QVector<PdfToken*> fresh;
    // The kinds and indices are taken from the old tokens, before ReplaceTokens. If text 3 and
    // image 1 were selected and image 1 can no longer be fetched, the box goes on with text 3
    // alone. Failures are not reported here, hence the null error.
    for (const TokenInfo& info : SelectedInfos())
        if (PdfToken* token = Fetch(info, nullptr))
            fresh.append(token);
    if (fresh.isEmpty()) {
        DropBox();
        return;
    }
    frame->ReplaceTokens(fresh);
    if (afterEdit)
        m_box->Update();
    else
        m_box->UpdateAfterUndoRedo();
}

// Passes `flatten` as false whatever the box says, so the reset in Transform is skipped too and
// the box's flag is left for a later rotation, scaling or skew.
void PageEditingController::TranslateTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects, double dx,
                                            double dy, bool apply)
{
    Transform(tokens, rects, apply, false, [&](PdfToken& token) { token.Translate(dx, dy); });
}

void PageEditingController::RotateTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                         const QPointF& pivot, double angle, bool apply)
{
    // Read before Transform, which resets the flag. The value matters only when `apply` is true;
    // without a box nothing is flattened.
    const bool flatten = m_box && m_box->GetShouldFlattenTokens();
    // The same pivot goes to each token, so several selected tokens turn about one common point
    // and not each about its own.
    Transform(tokens, rects, apply, flatten, [&](PdfToken& token) { token.Rotate(pivot, angle); });
}

void PageEditingController::ScaleTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                        const QPointF& pivot, double sx, double sy, bool apply)
{
    const bool flatten = m_box && m_box->GetShouldFlattenTokens();
    Transform(tokens, rects, apply, flatten, [&](PdfToken& token) { token.Scale(pivot, sx, sy); });
}

void PageEditingController::SkewTokens(const QVector<TokenInfo>& tokens, const QVector<QRectF>& rects,
                                       const QPointF& pivot, double kx, double ky, bool apply)
{
    const bool flatten = m_box && m_box->GetShouldFlattenTokens();
    Transform(tokens, rects, apply, flatten, [&](PdfToken& token) { token.Skew(pivot, kx, ky); });
}

// Edits one point of one path, outside Transform: neither the page area nor the box is refreshed
// here. With `apply` false there is nothing to do. The point index comes before the subpath index;
// both are unsigned int, so swapping them would still compile.
void PageEditingController::MovePathPointTo(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex,
                                            QPointF position, bool apply)
{
    if (!apply || !m_item->GetPage() || info.type != TokenTypeVector)
        return;
    Error error;
    std::unique_ptr<PdfToken> token(Fetch(info, &error));
    // The cast also covers a failed Fetch, since casting a null pointer gives null. The stored
    // error is then reported below.
    if (auto* vector = dynamic_cast<PdfVectorToken*>(token.get()))
        vector->MovePointTo(position.x(), position.y(), pointIndex, subPathIndex);
    if (!error.IsEmpty())
        Report(error);
}

// Follows the same steps as MovePathPointTo, with the same order of indices, and reports a failed
// fetch in the same way.
void PageEditingController::AddPathPoint(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex,
                                         QPointF position, bool apply)
{
    if (!apply || !m_item->GetPage() || info.type != TokenTypeVector)
        return;
    Error error;
    std::unique_ptr<PdfToken> token(Fetch(info, &error));
    if (auto* vector = dynamic_cast<PdfVectorToken*>(token.get()))
        vector->AddPoint(position.x(), position.y(), pointIndex, subPathIndex);
    if (!error.IsEmpty())
        Report(error);
}

// Needs no position; otherwise it works as the two functions above.
void PageEditingController::DeletePathPoint(const TokenInfo& info, unsigned int pointIndex, unsigned int subPathIndex,
                                            bool apply)
{
    if (!apply || !m_item->GetPage() || info.type != TokenTypeVector)
        return;
    Error error;
    std::unique_ptr<PdfToken> token(Fetch(info, &error));
    if (auto* vector = dynamic_cast<PdfVectorToken*>(token.get()))
        vector->DeletePoint(pointIndex, subPathIndex);
    if (!error.IsEmpty())
        Report(error);
}

void PageEditingController::AddNewToken(TokenCreationData* data)
{
    // Takes ownership before any check, so the record is freed on each of the early returns below.
    std::unique_ptr<TokenCreationData> record(data);
    const auto page = std::dynamic_pointer_cast<PdfPage>(m_item->GetPage());
    if (!record || !page)
        return;
    const VectorTokenToolInfoPtr info = MakeVectorTokenToolInfo(*record);
    // Checked before a command is made, so a record that draws nothing leaves no empty step in the
    // undo history.
    if (!info)
        return;
    // The command's first run takes the document's snapshot; the token is
    // written after it, inside the same step.
    if (!Execute(new AddNewTokenCommand(this, Document())))
        return;
    Error error;
    // A failure here is reported, but the command has already run, so its step stays, and the
    // redraw below happens in either case.
    page->AddPointsToVectorToken(info, &error);
    if (!error.IsEmpty())
        Report(error);
    // The item's whole rectangle is redrawn, since no narrower area of the new path is worked out
    // here.
    m_item->UpdatePageArea({m_item->boundingRect()});
}

// Deletes straight by kind and index, without fetching a token object first. The negative index is
// refused before the casts to unsigned. Neither the box nor the page area is refreshed here, and
// failures end in Report instead of reaching the caller.
void PageEditingController::DeleteToken(const TokenInfo& info, bool apply)
{
    if (!apply || !m_item->GetPage() || info.index < 0)
        return;
    try {
        PDFPageContentEditor* editor = m_item->GetContentEditor();
        if (!editor)
            return;
        switch (info.type) {
        case TokenTypeText:
            editor->DeleteTextToken(unsigned(info.index));
            break;
        case TokenTypeVector:
            editor->DeleteVectorToken(unsigned(info.index));
            break;
        case TokenTypeImage:
            editor->DeleteImageToken(unsigned(info.index));
            break;
        }
    } catch (...) {
        Report(CurrentError(__PRETTY_FUNCTION__, __LINE__));
    }
}

} // namespace KWB
} // namespace Corvanta
