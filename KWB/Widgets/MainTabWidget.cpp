#include "KWB/Widgets/MainTabWidget.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

MainTabWidget::MainTabWidget(ModeManager*, QWidget* parent) : QTabWidget(parent) {}

MainTabWidget::~MainTabWidget() = default;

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
