// The index of the installed fonts made ahead while the program starts:
// Wait and the destructor wait for it, and the first page in fonts its file
// does not embed then finds the index made, scanning no font file itself.
#include "kwb/Wrappers/DocumentSupport.h"
#include "kwb/Wrappers/PageFixtures.h"

#include "KWB/Util/Model/FontIndexAhead.h"

#include "DOD/DAL/Helpers/Fonts.h"

#include <QByteArray>
#include <QTemporaryDir>

namespace Corvanta {
namespace KWBTest {
namespace {

using Collector = DOD::DAL::Helpers::Fonts::FontCollector;

// The user's cache folder in a fresh folder for the test's life: no index
// is kept there yet, so a new collector scans the installed fonts.
class FreshFontCache {
public:
    FreshFontCache() : m_saved(qgetenv("XDG_CACHE_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", m_dir.path().toLocal8Bit());
        Collector::Forget();
    }
    ~FreshFontCache()
    {
        if (m_had)
            qputenv("XDG_CACHE_HOME", m_saved);
        else
            qunsetenv("XDG_CACHE_HOME");
        Collector::Forget();
    }
    bool IsValid() const { return m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_saved;
    bool m_had;
};

class FontIndexAheadTest : public DocumentTest {};

TEST_F(FontIndexAheadTest, TheFirstPageInFontsNotEmbeddedFindsTheIndexMadeAhead)
{
    // Helvetica and Times-Roman as Ghostscript writes them: not embedded.
    const QString path =
        Ghostscript(QStringLiteral("fonts-not-embedded.pdf"),
                    "%!PS\n<< /PageSize [300 200] >> setpagedevice\n"
                    "/Helvetica findfont 24 scalefont setfont 20 150 moveto (Helvetica) show\n"
                    "/Times-Roman findfont 24 scalefont setfont 20 100 moveto (Times Roman) show\nshowpage\n");
    if (path.isEmpty())
        GTEST_SKIP() << "gs missing";
    enum class Ahead { No, Waited, Destroyed };
    struct Row {
        const char* how;
        Ahead ahead;
    };
    // Without the index made ahead, the first render makes it: the count
    // the test reads sees a scan where one happens.
    for (const Row& row : {Row{"not made ahead", Ahead::No}, Row{"made ahead and waited for", Ahead::Waited},
                           Row{"made ahead, the helper destroyed", Ahead::Destroyed}}) {
        SCOPED_TRACE(row.how);
        const FreshFontCache cache;
        ASSERT_TRUE(cache.IsValid());
        const std::uint64_t before = Collector::ScannedFiles();
        if (row.ahead != Ahead::No) {
            KWB::FontIndexAhead ahead;
            if (row.ahead == Ahead::Waited) {
                ahead.Wait();
                EXPECT_GT(Collector::ScannedFiles(), before) << "Wait returned before the index was made";
                ahead.Wait();
            }
        }
        const std::uint64_t made = Collector::ScannedFiles();
        if (row.ahead != Ahead::No) {
            EXPECT_GT(made, before) << "no font file was scanned ahead";
        }

        // The first page in those fonts.
        std::unique_ptr<KWB::PdfDocument> doc = OpenPdf(path);
        ASSERT_TRUE(doc);
        const QImage page = RenderPage(*doc, 1, QSize(300, 200));
        ASSERT_FALSE(page.isNull());
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 200) << "the page's text was not drawn";
        if (row.ahead == Ahead::No)
            EXPECT_GT(Collector::ScannedFiles(), made) << "the first render found an index it had no way to have";
        else
            EXPECT_EQ(Collector::ScannedFiles(), made) << "the render scanned the fonts again";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
