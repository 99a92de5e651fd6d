#pragma once
// Progress reporting and cancellation of the engine's long operations.
//
// The caller implements ProgressMonitor; the engine never calls it directly
// but through a ProgressMonitorWrapper made on the stack of each operation
// for its own range of steps. The wrapper maps the operation's steps onto the
// number of steps the monitor asked for, leaves out calls that would not
// change what the monitor shows, and turns a cancel into VUD::Error
// ERR_ABORTED. Operations nest wrappers over one monitor, which then sees
// nested Show/Hide pairs. A null monitor makes every wrapper call do nothing.

#include "converter/Error.h"

namespace Corvanta {
namespace VUD {

class ProgressMonitor {
public:
    // The stages an operation announces.
    enum Message {
        MSG_DEFAULT = 0,
        MSG_OCR = 1,
        MSG_PRE_CONVERSION = 2,
        MSG_BACKGROUND_IMAGE = 3,
        MSG_PARSING_PAGE = 4,
        MSG_OPENING = 5,
        MSG_SAVING = 6,
        MSG_TABLE_STRUCTURES = 7,
        MSG_DOCUMENT_ANALYSIS = 8,
        // Another conversion into the output's folder is finishing; this
        // one waits for it before it puts its files in place.
        MSG_FOLDER_BUSY = 9,
    };

    // An operation counting from `from` to `to` starts; returns the number of
    // steps the monitor displays (0 or less: the operation does not report).
    virtual int Show(int from, int to, Message message) = 0;
    // The display shows `step`, 0 to the number Show returned.
    virtual void SetProgress(int step) = 0;
    // The operation entered another stage.
    virtual void SetMessage(Message message) = 0;
    // The operation ended, normally or by an error.
    virtual void Hide() = 0;
    // True when the user asked to cancel.
    virtual bool InterruptionRequested() = 0;

protected:
    // The engine never deletes a monitor: its caller owns it.
    ~ProgressMonitor() = default;
};

// One operation's view of the monitor; not copyable.
class ProgressMonitorWrapper {
public:
    // Active only with a monitor, `from` below `to`, `start` within the range
    // and Show answering more than 0 steps; then reports `start` (without
    // asking for a cancel). An inactive wrapper calls nothing, ever.
    ProgressMonitorWrapper(ProgressMonitor* monitor, int from, int to, int start,
                           ProgressMonitor::Message message = ProgressMonitor::MSG_DEFAULT);
    // Calls Hide once when active.
    ~ProgressMonitorWrapper();
    ProgressMonitorWrapper(const ProgressMonitorWrapper&) = delete;
    ProgressMonitorWrapper& operator=(const ProgressMonitorWrapper&) = delete;

    // Reports step `value` (clamped into the range). When the monitor's step
    // changes, asks for a cancel first: ERR_ABORTED, nothing sent. The
    // mapping (value - from) * steps / (to - from) is exact for any range.
    void SetProgress(int value);
    // Asks for a cancel (ERR_ABORTED), then announces `message`; MSG_OCR is
    // announced as MSG_DEFAULT while no OCR engine is available.
    void SetMessage(ProgressMonitor::Message message);
    // The monitor's answer; false when inactive.
    bool InterruptionRequested();

    bool IsActive() const { return Monitor != nullptr; }

private:
    ProgressMonitor* Monitor;
    int From;
    int To;
    int Current;
    int Steps;

    int Map(int value) const;
};

// The monitor that the page pictures rendered on this thread ask about a
// cancel while the scope lives: a page's render call takes no monitor, and
// a page of one long object (a fill under a clip of thousands of points,
// a huge image) would otherwise be drawn to its end. Scopes nest; a null
// monitor asks nothing.
class RenderCancelScope {
public:
    explicit RenderCancelScope(ProgressMonitor* monitor);
    ~RenderCancelScope();
    RenderCancelScope(const RenderCancelScope&) = delete;
    RenderCancelScope& operator=(const RenderCancelScope&) = delete;

    // Whether the innermost scope's monitor asks for a cancel.
    static bool Requested();

private:
    ProgressMonitor* m_previous;
};

} // namespace VUD
} // namespace Corvanta
