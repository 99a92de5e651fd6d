/*
 * Turns the calls of a running operation into signals for a progress display and carries the
 * cancel request the other way. Show and Hide nest: m_depth counts them, and only the outermost
 * pair emits Started and Finished. Cancel and CancelAll merely set atomic flags, so the work has
 * to ask InterruptionRequested from time to time in order to stop.
 */
#include "KWB/Conversion/Model/ProgressMonitor.h"

#include "KWB/Model/DebugLogger.h"

namespace Corvanta {
namespace KWB {

namespace {
constexpr int kSteps = 100;
}

ProgressMonitor::ProgressMonitor(Context context, QObject* parent) : QObject(parent), m_context(context) {}

QString ProgressMonitor::StringFromVUDProgressMessage(VUD::ProgressMonitor::Message message, Context context)
{
    switch (message) {
    case VUD::ProgressMonitor::MSG_DEFAULT:
        switch (context) {
        case Opening:
            return QObject::tr("Opening...");
        case Converting:
            return QObject::tr("Converting...");
        case Searching:
            return QObject::tr("Searching...");
        case Recalculating:
            return QObject::tr("Recalculating...");
        }
        return QString();
    case VUD::ProgressMonitor::MSG_OCR:
        return QObject::tr("Performing OCR...");
    case VUD::ProgressMonitor::MSG_PRE_CONVERSION:
        return QObject::tr("Document Pre-conversion...");
    case VUD::ProgressMonitor::MSG_BACKGROUND_IMAGE:
        return QObject::tr("Generating Background Image...");
    case VUD::ProgressMonitor::MSG_PARSING_PAGE:
        return QObject::tr("Parsing Page Content...");
    case VUD::ProgressMonitor::MSG_OPENING:
        return QObject::tr("Opening...");
    case VUD::ProgressMonitor::MSG_SAVING:
        return QObject::tr("Saving...");
    case VUD::ProgressMonitor::MSG_TABLE_STRUCTURES:
        return QObject::tr("Calculating Table Structures...");
    case VUD::ProgressMonitor::MSG_DOCUMENT_ANALYSIS:
        return QObject::tr("Performing Document Analysis...");
    case VUD::ProgressMonitor::MSG_FOLDER_BUSY:
        return QObject::tr("Another conversion into this folder is finishing...");
    }
    return QString();
}

QString ProgressMonitor::GetContextText() const
{
    return StringFromVUDProgressMessage(VUD::ProgressMonitor::MSG_DEFAULT, m_context);
}

int ProgressMonitor::Show(int, int, Message message)
{
    // The range passed in is ignored; the returned 100 tells the caller how many steps to count
    // to. An inner Show changes just the message and leaves the bar alone.
    const int before = m_depth++;
    m_lastMessage = message;
    const QString text = StringFromVUDProgressMessage(message, m_context);
    if (before == 0) {
        m_atLastStep = false;
        emit StartedExtended(0, kSteps, 0, text, int(m_context), int(message));
        emit Started(0, kSteps, 0, text);
    } else {
        emit MessageChanged(text);
    }
    return kSteps;
}

void ProgressMonitor::SetProgress(int step)
{
    // Steps count only at depth 1. An inner operation that counts from 0 again would otherwise
    // throw the bar back.
    if (m_depth != 1)
        return;
    // The last step is the end of the work (Finished): what follows the
    // counted steps (a conversion's writing and packing of its file) still
    // runs, at the step before it and with its own message.
    if (step >= kSteps) {
        // Step 100 and anything above it is shown as 99. While converting, the first such step
        // also switches the message to saving; m_atLastStep keeps repeats from overwriting a
        // message set since then.
        emit Progress(kSteps - 1);
        if (!m_atLastStep && m_context == Converting) {
            m_atLastStep = true;
            m_lastMessage = VUD::ProgressMonitor::MSG_SAVING;
            emit MessageChanged(StringFromVUDProgressMessage(VUD::ProgressMonitor::MSG_SAVING, m_context));
        }
        return;
    }
    emit Progress(step);
}

void ProgressMonitor::SetMessage(Message message)
{
    m_lastMessage = message;
    emit MessageChanged(StringFromVUDProgressMessage(message, m_context));
}

// Has to match one Show: with two open, the first Hide emits nothing and the second emits
// Finished.
void ProgressMonitor::Hide()
{
    // An unmatched Hide leaves the depth at 0.
    if (m_depth > 0 && --m_depth == 0)
        emit Finished();
}

namespace {
// Set once the program is being ended: every operation stops as cancelled.
std::atomic<bool> g_ending{false};
} // namespace

bool ProgressMonitor::InterruptionRequested()
{
    // The first flag belongs to this monitor and can be reset; the second is shared by all
    // monitors and stays set once CancelAll has run.
    return m_interrupted.load(std::memory_order_relaxed) || g_ending.load(std::memory_order_acquire);
}

void ProgressMonitor::CancelAll()
{
    g_ending.store(true, std::memory_order_release);
}

bool ProgressMonitor::IsEnding()
{
    return g_ending.load(std::memory_order_acquire);
}

void ProgressMonitor::Reset()
{
    // Clears this monitor's own cancel but not g_ending, so after CancelAll it still reports an
    // interruption. The depth drops to 0 without Finished being emitted.
    m_interrupted.store(false, std::memory_order_relaxed);
    m_depth = 0;
    m_atLastStep = false;
}

void ProgressMonitor::Cancel()
{
    KWB_LOG;
    m_interrupted.store(true, std::memory_order_relaxed);
}

} // namespace KWB
} // namespace Corvanta
