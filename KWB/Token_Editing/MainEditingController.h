#pragma once
// The page-content editing controller of one document view (its child): the
// same token tool on every page, the editing actions of the action registry
// bound to its slots on request, the fonts of the content-and-layout panel,
// the interaction sub-mode of the vector creator tools, and the pages'
// selection reports relayed. On creation every page gets the selection
// tool. GUI thread.

#include "KWB/Token_Editing/Model/TokenInfo.h"
#include "KWB/Token_Editing/TokenTransformationData.h"

#include <QList>
#include <QObject>

namespace Corvanta {
namespace KWB {

class ContentAndLayoutPanel;
class MainDocView;

class MainEditingController : public QObject {
    Q_OBJECT

public:
    explicit MainEditingController(MainDocView* view);
    ~MainEditingController() override;

    MainDocView* GetMainDocView() const { return m_view; }
    void SetTool(TokenEditTool tool);
    void SetContentAndLayoutPanel(ContentAndLayoutPanel* panel) { m_panel = panel; }
    ContentAndLayoutPanel* GetContentAndLayoutPanel() const { return m_panel; }
    // Both need the panel; Connect a view of a PDF document.
    void ConnectAllEditingActions();
    void DisconnectAllEditingActions();

signals:
    void TokenSelectionChanged(TokenTransformationData data);

public slots:
    void OnAddFontPushed();
    void OnInsertImagePushed();
    void OnDeleteImagePushed();
    void SetVectorLineCreatorTool(bool isChecked);
    void SetVectorLineArrowCreatorTool(bool isChecked);
    void SetVectorCircleCreatorTool(bool isChecked);
    void SetVectorRectangleCreatorTool(bool isChecked);
    void SetVectorTriangleCreatorTool(bool isChecked);
    void SetVectorPolylineCreatorTool() {}
    void OnPanelTokenLineWidthChange() {}
    void OnPanelTokenTranslationXChange();
    void OnPanelTokenTranslationYChange();
    void OnPanelTokenScaleXChange();
    void OnPanelTokenScaleYChange();
    void OnPanelTokenSkewXChange();
    void OnPanelTokenSkewYChange();
    void OnPanelTokenRotationChange();

private:
    void SetVectorCreatorTool(bool isChecked);
    // Makes or undoes (connect false) the connections of the editing
    // actions, in one table.
    void BindActions(bool connect);

    MainDocView* m_view;
    ContentAndLayoutPanel* m_panel = nullptr;
    QList<QMetaObject::Connection> m_actionConnections;
};

} // namespace KWB
} // namespace Corvanta
