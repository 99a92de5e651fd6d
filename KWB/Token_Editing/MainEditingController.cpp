#include "KWB/Token_Editing/MainEditingController.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/DebugLogger.h"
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

MainEditingController::MainEditingController(MainDocView* view) : QObject(view), m_view(view)
{
    qRegisterMetaType<TokenTransformationData>("TokenTransformationData");
    SetTool(TokenEditSelect);
}

MainEditingController::~MainEditingController() = default;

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
    ActionManager* manager = ActionManager::GetInstance(nullptr);
    if (!manager)
        return;
    // Signal and slot by their string forms, so that a disconnect removes
    // exactly the connections made here.
    struct Binding {
        unsigned int action;
        const char* signal;
        const char* slot;
    };
    static const Binding table[] = {
        {199, SIGNAL(triggered()), SLOT(OnAddFontPushed())},
        {206, SIGNAL(triggered(bool)), SLOT(OnInsertImagePushed())},
        {207, SIGNAL(triggered(bool)), SLOT(OnDeleteImagePushed())},
        {209, SIGNAL(changed()), SLOT(OnPanelTokenLineWidthChange())},
        {220, SIGNAL(toggled(bool)), SLOT(SetVectorLineCreatorTool(bool))},
        {221, SIGNAL(toggled(bool)), SLOT(SetVectorLineArrowCreatorTool(bool))},
        {222, SIGNAL(toggled(bool)), SLOT(SetVectorCircleCreatorTool(bool))},
        {223, SIGNAL(toggled(bool)), SLOT(SetVectorTriangleCreatorTool(bool))},
        {224, SIGNAL(toggled(bool)), SLOT(SetVectorRectangleCreatorTool(bool))},
        {225, SIGNAL(triggered()), SLOT(SetVectorPolylineCreatorTool())},
        {226, SIGNAL(changed()), SLOT(OnPanelTokenTranslationXChange())},
        {227, SIGNAL(changed()), SLOT(OnPanelTokenTranslationYChange())},
        {228, SIGNAL(changed()), SLOT(OnPanelTokenScaleXChange())},
        {229, SIGNAL(changed()), SLOT(OnPanelTokenScaleYChange())},
        {230, SIGNAL(changed()), SLOT(OnPanelTokenSkewXChange())},
        {231, SIGNAL(changed()), SLOT(OnPanelTokenSkewYChange())},
        {232, SIGNAL(changed()), SLOT(OnPanelTokenRotationChange())},
    };
    for (const Binding& b : table) {
        QAction* action = manager->GetAction(b.action);
        if (!action)
            continue;
        if (connect)
            QObject::connect(action, b.signal, this, b.slot);
        else
            QObject::disconnect(action, b.signal, this, b.slot);
    }
}

void MainEditingController::ConnectAllEditingActions()
{
    if (auto* doc = dynamic_cast<PdfDocument*>(m_view->GetDoc())) {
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
    const QFont font = QFontDialog::getFont(&ok, m_view);
    if (!ok || !m_panel)
        return;
    QString family = font.family();
    m_panel->AddFont(family);
    m_panel->SetBold(font.weight() > 50);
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
