// Filling text fields in place on a main view offscreen: the items built on
// the page item's form layer over their pictures as the page controller
// builds them, keys and clicks sent through the scene; values judged after
// the save by qpdf and pdftotext.
#include "kwb/AcroForms/FormPageFixture.h"

#include <QApplication>
#include <QDir>
#include <QGraphicsScene>
#include <QGraphicsSceneWheelEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;

class FormFillingTest : public FormPageTest {};

TEST_F(FormFillingTest, TypedTextGoesIntoThePdfAtFocusOutAndThePictureFollows)
{
    ASSERT_TRUE(Scene()->isActive());
    TextEditFormFieldItem* plain = Item("plain");
    TextEditFormFieldItem* notes = Item("notes");
    TextEditFormFieldItem* secret = Item("secret");
    ASSERT_TRUE(plain && notes && secret);
    EXPECT_FALSE(plain->IsMultiline());
    EXPECT_TRUE(notes->IsMultiline());
    EXPECT_EQ(plain->GetText(), QStringLiteral("hello"));
    EXPECT_EQ(notes->GetText(), QStringLiteral("line one"));
    EXPECT_EQ(secret->GetLineEdit()->echoMode(), QLineEdit::Password);
    const QImage before = plain->GetBackground()->CurrentImage();

    Click(plain);
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_TRUE(plain->IsEditing());
    EXPECT_TRUE(plain->GetLineEdit()->styleSheet().contains(QStringLiteral("color: rgb(")));
    plain->GetLineEdit()->selectAll();
    Type(QStringLiteral("Grüße €"));
    EXPECT_EQ(plain->GetText(), QStringLiteral("Grüße €"));
    QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/forms"));
    m_view->grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/forms/text-edited.png"));
    // Tab: the next field in page order takes the focus, the text is
    // written and the field's picture drawn anew.
    Key(Qt::Key_Tab);
    EXPECT_TRUE(notes->hasFocus());
    EXPECT_FALSE(plain->IsEditing());
    EXPECT_TRUE(plain->GetLineEdit()->styleSheet().contains(QStringLiteral("color: transparent")));
    EXPECT_EQ(m_doc->GetPdfPage(1) ? ModelNamed<TextAcroForm>(*m_doc->GetPdfPage(1), QStringLiteral("plain"))->GetText()
                                   : QString(),
              QStringLiteral("Grüße €"));
    EXPECT_NE(plain->GetBackground()->CurrentImage(), before);

    // A line break in the multi-line field.
    notes->GetTextEdit()->moveCursor(QTextCursor::End);
    Type(QStringLiteral("\nline two"));
    Key(Qt::Key_Tab);
    EXPECT_TRUE(secret->hasFocus());
    Type(QStringLiteral("hunter2"));
    EXPECT_EQ(secret->GetText(), QStringLiteral("hunter2"));
    // Tab from the last field goes back to the first.
    const QList<ProxyFormFieldItem*>& all = m_controller->GetFormFieldItems();
    ASSERT_GT(all.size(), 5);
    all.last()->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    EXPECT_TRUE(all.first()->hasFocus());
    all.first()->clearFocus();

    m_view->grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/forms/text-filled.png"));
    const QString saved = SaveView();
    const QpdfForm q(saved);
    EXPECT_EQ(FieldValue(q, "plain"), QStringLiteral("Grüße €"));
    EXPECT_EQ(FieldValue(q, "notes"), QStringLiteral("line one\nline two"));
    // The password is never stored.
    EXPECT_EQ(FieldValue(q, "secret"), QString());
    EXPECT_EQ(secret->GetText(), QStringLiteral("hunter2"));
}

// Built with its pictures, a text field draws its down picture (the box
// without the text) only when its text is first edited: the same picture
// the three rendered together give.
TEST_F(FormFillingTest, TextFieldDrawsItsDownPictureWhenFirstEdited)
{
    TextEditFormFieldItem* plain = Item("plain");
    ASSERT_TRUE(plain);
    BackgroundWidgetItem* background = plain->GetBackground();
    QVector<QImage> pictures(3);
    plain->GetModel()->RenderFormField(m_page->scale(), m_page->GetPixelsPerUnitX(), m_page->GetPixelsPerUnitY(),
                                       pictures);
    ASSERT_FALSE(pictures[AcroFormField::Down].isNull());
    ASSERT_NE(pictures[AcroFormField::Down], pictures[AcroFormField::Normal]);
    EXPECT_EQ(background->Picture(AcroFormField::Normal), pictures[AcroFormField::Normal]);
    EXPECT_EQ(background->Picture(AcroFormField::Rollover), pictures[AcroFormField::Rollover]);
    EXPECT_TRUE(background->Picture(AcroFormField::Down).isNull());
    EXPECT_EQ(background->CurrentImage(), pictures[AcroFormField::Normal]);

    Click(plain);
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_EQ(background->CurrentImage(), pictures[AcroFormField::Down]);
    EXPECT_EQ(background->Picture(AcroFormField::Down), pictures[AcroFormField::Down]);
    plain->clearFocus();
    EXPECT_FALSE(plain->IsEditing());
    EXPECT_EQ(background->CurrentImage(), background->Picture(AcroFormField::Normal));
}

// A text field's editor is made when it is first needed. Until then the
// item shows and keeps what the editor would hold: a value, colour and
// size set before it exists reach it, the first click or Tab into the
// field edits it, and making the editors changes neither a pixel of the
// view nor an item's place.
TEST_F(FormFillingTest, TextEditorsAreMadeWhenFirstNeededAndChangeNothingSeen)
{
    TextEditFormFieldItem* plain = Item("plain");
    TextEditFormFieldItem* notes = Item("notes");
    TextEditFormFieldItem* secret = Item("secret");
    ASSERT_TRUE(plain && notes && secret);
    const QList<ProxyFormFieldItem*>& all = m_controller->GetFormFieldItems();
    QList<TextEditFormFieldItem*> texts;
    QList<QRectF> places;
    for (ProxyFormFieldItem* item : all)
        if (auto* text = qobject_cast<TextEditFormFieldItem*>(item)) {
            EXPECT_FALSE(text->HasEditor()) << text->GetName().toStdString();
            texts << text;
            places << text->geometry();
        }
    ASSERT_GE(texts.size(), 3);
    EXPECT_EQ(plain->GetText(), QStringLiteral("hello"));
    EXPECT_EQ(notes->GetText(), QStringLiteral("line one"));
    EXPECT_EQ(plain->cursor().shape(), Qt::IBeamCursor);

    // The first click into a never-edited field edits it.
    Click(plain);
    ASSERT_TRUE(plain->HasEditor());
    ASSERT_TRUE(plain->hasFocus());
    EXPECT_TRUE(plain->IsEditing());
    EXPECT_TRUE(plain->GetLineEdit()->hasFocus());
    EXPECT_EQ(plain->GetLineEdit()->text(), QStringLiteral("hello"));
    EXPECT_TRUE(plain->GetLineEdit()->styleSheet().contains(QStringLiteral("color: rgb(")));
    Key(Qt::Key_End);
    Type(QStringLiteral(" world"));
    EXPECT_EQ(plain->GetText(), QStringLiteral("hello world"));

    // A value, colour and size given to a field without its editor are
    // what its editor starts with; Tab brings the editor and the focus.
    EXPECT_FALSE(notes->HasEditor());
    notes->SetText(QStringLiteral("set before"));
    notes->SetTextColor(QColor(10, 20, 30));
    notes->SetTextSize(17);
    EXPECT_EQ(notes->GetText(), QStringLiteral("set before"));
    EXPECT_FALSE(notes->HasEditor());
    Key(Qt::Key_Tab);
    ASSERT_TRUE(notes->hasFocus());
    ASSERT_TRUE(notes->HasEditor());
    ASSERT_NE(notes->GetTextEdit(), nullptr);
    EXPECT_EQ(notes->GetTextEdit()->toPlainText(), QStringLiteral("set before"));
    EXPECT_DOUBLE_EQ(notes->GetTextEdit()->font().pointSizeF(), 17);
    EXPECT_TRUE(notes->GetTextEdit()->styleSheet().contains(QStringLiteral("color: rgb(10, 20, 30)")));
    notes->GetTextEdit()->moveCursor(QTextCursor::End);
    Type(QStringLiteral("!"));
    // A password field made single-line keeps its echo.
    EXPECT_FALSE(secret->HasEditor());
    Key(Qt::Key_Tab);
    ASSERT_TRUE(secret->hasFocus());
    EXPECT_EQ(secret->GetLineEdit()->echoMode(), QLineEdit::Password);
    secret->clearFocus();

    const QString saved = SaveView();
    const QpdfForm q(saved);
    EXPECT_EQ(FieldValue(q, "plain"), QStringLiteral("hello world"));
    EXPECT_EQ(FieldValue(q, "notes"), QStringLiteral("set before!"));

    // Every editor made: the view shows the same pixels, the items keep
    // their places (also "short", lower than a line editor would be).
    const QImage before = m_view->grab().toImage();
    for (TextEditFormFieldItem* text : texts) {
        EXPECT_TRUE(text->GetLineEdit() || text->GetTextEdit());
        EXPECT_TRUE(text->HasEditor());
    }
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(texts[i]->geometry(), places[i]) << texts[i]->GetName().toStdString();
    EXPECT_EQ(m_view->grab().toImage(), before);
}

TEST_F(FormFillingTest, ReadOnlyFieldTakesNoKeysAndTheWheelAtRestIsTheViews)
{
    TextEditFormFieldItem* plain = Item("plain");
    ASSERT_NE(plain, nullptr);
    auto model = std::dynamic_pointer_cast<TextAcroForm>(plain->GetModel());
    model->SetFlag(AcroFormField::ReadOnly, true);
    Click(plain);
    Type(QStringLiteral("xyz"));
    EXPECT_EQ(plain->GetText(), QStringLiteral("hello"));
    plain->clearFocus();
    EXPECT_EQ(model->GetText(), QStringLiteral("hello"));

    // The wheel over a field at rest is left to the view; over the field
    // being edited it goes to the editor.
    TextEditFormFieldItem* notes = Item("notes");
    notes->SetText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12")); // more than it shows
    const auto wheelAccepted = [&] {
        QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
        wheel.setScenePos(notes->mapToScene(notes->boundingRect().center()));
        wheel.setScreenPos(QPoint(10, 10));
        wheel.setDelta(-120);
        wheel.setOrientation(Qt::Vertical);
        QApplication::sendEvent(Scene(), &wheel);
        return wheel.isAccepted();
    };
    EXPECT_FALSE(wheelAccepted());
    Click(notes);
    ASSERT_TRUE(notes->IsEditing());
    EXPECT_TRUE(wheelAccepted());
}

TEST_F(FormFillingTest, PropertyMapsBringTheItemInLine)
{
    TextEditFormFieldItem* notes = Item("notes");
    TextEditFormFieldItem* plain = Item("plain");
    ASSERT_TRUE(notes && plain);
    auto model = std::dynamic_pointer_cast<TextAcroForm>(notes->GetModel());
    const QRectF rect = notes->geometry();
    QMap<QString, QVariant> map{{QStringLiteral("MultilineText"), false}};
    model->SetProperties(map);
    bool needsRender = false;
    notes->SetProperties(needsRender, map);
    EXPECT_FALSE(notes->IsMultiline());
    ASSERT_NE(notes->GetLineEdit(), nullptr);
    EXPECT_EQ(notes->GetTextEdit(), nullptr);
    EXPECT_EQ(notes->GetText(), QStringLiteral("line one"));
    EXPECT_EQ(notes->geometry(), rect);

    // Password echo follows; GraphicsTemplates only asks for a render.
    QMap<QString, QVariant> password{{QStringLiteral("Password"), true}};
    auto plainModel = std::dynamic_pointer_cast<TextAcroForm>(plain->GetModel());
    plainModel->SetProperties(password);
    needsRender = false;
    plain->SetProperties(needsRender, password);
    EXPECT_TRUE(needsRender);
    EXPECT_EQ(plain->GetLineEdit()->echoMode(), QLineEdit::Password);
    QMap<QString, QVariant> readOnly{{QStringLiteral("ReadOnly"), true}};
    needsRender = false;
    plain->SetProperties(needsRender, readOnly);
    EXPECT_FALSE(needsRender);

    QMap<QString, QVariant> props;
    plain->GetProperties(props);
    EXPECT_EQ(props.value(QStringLiteral("Name")).toString(), QStringLiteral("plain"));
    EXPECT_EQ(props.value(QStringLiteral("ToolTip")).toString(), QStringLiteral("Plain tip"));
    EXPECT_TRUE(props.value(QStringLiteral("Password")).toBool());
    EXPECT_FALSE(props.value(QStringLiteral("LimitCharacters")).toBool());

    const QString saved = SaveView();
    const QpdfForm q(saved);
    const QList<QJsonObject> entries = q.Entries(QStringLiteral("notes"));
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(static_cast<int>(q.Field(entries.first()).value("/Ff").toDouble()) & 4096, 0);
}

TEST_F(FormFillingTest, DesignModeTakesNoFocusAndNoMouse)
{
    TextEditFormFieldItem* plain = Item("plain");
    ASSERT_NE(plain, nullptr);
    plain->SetWorkingMode(DocumentInteractionSubMode::EditAcroForms);
    EXPECT_EQ(plain->acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(plain->flags() & QGraphicsItem::ItemIsFocusable);
    plain->SetNewXPosition(120);
    plain->SetNewYPosition(90);
    EXPECT_EQ(plain->pos(), QPointF(120, 90));
    EXPECT_EQ(plain->GetPrediction()->GetGeometry(), plain->geometry());
    EXPECT_EQ(plain->GetBackground()->boundingRect().size(), plain->geometry().size());
}

// Which input the fields take follows the view's own mode changes, in the
// order the program makes them, and holds for fields listed afterwards (a
// page's fields built again, as after a design command).
TEST_F(FormFillingTest, FieldsTakeInputExactlyInTheModesThatFillTheFormIn)
{
    using Mode = DocumentInteractionMode;
    using Sub = DocumentInteractionSubMode;
    struct Row {
        Mode mode;
        quint32 sub;
        bool fields;   // mouse and keyboard on the field items
        bool outlines; // mouse on the design outlines
    };
    const Row rows[] = {
        {Mode::PDFEdit, 32, false, true},   {Mode::Conversion, 2, true, false}, {Mode::ReadOnly, 2, false, false},
        {Mode::Conversion, 1, true, false}, {Mode::PDFEdit, 64, false, false},  {Mode::PDFEdit, 16, true, false},
        {Mode::Conversion, 4, false, false}, {Mode::PDFEdit, 8, false, false},  {Mode::PDFEdit, 128, false, false},
        {Mode::Conversion, 2, true, false},
    };
    const auto takesMouse = [](QGraphicsItem* item) {
        return item->acceptedMouseButtons() == (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton) &&
               item->isEnabled() && item->isVisible();
    };
    const auto check = [&](const Row& row, const char* when) {
        const QList<ProxyFormFieldItem*> items = m_controller->GetFormFieldItems();
        ASSERT_FALSE(items.isEmpty());
        for (ProxyFormFieldItem* item : items) {
            if (!item)
                continue;
            const std::string what = std::string(when) + " mode " + std::to_string(int(row.mode)) + "/" +
                                     std::to_string(row.sub) + " " + item->GetName().toStdString();
            EXPECT_EQ(takesMouse(item), row.fields) << what;
            EXPECT_EQ(bool(item->flags() & QGraphicsItem::ItemIsFocusable) && item->isEnabled(), row.fields) << what;
            ASSERT_NE(item->GetPrediction(), nullptr);
            EXPECT_EQ(takesMouse(item->GetPrediction()), row.outlines) << what;
        }
    };
    for (const Row& row : rows) {
        m_view->SetDocumentInteractionMode(row.mode, Sub(row.sub));
        check(row, "after the mode change");
        m_items.clear();
        m_checks.clear();
        m_radios.clear();
        BuildItems();
        check(row, "after the fields were built again");
    }
    // Back in conversion, a click reaches the check box and is not left
    // to the conversion selection.
    CheckBoxFormFieldItem* agree = m_checks.value(QStringLiteral("agree")).value(0);
    ASSERT_NE(agree, nullptr);
    Click(agree);
    EXPECT_TRUE(agree->GetCheckBoxFormField()->IsChecked());
    // While a new field is placed, nothing takes the mouse; afterwards the
    // mode's input comes back.
    MainFormFieldsControler* main = m_view->GetMainFormFieldControler();
    ASSERT_NE(main, nullptr);
    main->EnableMouseForForms(false);
    EXPECT_FALSE(takesMouse(agree));
    main->EnableMouseForForms(true);
    EXPECT_TRUE(takesMouse(agree));
}

TEST_F(FormFillingTest, AFocusedFieldTakesNoMoreCharactersThanItsMaxLen)
{
    // "short" has /MaxLen 5 and no value; "plain" has no limit.
    struct Row {
        const char* field;
        const char* typed;
        const char* held;
    };
    const Row rows[] = {{"short", "abcdefgh", "abcde"}, {"plain", "abcdefgh", "helloabcdefgh"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.field);
        TextEditFormFieldItem* item = Item(row.field);
        ASSERT_NE(item, nullptr);
        Click(item);
        ASSERT_TRUE(item->hasFocus());
        item->GetLineEdit()->end(false);
        Type(QString::fromLatin1(row.typed));
        EXPECT_EQ(item->GetText(), QString::fromLatin1(row.held)) << "while focused";
        item->clearFocus();
        EXPECT_EQ(ModelNamed<TextAcroForm>(*m_doc->GetPdfPage(1), QString::fromLatin1(row.field))->GetText(),
                  QString::fromLatin1(row.held))
            << "what the field holds is what was shown";
    }
}

TEST_F(FormFillingTest, CheckBoxesToggleByAnyButtonAndTheirNameFollows)
{
    ASSERT_EQ(m_checks.value(QStringLiteral("agree")).size(), 1);
    ASSERT_EQ(m_checks.value(QStringLiteral("trio")).size(), 3);
    CheckBoxFormFieldItem* agree = m_checks.value(QStringLiteral("agree")).first();
    const QList<CheckBoxFormFieldItem*> trio = m_checks.value(QStringLiteral("trio"));
    auto model = agree->GetCheckBoxFormField();
    ASSERT_FALSE(model->IsChecked());
    bool expected = false;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        Click(agree, button);
        expected = !expected;
        EXPECT_EQ(model->IsChecked(), expected) << button;
    }
    // A double click toggles twice.
    Click(agree, Qt::LeftButton, true);
    EXPECT_EQ(model->IsChecked(), expected);
    // No key changes the state.
    agree->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Space);
    EXPECT_EQ(model->IsChecked(), expected);
    agree->clearFocus();

    // A click on one widget of "trio": all three show the new state, the
    // other names are not drawn anew.
    const qint64 agreeShown = agree->GetBackground()->CurrentImage().cacheKey();
    QList<qint64> before;
    for (CheckBoxFormFieldItem* item : trio)
        before << item->GetBackground()->CurrentImage().cacheKey();
    const bool trioOn = trio.first()->GetCheckBoxFormField()->IsChecked();
    Click(trio.first());
    for (int i = 0; i < trio.size(); ++i) {
        EXPECT_NE(trio[i]->GetBackground()->CurrentImage().cacheKey(), before[i]) << i;
        EXPECT_EQ(trio[i]->GetPictures().size(), 3);
    }
    EXPECT_EQ(agree->GetBackground()->CurrentImage().cacheKey(), agreeShown);
    EXPECT_NE(trio.first()->GetCheckBoxFormField()->IsChecked(), trioOn);

    // Read-only: no change and no down picture.
    trio[1]->GetModel()->SetFlag(AcroFormField::ReadOnly, true);
    const qint64 shown = trio[1]->GetBackground()->CurrentImage().cacheKey();
    const bool secondOn = trio[1]->GetCheckBoxFormField()->IsChecked();
    Click(trio[1]);
    EXPECT_EQ(trio[1]->GetBackground()->CurrentImage().cacheKey(), shown);
    EXPECT_EQ(trio[1]->GetCheckBoxFormField()->IsChecked(), secondOn);

    const QpdfForm q(SaveView());
    const QList<QJsonObject> agreeEntries = q.Entries(QStringLiteral("agree"));
    ASSERT_EQ(agreeEntries.size(), 1);
    EXPECT_EQ(JsonText(q.Widget(agreeEntries.first()).value("/AS")) != QStringLiteral("Off"), expected);
    const QList<QJsonObject> trioEntries = q.Entries(QStringLiteral("trio"));
    ASSERT_FALSE(trioEntries.isEmpty());
    EXPECT_EQ(JsonText(q.Field(trioEntries.first()).value("/V")) != QStringLiteral("Off"), !trioOn);

    // Deleting through the main controller drops the emptied group.
    MainFormFieldsControler* main = m_view->GetMainFormFieldControler();
    m_controller->GetFormFieldItems().removeOne(agree);
    main->DeleteCheckBoxFromGroup(QStringLiteral("agree"), agree);
    EXPECT_EQ(main->GetCheckBoxGroup(QStringLiteral("agree")), nullptr);
    ASSERT_NE(main->GetCheckBoxGroup(QStringLiteral("trio")), nullptr);
    EXPECT_EQ(main->GetCheckBoxGroup(QStringLiteral("trio"))->GetItems().size(), 3);
}

TEST_F(FormFillingTest, RadioClickSwitchesTheGroupAndNoToggleToOffStaysOn)
{
    const QList<RadioButtonFormFieldItem*> sticky = m_radios.value(QStringLiteral("sticky"));
    const QList<RadioButtonFormFieldItem*> unison = m_radios.value(QStringLiteral("unison"));
    ASSERT_EQ(sticky.size(), 2);
    ASSERT_EQ(unison.size(), 3);
    const auto states = [](const QList<RadioButtonFormFieldItem*>& group) {
        QList<bool> on;
        for (RadioButtonFormFieldItem* item : group)
            on << item->GetRadiobuttonFormField()->IsChecked();
        return on;
    };
    ASSERT_EQ(states(sticky), (QList<bool>{true, false}));
    // The selected button of a no-toggle-to-off group stays on, and does not
    // stay pressed.
    const qint64 normal = sticky[0]->GetBackground()->CurrentImage().cacheKey();
    Click(sticky[0]);
    EXPECT_EQ(states(sticky), (QList<bool>{true, false}));
    EXPECT_EQ(sticky[0]->GetBackground()->CurrentImage().cacheKey(), normal);
    // Any button selects the other one; both show their new state.
    Click(sticky[1], Qt::RightButton);
    EXPECT_EQ(states(sticky), (QList<bool>{false, true}));
    for (RadioButtonFormFieldItem* item : sticky)
        EXPECT_EQ(item->GetPictures().size(), 3);
    // In unison: the buttons sharing the clicked one's on-state follow; a
    // second click switches the group off (no no-toggle-to-off flag).
    Click(unison[0], Qt::MiddleButton);
    EXPECT_EQ(states(unison), (QList<bool>{true, true, false}));
    Click(unison[1]);
    EXPECT_EQ(states(unison), (QList<bool>{false, false, false}));
    // Return on a focused radio changes nothing.
    unison[2]->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Return);
    EXPECT_EQ(states(unison), (QList<bool>{false, false, false}));
    unison[2]->clearFocus();

    QMap<QString, QVariant> props;
    sticky[0]->GetProperties(props);
    EXPECT_TRUE(props.value(QStringLiteral("RadioNoToggleOff")).toBool());
    EXPECT_FALSE(props.value(QStringLiteral("RadioChecked")).toBool());

    const QpdfForm q(SaveView());
    const QList<QJsonObject> entries = q.Entries(QStringLiteral("sticky"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(JsonText(q.Field(entries.first()).value("/V")), QStringLiteral("Y"));
    EXPECT_EQ(JsonText(q.Widget(entries[0]).value("/AS")), QStringLiteral("Off"));
    EXPECT_EQ(JsonText(q.Widget(entries[1]).value("/AS")), QStringLiteral("Y"));
}

TEST_F(FormFillingTest, PushButtonShowsItsDownPictureWhilePressed)
{
    ASSERT_NE(m_push, nullptr);
    BackgroundWidgetItem* background = m_push->GetBackground();
    QVector<QImage> pictures(3);
    m_push->GetModel()->RenderFormField(m_page->scale(), m_page->GetPixelsPerUnitX(), m_page->GetPixelsPerUnitY(),
                                        pictures);
    ASSERT_NE(pictures[AcroFormField::Down], pictures[AcroFormField::Normal]);
    QGraphicsView* view = m_view->GetGraphicsView();
    const QPoint at = view->mapFromScene(m_push->mapToScene(m_push->boundingRect().center()));
    QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(background->CurrentImage(), pictures[AcroFormField::Down]);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_EQ(background->CurrentImage(), pictures[AcroFormField::Normal]);

    // A caption change renders anew; "ToolTip" alone renders nothing.
    auto model = std::dynamic_pointer_cast<PushButtonAcroForm>(m_push->GetModel());
    QMap<QString, QVariant> caption{{QStringLiteral("ButtonNormalCaption"), QStringLiteral("Go")}};
    model->SetProperties(caption);
    bool needsRender = false;
    const qint64 before = background->CurrentImage().cacheKey();
    m_push->SetProperties(needsRender, caption);
    EXPECT_TRUE(needsRender);
    EXPECT_NE(background->CurrentImage().cacheKey(), before);
    QMap<QString, QVariant> tip{{QStringLiteral("ToolTip"), QStringLiteral("Press")}};
    model->SetProperties(tip);
    needsRender = false;
    const qint64 shown = background->CurrentImage().cacheKey();
    m_push->SetProperties(needsRender, tip);
    EXPECT_FALSE(needsRender);
    EXPECT_EQ(background->CurrentImage().cacheKey(), shown);
    QMap<QString, QVariant> props;
    m_push->GetProperties(props);
    EXPECT_EQ(props.value(QStringLiteral("ButtonNormalCaption")).toString(), QStringLiteral("Go"));
    EXPECT_EQ(props.value(QStringLiteral("Name")).toString(), QStringLiteral("push"));
}

TEST(ToggleWidgetTest, IndicatorSquareIsTheShorterSideCentred)
{
    const struct {
        QSize size;
        QRectF square;
    } cases[] = {{{30, 20}, {5, 0, 20, 20}}, {{20, 30}, {0, 5, 20, 20}}, {{24, 24}, {0, 0, 24, 24}}};
    for (const auto& c : cases) {
        CheckBoxFormFieldWidget widget(nullptr);
        widget.resize(c.size);
        EXPECT_EQ(widget.FigureRectangle(), c.square) << c.size.width() << "x" << c.size.height();
    }
}

// Page 400 x 300 of six text fields A to F in two rows (C a little lower
// than A and B, still in their row), each its own widget. The form lists
// them F D B A C E, the page's /Annots E A F C B D; `tabs` is the page's
// /Tabs entry (none when empty).
QString TabOrderPdf(const std::string& tabs)
{
    struct Field {
        const char* name;
        const char* rect;
    };
    const Field fields[] = {{"A", "30 240 130 260"}, {"B", "160 240 260 260"}, {"C", "290 236 390 258"},
                            {"D", "30 180 130 200"}, {"E", "165 180 265 200"}, {"F", "290 180 390 200"}};
    // Objects 5 to 10 are A to F.
    const auto ref = [](char name) { return std::to_string(5 + (name - 'A')) + " 0 R"; };
    std::string form, annots;
    for (char c : std::string("FDBACE"))
        form += ref(c) + " ";
    for (char c : std::string("EAFCBD"))
        annots += ref(c) + " ";
    std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [" + form +
            "] /DR << /Font << /Helv 3 0 R >> >> /DA (/Helv 10 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [4 0 R] /Count 1 >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 300] " + (tabs.empty() ? "" : "/Tabs /" + tabs + " ") +
            "/Annots [" + annots + "] >>"};
    for (const Field& f : fields)
        objects.push_back(std::string("<< /Type /Annot /Subtype /Widget /FT /Tx /T (") + f.name + ") /V (" + f.name +
                          ") /Rect [" + f.rect + "] /P 4 0 R /F 4 /DA (/Helv 10 Tf 0 g) >>");
    return WriteFixture(QString::fromStdString("tab-order-" + (tabs.empty() ? std::string("none") : tabs) + ".pdf"),
                        BuildPdf(objects));
}

struct TabCase {
    const char* tabs;  // the page's /Tabs, "" for none
    const char* order; // the fields Tab visits, from the first
};

class TabOrderTest : public FormPageTest, public ::testing::WithParamInterface<TabCase> {
protected:
    QString Source() override { return TabOrderPdf(GetParam().tabs); }
    // The name of the field item with the keyboard focus.
    QString Focused() const
    {
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if (it.value()->hasFocus())
                return it.key();
        return QStringLiteral("none");
    }
};

TEST_P(TabOrderTest, TabAndShiftTabWalkThePageInItsTabsOrder)
{
    const QString order = QString::fromLatin1(GetParam().order);
    ASSERT_EQ(m_items.size(), 6);
    TextEditFormFieldItem* first = Item(qPrintable(order.left(1)));
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(first->hasFocus());
    // Forwards round the page, back to the first.
    QString walked = Focused();
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Tab);
        walked += Focused();
    }
    EXPECT_EQ(walked, order + order.left(1));
    // Backwards from the first: the last, then the one before it, and so
    // round.
    QString back;
    for (int i = 0; i < 6; ++i) {
        Key(Qt::Key_Backtab, Qt::ShiftModifier);
        back += Focused();
    }
    QString reversed = order;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(back, reversed);
}

// Rows top to bottom, each left to right; columns left to right, each top
// to bottom; the order of /Annots for S and without /Tabs (never the
// form's F D B A C E).
INSTANTIATE_TEST_SUITE_P(Tabs, TabOrderTest,
                         ::testing::Values(TabCase{"R", "ABCDEF"}, TabCase{"C", "ADBECF"}, TabCase{"S", "EAFCBD"},
                                           TabCase{"", "EAFCBD"}),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                             return std::string(*info.param.tabs ? info.param.tabs : "None");
                         });

} // namespace
} // namespace KWBTest
} // namespace Corvanta
