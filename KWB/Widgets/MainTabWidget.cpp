#include "KWB/Widgets/MainTabWidget.h"

#include "KWB/DebugLogger.h"
#include "KWB/Views/MainDocView.h"

namespace Corvanta {
namespace KWB {

MainTabWidget::MainTabWidget(ModeManager*, QWidget* parent) : QTabWidget(parent) {}

MainTabWidget::~MainTabWidget() = default;

MainDocView* MainTabWidget::GetCurrentDocView() const
{
    return qobject_cast<MainDocView*>(currentWidget());
}

IReadOnlyDoc* MainTabWidget::GetCurrentDoc() const
{
    MainDocView* view = GetCurrentDocView();
    return view ? view->GetDoc() : nullptr;
}

MainDocView* MainTabWidget::GetDocView(IReadOnlyDoc* doc) const
{
    for (int i = 0; i < count(); ++i) {
        auto* view = qobject_cast<MainDocView*>(widget(i));
        if (view && doc && view->GetDoc() == doc)
            return view;
    }
    return nullptr;
}

void MainTabWidget::DocumentFactoryAboutToStart(MainDocumentDispatcher*, DocumentFactory*)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnDocumentOpenCancelled(MainDocumentDispatcher*, DocumentFactory*)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnDocumentOpenFailed(MainDocumentDispatcher*, DocumentFactory*)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnDocumentSuccessfullyOpened(DocumentFactory*, IReadOnlyDoc*)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnFinished()
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnMessageChanged(const QString&)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnProgress(int)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnStarted(int, int, int, const QString&)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnUnsupportedDocumentFormat(MainDocumentDispatcher*, DocumentFactory*)
{
    KWB_LOG << Message("not built yet");
}

void MainTabWidget::OnWrongPasswordForDocument(MainDocumentDispatcher*, DocumentFactory*)
{
    KWB_LOG << Message("not built yet");
}

} // namespace KWB
} // namespace Corvanta
