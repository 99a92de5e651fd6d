#pragma once
// The form of FormModelSupport.h opened through the document factory in a
// main view offscreen, with every field's background, item and outline
// built on the page item's layers as the page controller builds them, in
// the mode the program opens a document in (conversion); which input the
// items take is left to the program's own mode changes. Keys and clicks go
// through the scene and the view.
#include "kwb/AcroForms/FormModelSupport.h"
#include "kwb/Views/ViewFixtures.h"

#include "KWB/AcroForms/BackgroundWidgetItem.h"
#include "KWB/AcroForms/Model/CheckBoxAcroForm.h"
#include "KWB/AcroForms/CheckBoxFormFieldItem.h"
#include "KWB/AcroForms/ComboBoxFormFieldItem.h"
#include "KWB/AcroForms/EditHoverIndicatorBorder.h"
#include "KWB/AcroForms/FormFieldsControler.h"
#include "KWB/AcroForms/FormFieldsPrediction.h"
#include "KWB/AcroForms/ListFormFieldItem.h"
#include "KWB/AcroForms/MainFormFieldsControler.h"
#include "KWB/AcroForms/PushButtonFormFieldItem.h"
#include "KWB/AcroForms/RadioButtonFormFieldItem.h"
#include "KWB/AcroForms/Model/TextAcroForm.h"
#include "KWB/AcroForms/TextEditFormFieldItem.h"
#include "KWB/Model/Renderer.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace FormPage {

using namespace KWB;

class FormPageTest : public FormModelTest {
protected:
    void SetUp() override
    {
        FormModelTest::SetUp();
        if (IsSkipped())
            return;
        const QString copy = m_dir.filePath(QStringLiteral("fill.pdf"));
        const QString source = Source();
        if (source.isEmpty())
            GTEST_SKIP() << "fixture missing";
        ASSERT_TRUE(QFile::copy(source, copy));
        m_doc = PdfDocument::CreateNew(copy, QString(), QString(), nullptr);
        ASSERT_NE(m_doc, nullptr);
        m_doc->InitializeForConversion();
        m_view = std::make_unique<MainDocView>(m_doc); // owns the document
        // The first page's field pictures come from the render thread; the
        // items are built after them, so that no picture drawn before an
        // edit replaces the edited field's.
        std::unique_ptr<QSignalSpy> rendered;
        if (Renderer* renderer = m_doc->GetRenderer())
            rendered = std::make_unique<QSignalSpy>(renderer, &Renderer::FormFieldsAreRenderedSignal);
        ShowWithViewport(*m_view, QSize(500, 300));
        if (rendered && rendered->isEmpty())
            rendered->wait(5000);
        m_view->activateWindow();
        QApplication::setActiveWindow(m_view.get());
        m_page = m_view->GetPageItem(1);
        ASSERT_NE(m_page, nullptr);
        m_view->SetDocumentInteractionMode(DocumentInteractionMode::Conversion, DocumentInteractionSubMode::Conversion);
        m_controller = m_page->GetFormFieldsControler();
        ASSERT_NE(m_controller, nullptr);
        BuildItems();
    }

    // The page controller builds every field of page `pageNo` with its
    // pictures.
    void BuildItems(quint32 pageNo = 1)
    {
        MainDocViewPageItem* pageItem = m_view->GetPageItem(pageNo);
        ASSERT_NE(pageItem, nullptr);
        FormFieldsControler* controller = pageItem->GetFormFieldsControler();
        ASSERT_NE(controller, nullptr);
        // The view built them with their pictures to come from the render
        // thread: they are built again here with their pictures at once.
        QList<quint32> built;
        for (quint32 n = 0; n < controller->GetNumberOfFormFields(); ++n)
            built << n;
        controller->DeleteAcroForms(built, true);
        controller->InsertAcroForms(false, false);
        for (ProxyFormFieldItem* item : controller->GetFormFieldItems()) {
            if (auto* text = qobject_cast<TextEditFormFieldItem*>(item)) {
                try {
                    m_items.insert(std::static_pointer_cast<TextAcroForm>(text->GetModel())->GetName(), text);
                } catch (const KWB::Error&) {
                    // a field whose name cannot be read is not looked up by name
                }
            } else if (auto* check = qobject_cast<CheckBoxFormFieldItem*>(item)) {
                m_checks[check->GetGroupName()].append(check);
            } else if (auto* radio = qobject_cast<RadioButtonFormFieldItem*>(item)) {
                m_radios[radio->GetGroupName()].append(radio);
            } else if (auto* combo = qobject_cast<ComboBoxFormFieldItem*>(item)) {
                m_combo = combo;
            } else if (auto* list = qobject_cast<ListFormFieldItem*>(item)) {
                m_list = list;
            } else if (auto* push = qobject_cast<PushButtonFormFieldItem*>(item)) {
                m_push = push;
            }
        }
    }

    // The file opened; the form of FormModelSupport.h unless overridden.
    virtual QString Source() { return m_fixture; }

    QGraphicsScene* Scene() const { return m_page->scene(); }
    // Form design as the program enters it.
    void EnterDesign()
    {
        m_view->SetDocumentInteractionMode(DocumentInteractionMode::PDFEdit, DocumentInteractionSubMode::EditAcroForms);
    }

    void Type(const QString& text)
    {
        for (const QChar c : text) {
            const int key = c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown;
            const QString t = c == QLatin1Char('\n') ? QStringLiteral("\r") : QString(c);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
            QApplication::sendEvent(Scene(), &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
            QApplication::sendEvent(Scene(), &release);
        }
    }
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(Scene(), &press);
    }
    // A click in the middle of an item, through the view; a double click
    // as the window system sends it (press, release, double click,
    // release).
    void Click(ProxyFormFieldItem* item, Qt::MouseButton button = Qt::LeftButton, bool twice = false)
    {
        QGraphicsView* view = m_view->GetGraphicsView();
        const QPoint at = view->mapFromScene(item->mapToScene(item->boundingRect().center()));
        QTest::mouseClick(view->viewport(), button, Qt::NoModifier, at);
        if (twice) {
            QTest::mouseDClick(view->viewport(), button, Qt::NoModifier, at);
            QTest::mouseRelease(view->viewport(), button, Qt::NoModifier, at);
        }
    }
    TextEditFormFieldItem* Item(const char* name) const { return m_items.value(QString::fromLatin1(name)); }
    QString FieldValue(const QpdfForm& q, const char* name) const
    {
        const QList<QJsonObject> entries = q.Entries(QString::fromLatin1(name));
        return entries.isEmpty() ? QStringLiteral("<none>") : JsonText(q.Field(entries.first()).value("/V"));
    }
    QString SaveView()
    {
        const QString target = m_dir.filePath(QStringLiteral("filled.pdf"));
        KWB::Error error;
        m_doc->SaveTo(target, &error);
        EXPECT_TRUE(error.IsEmpty()) << error.GetErrorMessage(0);
        QByteArray out;
        EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out))
            << out.constData();
        return target;
    }

    PdfDocument* m_doc = nullptr;
    std::unique_ptr<MainDocView> m_view;
    MainDocViewPageItem* m_page = nullptr;
    FormFieldsControler* m_controller = nullptr;
    QMap<QString, TextEditFormFieldItem*> m_items;
    QMap<QString, QList<CheckBoxFormFieldItem*>> m_checks;
    QMap<QString, QList<RadioButtonFormFieldItem*>> m_radios;
    PushButtonFormFieldItem* m_push = nullptr;
    ComboBoxFormFieldItem* m_combo = nullptr;
    ListFormFieldItem* m_list = nullptr;
};

} // namespace FormPage
using FormPage::FormPageTest;
} // namespace KWBTest
} // namespace Corvanta
