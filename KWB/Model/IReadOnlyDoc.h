#pragma once
// The document interface of the application: one open file with its pages,
// its render thread and its recursive lock. Lock emits AboutToGetLocked
// before it waits for the lock and Locked once it holds it; Unlock emits
// Unlocked after letting go. The signals are emitted in the locking thread,
// on nested calls too. When another thread holds the lock or waits for it,
// Lock also emits AboutToWaitForLock before it waits and LockedAfterWait
// once it holds the lock: the render thread hands the document over on
// these (see Renderer), so an uncontended Lock does without that handover.

#include "KWB/Model/Lockable.h"

#include <QObject>
#include <QString>

#include <memory>

namespace Corvanta {
namespace KWB {

class IPage;
class Renderer;

class IReadOnlyDoc : public QObject, public Lockable {
    Q_OBJECT
public:
    explicit IReadOnlyDoc(QObject* parent = nullptr) : QObject(parent) {}
    ~IReadOnlyDoc() override = default;

    virtual quint32 GetCurrentPage() const = 0;
    virtual QString GetFilePath() const = 0;
    virtual QString GetFileName() const = 0;
    virtual quint32 GetPageCount() const = 0;
    virtual std::shared_ptr<IPage> GetPage(quint32 pageNo) const = 0;
    virtual Renderer* GetRenderer() const = 0;
    virtual int GetType() const = 0;
    virtual void SetCurrentPage(quint32 pageNo) = 0;
    virtual void InitializeForConversion() = 0;

    // True while the calling thread holds the document's lock. The render
    // thread's lock handlers ask it, so that a thread locking again inside
    // its own lock never waits for another thread that waits for it.
    virtual bool IsLockedByCurrentThread() const = 0;

signals:
    void AboutToGetLocked();
    void Locked();
    void Unlocked();
    void AboutToWaitForLock();
    void LockedAfterWait();
};

} // namespace KWB
} // namespace Corvanta
