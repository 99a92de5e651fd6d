// Form-field models over hostile fields (a /Parent loop, /Rect of strings
// and of [0 0 1e9 1e9], /Opt of 100,000 entries, /V a dictionary, /Ff -1,
// no /Rect, a push button without /MK): every operation gives a KWB::Error
// or a neutral result, no picture outgrows the cap, and the page's fields
// render; and the render thread's models draw the page's fields while the
// GUI thread writes through models of their own.
#include "kwb/AcroForms/FormModelSupport.h"

#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/Model/ComboBoxAcroForm.h"
#include "KWB/AcroForms/Model/ListBoxAcroForm.h"
#include "KWB/AcroForms/Model/PushButtonAcroForm.h"
#include "KWB/AcroForms/Model/RadioButtonAcroForm.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"

#include <QColor>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

// `call`'s KWB::Error is a result; any other exception fails the test.
// Answers whether it threw.
bool Contained(const std::string& what, const std::function<void()>& call)
{
    try {
        call();
        return false;
    } catch (const Error&) {
        return true;
    } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
    } catch (...) {
        ADD_FAILURE() << what << ": an exception of another type";
    }
    return true;
}

// Every operation of the model once.
void EveryOperation(AcroFormField& m, const std::string& name)
{
    Contained(name + " geometry", [&] { m.GetGeometry(); });
    Contained(name + " flags", [&] {
        for (auto f : {AcroFormField::ReadOnly, AcroFormField::Required, AcroFormField::Hidden, AcroFormField::Locked})
            m.GetFlag(f);
    });
    Contained(name + " tool tip", [&] { m.GetToolTip(); });
    Contained(name + " text style", [&] {
        m.GetTextColor();
        m.GetTextSize();
        m.GetAppearanceTemplate();
    });
    for (const double zoom : {1.0, 2.0}) {
        QVector<QImage> images(3);
        Contained(name + " render", [&] { m.RenderFormField(zoom, 1, 1, images); });
        for (const QImage& image : images) {
            EXPECT_LE(image.width(), AcroFormField::kMaxPictureSide) << name;
            EXPECT_LE(double(image.width()) * image.height(), 4.0 * 300 * 300 * zoom * zoom) << name;
        }
    }
    if (auto t = dynamic_cast<TextAcroForm*>(&m)) {
        Contained(name + " text", [&] {
            t->GetName();
            t->GetText();
            t->GetDefaultText();
        });
        Contained(name + " set text", [&] { t->SetText(QStringLiteral("new")); });
    } else if (auto l = dynamic_cast<ListBoxAcroForm*>(&m)) {
        Contained(name + " options", [&] {
            QStringList items, values, selection;
            l->GetOptions(items, values);
            l->GetSelection(selection);
        });
        Contained(name + " set selection", [&] { l->SetSelection({QStringLiteral("o99999")}); });
    } else if (auto c = dynamic_cast<CheckBoxAcroForm*>(&m)) {
        Contained(name + " state", [&] {
            c->IsChecked();
            c->GetExportedValue();
            QVector<std::shared_ptr<CheckBoxAcroForm>> group;
            c->GetFieldsSameGroup(group);
        });
    } else if (auto r = dynamic_cast<RadioButtonAcroForm*>(&m)) {
        Contained(name + " state", [&] {
            r->IsChecked();
            r->GetRadioSpecificFlag(RadioButtonAcroForm::NoToggleToOff);
        });
    } else if (auto p = dynamic_cast<PushButtonAcroForm*>(&m)) {
        Contained(name + " captions", [&] {
            p->GetName();
            p->GetNormalCaption();
        });
    }
    QMap<QString, QVariant> map{{QStringLiteral("ToolTip"), QStringLiteral("tip")},
                                {QStringLiteral("TextSize"), QStringLiteral("11")}};
    Contained(name + " properties", [&] { m.SetProperties(map); });
}

class FormHostileTest : public EditTest {};

TEST_F(FormHostileTest, NeutralResultsOrKWBErrors)
{
    const auto doc = OpenCopy(HostileFormsPdf());
    ASSERT_TRUE(doc);
    const auto page = doc->GetPdfPage(1);
    const auto start = std::chrono::steady_clock::now();
    const quint32 count = page->GetNumberOfFormFields();
    EXPECT_GE(count, 6u);
    QStringList made;
    for (quint32 i = 0; i < count + 1; ++i) {
        AcroFormPtr model;
        Contained("field " + std::to_string(i), [&] { model = page->GetFormField(i); });
        if (!model)
            continue;
        EveryOperation(*model, "field " + std::to_string(i));
        made << QString::number(i);
    }
    EXPECT_GE(made.size(), 5) << made.join(' ').toStdString();

    // The huge rectangle and the one of strings give null pictures; the
    // field without a rectangle has an empty geometry and no pictures.
    for (const char* name : {"huge", "norect"}) {
        const auto t = ModelNamed<TextAcroForm>(*page, QString::fromLatin1(name));
        ASSERT_TRUE(t) << name;
        QVector<QImage> images(3);
        t->RenderFormField(1, 1, 1, images);
        for (const QImage& image : images)
            EXPECT_TRUE(image.isNull()) << name;
        EXPECT_EQ(t->GetPictureWidth(), 0) << name;
    }
    EXPECT_TRUE(Contained("norect geometry", [&] { ModelNamed<TextAcroForm>(*page, "norect")->GetGeometry(); }));
    const auto many = ModelNamed<ListBoxAcroForm>(*page, "many");
    ASSERT_TRUE(many);
    QStringList items, values;
    many->GetOptions(items, values);
    EXPECT_EQ(items.size(), 100000);
    const auto bare = ModelNamed<PushButtonAcroForm>(*page, "bare");
    ASSERT_TRUE(bare);
    // The library gives a button without /MK the caption it is asked for,
    // and reads a missing caption as empty.
    EXPECT_EQ(bare->GetDownCaption(), QString());
    bare->SetNormalCaption(QStringLiteral("Go"));
    EXPECT_EQ(bare->GetNormalCaption(), QStringLiteral("Go"));

    // The page's render gives every field its pictures, empty ones for the
    // fields that cannot be read or drawn.
    ImageVector pictures;
    EXPECT_FALSE(Contained("page render", [&] { pictures = page->RenderFormFields(1, 1, 1, QSize()); }));
    ASSERT_EQ(pictures.size(), int(count));
    int drawn = 0;
    for (const QVector<QImage>& field : pictures)
        drawn += !field.value(0).isNull();
    EXPECT_GE(drawn, 3);
    EXPECT_FALSE(doc->IsLockedByCurrentThread());
    // A hang bound: the sanitizer build takes about ten seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(300))
        << "the hostile form was not drawn and filled";
}

// The render thread renders the page's fields (models of its own, made by
// RenderFormFields) while this thread writes values and property maps
// through other models of the same fields.
TEST_F(FormHostileTest, RenderThreadAndWritersShareTheLock)
{
    const QString fixture = FormModelsPdf();
    if (fixture.isEmpty())
        GTEST_SKIP() << "Ghostscript missing";
    const auto doc = OpenCopy(fixture);
    ASSERT_TRUE(doc);
    std::atomic<bool> done{false};
    std::atomic<int> renders{0}, failures{0};
    std::thread renderer([&] {
        const auto page = doc->GetPdfPage(1);
        while (!done) {
            try {
                const ImageVector pictures = page->RenderFormFields(1.5, 1, 1, QSize());
                if (pictures.size() != 17)
                    ++failures;
                ++renders;
            } catch (const Error& e) {
                if (LastCode(e) != ERR_ABORTED)
                    ++failures;
            } catch (...) {
                ++failures;
            }
        }
    });
    const auto page = doc->GetPdfPage(1);
    // Field positions on the page: plain 0, agree 5, combo 14, list 15.
    const auto model = [&](quint32 index) { return page->GetFormField(index); };
    ASSERT_EQ(ModelsNamed(*page, "combo").value(0)->GetGeometry(), model(14)->GetGeometry());
    for (int round = 0; round < 500; ++round) {
        try {
            std::static_pointer_cast<TextAcroForm>(model(0))->SetText(QStringLiteral("round %1").arg(round));
            std::static_pointer_cast<CheckBoxAcroForm>(model(5))->SetState(round % 2);
            QMap<QString, QVariant> map{{QStringLiteral("ToolTip"), QStringLiteral("tip %1").arg(round)},
                                        {QStringLiteral("ComboBoxSelection"), round % 2 ? "a" : "b"},
                                        {QStringLiteral("GraphicsTemplates"), uint(round % 4)}};
            model(14)->SetProperties(map);
            std::static_pointer_cast<ListBoxAcroForm>(model(15))->SetSelection({round % 2 ? "x" : "y"});
        } catch (const Error& e) {
            ADD_FAILURE() << "round " << round << ": " << e.GetErrorMessage(0);
            break;
        }
    }
    done = true;
    renderer.join();
    EXPECT_GT(renders.load(), 0);
    EXPECT_EQ(failures.load(), 0);
    // The lock is free: another thread takes it at once.
    auto other = std::async(std::launch::async, [&] {
        doc->Lock();
        doc->Unlock();
    });
    EXPECT_EQ(other.wait_for(std::chrono::seconds(300)), std::future_status::ready);
    EXPECT_EQ(ModelNamed<TextAcroForm>(*page, "plain")->GetText(), QStringLiteral("round 499"));
    Save(*doc);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
