// Memory that runs out while the application reads a document is reported
// as that failure, never taken for damage: the form fields and the
// annotations of page 1 read through the application's page, for files that
// are whole and files with damaged parts (which are left out alone, as
// without a failure). Each step of each file runs once without a failure,
// then once for each allocation it makes (every few, past 1,500), that
// allocation failing (the counting operator new of this program): every run
// either reports ERR_NOT_ENOUGH_MEMORY or gives the same models as the run
// without a failure, never fewer with success. (The open itself is left to
// the library's own test: Qt's connections made while the document's
// objects are set up do not survive an allocation failing inside them.)
#include "kwb/Wrappers/DocumentSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "dod/AllocationFailures.h"

#include "KWB/AcroForms/Model/AcroFormField.h"
#include "KWB/Annotations/Model/Annotation.h"
#include "KWB/Util/Model/ErrorNames.h"
#include "KWB/Wrappers/PdfDocument.h"
#include "KWB/Wrappers/PdfPage.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <typeinfo>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// What a step read, as text to compare; `error` is set when it reported a
// failure (an out-parameter or a thrown record).
struct Reading {
    QString result;
    Error error;
};

bool HasCode(const Error& error, ErrorCode code)
{
    for (unsigned int i = 0; i < error.GetCount(); ++i)
        if (error.GetErrorCode(i) == code)
            return true;
    return false;
}

QString FieldsText(const QVector<AcroFormPtr>& fields)
{
    QStringList parts;
    for (const AcroFormPtr& field : fields) {
        if (!field) {
            parts << QStringLiteral("unread");
            continue;
        }
        QString name;
        try {
            name = field->GetName();
        } catch (const Error&) {
            name = QStringLiteral("(no name)"); // a damaged field's, alike in every run
        }
        parts << QString::fromLatin1(typeid(*field).name()) + QLatin1Char(':') + name;
    }
    return parts.join(QLatin1Char(' '));
}

QString AnnotationsText(const std::shared_ptr<QVector<AnnotationPtr>>& annotations)
{
    if (!annotations)
        return QStringLiteral("no list");
    QStringList parts;
    for (const AnnotationPtr& annotation : *annotations)
        parts << (annotation ? QString::number(int(annotation->GetAnnotationType())) : QStringLiteral("null"));
    return parts.join(QLatin1Char(' '));
}

// A reading step over a document the run opened without a failure; `armed`
// wraps the calls that may fail.
using Step = std::function<Reading(PdfDocument* opened, const QString& path,
                                   const std::function<void(const std::function<void()>&)>& armed)>;

Reading FormFields(PdfDocument* doc, const QString&, const std::function<void(const std::function<void()>&)>& armed)
{
    Reading reading;
    const auto page = doc->GetPdfPage(1);
    QVector<AcroFormPtr> fields;
    armed([&] { fields = page->GetFormFields(&reading.error); });
    reading.result = FieldsText(fields);
    return reading;
}

Reading Annotations(PdfDocument* doc, const QString&, const std::function<void(const std::function<void()>&)>& armed)
{
    Reading reading;
    const auto page = doc->GetPdfPage(1);
    std::shared_ptr<QVector<AnnotationPtr>> annotations;
    armed([&] { annotations = page->GetAnnotations(&reading.error); });
    reading.result = AnnotationsText(annotations);
    return reading;
}

struct Case {
    const char* name;
    QString (*fixture)();
    Step step;
};

QString HostileAnnots()
{
    return HostilePdf("annots");
}
QString HostileKids()
{
    return HostilePdf("kids");
}
QString HostileNoFt()
{
    return HostilePdf("noft");
}

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class ReadingAllocationFailureTest : public DocumentTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReadingAllocationFailureTest, ReportsTheMemoryFailureOrReadsEverything)
{
    const Case& c = GetParam();
    const QString path = c.fixture();
    if (path.isEmpty())
        GTEST_SKIP() << "no fixture (Ghostscript missing)";
    // One run: the document opened first, then the step with `arm` around
    // its calls; a record thrown by them is the run's failure.
    const auto run = [&](const std::function<void(const std::function<void()>&)>& arm) {
        const std::unique_ptr<PdfDocument> doc = OpenPdf(path);
        if (!doc)
            throw std::runtime_error("the fixture does not open");
        Reading reading;
        const auto armed = [&](const std::function<void()>& call) {
            try {
                arm(call);
            } catch (const Error& thrown) {
                reading.error = thrown;
            }
        };
        Reading read = c.step(doc.get(), path, armed);
        if (reading.error.IsEmpty())
            reading.error = read.error;
        reading.result = read.result;
        return reading;
    };

    std::uint64_t allocations = 0;
    const Reading reference =
        run([&](const std::function<void()>& call) { allocations = CorvantaTest::CountAllocations(call); });
    ASSERT_TRUE(reference.error.IsEmpty()) << Util::GetCompleteErrorDescription(reference.error, true).toStdString();
    ASSERT_FALSE(reference.result.isEmpty());
    ASSERT_GT(allocations, 0u);

    const std::uint64_t stride = allocations / 1500 + 1;
    int failures = 0;
    for (std::uint64_t nth = 1; nth <= allocations; nth += stride) {
        bool reached = false;
        Reading reading;
        try {
            reading = run([&](const std::function<void()>& call) {
                CorvantaTest::AllocationFailure failure(nth);
                try {
                    call();
                } catch (...) {
                    reached = failure.Failed();
                    throw;
                }
                reached = failure.Failed();
            });
        } catch (const std::exception& e) {
            FAIL() << c.name << ": allocation " << nth << " of " << allocations << ": " << e.what();
        } catch (...) {
            FAIL() << c.name << ": allocation " << nth << " of " << allocations << ": an exception of another type";
        }
        if (!reached)
            continue;
        if (!reading.error.IsEmpty()) {
            ++failures;
            EXPECT_TRUE(HasCode(reading.error, ERR_NOT_ENOUGH_MEMORY))
                << c.name << ": allocation " << nth << " of " << allocations << " failed, reported as "
                << Util::GetCompleteErrorDescription(reading.error, true).toStdString();
        } else {
            EXPECT_EQ(reading.result.toStdString(), reference.result.toStdString())
                << c.name << ": allocation " << nth << " of " << allocations
                << " failed, and the reading succeeded with another result";
        }
        if (HasFailure())
            return;
    }
    // The failures reached the reading (a step whose every failure is
    // absorbed elsewhere would prove nothing).
    EXPECT_GT(failures, 0) << c.name;
}

const Case kCases[] = {
    {"FieldsOfForm", &FormPdf, &FormFields},
    {"FieldsOfNotePage", &NotePagePdf, &FormFields},
    {"FieldsOfHostileKids", &HostileKids, &FormFields},
    {"FieldsOfHostileNoFt", &HostileNoFt, &FormFields},
    {"AnnotationsOfNotePage", &NotePagePdf, &Annotations},
    {"AnnotationsOfHostileAnnots", &HostileAnnots, &Annotations},
};

INSTANTIATE_TEST_SUITE_P(Steps, ReadingAllocationFailureTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace KWBTest
} // namespace Corvanta
