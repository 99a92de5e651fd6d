#pragma once
// What folivex shows until its main window exists: one window, titled with
// the file name, holding the first page of one document rendered at the page
// views' resolution (content scale factor times the screen's physical
// resolution) in a scroll area.
//
// Open takes a path (".pdf" or ".txt" in any case; another suffix is
// refused with ERR_DOC_HAS_UNKNOWN_TYPE), opens the document, asks for the
// password while the library calls it wrong (KWB::PasswordDialog; Cancel
// ends the opening quietly), and renders page 1. Any other failure of the
// opening or of the rendering is logged and shown in the error box, and
// nothing is shown. OpenFromPanel asks for the file first. Closing the
// window ends the event loop. User-interface thread only.

#include "KWB/Error.h"

#include <QImage>
#include <QObject>
#include <QScrollArea>
#include <QString>

#include <memory>

class QLabel;

namespace Corvanta {
namespace KWB {

class BasicConversionDocument;

class FirstPageWindow : public QScrollArea {
    Q_OBJECT
public:
    FirstPageWindow(const QString& title, const QImage& page, QWidget* parent = nullptr);
    ~FirstPageWindow() override;

    QImage GetPageImage() const { return m_page; }
    QLabel* GetPageLabel() const { return m_label; }

private:
    QImage m_page;
    QLabel* m_label;
};

class FirstPageController : public QObject {
    Q_OBJECT
public:
    explicit FirstPageController(QObject* parent = nullptr);
    ~FirstPageController() override;

    // True when the window shows the page.
    bool Open(const QString& filePath, const QString& password);
    // The open panel, then Open; false when cancelled or failed.
    bool OpenFromPanel();

    FirstPageWindow* GetWindow() const { return m_window.get(); }
    BasicConversionDocument* GetDocument() const { return m_document.get(); }

    // Page 1 of `doc` rendered at `dpi` into a 24-bit RGB image, under the
    // document lock. Failures are thrown as KWB::Error.
    static QImage RenderFirstPage(BasicConversionDocument* doc, double dpi);
    // The resolution of the page views.
    static double PageViewResolution();

private:
    void Fail(const Error& error);

    std::unique_ptr<BasicConversionDocument> m_document;
    std::unique_ptr<FirstPageWindow> m_window;
};

} // namespace KWB
} // namespace Corvanta
