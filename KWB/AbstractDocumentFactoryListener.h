#pragma once
// The interface through which objects follow the asynchronous opening of one
// document. A listener is attached to a document factory through the main
// document dispatcher, which relays every event of that factory to its
// listeners in the order of attachment, on the user-interface thread (over a
// copy of the list, so a listener may detach itself while it handles one).
// The interface has no state and no QObject of its own: it is a second base
// of QObject classes (the document tabs, the opening's progress panel).

class QString;

namespace Corvanta {
namespace KWB {

class MainDocumentDispatcher;
class DocumentFactory;
class IReadOnlyDoc;

class AbstractDocumentFactoryListener {
public:
    virtual ~AbstractDocumentFactoryListener() = default;

    // Before the factory's thread starts, on a first start and on a restart
    // (for example with a password).
    virtual void DocumentFactoryAboutToStart(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) = 0;
    // The opening was cancelled, or its password question was.
    virtual void OnDocumentOpenCancelled(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) = 0;
    // The opening failed; the factory holds the error.
    virtual void OnDocumentOpenFailed(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) = 0;
    // The document is open (never null).
    virtual void OnDocumentSuccessfullyOpened(DocumentFactory* factory, IReadOnlyDoc* document) = 0;
    // The factory's progress finished.
    virtual void OnFinished() = 0;
    virtual void OnMessageChanged(const QString& message) = 0;
    virtual void OnProgress(int value) = 0;
    // Progress begins: range, initial value and message.
    virtual void OnStarted(int minValue, int maxValue, int initialValue, const QString& message) = 0;
    // The file is of a format that cannot be opened.
    virtual void OnUnsupportedDocumentFormat(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) = 0;
    // The document needs another password.
    virtual void OnWrongPasswordForDocument(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) = 0;
};

} // namespace KWB
} // namespace Corvanta
