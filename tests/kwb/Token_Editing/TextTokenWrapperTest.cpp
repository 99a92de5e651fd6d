// The text token wrapper's text state written into real runs and judged by
// pdftotext -bbox, pdftoppm and the saved content's operators: text, size,
// spacings, scaling, rendering mode, rise and displacements; the values the
// layer refuses (and the Type 3 run's rendering modes) changing nothing;
// the text up to a zero; blank texts; fonts by family among the document's.
#include "kwb/Token_Editing/TokenFixtures.h"
#include "kwb/Wrappers/LogTail.h"

#include "KWB/Token_Editing/Model/TextTokenWrapper.h"

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Gives each test a fresh copy of the fixture document, its content editor and a wrapper of run 0,
// "Alpha" at size 12. The tests change the run through the wrapper, save the document, and judge
// the saved file with outside tools, so a value that is merely remembered by the wrapper does not
// pass. Run 1 is "Beta" in Times and run 2 is a Type 3 run of three characters.
class TextWrapperTest : public WrapperPageTest {
protected:
    void SetUp() override
    {
        WrapperPageTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so it has to be asked for
        // here before anything is opened.
        if (IsSkipped())
            return;
        if (!HasProgram("pdftoppm"))
            GTEST_SKIP() << "pdftoppm missing";
        Open();
    }
    void Open()
    {
        // The wrapper holds a raw pointer to the document, so wrapper and editor are let go before
        // the assignment below destroys the old document.
        m_wrapper.reset();
        m_editor.reset();
        m_doc = OpenCopy(m_fixture);
        ASSERT_TRUE(m_doc);
        m_editor = EditorOf(*m_doc);
        m_wrapper = Wrapper(0);
    }
    std::unique_ptr<TextTokenWrapper> Wrapper(unsigned index)
    {
        // The token is owned here and deleted on return; it serves to reach the DOD token, which
        // the wrapper goes on with.
        std::unique_ptr<PdfTextToken> token(m_editor->GetTextToken(index));
        return std::make_unique<TextTokenWrapper>(token->GetDODTextToken(), index, m_doc.get());
    }
    // The union of pdftotext's boxes of the words on the line at `top`
    // (within 6 units) of `path`.
    static QRectF Line(const QString& path, double top)
    {
        // Wide spacing can make pdftotext report one run as several words, hence the union. The
        // result stays null when no word lies on the line.
        QRectF all;
        for (const Word& w : PdftotextWords(path))
            if (std::abs(w.box.top() - top) < 6)
                all = all.isNull() ? w.box : all.united(w.box);
        return all;
    }
    static Word Find(const QList<Word>& words, const QString& text)
    {
        for (const Word& w : words)
            if (w.text == text)
                return w;
        // No match gives a default Word, which callers recognise by its empty text. The comparison
        // is exact, and the first match wins.
        return Word();
    }
    // Dark pixels of pdftoppm's render inside a page-space box (y down).
    static int Dark(const QImage& page, const QRectF& box)
    {
        // Box coordinates are used directly as pixel indexes, so this relies on a render of one
        // pixel per page unit. The loops include the right and bottom pixel, and valid() leaves
        // out those beyond the image.
        int n = 0;
        for (int y = int(box.top()); y <= int(box.bottom()); ++y)
            for (int x = int(box.left()); x <= int(box.right()); ++x)
                if (page.valid(x, y) && qGray(page.pixel(x, y)) < 128)
                    ++n;
        return n;
    }

    // Members are destroyed in reverse order, so the wrapper and the editor go before the document
    // they work on. Keep this order.
    std::unique_ptr<PdfDocument> m_doc;
    std::unique_ptr<PDFPageContentEditor> m_editor;
    std::unique_ptr<TextTokenWrapper> m_wrapper;
};

TEST_F(TextWrapperTest, TextPropertiesWrittenShowInTheSavedPage)
{
    const Word alpha = Find(PdftotextWords(m_fixture), QStringLiteral("Alpha"));
    ASSERT_FALSE(alpha.text.isEmpty());
    const QRectF a = alpha.box;
    // Each case has three steps: edit changes the wrapper, readBack asks the same wrapper for the
    // value, and judge measures the saved file against the box of the untouched "Alpha".
    const struct {
        const char* name;
        std::function<void(TextTokenWrapper&)> edit;
        std::function<bool(TextTokenWrapper&)> readBack;
        std::function<void(const QString& saved)> judge;
    } cases[] = {
        {"text", [](TextTokenWrapper& w) { w.SetText(QStringLiteral("Gamma")); },
         [](TextTokenWrapper& w) { return w.GetText() == QLatin1String("Gamma") && w.GetNumberOfChars() == 5; },
         [&](const QString& saved) {
             const QList<Word> words = PdftotextWords(saved);
             const Word g = Find(words, QStringLiteral("Gamma"));
             ASSERT_FALSE(g.text.isEmpty());
             EXPECT_NEAR(g.box.left(), a.left(), 0.5);
             EXPECT_NEAR(g.box.top(), a.top(), 0.5);
             EXPECT_TRUE(Find(words, QStringLiteral("Alpha")).text.isEmpty());
         }},
        {"font size", [](TextTokenWrapper& w) { w.SetFontSize(24); },
         [](TextTokenWrapper& w) { return w.GetFontSize() == 24 && w.GetTextHeight() == 24; },
         [&](const QString& saved) {
             const QRectF b = Find(PdftotextWords(saved), QStringLiteral("Alpha")).box;
             EXPECT_NEAR(b.left(), a.left(), 0.5);
             // Going from size 12 to 24 doubles both width and height, while the left edge stays
             // at the run's origin.
             EXPECT_NEAR(b.width(), 2 * a.width(), 0.5);
             EXPECT_NEAR(b.height(), 2 * a.height(), 0.5);
         }},
        {"character spacing", [](TextTokenWrapper& w) { w.SetCharSpacing(3); },
         [](TextTokenWrapper& w) { return w.GetCharSpacing() == 3; },
         [&](const QString& saved) {
             // The whole line is measured, as the spaced letters may no longer be found as the one
             // word "Alpha".
             const QRectF b = Line(saved, a.top());
             // Four or five gaps of 3, as the reader counts the last.
             EXPECT_GT(b.width() - a.width(), 12 - 0.5);
             EXPECT_LT(b.width() - a.width(), 15 + 0.5);
             EXPECT_NEAR(b.left(), a.left(), 0.5);
         }},
        {"horizontal scaling", [](TextTokenWrapper& w) { w.SetHorScaling(200); },
         [](TextTokenWrapper& w) { return w.GetHorizontalScaling() == 200; },
         [&](const QString& saved) {
             const QRectF b = Find(PdftotextWords(saved), QStringLiteral("Alpha")).box;
             // Scaling is in percent and acts along the line: 200 doubles the width and leaves the
             // height alone.
             EXPECT_NEAR(b.width(), 2 * a.width(), 0.5);
             EXPECT_NEAR(b.height(), a.height(), 0.5);
         }},
        {"rise", [](TextTokenWrapper& w) { w.SetTextRise(10); },
         [](TextTokenWrapper& w) { return w.GetTextRise() == 10; },
         [&](const QString& saved) {
             const QRectF b = Find(PdftotextWords(saved), QStringLiteral("Alpha")).box;
             // The boxes have y running down the page, so a rise of 10 makes the top smaller by
             // 10.
             EXPECT_NEAR(b.top(), a.top() - 10, 0.5);
             EXPECT_NEAR(b.left(), a.left(), 0.5);
         }},
        {"displacement", [](TextTokenWrapper& w) { w.SetCharDisplacement(2, 1); },
         [](TextTokenWrapper& w) { return w.GetCharDisplacement(2) == 1 && w.GetCharDisplacement(1) == 0; },
         [&](const QString& saved) {
             // One font size (12) further right from the third character on.
             const QRectF b = Line(saved, a.top());
             EXPECT_NEAR(b.right() - a.right(), 12, 0.5);
             EXPECT_NEAR(b.left(), a.left(), 0.5);
         }},
        {"invisible", [](TextTokenWrapper& w) { w.SetRenderingMode(3); },
         [](TextTokenWrapper& w) { return w.GetRenderingMode() == 3; },
         [&](const QString& saved) {
             EXPECT_FALSE(Find(PdftotextWords(saved), QStringLiteral("Alpha")).text.isEmpty());
             // Mode 3 neither fills nor strokes, so the word can still be extracted but leaves no
             // pixels. Counting dark pixels in the fixture first shows that the box does cover
             // visible text, without which the 0 below would prove nothing.
             EXPECT_GT(Dark(Pdftoppm(m_fixture), a), 20);
             EXPECT_EQ(Dark(Pdftoppm(saved), a), 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy; otherwise the edits would add up and the boxes
        // could not be compared with the original.
        Open();
        c.edit(*m_wrapper);
        EXPECT_TRUE(c.readBack(*m_wrapper));
        c.judge(Save(*m_doc));
    }
}

TEST_F(TextWrapperTest, WordSpacingWidensTheGapAtASpace)
{
    m_wrapper->SetText(QStringLiteral("Al pha"));
    m_wrapper->SetWordSpacing(20);
    EXPECT_EQ(m_wrapper->GetWordSpacing(), 20);
    const double start = Find(PdftotextWords(m_fixture), QStringLiteral("Alpha")).box.left();
    // "pha" starts after the advances of "A", "l" and the space, plus 20.
    const double advance = 12 * (m_wrapper->GetCharWidth(0) + m_wrapper->GetCharWidth(1) + m_wrapper->GetCharWidth(2));
    // Widths of zero would make the expected position meaningless, so they are ruled out first.
    ASSERT_GT(advance, 10);
    const Word pha = Find(PdftotextWords(Save(*m_doc)), QStringLiteral("pha"));
    ASSERT_FALSE(pha.text.isEmpty());
    EXPECT_NEAR(pha.box.left(), start + advance + 20, 0.5);
}

TEST_F(TextWrapperTest, RefusedValuesAndTheType3RunsRenderingModeChangeNothing)
{
    const QByteArray content = QdfContent(m_fixture);
    ASSERT_FALSE(content.isEmpty());
    const auto type3 = Wrapper(2);
    LogTail log;
    m_wrapper->SetFontSize(0);
    m_wrapper->SetHorScaling(0);
    m_wrapper->SetHorScaling(-5);
    m_wrapper->SetRenderingMode(8);
    // Reading the mode of the Type 3 run yields 0, and this read counts among the logged calls
    // below.
    EXPECT_EQ(type3->GetRenderingMode(), 0);
    type3->SetRenderingMode(1);
    if (log.Available()) {
        // Six calls since the log was opened, six lines: four refused values on the first run,
        // then the read and the write of the Type 3 run's mode. The check is left out where the
        // log is not available.
        EXPECT_EQ(log.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 6);
    }
    EXPECT_EQ(m_wrapper->GetFontSize(), 12);
    EXPECT_EQ(m_wrapper->GetHorizontalScaling(), 100);
    EXPECT_EQ(m_wrapper->GetRenderingMode(), 0);
    EXPECT_EQ(type3->GetNumberOfChars(), 3u);
    // The saved content must equal the fixture's byte for byte, so even a refused value that was
    // written and then reset would show if it left an operator behind.
    EXPECT_EQ(QdfContent(Save(*m_doc)), content);
}

TEST_F(TextWrapperTest, TextStopsAtAZeroAndBlankTextIsSpacesTabsOrNothing)
{
    const auto ab = Wrapper(3);
    ab->SetText(QString(QStringLiteral("Ab")) + QChar(0) + QStringLiteral("cd"));
    // The zero counts as a character: 2 + 1 + 2 = 5. The codes behind it stay readable by index,
    // although GetText ends before it.
    ASSERT_EQ(ab->GetNumberOfChars(), 5u);
    EXPECT_EQ(ab->GetCharUCS2Code(2), 0);
    EXPECT_EQ(ab->GetCharUCS2Code(3), 'c');
    EXPECT_EQ(ab->GetText(), QStringLiteral("Ab"));
    const struct {
        QString text;
        bool blank;
    } cases[] = {
        {QStringLiteral("  \t "), true},  {QString(), true},
        {QStringLiteral(" "), true},      {QStringLiteral(" a\t"), false},
        {QStringLiteral("\t.\t"), false},
    };
    for (const auto& c : cases) {
        ab->SetText(c.text);
        // The count covers the blanks too, and an empty string leaves a run of 0 characters, which
        // still counts as blank.
        EXPECT_EQ(ab->GetNumberOfChars(), quint32(c.text.size())) << c.text.toStdString();
        EXPECT_EQ(ab->HasBlankText(), c.blank) << '"' << c.text.toStdString() << '"';
    }
    Save(*m_doc);
}

// The font resource name of the last Tf before the first text-showing
// operator of the content.
QByteArray FontOfFirstRun(const QByteArray& content)
{
    QByteArray font;
    for (const ContentOp& op : ContentOps(content)) {
        // The font stays in force until the next Tf, so the latest name is carried along until
        // text is shown. Content that shows no text gives an empty name.
        if (op.op == "Tf")
            font = op.name;
        if (op.op == "Tj" || op.op == "TJ" || op.op == "'" || op.op == "\"")
            return font;
    }
    return QByteArray();
}

// The font name of the second run ("Beta", set in Times-Roman).
QByteArray FontOfSecondRun(const QByteArray& content)
{
    QByteArray font;
    int runs = 0;
    for (const ContentOp& op : ContentOps(content)) {
        if (op.op == "Tf")
            font = op.name;
        // The counter goes up only at a text-showing operator, because && stops before ++runs
        // otherwise. The second such operator is taken as the second run, so the first run must be
        // shown by a single one.
        if ((op.op == "Tj" || op.op == "TJ" || op.op == "'" || op.op == "\"") && ++runs == 2)
            return font;
    }
    return QByteArray();
}

TEST_F(TextWrapperTest, FontsAreTheDocumentsOwnByFamily)
{
    const QByteArray content = QdfContent(m_fixture);
    const QByteArray helvetica = FontOfFirstRun(content), times = FontOfSecondRun(content);
    ASSERT_FALSE(helvetica.isEmpty());
    ASSERT_FALSE(times.isEmpty());
    // The two names must differ, or the check after the change to Times could not tell a switched
    // font from an unchanged one.
    ASSERT_NE(helvetica, times);
    EXPECT_EQ(m_wrapper->GetFont().family(), QStringLiteral("Helvetica"));
    EXPECT_EQ(Wrapper(1)->GetFont().family(), QStringLiteral("Times"));
    EXPECT_EQ(Wrapper(2)->GetFont(), QFont()); // Type 3: no family

    // A family the document lacks: nothing changes.
    m_wrapper->SetFont(QFont(QStringLiteral("Courier")));
    EXPECT_EQ(m_wrapper->GetFont().family(), QStringLiteral("Helvetica"));
    EXPECT_EQ(QdfContent(Save(*m_doc)), content);
    // Times, which the document has: the run names the document's Times.
    m_wrapper->SetFont(QFont(QStringLiteral("Times")));
    EXPECT_EQ(m_wrapper->GetFont().family(), QStringLiteral("Times"));
    // Only the family of the given QFont matters here: the run keeps its size of 12.
    EXPECT_EQ(m_wrapper->GetFontSize(), 12);
    const QByteArray saved = QdfContent(Save(*m_doc));
    // The first run must use the resource name the second run already had, which shows that the
    // document's own font was reused.
    EXPECT_EQ(FontOfFirstRun(saved), times) << saved.constData();
    EXPECT_EQ(FontOfSecondRun(saved), times);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
