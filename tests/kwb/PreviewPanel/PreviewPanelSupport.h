#pragma once
// What the preview dock tests share: byte-written fixtures (pages, outlines,
// embedded files), a document opened through the document factory in a
// shown main view, and a recorder of the URLs handed to the desktop.
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/DocumentFactory.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {

// The catalog (object 1), the page tree (2) and `pages` empty Letter pages
// (objects 3 ...), followed by `extra` objects numbered from 3 + pages; the
// catalog gets `catalogExtra`.
inline QByteArray PagesPdf(int pages, const std::vector<std::string>& extra, const std::string& catalogExtra)
{
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Catalog /Pages 2 0 R " + catalogExtra + " >>");
    std::string kids;
    for (int i = 0; i < pages; ++i)
        kids += std::to_string(3 + i) + " 0 R ";
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (int i = 0; i < pages; ++i)
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    objects.insert(objects.end(), extra.begin(), extra.end());
    return BuildPdf(objects);
}

// A copy of `fixture` in `dir`, opened through the document factory and
// shown in a main view of the given viewport.
class OpenedDocument {
public:
    OpenedDocument(QTemporaryDir& dir, const QString& fixture, const QString& name = QStringLiteral("doc.pdf"),
                   QSize viewport = QSize(500, 600))
    {
        m_path = dir.filePath(name);
        QFile::remove(m_path);
        QFile::copy(fixture, m_path);
        QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        KWB::DocumentFactory factory(m_path, QString(), QString(), false, nullptr, nullptr);
        m_doc = factory.OpenDocument();
        if (!m_doc)
            return;
        m_view = std::make_unique<KWB::MainDocView>(m_doc);
        ShowWithViewport(*m_view, viewport);
    }
    ~OpenedDocument() { m_view.reset(); }
    bool Ok() const { return m_doc != nullptr; }
    KWB::IReadOnlyDoc* Doc() const { return m_doc; }
    KWB::PdfDocument* Pdf() const { return qobject_cast<KWB::PdfDocument*>(m_doc); }
    KWB::MainDocView* View() const { return m_view.get(); }
    QString Path() const { return m_path; }
    // Closes the document (the view owns it).
    void Close() { m_view.reset(); }

private:
    QString m_path;
    KWB::IReadOnlyDoc* m_doc = nullptr;
    std::unique_ptr<KWB::MainDocView> m_view;
};

// Records the URLs the program hands to the desktop for the given schemes
// while it lives; nothing is started.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    explicit UrlRecorder(const QStringList& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Record");
    }
    ~UrlRecorder() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;

public slots:
    void Record(const QUrl& url) { urls.append(url); }

private:
    QStringList m_schemes;
};

} // namespace KWBTest
} // namespace Corvanta
