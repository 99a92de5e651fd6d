/*
 * Opens one document, draws its first page into an image and shows that image in a window of its
 * own. OpenFromPanel only finds a path and hands it to Open, which creates the document, repeats
 * that step with a new password as long as the old one is refused, then renders and shows the
 * page. The controller owns both the document and the window; the window keeps a finished image
 * and does not call the document.
 */
#include "KWB/FirstPageController.h"

#include "KWB/DebugLogger.h"
#include "KWB/Dialogs/ErrorMessageDialog.h"
#include "KWB/Dialogs/PasswordDialog.h"
#include "KWB/FileSystem.h"
#include "KWB/Lockable.h"
#include "KWB/Util/AbortEventFactory.h"
#include "KWB/Util/UIScale.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/TextDocument.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QScreen>

#include <cmath>

namespace Corvanta {
namespace KWB {

FirstPageWindow::FirstPageWindow(const QString& title, const QImage& page, QWidget* parent)
    : QScrollArea(parent), m_page(page), m_label(new QLabel)
{
    setWindowTitle(title);
    // The controller holds this window in a unique_ptr, so closing must only hide it; deletion on
    // close would leave that pointer dangling.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_label->setPixmap(QPixmap::fromImage(m_page));
    m_label->setFixedSize(m_page.size());
    // The scroll area takes ownership of the label here, so nothing else deletes it.
    setWidget(m_label);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // The window fits the page plus a margin, up to nine tenths of the screen. With a frame width
    // of 1, a page of 816 by 1056 asks for 842 by 1082; an available area of 1920 by 1040 allows
    // 1728 by 936, so the window becomes 842 by 936 and scrolls.
    QSize size = m_page.size() + QSize(2 * frameWidth() + 24, 2 * frameWidth() + 24);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    resize(size);
}

FirstPageWindow::~FirstPageWindow() = default;

FirstPageController::FirstPageController(QObject* parent) : QObject(parent) {}

FirstPageController::~FirstPageController()
{
    m_window.reset();
    m_document.reset();
}

double FirstPageController::PageViewResolution()
{
    const double dpi = GetContentScaleFactor() * GetPhysicalDPI();
    // Before the scale values are settled there is no screen resolution.
    return dpi > 0 ? dpi : 72.0;
}

QImage FirstPageController::RenderFirstPage(BasicConversionDocument* doc, double dpi)
{
    const std::shared_ptr<IPage> page = doc->GetPage(1);
    const QRectF crop = page->GetCropBox();
    // Points become pixels at 72 to the inch. A crop box of 612 by 792 at 144 dpi and one point
    // per unit gives a scale of 2 and an image of 1224 by 1584.
    const double scale = dpi / 72.0 * page->GetPointsInUnit();
    // The small subtraction keeps rounding noise from adding a pixel: 1224.0000001 stays 1224,
    // while 793.76 still goes up to 794. An empty box gives one pixel, since a QImage of width 0
    // would be null.
    const int width = std::max(1, int(std::ceil(std::abs(crop.width()) * scale - 1e-6)));
    const int height = std::max(1, int(std::ceil(std::abs(crop.height()) * scale - 1e-6)));
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        throw Error(ERR_NOT_ENOUGH_MEMORY, __PRETTY_FUNCTION__, __LINE__);
    image.fill(Qt::white);
    const IAbortEvent::Ptr abort(AbortEventFactory::GetAbortEvent(page));
    ScopedLock lock(doc);
    page->Render(image, abort, {}, false);
    return image;
}

void FirstPageController::Fail(const Error& error)
{
    KWB_LOG << Message(error);
    ErrorMessageDialog::ShowError(error);
}

bool FirstPageController::Open(const QString& filePath, const QString& password)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    if (suffix != QLatin1String("pdf") && suffix != QLatin1String("txt")) {
        Fail(Error(ERR_DOC_HAS_UNKNOWN_TYPE, __PRETTY_FUNCTION__, __LINE__, 0, filePath.toStdString()));
        return false;
    }
    QString currentPassword = password;
    for (;;) {
        try {
            if (suffix == QLatin1String("pdf"))
                m_document.reset(PdfDocument::CreateNew(filePath, QString(), currentPassword, nullptr));
            else
                m_document.reset(TextDocument::CreateNew(filePath, nullptr));
            break;
        } catch (const Error& error) {
            // The last code in the error's list decides: a wrong password leads on to the dialog,
            // anything else ends the opening.
            if (error.GetCount() == 0 || error.GetErrorCode(error.GetCount() - 1) != ERR_PDF_WRONG_PASSWORD) {
                Fail(error);
                return false;
            }
        } catch (...) {
            Fail(Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
            return false;
        }
        PasswordDialog dialog(filePath);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        currentPassword = dialog.GetPassword();
    }
    try {
        const QImage page = RenderFirstPage(m_document.get(), PageViewResolution());
        m_window.reset(new FirstPageWindow(QFileInfo(filePath).fileName(), page));
    } catch (const Error& error) {
        Fail(error);
        m_document.reset();
        return false;
    } catch (...) {
        Fail(Error(ERR_UNKNOWN, __PRETTY_FUNCTION__, __LINE__));
        m_document.reset();
        return false;
    }
    m_window->show();
    return true;
}

bool FirstPageController::OpenFromPanel()
{
    QString folder = GetLastOpenSaveDirPath();
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString path = QFileDialog::getOpenFileName(nullptr, tr("Open"), folder,
                                                      tr("Documents (*.pdf *.PDF *.txt *.TXT);;All Files (*)"));
    if (path.isEmpty())
        return false;
    // Stored before the opening, so the folder is remembered even when Open fails.
    SetLastOpenSaveDirPath(QFileInfo(path).absolutePath());
    return Open(path, QString());
}

} // namespace KWB
} // namespace Corvanta
