/*
 * Connects the editing actions of the user interface with a document view, its pages and the
 * content panel. ConnectAllEditingActions fills the panel's font list and binds the actions to
 * slots here, and DisconnectAllEditingActions undoes both. The slots then either update the panel,
 * open a dialog or switch the document's interaction mode, while SetTool passes a tool to the
 * controllers of the single pages. The panel pointer may be null and is tested before each use.
 */
#include "KWB/Token_Editing/MainEditingController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Model/DebugLogger.h"
#include "KWB/Dialogs/FileDialog.h"
#include "KWB/Token_Editing/ContentAndLayoutPanel.h"
#include "KWB/Token_Editing/PageEditingController.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QAction>
#include <QFontDialog>

namespace Corvanta {
namespace KWB {

// The view becomes the QObject parent and so deletes this controller. It must not be null, as
// SetTool uses it at once.
MainEditingController::MainEditingController(MainDocView* view) : QObject(view), m_view(view)
{
    // Registration by name lets the type travel as an argument of queued signal connections.
    qRegisterMetaType<TokenTransformationData>("TokenTransformationData");
    SetTool(TokenEditSelect);
}

MainEditingController::~MainEditingController() = default;

// Page numbers start at 1, hence the inclusive upper bound. Pages without an item or an editing
// controller are skipped, and the tool is not remembered here for them.
void MainEditingController::SetTool(TokenEditTool tool)
{
    const quint32 count = m_view->GetPageCount();
    for (quint32 page = 1; page <= count; ++page) {
        MainDocViewPageItem* item = m_view->GetPageItem(page);
        if (PageEditingController* controller = item ? item->GetEditingController() : nullptr)
            controller->SetTool(tool);
    }
}

void MainEditingController::BindActions(bool connect)
{
    // Connections are kept, so that a disconnect removes exactly those made
    // here and a second connect makes none twice.
    for (const QMetaObject::Connection& connection : m_actionConnections)
        QObject::disconnect(connection);
    // The old connections go in either case, so calling this with true twice rebinds instead of
    // doubling the slots.
    m_actionConnections.clear();
    ActionManager* manager = ActionManager::GetInstance(nullptr);
    if (!connect || !manager)
        return;
    using C = MainEditingController;
    // An id without a registered action is passed over, and the remaining bindings are still made.
    const auto bind = [&](unsigned int id, auto signal, auto slot) {
        if (Action* action = manager->GetAction(id))
            m_actionConnections.append(QObject::connect(action, signal, this, slot));
    };
    bind(AddSystemFontAction, &QAction::triggered, &C::OnAddFontPushed);
    bind(InsertImageAction, &QAction::triggered, &C::OnInsertImagePushed);
    bind(DeleteImageAction, &QAction::triggered, &C::OnDeleteImagePushed);
    // QAction emits changed for changes of its other properties too, such as its enabled state, so
    // the slots bound to it can run without a new value.
    bind(LineWidthAction, &QAction::changed, &C::OnPanelTokenLineWidthChange);
    // The signal toggled fires on checking and on unchecking, so the slot also hears when the
    // button is released and can leave the creation mode.
    bind(CreateLineAction, &QAction::toggled, &C::SetVectorLineCreatorTool);
    bind(CreateArrowAction, &QAction::toggled, &C::SetVectorLineArrowCreatorTool);
    bind(CreateCircleAction, &QAction::toggled, &C::SetVectorCircleCreatorTool);
    bind(CreateTriangleAction, &QAction::toggled, &C::SetVectorTriangleCreatorTool);
    bind(CreateRectangleAction, &QAction::toggled, &C::SetVectorRectangleCreatorTool);
    bind(CreatePolylineAction, &QAction::triggered, &C::SetVectorPolylineCreatorTool);
    bind(TranslateXAction, &QAction::changed, &C::OnPanelTokenTranslationXChange);
    bind(TranslateYAction, &QAction::changed, &C::OnPanelTokenTranslationYChange);
    bind(ScaleXAction, &QAction::changed, &C::OnPanelTokenScaleXChange);
    bind(ScaleYAction, &QAction::changed, &C::OnPanelTokenScaleYChange);
    bind(SkewXAction, &QAction::changed, &C::OnPanelTokenSkewXChange);
    bind(SkewYAction, &QAction::changed, &C::OnPanelTokenSkewYChange);
    bind(RotationAction, &QAction::changed, &C::OnPanelTokenRotationChange);
}

// Should be paired with DisconnectAllEditingActions: the bindings are replaced on a repeated call,
// but the font names are appended again.
void MainEditingController::ConnectAllEditingActions()
{
    if (auto* doc = dynamic_cast<PdfDocument*>(m_view->GetDoc())) {
        // A named list is needed because SetFontNames takes a non-const reference, which a
        // temporary cannot bind to.
        QStringList fonts = doc->GetDocumentFonts(nullptr);
        if (m_panel)
            m_panel->SetFontNames(fonts);
    }
    BindActions(true);
}

void MainEditingController::DisconnectAllEditingActions()
{
    if (m_panel)
        m_panel->ClearFontNames();
    BindActions(false);
}

void MainEditingController::OnAddFontPushed()
{
    bool ok = false;
    // Blocks until the dialog closes. Cancelling leaves ok false, and the panel then stays as it
    // was.
    const QFont font = QFontDialog::getFont(&ok, m_view);
    if (!ok || !m_panel)
        return;
    QString family = font.family();
    m_panel->AddFont(family);
    m_panel->SetBold(font.weight() > 50);
    // Oblique counts as italic too, since anything but the normal style sets the button.
    m_panel->SetItalic(font.style() != QFont::StyleNormal);
    m_panel->SetUnderline(font.underline());
    m_panel->AddFontSize(font.pointSizeF());
}

void MainEditingController::OnInsertImagePushed()
{
    FileDialog::GetOpenFileDialog(m_view, QStringLiteral("Image Files (*.png *.jpg *.gif *.tif *.bmp)"));
}

void MainEditingController::OnDeleteImagePushed()
{
    KWB_LOG << Message("OnDeleteImagePushed()");
}

// The shape slots below share this one switch: true enters token creation, false returns to page
// content editing, both within the PDF edit mode. Without a document, or with one that is not a
// BasicDocument, the cast gives null and nothing happens.
void MainEditingController::SetVectorCreatorTool(bool isChecked)
{
    if (auto* doc = dynamic_cast<BasicDocument*>(m_view->GetDoc()))
        doc->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit,
                                        isChecked ? DocumentInteractionSubMode::VectorTokenCreation
                                                  : DocumentInteractionSubMode::EditPageContentAndLayout);
}

void MainEditingController::SetVectorLineCreatorTool(bool isChecked)
{
    SetVectorCreatorTool(isChecked);
}
void MainEditingController::SetVectorLineArrowCreatorTool(bool isChecked)
{
    SetVectorCreatorTool(isChecked);
}
void MainEditingController::SetVectorCircleCreatorTool(bool isChecked)
{
    SetVectorCreatorTool(isChecked);
}
void MainEditingController::SetVectorRectangleCreatorTool(bool isChecked)
{
    SetVectorCreatorTool(isChecked);
}
void MainEditingController::SetVectorTriangleCreatorTool(bool isChecked)
{
    SetVectorCreatorTool(isChecked);
}

// The panel's values change nothing of the document or the selection yet.
void MainEditingController::OnPanelTokenTranslationXChange()
{
    if (m_panel)
        m_panel->GetTokenTranslationX();
}
void MainEditingController::OnPanelTokenTranslationYChange()
{
    if (m_panel)
        m_panel->GetTokenTranslationY();
}
void MainEditingController::OnPanelTokenScaleXChange()
{
    if (m_panel)
        m_panel->GetTokenScaleX();
}
void MainEditingController::OnPanelTokenScaleYChange()
{
    if (m_panel)
        m_panel->GetTokenScaleY();
}
void MainEditingController::OnPanelTokenSkewXChange()
{
    if (m_panel)
        m_panel->GetTokenSkewX();
}
void MainEditingController::OnPanelTokenSkewYChange()
{
    if (m_panel)
        m_panel->GetTokenSkewY();
}
void MainEditingController::OnPanelTokenRotationChange()
{
    if (m_panel)
        m_panel->GetTokenRotation();
}

} // namespace KWB
} // namespace Corvanta
