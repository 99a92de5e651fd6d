// One document used from many threads at once: page counts, pages and their
// accessors, renders under the lock with their own abort events, nested
// locks, while abort events are signalled at random, other documents of the
// same file come and go and the engine options are assigned. Completed
// renders equal the single-threaded render byte for byte, the others end
// with ERR_ABORTED, and no other exception type appears.
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Options/Model/VUDOptions.h"
#include "KWB/Util/Model/AbortEventFactory.h"

#include <QCoreApplication>

#include <atomic>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

constexpr int kThreads = 8;
// Eight threads with 500 rounds each make 4000 operations on the one document per call of Hammer.
constexpr int kRounds = 500;

// The workers count into these at the same time, hence the atomics. Rendered and aborted are the
// two allowed ends of a render; the other three must stay at zero.
struct Outcome {
    std::atomic<int> rendered{0}, aborted{0}, wrongImage{0}, otherError{0}, otherType{0};
};

void Hammer(PdfDocument& doc, const QString& path)
{
    const quint32 count = doc.GetPageCount();
    ASSERT_EQ(count, 2u);
    // About a tenth of each page's size in points, indexed by page number minus one. The array has
    // two entries, which is why any other page count ends the function first.
    const QSize sizes[] = {QSize(61, 79), QSize(60, 85)};
    std::vector<QImage> references;
    // The references are rendered before a second thread is started, so they are free of any
    // interference.
    for (quint32 n = 1; n <= count; ++n)
        references.push_back(RenderPage(doc, n, sizes[n - 1]));

    Outcome outcome;
    std::mutex eventsLock;
    std::vector<IAbortEvent::Ptr> running;
    std::atomic<bool> done{false};

    std::vector<std::thread> workers;
    // The thread number is captured by value because the loop variable moves on. The rest is
    // captured by reference, which holds because the threads are joined before Hammer returns.
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            // Fixed seeds, 1 for thread 0 and 7920 for thread 1, repeat the same choices on each
            // run; only the interleaving differs.
            std::mt19937 random(unsigned(t) * 7919u + 1u);
            for (int round = 0; round < kRounds; ++round) {
                // An exception that left the thread function would end the whole process, so each
                // round catches everything and counts it.
                try {
                    switch (random() % 5) {
                    case 0:
                        if (doc.GetPageCount() != count)
                            ++outcome.otherError;
                        break;
                    case 1: {
                        const auto page = doc.GetPage(1 + random() % count);
                        page->GetPageNo();
                        page->GetRotation();
                        page->GetMediaBox();
                        page->GetCropBox();
                        page->GetPointsInUnit();
                        page->GetInchesInUnit();
                        break;
                    }
                    case 2: {
                        const quint32 n = 1 + random() % count;
                        const auto page = doc.GetPage(n);
                        const IAbortEvent::Ptr abort(AbortEventFactory::GetAbortEvent(page));
                        {
                            // The event is listed before the document lock is requested, so an
                            // abort can arrive while the render is still waiting for its turn.
                            std::lock_guard<std::mutex> guard(eventsLock);
                            running.push_back(abort);
                        }
                        QImage image(sizes[n - 1], QImage::Format_RGB888);
                        // The pixels of a new QImage are undefined, and without the fill the
                        // comparison with the reference could fail by chance.
                        image.fill(Qt::white);
                        try {
                            // The document lock lives only inside this inner try. It is gone
                            // before eventsLock is taken again below, so a worker does not hold
                            // both at once.
                            ScopedLock lock(&doc);
                            page->Render(image, abort, {}, false);
                            if (image == references[n - 1])
                                ++outcome.rendered;
                            else
                                ++outcome.wrongImage;
                        } catch (const Error& error) {
                            if (LastCode(error) == ERR_ABORTED)
                                ++outcome.aborted;
                            else
                                ++outcome.otherError;
                        }
                        std::lock_guard<std::mutex> guard(eventsLock);
                        running.erase(std::find(running.begin(), running.end(), abort));
                        break;
                    }
                    case 3: {
                        // The same thread takes the lock twice, which would hang here if the lock
                        // did not allow nesting.
                        ScopedLock outer(&doc);
                        ScopedLock inner(&doc);
                        if (!doc.IsLockedByCurrentThread())
                            ++outcome.otherError;
                        break;
                    }
                    default: {
                        Error error;
                        doc.IsEncrypted(&error);
                        if (!error.IsEmpty())
                            ++outcome.otherError;
                        break;
                    }
                    }
                } catch (const Error&) {
                    ++outcome.otherError;
                } catch (...) {
                    ++outcome.otherType;
                }
            }
        });
    std::thread aborter([&] {
        std::mt19937 random(4242);
        while (!done) {
            {
                std::lock_guard<std::mutex> guard(eventsLock);
                // The test for empty comes first because the modulo by the size would otherwise
                // divide by zero. Signalling under eventsLock keeps the chosen entry in the list
                // meanwhile.
                if (!running.empty() && random() % 3 == 0)
                    running[random() % running.size()]->Signal();
            }
            std::this_thread::yield();
        }
    });
    std::atomic<int> openFailures{0};
    std::thread opener([&] {
        while (!done) {
            try {
                // The second document of the same file is destroyed at the end of each pass, so
                // opening and closing both run against the renders.
                std::unique_ptr<PdfDocument> other(PdfDocument::CreateNew(path, QString(), QString(), nullptr));
                other->GetPage(1)->GetCropBox();
            } catch (...) {
                ++openFailures;
            }
        }
    });
    // The GUI thread assigns the engine options meanwhile.
    const VUDOptions original(*VUDOptions::GetInstance());
    for (int i = 0; i < 200; ++i) {
        *VUDOptions::GetInstance() = original;
        std::this_thread::yield();
    }
    for (auto& worker : workers)
        worker.join();
    // Set only after the workers are joined, so the aborter and the opener keep running as long as
    // there is work to disturb.
    done = true;
    aborter.join();
    opener.join();

    EXPECT_EQ(outcome.otherType.load(), 0);
    EXPECT_EQ(outcome.otherError.load(), 0);
    EXPECT_EQ(outcome.wrongImage.load(), 0);
    EXPECT_EQ(openFailures.load(), 0);
    EXPECT_GT(outcome.rendered.load() + outcome.aborted.load(), 0);
    // The lock is free at the end.
    bool free = false;
    // Tried from a fresh thread, since a lock that allows nesting would also succeed on a thread
    // that still held it.
    std::thread([&] {
        free = doc.GetDODDocument()->TryLock();
        if (free)
            doc.GetDODDocument()->Unlock();
    }).join();
    EXPECT_TRUE(free);
    EXPECT_FALSE(doc.IsLockedByCurrentThread());
}

TEST_F(DocumentTest, OneDocumentFromManyThreads)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    const auto doc = OpenPdf(path);
    Hammer(*doc, path);
}

TEST_F(DocumentTest, ADocumentBuiltOnAWorkerAndMovedToTheGuiThread)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    std::unique_ptr<PdfDocument> doc;
    std::thread([&] {
        doc = OpenPdf(path);
        // A QObject can only be pushed to another thread from the one it lives in, so the move is
        // made here on the worker, before it ends.
        doc->moveToThread(QCoreApplication::instance()->thread());
    }).join();
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->thread(), QCoreApplication::instance()->thread());
    // The renderer must have moved along with its document, otherwise it would still belong to a
    // thread that has ended.
    EXPECT_EQ(doc->GetRenderer()->thread(), QCoreApplication::instance()->thread());
    Hammer(*doc, path);
}

} // namespace
