#pragma once
// The progress panel of one document opening: a listener of the opening's
// document factory that turns its start, progress and message into the
// panel's Initialize, SetProgress and SetMessage; its other events change
// nothing here (the document tabs handle the outcomes). It keeps the path
// of the file being opened, by which a cancel names the opening.

#include "KWB/AbstractDocumentFactoryListener.h"
#include "KWB/Dialogs/MainProgressDialog.h"

namespace Corvanta {
namespace KWB {

class ListeningProgressDialog : public MainProgressDialog, public AbstractDocumentFactoryListener {
    Q_OBJECT

public:
    explicit ListeningProgressDialog(bool flag, QWidget* parent = nullptr);
    ~ListeningProgressDialog() override;

    const QString& GetFilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }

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

private:
    QString m_filePath;
};

} // namespace KWB
} // namespace Corvanta
