#include "converter/ProgressMonitor.h"

#include "converter/Layout/OCR.h"

#include <cstdint>

namespace Corvanta {
namespace VUD {

ProgressMonitorWrapper::ProgressMonitorWrapper(ProgressMonitor* monitor, int from, int to, int start,
                                               ProgressMonitor::Message message)
    : Monitor(monitor), From(from), To(to), Current(0), Steps(1)
{
    if (!Monitor)
        return;
    if (from >= to || start < from || start > to) {
        Monitor = nullptr;
        return;
    }
    Steps = Monitor->Show(from, to, message);
    if (Steps <= 0) {
        Monitor = nullptr;
        return;
    }
    Current = Map(start);
    Monitor->SetProgress(Current);
}

ProgressMonitorWrapper::~ProgressMonitorWrapper()
{
    // The caller's monitor may fail to hide (no memory for its message); a
    // destructor lets nothing out, and the monitor's owner hides it when the
    // job ends.
    try {
        if (Monitor)
            Monitor->Hide();
    } catch (...) {
    }
}

int ProgressMonitorWrapper::Map(int value) const
{
    // In 64 bits: a range of millions of steps (one per content operator of
    // a page) times the monitor's steps does not fit in 32. The quotient lies
    // between 0 and Steps.
    const std::int64_t done = static_cast<std::int64_t>(value) - From;
    const std::int64_t range = static_cast<std::int64_t>(To) - From;
    return static_cast<int>(done * Steps / range);
}

void ProgressMonitorWrapper::SetProgress(int value)
{
    if (!Monitor)
        return;
    if (value < From)
        value = From;
    if (value > To)
        value = To;
    const int mapped = Map(value);
    if (mapped == Current)
        return;
    if (Monitor->InterruptionRequested())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    Monitor->SetProgress(mapped);
    Current = mapped;
}

void ProgressMonitorWrapper::SetMessage(ProgressMonitor::Message message)
{
    if (!Monitor)
        return;
    if (Monitor->InterruptionRequested())
        throw Error(ERR_ABORTED, CORVANTA_HERE);
    if (message == ProgressMonitor::MSG_OCR && !OCR::IsEngineAvailable())
        message = ProgressMonitor::MSG_DEFAULT;
    Monitor->SetMessage(message);
}

bool ProgressMonitorWrapper::InterruptionRequested()
{
    return Monitor && Monitor->InterruptionRequested();
}

namespace {

thread_local ProgressMonitor* t_renderMonitor = nullptr;

} // namespace

RenderCancelScope::RenderCancelScope(ProgressMonitor* monitor) : m_previous(t_renderMonitor)
{
    t_renderMonitor = monitor;
}

RenderCancelScope::~RenderCancelScope()
{
    t_renderMonitor = m_previous;
}

bool RenderCancelScope::Requested()
{
    return t_renderMonitor && t_renderMonitor->InterruptionRequested();
}

} // namespace VUD
} // namespace Corvanta
