// A view whose document is Busy while another thread holds the document's
// lock, as a conversion or a print does for its whole run, with render
// results of the view still queued: the GUI thread goes on handling its
// events (it neither reads the page nor lets go of the result's page under
// the lock), the results wait, and they are applied once the document has
// left the mode. Real render thread, thumbnail and main views.

#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Views/ViewFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Views/BasicPageItem.h"
#include "KWB/Views/MainDocView.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::BasicPageItem;
using Mode = KWB::DocumentInteractionMode;
using Sub = KWB::DocumentInteractionSubMode;

// Another thread holding the document's lock until Release (or, so that a
// broken build ends, 30 s).
class LockHolder {
public:
    explicit LockHolder(KWB::IReadOnlyDoc* doc)
        : m_thread([this, doc] {
              doc->Lock();
              {
                  std::unique_lock<std::mutex> lock(m_mutex);
                  m_holding = true;
                  m_changed.notify_all();
                  m_changed.wait_for(lock, std::chrono::seconds(300), [this] { return m_release; });
                  m_holding = false;
              }
              doc->Unlock();
          })
    {
    }
    ~LockHolder() { Release(); }
    // Blocks this thread (no events) until the lock is held.
    bool WaitUntilHeld()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(5), [this] { return m_holding; });
    }
    bool Holding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding;
    }
    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
            m_changed.notify_all();
        }
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    bool m_release = false;
    std::thread m_thread;
};

// Page 1's images as the render thread emits them (on its own thread).
class EmittedImages {
public:
    explicit EmittedImages(KWB::Renderer* renderer, KWB::RenderJobSource source)
    {
        m_connection = QObject::connect(
            renderer, &KWB::Renderer::PageFinished, renderer,
            [this, source](quint32 pageNo, QImage image, KWB::IPagePtr, KWB::RenderJob job) {
                if (pageNo != 1 || job.source != source)
                    return;
                std::lock_guard<std::mutex> lock(m_mutex);
                m_sizes.append(image.size());
                m_changed.notify_all();
            },
            Qt::DirectConnection);
    }
    ~EmittedImages() { QObject::disconnect(m_connection); }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sizes.size();
    }
    // Blocks this thread (no events) until page 1 was emitted at `size`.
    bool WaitFor(QSize size)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::minutes(5), [&] { return m_sizes.contains(size); });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QSize> m_sizes;
    QMetaObject::Connection m_connection;
};

struct ViewCase {
    const char* name;
    std::function<std::unique_ptr<KWB::BasicDocView>(KWB::PdfDocument*)> make;
};

void PrintTo(const ViewCase& viewCase, std::ostream* out)
{
    *out << viewCase.name;
}

class BusyDocumentTest : public DocumentTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    PointIsPixel m_scale;
};

TEST_P(BusyDocumentTest, RenderResultsWaitForTheJobWithoutHoldingTheEventLoop)
{
    const QString path = SeveralPagesPdf(6);
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    KWB::PdfDocument* doc = KWB::PdfDocument::CreateNew(path, QString(), QString(), nullptr);
    ASSERT_NE(doc, nullptr);
    std::unique_ptr<KWB::PdfDocument> owned(doc);
    doc->InitializeForConversion();
    std::unique_ptr<KWB::BasicDocView> view = GetParam().make(doc);
    if (doc->parent())
        owned.release(); // the view's
    KWB::Renderer* renderer = doc->GetRenderer();
    ASSERT_NE(renderer, nullptr);
    EmittedImages emitted(renderer, view->GetRenderJobSource());
    ShowWithViewport(*view, QSize(500, 400));
    BasicPageItem* item = view->GetPageItem(1);
    ASSERT_TRUE(WaitFor([&] { return item->renderState == BasicPageItem::Rendered && renderer->IsIdle(); }));

    // A new zoom posts page 1 again; its image is emitted and queued while
    // this thread handles no event.
    view->SetZoomDouble(view->GetZoom() * 1.5);
    const QSize size = item->GetRenderSize();
    ASSERT_EQ(item->renderState, unsigned(BasicPageItem::RenderPending));
    ASSERT_TRUE(emitted.WaitFor(size));
    const Mode mode = doc->GetDocumentInteractionMode();
    const Sub subMode = doc->GetDocumentInteractionSubMode();
    doc->SetDocumentInteractionMode(Mode::Busy, Sub::Busy);
    LockHolder job(doc);
    ASSERT_TRUE(job.WaitUntilHeld());

    bool handled = false, heldMeanwhile = false;
    QTimer::singleShot(0, view.get(), [&] {
        handled = true;
        heldMeanwhile = job.Holding();
    });
    ASSERT_TRUE(WaitFor([&] { return handled; }));
    EXPECT_TRUE(heldMeanwhile) << "the GUI thread waited for the job's lock";
    EXPECT_EQ(item->renderState, unsigned(BasicPageItem::RenderPending)) << "applied while the document was busy";

    job.Release();
    const int renders = emitted.Count();
    doc->SetDocumentInteractionMode(mode, subMode);
    EXPECT_TRUE(WaitFor([&] { return item->renderState == BasicPageItem::Rendered; }))
        << "the kept result is applied after the job";
    EXPECT_EQ(item->GetImage().size(), size);
    EXPECT_EQ(emitted.Count(), renders) << "the page was rendered again instead";
    view.reset();
}

INSTANTIATE_TEST_SUITE_P(
    Views, BusyDocumentTest,
    ::testing::Values(ViewCase{"Thumbnails",
                               [](KWB::PdfDocument* doc) -> std::unique_ptr<KWB::BasicDocView> {
                                   return std::make_unique<ModeView>(doc, 1, true, KWB::ThumbnailView);
                               }},
                      ViewCase{"MainView",
                               [](KWB::PdfDocument* doc) -> std::unique_ptr<KWB::BasicDocView> {
                                   return std::make_unique<KWB::MainDocView>(doc);
                               }}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace KWBTest
} // namespace Corvanta
