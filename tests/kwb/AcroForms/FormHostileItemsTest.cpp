// Items over a hostile form: 500 widgets on two pages, the text fields and
// the check-box group sharing their names across both pages, combo and list
// boxes stacked on one spot, and zero-width radio buttons and push buttons.
// Every field gets its item, outline and frame; Tab walks the page; a click
// on the shared check box toggles it and renders its widgets anew; the time
// stays bounded (sanitizer build included) and no picture is drawn for a
// zero-width widget.
#include "kwb/AcroForms/FormPageFixture.h"

#include <QDesktopServices>
#include <QGraphicsSceneMouseEvent>
#include <QUrl>

#include <chrono>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// Object numbers: 1 catalog, 2 pages, 3 and 4 the pages, 5 contents, 6 font,
// then the fields and widgets.
QString HostileItemsPdf()
{
    std::vector<std::string> objects(6);
    std::string fields, annots[2];
    int next = 7;
    const auto add = [&](const std::string& object) {
        objects.push_back(object);
        return next++;
    };
    const auto ref = [](int n) { return std::to_string(n) + " 0 R "; };
    const auto rect = [](int x, int y, int w, int h) {
        return "/Rect [" + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x + w) + " " +
               std::to_string(y + h) + "] ";
    };
    const std::string widget = "/Type /Annot /Subtype /Widget /F 4 /DA (/Helv 8 Tf 0 g) ";
    // 100 text fields, each with a widget on both pages (200 widgets).
    for (int i = 0; i < 100; ++i) {
        const int parent = next + 2;
        std::string kids;
        for (int p = 0; p < 2; ++p) {
            const int w = add("<< " + widget + "/P " + ref(3 + p) + "/Parent " + ref(parent) +
                              rect(10 + (i % 10) * 55, 700 - (i / 10) * 20, 50, 16) + ">>");
            kids += ref(w);
            annots[p] += ref(w);
        }
        add("<< /FT /Tx /T (t" + std::to_string(i) + ") /V (v" + std::to_string(i) + ") /Kids [" + kids + "] >>");
        fields += ref(parent);
    }
    // One check-box field with 100 widgets, half on each page; their
    // appearances name the on state.
    {
        const int off = add("<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] /Length 0 >>\nstream\n\nendstream");
        const int on = add("<< /Type /XObject /Subtype /Form /BBox [0 0 14 14] /Length 14 >>\nstream\n2 2 10 10 re f\nendstream");
        const int parent = next + 100;
        std::string kids;
        for (int i = 0; i < 100; ++i) {
            const int p = i % 2;
            const int w = add("<< " + widget + "/P " + ref(3 + p) + "/Parent " + ref(parent) +
                              rect(10 + (i / 2 % 25) * 20, 480 - (i / 50) * 20, 14, 14) +
                              "/AS /Off /MK << /CA (4) >> /AP << /N << /Yes " + ref(on) + "/Off " + ref(off) +
                              ">> >> >>");
            kids += ref(w);
            annots[p] += ref(w);
        }
        add("<< /FT /Btn /T (shared) /V /Off /Kids [" + kids + "] >>");
        fields += ref(parent);
    }
    // 50 combo boxes and 50 list boxes on one spot of page 1.
    for (int i = 0; i < 100; ++i) {
        const bool combo = i % 2 == 0;
        const int w = add("<< " + widget + "/P 3 0 R /FT /Ch /Ff " + (combo ? "131072" : "0") + " /T (ch" +
                          std::to_string(i) + ") " + rect(300, 300, 120, combo ? 18 : 60) +
                          "/Opt [(a) (b) (c)] /V (b) >>");
        fields += ref(w);
        annots[0] += ref(w);
    }
    // 50 zero-width radio buttons of one field and 50 zero-width push buttons.
    {
        const int parent = next + 50;
        std::string kids;
        for (int i = 0; i < 50; ++i) {
            const int w = add("<< " + widget + "/P 3 0 R /Parent " + ref(parent) + rect(20 + i * 4, 200, 0, 14) +
                              "/AS /Off >>");
            kids += ref(w);
            annots[0] += ref(w);
        }
        add("<< /FT /Btn /Ff 49152 /T (thin) /Kids [" + kids + "] >>");
        fields += ref(parent);
        for (int i = 0; i < 50; ++i) {
            const int w = add("<< " + widget + "/P 3 0 R /FT /Btn /Ff 65536 /T (push" + std::to_string(i) + ") " +
                              rect(20 + i * 4, 150, 0, 20) + "/MK << /CA (Go) >> >>");
            fields += ref(w);
            annots[0] += ref(w);
        }
    }
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + fields +
                 "] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 6 0 R >> >> >> >>";
    objects[1] = "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>";
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [" + annots[0] + "] >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 5 0 R /Annots [" + annots[1] + "] >>";
    objects[4] = "<< /Length 0 >>\nstream\n\nendstream";
    objects[5] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    return WriteFixture(QStringLiteral("form-hostile-items.pdf"), BuildPdf(objects));
}

class FormHostileItemsTest : public FormPageTest {
protected:
    void SetUp() override
    {
        m_started = std::chrono::steady_clock::now();
        FormPageTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        BuildItems(2);
    }
    QString Source() override { return HostileItemsPdf(); }
    std::chrono::steady_clock::time_point m_started;
};

TEST_F(FormHostileItemsTest, EveryFieldGetsItsItemsAndTheSharedCheckBoxToggles)
{
    FormFieldsControler* second = m_view->GetPageItem(2)->GetFormFieldsControler();
    EXPECT_EQ(m_controller->GetFormFieldItems().size(), 350);
    EXPECT_EQ(second->GetFormFieldItems().size(), 150);
    const QList<CheckBoxFormFieldItem*>& shared = m_checks.value(QStringLiteral("shared"));
    ASSERT_EQ(shared.size(), 100);
    // Zero-width widgets get no picture.
    int zeroWidth = 0;
    for (ProxyFormFieldItem* item : m_controller->GetFormFieldItems())
        if (item->geometry().width() <= 1) { // the widgets' least width
            ++zeroWidth;
            EXPECT_FALSE(item->GetBackground() && !item->GetBackground()->CurrentImage().isNull());
        }
    EXPECT_EQ(zeroWidth, 100);

    // Tab walks all 350 items of page 1 and wraps.
    ProxyFormFieldItem* first = m_controller->GetFormFieldItems().first();
    first->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < m_controller->GetFormFieldItems().size(); ++i)
        Key(Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());

    // A click on the shared check box toggles it and re-renders its
    // widgets on both pages without a failure.
    CheckBoxFormFieldItem* box = shared.first();
    const QImage before = box->GetBackground()->CurrentImage();
    for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent click(type);
        click.setButton(Qt::LeftButton);
        click.setPos(box->boundingRect().center());
        click.setScenePos(box->mapToScene(click.pos()));
        Scene()->sendEvent(box, &click);
    }
    EXPECT_TRUE(box->GetCheckBoxFormField()->IsChecked());
    EXPECT_NE(box->GetBackground()->CurrentImage(), before);
    for (CheckBoxFormFieldItem* item : shared)
        EXPECT_EQ(item->GetPictures().size(), 3);

    // A hang bound: the sanitizer build takes about ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - m_started, std::chrono::seconds(300))
        << "the hostile fields' items did not settle";
    const QpdfForm q(SaveView());
    const QList<QJsonObject> saved = q.Entries(QStringLiteral("shared"));
    EXPECT_EQ(saved.size(), 100);
    // The widgets share the on state: all of them show it, and the field's
    // value names it.
    for (const QJsonObject& entry : saved) {
        EXPECT_EQ(entry.value(QStringLiteral("value")).toString(), QStringLiteral("/Yes"));
        EXPECT_EQ(entry.value(QStringLiteral("annotation")).toObject().value(QStringLiteral("appearancestate")).toString(),
                  QStringLiteral("/Yes"));
    }
}

// A page whose fields partly cannot be read or drawn (FormModelSupport.h's
// hostile page): each field keeps the page's number, the unreadable ones
// as empty entries, and Tab passes them by.
class FormUnreadableFieldsTest : public FormPageTest {
protected:
    QString Source() override { return HostileFormsPdf(); }
};

TEST_F(FormUnreadableFieldsTest, EveryFieldKeepsThePagesNumber)
{
    const QList<ProxyFormFieldItem*>& items = m_controller->GetFormFieldItems();
    EXPECT_EQ(static_cast<quint32>(items.size()), m_doc->GetPdfPage(1)->GetNumberOfFormFields());
    QList<ProxyFormFieldItem*> shown;
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)) {
            EXPECT_EQ(items.at(i)->GetPrediction()->GetOrderNumber(), static_cast<unsigned int>(i));
            EXPECT_EQ(m_controller->GetOutlines().at(i), items.at(i)->GetPrediction());
            shown << items.at(i);
        } else {
            EXPECT_EQ(m_controller->GetOutlines().at(i), nullptr);
        }
    ASSERT_GE(shown.size(), 2);
    EXPECT_LT(shown.size(), items.size()); // the /Parent loop has no item
    shown.first()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < shown.size(); ++i)
        Key(Qt::Key_Tab);
    EXPECT_TRUE(shown.first()->hasFocus());
    m_controller->SetWorkingMode(DocumentInteractionSubMode::EditAcroForms);
    m_controller->SelectAllFormFields();
    EXPECT_EQ(m_controller->GetSelectedOutlines().size(), shown.size());
    m_controller->DeleteAcroForms({0, 1}, true);
    EXPECT_EQ(items.size(), static_cast<int>(m_doc->GetPdfPage(1)->GetNumberOfFormFields()) - 2);
}

// A push button whose /A opens a web address and whose /AA starts a
// program on press and release, with different normal and down pictures.
QString ActionButtonPdf()
{
    const std::vector<std::string> objects{
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] /DA (/Helv 0 Tf 0 g) /DR << /Font << /Helv 8 0 "
        "R >> >> >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 4 0 R /Annots [5 0 R] >>",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Type /Annot /Subtype /Widget /F 4 /P 3 0 R /FT /Btn /Ff 65536 /T (go) /Rect [20 250 120 280] "
        "/DA (/Helv 10 Tf 0 g) /MK << /CA (Go) >> /AP << /N 6 0 R /D 7 0 R >> "
        "/A << /S /URI /URI (https://example.invalid/form) >> "
        "/AA << /D << /S /Launch /F (/usr/bin/xterm) >> /U << /S /Launch /Win << /F (cmd.exe) >> >> >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 30] /Length 44 >>\nstream\n0.9 g 0 0 100 30 re f 0 g 2 w 1 1 98 28 re S\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 100 30] /Length 21 >>\nstream\n0.3 g 0 0 100 30 re f\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
    return WriteFixture(QStringLiteral("form-action-button.pdf"), BuildPdf(objects));
}

// Every web address handed to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls << url; }
};

// The processes this process has started and not yet reaped.
int Children()
{
    int count = 0;
    const QString self = QString::number(QCoreApplication::applicationPid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/") + pid + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("PPid:") && line.mid(5).trimmed() == self.toLatin1())
                ++count;
    }
    return count;
}

class FormPushButtonActionTest : public FormPageTest {
protected:
    QString Source() override { return ActionButtonPdf(); }
};

TEST_F(FormPushButtonActionTest, PressShowsTheDownPictureAndRunsNoAction)
{
    ASSERT_TRUE(m_push);
    UrlRecorder recorder;
    const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                              QStringLiteral("mailto"), QStringLiteral("ftp")};
    for (const QString& scheme : schemes)
        QDesktopServices::setUrlHandler(scheme, &recorder, "Open");
    const int children = Children();
    const QImage normal = m_push->GetBackground()->CurrentImage();
    ASSERT_FALSE(normal.isNull());
    const QPoint at = m_view->GetGraphicsView()->mapFromScene(m_push->mapToScene(m_push->boundingRect().center()));
    QTest::mousePress(m_view->GetGraphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    const QImage down = m_push->GetBackground()->CurrentImage();
    EXPECT_NE(down, normal);
    // The down picture is the dark one.
    EXPECT_LT(qGray(down.pixel(down.width() / 2, down.height() / 2)), 128);
    QTest::mouseRelease(m_view->GetGraphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(m_push->GetBackground()->CurrentImage(), normal);
    QTest::qWait(100);
    for (const QString& scheme : schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    EXPECT_TRUE(recorder.urls.isEmpty());
    EXPECT_EQ(Children(), children);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta

#include "FormHostileItemsTest.moc"
