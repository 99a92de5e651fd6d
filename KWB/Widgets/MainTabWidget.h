#pragma once
// The document tabs of the main window.
//
// Placeholder: this first form holds only the signals the main controller
// connects to by signature, in their final order, and the listener
// callbacks of a document factory, each of which writes one log line and
// does nothing else. The tabs fill it in place. GUI thread only.

#include "KWB/AbstractDocumentFactoryListener.h"

#include <QString>
#include <QTabWidget>

namespace Corvanta {
namespace KWB {

class IReadOnlyDoc;
class MainDocView;
class ModeManager;

class MainTabWidget : public QTabWidget, public AbstractDocumentFactoryListener {
    Q_OBJECT

public:
    explicit MainTabWidget(ModeManager* manager, QWidget* parent = nullptr);
    ~MainTabWidget() override;

    // The current tab's view and its document, or null; the view showing
    // the document, or null.
    IReadOnlyDoc* GetCurrentDoc() const;
    MainDocView* GetCurrentDocView() const;
    MainDocView* GetDocView(IReadOnlyDoc* doc) const;

    void DocumentFactoryAboutToStart(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentOpenCancelled(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentOpenFailed(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnDocumentSuccessfullyOpened(DocumentFactory* factory, IReadOnlyDoc* document) override;
    void OnFinished() override;
    void OnMessageChanged(const QString& message) override;
    void OnProgress(int value) override;
    void OnStarted(int minValue, int maxValue, int initialValue, const QString& message) override;
    void OnUnsupportedDocumentFormat(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;
    void OnWrongPasswordForDocument(MainDocumentDispatcher* dispatcher, DocumentFactory* factory) override;

signals:
    void DocumentClosed(MainDocView* mainDocView);
    void DocumentOpened(MainDocView* docViewPtr);
    void DocumentOpenCancelled(QString filePath);
    void DocumentPasswordChanged(QString filePath, QString password);
    void DocumentPasswordCancelled(QString filePath);
    void DocumentResourcesReleased(QString tempFilePath);
};

} // namespace KWB
} // namespace Corvanta
