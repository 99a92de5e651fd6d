// Every annotation, form-field and page-content member of the page on
// hostile pages (non-dictionaries and a missing object in /Annots, an /IRT
// cycle, a field /Kids cycle, a widget without /FT) gives a neutral result or
// a KWB::Error and nothing else; and the members run from three threads at
// once on one document, which then saves and passes qpdf --check.
#include "kwb/Wrappers/EditFixture.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <atomic>
#include <functional>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Runs `call`; a KWB::Error is a result like any other, any other exception
// fails the test.
void Contained(const char* what, const std::function<void()>& call)
{
    try {
        call();
    } catch (const Error&) {
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << ": an exception of another type";
    }
}

// Every member of the page once, on whatever the page holds.
void EveryMember(PdfDocument& doc)
{
    const auto page = doc.GetPdfPage(1);
    ASSERT_TRUE(page);
    Error error;
    Contained("GetAnnotations", [&] {
        const auto list = page->GetAnnotations(&error);
        ASSERT_TRUE(list);
        for (const AnnotationPtr& model : *list) {
            model->GetAnnotationInfo();
            page->RemoveAnnotation(model, &error);
        }
    });
    for (quint32 i = 0; i < 10; ++i)
        Contained("GetAnnotation", [&] { page->GetAnnotation(i, &error); });
    for (quint32 kind : {0u, 2u, 8u, 15u, 20u})
        Contained("AddAnnotation", [&] { page->AddAnnotation(ANNOTATION_TYPE(kind), &error); });
    Contained("form fields", [&] {
        const quint32 count = page->GetNumberOfFormFields(&error);
        for (quint32 i = 0; i <= count; ++i)
            Contained("GetFormField", [&] { page->GetFormField(i, &error); });
        page->AddNewFormField(FF_TEXT, QStringLiteral("new"), QRectF(0, -50, 50, 20), &error);
        Contained("RenderFormFields", [&] { page->RenderFormFields(1, 1, 1, QSize()); });
        page->RemoveFormFields({0, 1}, &error);
    });
    Contained("SelectParagraphArea", [&] { page->SelectParagraphArea(QRectF(0, 0, 300, 300), &error); });
    auto info = std::make_shared<VectorTokenToolInfo>();
    info->templateKind = VectorTokenToolInfo::PolylineTemplate;
    auto subpath = std::make_shared<SubpathInfo>();
    subpath->segments << std::make_shared<StraightLine>(MakeNode(QPointF(1, -1)), MakeNode(QPointF(50, -50)))
                      << LineInfoPtr();
    info->subpaths << subpath << SubpathInfoPtr();
    Contained("CreateVectorToken", [&] { page->CreateVectorToken(info); });
    Contained("AddPointsToVectorToken", [&] { page->AddPointsToVectorToken(nullptr, &error); });
}

using HostilePageTest = EditTest;

TEST_F(HostilePageTest, EveryMemberGivesANeutralResultOrAKWBError)
{
    for (const char* kind : {"annots", "irt", "kids", "noft"}) {
        SCOPED_TRACE(kind);
        const auto doc = OpenCopy(HostilePdf(kind));
        ASSERT_TRUE(doc);
        EveryMember(*doc);
        // The same a second time over what the first left.
        EveryMember(*doc);
    }
}

TEST_F(HostilePageTest, ReplyCyclesAndNonDictionariesAreNoAnnotations)
{
    // The two notes reply to each other: neither is a top-level annotation,
    // and removing one ends with an error instead of a loop.
    const auto irt = OpenCopy(HostilePdf("irt"));
    const auto irtPage = irt->GetPdfPage(1);
    EXPECT_TRUE(irtPage->GetAnnotations()->isEmpty());
    const AnnotationPtr first = irtPage->GetAnnotation(0);
    ASSERT_TRUE(first);
    Error error;
    irtPage->RemoveAnnotation(first, &error);
    EXPECT_EQ(LastCode(error), ERR_PDF_STRUCTURE) << error.GetErrorMessage(0);
    Save(*irt);

    // Of null, a number, a string, a direct note, a missing object and a
    // name only the indirect note is listed.
    const auto annots = OpenCopy(HostilePdf("annots"));
    const auto list = annots->GetPdfPage(1)->GetAnnotations();
    ASSERT_EQ(list->size(), 1);
    EXPECT_EQ(list->at(0)->GetAnnotationType(), ANNOT_STICKY_NOTE);
    EXPECT_EQ(list->at(0)->GetAnnotationIndex(), 3);
}

TEST_F(HostilePageTest, AWidgetWithoutFieldTypeAndAKidsCycleGiveErrorsNotModels)
{
    for (const char* kind : {"noft", "kids"}) {
        SCOPED_TRACE(kind);
        const auto doc = OpenCopy(HostilePdf(kind));
        const auto page = doc->GetPdfPage(1);
        const quint32 count = page->GetNumberOfFormFields();
        EXPECT_LE(count, 1u);
        for (quint32 i = 0; i < count; ++i) {
            Error error;
            bool failed = false;
            try {
                EXPECT_FALSE(page->GetFormField(i, &error));
            } catch (const Error& thrown) {
                failed = true;
                EXPECT_EQ(LastCode(thrown), LastCode(error));
            }
            EXPECT_TRUE(failed || error.IsEmpty());
        }
    }
}

TEST_F(HostilePageTest, ThreeThreadsShareTheDocumentAndItStillSaves)
{
    const auto doc = OpenCopy(NotePagePdf());
    ASSERT_TRUE(doc);
    std::atomic<bool> done{false};
    std::atomic<int> unexpected{0};
    auto guard = [&](const std::function<void()>& call) {
        try {
            call();
        } catch (const Error&) {
        } catch (...) {
            ++unexpected;
        }
    };
    // Renders the page and its fields under the lock.
    std::thread renderer([&] {
        std::shared_ptr<PdfPage> page;
        guard([&] { page = doc->GetPdfPage(1); });
        QImage image(150, 150, QImage::Format_RGB888);
        while (page && !done) {
            guard([&] {
                ScopedLock lock(doc.get());
                image.fill(Qt::white);
                page->Render(image, nullptr, {}, false);
                page->RenderFormFields(1, 1, 1, QSize(150, 150));
            });
        }
        guard([&] { page.reset(); });
    });
    // Lists annotations and fields.
    std::thread reader([&] {
        std::shared_ptr<PdfPage> page;
        guard([&] { page = doc->GetPdfPage(1); });
        while (page && !done) {
            guard([&] {
                Error error;
                const auto list = page->GetAnnotations(&error);
                for (const AnnotationPtr& model : *list)
                    model->GetAnnotationInfo();
                const quint32 count = page->GetNumberOfFormFields(&error);
                for (quint32 i = 0; i < count; ++i)
                    page->GetFormField(i, &error);
            });
        }
        guard([&] { page.reset(); });
    });
    const auto page = doc->GetPdfPage(1);
    for (int round = 0; round < 25; ++round) {
        guard([&] {
            Error error;
            const AnnotationPtr note = page->AddAnnotation(ANNOT_STICKY_NOTE, &error);
            page->AddNewFormField(FF_TEXT, QStringLiteral("field%1").arg(round), QRectF(150, -150, 50, 20), &error);
            if (round % 2)
                page->RemoveAnnotation(note, &error);
            if (round % 3 == 0)
                page->RemoveFormFields({page->GetNumberOfFormFields() - 1}, &error);
        });
    }
    done = true;
    renderer.join();
    reader.join();
    EXPECT_EQ(unexpected.load(), 0);
    Save(*doc);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
