#pragma once
// What an observer of the dispatcher's jobs is told, on the GUI thread, in
// the order the job's events arrive.

#include <QString>

namespace Corvanta {
namespace KWB {

class AbstractPDFCreationFactory;
class PDFCreationDispatcher;

class AbstractPDFCreationListener {
public:
    virtual ~AbstractPDFCreationListener() {}
    virtual void JobScheduled(PDFCreationDispatcher* dispatcher, AbstractPDFCreationFactory* job) = 0;
    virtual void JobFinished() = 0;
    virtual void JobMessageChanged(const QString& message) = 0;
    virtual void JobCancelled() = 0;
    virtual void JobFailed() = 0;
    virtual void JobStarted() = 0;
    virtual void JobSucceeded() = 0;
};

} // namespace KWB
} // namespace Corvanta
