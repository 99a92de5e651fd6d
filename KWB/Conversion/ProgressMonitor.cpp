#include "KWB/Conversion/ProgressMonitor.h"

#include "KWB/DebugLogger.h"

namespace Corvanta {
namespace KWB {

namespace {
constexpr int kSteps = 100;
}

ProgressMonitor::ProgressMonitor(Context context, QObject* parent) : QObject(parent), m_context(context) {}

QString ProgressMonitor::GetContextText() const
{
    switch (m_context) {
    case DocumentOpening:
        return QStringLiteral("Opening...");
    case Searching:
        return QStringLiteral("Searching...");
    default:
        return QStringLiteral("Converting...");
    }
}

int ProgressMonitor::Show(int, int, Message)
{
    if (m_depth++ == 0)
        emit Started(0, kSteps, 0, GetContextText());
    else
        emit MessageChanged(GetContextText());
    return kSteps;
}

void ProgressMonitor::SetProgress(int step)
{
    if (m_depth == 1)
        emit Progress(step);
}

void ProgressMonitor::SetMessage(Message)
{
    emit MessageChanged(GetContextText());
}

void ProgressMonitor::Hide()
{
    if (m_depth > 0 && --m_depth == 0)
        emit Finished();
}

bool ProgressMonitor::InterruptionRequested()
{
    return m_interrupted.load();
}

void ProgressMonitor::Cancel()
{
    KWB_LOG << KWB::Message("Cancel requested");
    m_interrupted.store(true);
}

} // namespace KWB
} // namespace Corvanta
