#pragma once
// How a PDF-creation job reports its stages to the caller and learns that the
// caller wants it cancelled.

namespace Corvanta {
namespace PCR {

// The caller's side, owned and deleted by the caller (hence no virtual
// destructor). Both operations are called on the job's thread; a listener
// answers Abort from a flag that another thread may set.
class ProgressListener {
public:
    // The stages; their numbers are fixed.
    enum Msg {
        MSG_CREATING_JOB = 0,
        MSG_PRINTING = 1,
        MSG_WAITING_FOR_PS = 2,
        MSG_MERGING = 3,
        MSG_GENERATING_PDF = 4,
        MSG_ADDING_DOC_INFO = 5,
        MSG_APPLYING_VIEW_SETTINGS = 6,
        MSG_ENCRYPTING = 7,
        MSG_ADDING_IMAGE = 8,
        MSG_DRAWING_IMAGE = 9,
        MSG_SAVING = 10,
    };

    // The job has reached `message`.
    virtual void Report(Msg message) = 0;
    // Asked often during a job; true cancels it.
    virtual bool Abort() = 0;

protected:
    ~ProgressListener() = default;
};

// What a job talks to instead of the listener, so that a job without one
// needs no tests of its own: without a listener nothing is reported and
// nothing is cancelled.
class ProgressListenerWrapper {
public:
    explicit ProgressListenerWrapper(ProgressListener* listener = nullptr) : m_listener(listener) {}

    // Reports `message`. With `check`, asks Abort first and, when it answers
    // true, throws PCR::Error ERR_ABORTED without reporting.
    void Report(ProgressListener::Msg message, bool check);

    // Whether the job may go on. When the listener's Abort answers true, with
    // `check` (the way the engine calls it) throws PCR::Error ERR_ABORTED,
    // without it returns false.
    bool Check(bool check);

private:
    ProgressListener* m_listener;
};

} // namespace PCR
} // namespace Corvanta
