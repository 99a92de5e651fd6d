// Filling combo boxes and list boxes in place on a main view offscreen:
// the open list chosen from with the mouse, custom text committed by Tab
// and not by Backtab, list entries selected with Control, refused writes
// answered by the error box with the field and the widget kept as the
// model has them; then the saved file judged by qpdf and pdftotext, and
// the property maps the design commands apply.
#include "kwb/AcroForms/FormPageFixture.h"
#include "kwb/PDFCreation/ErrorBoxes.h"

#include <QAbstractItemView>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneWheelEvent>
#include <QListWidget>
#include <QScrollBar>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB;
using KWB::PDFCreationTest::ErrorBoxes;

// Fills in a combo box and a list box through a main view as a user would, then compares the
// widget, the field model on page 1 and, after a save, the PDF as outside tools read it. The
// helpers turn item coordinates into viewport points, so clicks travel through the view and the
// scene to the widget. Most tests hang on the order of focus changes: a field takes the focus, the
// widget is changed, and moving the focus on makes the write happen or be refused. The design test
// instead hands one property map first to the model and then to the item.
class FormChoiceItemsTest : public FormPageTest {
protected:
    std::shared_ptr<ComboBoxAcroForm> ComboModel() const
    {
        // The model is looked up by field name at every call, so a check reads what the page holds
        // at that moment and not a pointer kept from before an edit.
        return ModelNamed<ComboBoxAcroForm>(*m_doc->GetPdfPage(1), QStringLiteral("combo"));
    }
    std::shared_ptr<ListBoxAcroForm> ListModel() const
    {
        return ModelNamed<ListBoxAcroForm>(*m_doc->GetPdfPage(1), QStringLiteral("list"));
    }
    QStringList ListSelection() const
    {
        QStringList selection;
        ListModel()->GetSelection(selection);
        return selection;
    }
    QPoint ViewPoint(QGraphicsItem* item, QPointF local) const
    {
        // Goes from item to scene to viewport. mapFromScene() yields whole pixels of the viewport,
        // so mouse events for this point have to be sent to viewport() and not to the view itself.
        return m_view->GetGraphicsView()->mapFromScene(item->mapToScene(local));
    }
    // Clicks the drop-down button at the combo box's right end.
    void OpenComboList()
    {
        // The point lies four units inside the right edge at mid-height. A point on the edge
        // itself could round to a pixel outside the item, and the click would then miss the
        // button.
        const QRectF r = m_combo->boundingRect();
        QTest::mouseClick(m_view->GetGraphicsView()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ViewPoint(m_combo, QPointF(r.right() - 4, r.center().y())));
    }
    // Clicks the list entry `row` with `modifiers`, through the view.
    void ClickListRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // `row` must exist, since QListWidget::item() gives null for a row out of range.
        QListWidget* list = m_list->GetList();
        const QRect rowRect = list->visualItemRect(list->item(row));
        // visualItemRect() counts from the list's own viewport, while subWidgetRect() tells where
        // the list lies in the proxy item. Their sum is a point inside the entry in item
        // coordinates, which ViewPoint() expects.
        const QPointF local = m_list->subWidgetRect(list).topLeft() + QPointF(rowRect.center());
        QTest::mouseClick(m_view->GetGraphicsView()->viewport(), Qt::LeftButton, modifiers, ViewPoint(m_list, local));
    }
    QString SavedText(const QString& saved)
    {
        // The text is taken from a copy without /NeedAppearances, so that pdftotext reports the
        // appearance written by the save and not one that poppler builds from the value.
        const QString plain = WithoutNeedAppearances(saved, m_dir.filePath(QStringLiteral("plain.pdf")));
        // These checks are EXPECT because gtest's ASSERT macros return without a value, which a
        // function returning QString cannot do.
        EXPECT_FALSE(plain.isEmpty());
        QByteArray text;
        // The final "-" makes pdftotext write to standard output, which RunProgram() collects in
        // `text`.
        EXPECT_TRUE(RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plain, QStringLiteral("-")},
                               &text));
        return QString::fromUtf8(text);
    }
    void Artefact(const QString& name)
    {
        // The pictures are for looking at only. The result of save() is not checked, so a picture
        // that cannot be written fails no test.
        QDir().mkpath(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/forms"));
        m_view->grab().save(QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/forms/") + name);
    }
};

// The looks of a text field, at rest (the PDF's picture through the
// transparent editor) and while edited (the picture without text, the
// editor's text in the field's colour with its cursor).
TEST_F(FormChoiceItemsTest, TextFieldLooksAtRestAndWhileEdited)
{
    TextEditFormFieldItem* plain = Item("plain");
    ASSERT_TRUE(plain);
    // A steady cursor, whenever the view is grabbed.
    struct SteadyCursor {
        // A flash time of 0 stops the blinking. The setting belongs to the whole application, so
        // the old value is read before the change and put back by the destructor, also when an
        // ASSERT leaves the test early.
        SteadyCursor() : flash(QApplication::cursorFlashTime()) { QApplication::setCursorFlashTime(0); }
        ~SteadyCursor() { QApplication::setCursorFlashTime(flash); }
        int flash;
    } steady;
    QApplication::processEvents();
    // The field's rectangle in view pixels, two pixels wider on each side so that the border is in
    // the picture. Both pictures are cut with the same rectangle and so can be compared in size
    // and place.
    const QRect field =
        QRect(ViewPoint(plain, QPointF(0, 0)), ViewPoint(plain, plain->boundingRect().bottomRight())).adjusted(-2, -2, 2, 2);
    ExpectFormGolden(m_view->grab().toImage().copy(field), QStringLiteral("text-at-rest"));
    plain->setFocus(Qt::MouseFocusReason);
    // Puts the cursor at a known place, so that the picture does not depend on where taking the
    // focus left it.
    plain->GetLineEdit()->setCursorPosition(0);
    QApplication::processEvents();
    const QImage edited = m_view->grab().toImage().copy(field);
    ExpectFormGolden(edited, QStringLiteral("text-edited"));
}

// A choice from the open list goes to the model with the click itself. Typed text behaves
// differently: it waits for Tab, as the custom text test shows.
TEST_F(FormChoiceItemsTest, ComboListChoiceIsWrittenAtOnce)
{
    ASSERT_TRUE(m_combo);
    ComboBoxFormFieldWidget* combo = m_combo->GetComboBox();
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("a"));
    EXPECT_TRUE(combo->GetLine()->IsEditable());
    // This picture shows the text "a" and is the reference for two later checks: it must change
    // when the list opens and must still differ once "b" is chosen.
    const QImage atRest = m_combo->GetBackground()->CurrentImage();

    OpenComboList();
    ASSERT_TRUE(combo->view()->isVisible());
    EXPECT_TRUE(m_combo->IsPopUpShown());
    // The field and its background picture are separate scene items, so both have to be raised for
    // the open field to lie in front of its neighbours.
    EXPECT_EQ(m_combo->zValue(), ComboBoxFormFieldItem::PopUpZValue);
    EXPECT_EQ(m_combo->GetBackground()->zValue(), ComboBoxFormFieldItem::PopUpZValue);
    // While the field is in use, the widget draws the text itself in the field's colour. At rest
    // its text is transparent, because the background picture already shows it.
    EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("color: rgb(0, 0, 0)")));
    EXPECT_TRUE(combo->GetLine()->styleSheet().contains(QStringLiteral("color: rgb(0, 0, 0)")));
    EXPECT_NE(m_combo->GetBackground()->CurrentImage(), atRest); // Down: without its text
    QApplication::processEvents();
    const QImage open = m_view->grab().toImage();
    Artefact(QStringLiteral("combo-open.png"));
    // The open list lies below the field with both entries.
    const QRect field = QRect(ViewPoint(m_combo, QPointF(0, 0)), ViewPoint(m_combo, m_combo->boundingRect().bottomRight()));
    ExpectFormGolden(open.copy(field.left() - 2, field.top() - 2, field.width() + 4, 60), QStringLiteral("combo-open"));

    // The list takes no release right after it opened.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    // visualRect() is in the coordinates of the list's viewport, so this click goes straight there
    // and needs no mapping through the scene.
    QAbstractItemView* view = combo->view();
    const QModelIndex b = view->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(b).center());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(m_combo->IsPopUpShown());
    EXPECT_EQ(m_combo->zValue(), m_combo->GetZValue());
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("b")); // at once, before any focus change
    EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("color: transparent")));
    EXPECT_NE(m_combo->GetBackground()->CurrentImage(), atRest);

    const QString saved = SaveView();
    const QpdfForm q(saved);
    // The field's value is the export value "2", whereas the model's GetSelection() and the page's
    // text give the shown text "b".
    EXPECT_EQ(FieldValue(q, "combo"), QStringLiteral("2")); // b's export
    EXPECT_TRUE(SavedText(saved).contains(QStringLiteral("b")));
}

TEST_F(FormChoiceItemsTest, ComboListOpensInsideTheViewOnAWhiteGround)
{
    ASSERT_TRUE(m_combo);
    ComboBoxFormFieldWidget* combo = m_combo->GetComboBox();
    // More entries than fit below the field, which sits at the bottom of
    // the view.
    QStringList entries;
    for (int i = 0; i < 8; ++i)
        entries << QStringLiteral("entry %1").arg(i);
    m_combo->SetItems(entries);
    // The view is cut off six pixels below the field: with the field's bottom at 200 the viewport
    // is 206 high. The 150 pixels demanded above leave the list room to open upwards instead.
    const int bottom = ViewPoint(m_combo, m_combo->boundingRect().bottomLeft()).y();
    ASSERT_GT(bottom, 150);
    ShowWithViewport(*m_view, QSize(500, bottom + 6));
    QGraphicsView* view = m_view->GetGraphicsView();
    const QRectF visible = view->mapToScene(view->viewport()->rect()).boundingRect();
    // Resizing may scroll the view. If the field were out of sight, the click on its button would
    // land elsewhere and the checks below would mean nothing.
    ASSERT_TRUE(visible.contains(m_combo->sceneBoundingRect())) << "the field is in sight";

    OpenComboList();
    ASSERT_TRUE(combo->view()->isVisible());
    QApplication::processEvents();
    // A popup has a proxy item only when it is embedded in the scene; a null here would mean that
    // it opened as a window of its own.
    QGraphicsProxyWidget* list = combo->view()->window()->graphicsProxyWidget();
    ASSERT_NE(list, nullptr) << "the list opens in the scene";
    const QRectF shown = list->sceneBoundingRect();
    Artefact(QStringLiteral("combo-open-at-bottom.png"));
    // The half unit on each side allows for the rounding between scene coordinates and whole
    // viewport pixels.
    EXPECT_TRUE(visible.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown))
        << "list " << shown.top() << ".." << shown.bottom() << " in a view of " << visible.top() << ".."
        << visible.bottom();
    EXPECT_GE(shown.height(), combo->view()->sizeHintForRow(0) * 2) << "at least two entries show";
    // Above the field, not over it.
    EXPECT_LE(shown.bottom(), m_combo->sceneBoundingRect().top() + 0.5);
    // The editing look's list: white behind the entries, in a property Qt
    // knows.
    EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("background: white")));
    EXPECT_FALSE(combo->styleSheet().contains(QStringLiteral("backgroung")));
    // The text of a style sheet does not show whether Qt applied it, so the resulting palette
    // colour is checked as well.
    EXPECT_EQ(combo->view()->palette().color(QPalette::Base), QColor(Qt::white));
    combo->hidePopup();
}

TEST_F(FormChoiceItemsTest, CustomComboTextIsWrittenAtTabAndNotAtBacktab)
{
    ASSERT_TRUE(m_combo && m_list);
    ComboBoxFormFieldWidget* combo = m_combo->GetComboBox();
    m_combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(m_combo->hasFocus());
    EXPECT_TRUE(combo->GetLine()->styleSheet().contains(QStringLiteral("color: rgb(0, 0, 0)")));
    // Selecting all first makes the typed text replace "a" instead of being added to it.
    combo->GetLine()->selectAll();
    Type(QStringLiteral("Maß"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Maß"));
    EXPECT_EQ(combo->count(), 2); // typed text never becomes an item
    // Backtab: nothing written, the editing look stays.
    m_list->setFocus(Qt::BacktabFocusReason);
    // The focus left with the Backtab reason, so the model still holds "a" although the line keeps
    // showing the typed text.
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("a"));
    EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("color: rgb(")));

    // Nothing is typed this time. The text kept from the first visit is what Tab writes.
    m_combo->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    EXPECT_FALSE(m_combo->hasFocus());
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("Maß"));
    EXPECT_TRUE(combo->styleSheet().contains(QStringLiteral("color: transparent")));
    const QpdfForm q(SaveView());
    // Custom text has no export value, so /V holds the typed text itself. The ß also shows that a
    // letter beyond ASCII survives the save.
    EXPECT_EQ(FieldValue(q, "combo"), QStringLiteral("Maß"));
}

TEST_F(FormChoiceItemsTest, ComboWithoutCustomTextSwallowsKeysAndTheWheelIsTheViews)
{
    ASSERT_TRUE(m_combo);
    m_combo->SetEditable(false);
    m_combo->setFocus(Qt::TabFocusReason);
    Type(QStringLiteral("zz"));
    EXPECT_EQ(m_combo->GetComboBox()->currentText(), QStringLiteral("a"));

    QGraphicsSceneWheelEvent wheel(QEvent::GraphicsSceneWheel);
    // One notch downwards over the middle of the field. A plain QComboBox may answer this by
    // moving on to its next entry; here index 0 and the model's "a" must stay.
    wheel.setDelta(-120);
    wheel.setOrientation(Qt::Vertical);
    wheel.setScenePos(m_combo->mapToScene(m_combo->boundingRect().center()));
    wheel.setAccepted(true);
    QApplication::sendEvent(Scene(), &wheel);
    EXPECT_EQ(m_combo->GetComboBox()->currentIndex(), 0);
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("a"));
}

TEST_F(FormChoiceItemsTest, ListEntriesSelectedWithControlAreWrittenAtFocusOut)
{
    ASSERT_TRUE(m_list && m_combo);
    QListWidget* list = m_list->GetList();
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(m_list->SelectedTexts(), QStringList{QStringLiteral("x")});
    EXPECT_TRUE(list->styleSheet().contains(QStringLiteral("color: transparent")));

    ClickListRow(1);
    EXPECT_TRUE(m_list->hasFocus());
    EXPECT_TRUE(m_list->IsEditing());
    // Taking the focus empties the model's selection, and the widget alone holds the choice until
    // the focus leaves. A maintainer who reads the model during editing gets an empty list.
    EXPECT_TRUE(ListSelection().isEmpty()); // held in the widget while edited
    EXPECT_TRUE(list->styleSheet().contains(QStringLiteral("background-color: cyan")));
    ClickListRow(2, Qt::ControlModifier);
    EXPECT_EQ(m_list->SelectedTexts().size(), 2);
    QApplication::processEvents();
    Artefact(QStringLiteral("list-edited.png"));
    const QRect field = QRect(ViewPoint(m_list, QPointF(0, 0)), ViewPoint(m_list, m_list->boundingRect().bottomRight()));
    ExpectFormGolden(m_view->grab().toImage().copy(field.adjusted(-2, -2, 2, 2)), QStringLiteral("list-edited"));

    m_combo->setFocus(Qt::MouseFocusReason);
    // Both lists are sorted before comparing, as the order of the selected entries is not what is
    // tested.
    QStringList selection = ListSelection();
    selection.sort();
    EXPECT_EQ(selection, (QStringList{QStringLiteral("y"), QStringLiteral("zed")}));
    EXPECT_FALSE(m_list->IsEditing());

    const QString saved = SaveView();
    const QpdfForm q(saved);
    // With two entries selected /V is an array of export values: "zed" is stored as "3", while "y"
    // is stored as "y".
    const QJsonArray v = q.Field(q.Entries(QStringLiteral("list")).first()).value("/V").toArray();
    QStringList values;
    for (const QJsonValue& e : v)
        values << JsonText(e);
    values.sort();
    EXPECT_EQ(values, (QStringList{QStringLiteral("3"), QStringLiteral("y")})); // exports
}

TEST_F(FormChoiceItemsTest, FocusWithoutTouchingKeepsTheListSelection)
{
    ASSERT_TRUE(m_list && m_combo);
    m_list->setFocus(Qt::TabFocusReason);
    // Focus alone already empties the model's selection, so leaving must write the untouched "x"
    // back; otherwise tabbing through the form would lose it.
    EXPECT_TRUE(ListSelection().isEmpty());
    m_combo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ListSelection(), QStringList{QStringLiteral("x")});
}

TEST_F(FormChoiceItemsTest, RefusedListSelectionPutsTheHeldSelectionBack)
{
    ASSERT_TRUE(m_list && m_combo);
    ErrorBoxes boxes;
    m_list->setFocus(Qt::TabFocusReason);
    ClickListRow(0);
    ClickListRow(1, Qt::ControlModifier);
    ASSERT_EQ(m_list->SelectedTexts().size(), 2);
    // Multiple selection switched off while two entries are selected.
    QMap<QString, QVariant> map{{QStringLiteral("Multiselection"), false}};
    ListModel()->SetProperties(map);
    bool render = false;
    m_list->SetProperties(render, map);
    EXPECT_EQ(m_list->GetList()->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(m_list->SelectedTexts().size(), 2); // entries already selected stay so
    m_combo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(boxes.Count(), 1);
    // The field holds what it held before the focus (x), the widget too.
    EXPECT_EQ(ListSelection(), QStringList{QStringLiteral("x")});
    EXPECT_EQ(m_list->SelectedTexts(), QStringList{QStringLiteral("x")});
    const QpdfForm q(SaveView());
    const QJsonValue v = q.Field(q.Entries(QStringLiteral("list")).first()).value("/V");
    // A single selected entry may be saved as a string or as an array of one, so both forms are
    // accepted.
    EXPECT_EQ(v.isArray() ? JsonText(v.toArray().first()) : JsonText(v), QStringLiteral("x"));
}

TEST_F(FormChoiceItemsTest, ReadOnlyListClearsAndWritesNothing)
{
    ASSERT_TRUE(m_list && m_combo);
    ListModel()->SetFlag(AcroFormField::ReadOnly, true);
    m_list->setFocus(Qt::TabFocusReason);
    // Unlike a list that can be filled in, a read-only one keeps its selection in the model when
    // it gets the focus.
    EXPECT_EQ(ListSelection(), QStringList{QStringLiteral("x")});
    ClickListRow(1); // swallowed
    EXPECT_EQ(m_list->SelectedTexts(), QStringList{QStringLiteral("x")});
    m_combo->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(ListSelection(), QStringList{QStringLiteral("x")});
}

TEST_F(FormChoiceItemsTest, PropertyMapsBringChoiceWidgetsInLine)
{
    ASSERT_TRUE(m_combo && m_list);
    // The mode is set on every item before a map is applied, since the checks below rely on widget
    // changes staying out of the model.
    for (ProxyFormFieldItem* item : m_controller->GetFormFieldItems())
        item->SetWorkingMode(DocumentInteractionSubMode::EditAcroForms);
    // Combo box: new items (in design nothing reaches the field's
    // selection through the widget), a selection, sorting, editability.
    QMap<QString, QVariant> combo{
        {QStringLiteral("ComboBoxItems"), QStringList{QStringLiteral("pear"), QStringLiteral("apple")}},
        {QStringLiteral("ComboBoxExportedValues"), QStringList{QStringLiteral("P"), QStringLiteral("A")}},
        {QStringLiteral("ComboBoxSelection"), QStringLiteral("pear")},
        {QStringLiteral("SortComboBox"), true},
        {QStringLiteral("EditComboBox"), false},
    };
    ComboModel()->SetProperties(combo);
    // The flag is passed by reference and starts false, so a true afterwards was set by the item,
    // which thereby asks for a new picture.
    bool render = false;
    m_combo->SetProperties(render, combo);
    EXPECT_TRUE(render);
    ComboBoxFormFieldWidget* box = m_combo->GetComboBox();
    ASSERT_EQ(box->count(), 2);
    // The map lists pear before apple, and sorting puts apple at index 0. The selection follows
    // the text and not the index, so pear stays chosen at index 1.
    EXPECT_EQ(box->itemText(0), QStringLiteral("apple"));
    EXPECT_EQ(box->currentText(), QStringLiteral("pear"));
    EXPECT_FALSE(box->GetLine()->IsEditable());
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("pear"));
    // In design a change of the widget never reaches the field.
    box->setCurrentIndex(0);
    EXPECT_EQ(ComboModel()->GetSelection(), QStringLiteral("pear"));
    box->setCurrentIndex(1);
    QMap<QString, QVariant> props;
    m_combo->GetProperties(props);
    EXPECT_EQ(props.value(QStringLiteral("ComboBoxSelection")).toString(), QStringLiteral("pear"));
    EXPECT_FALSE(props.value(QStringLiteral("EditComboBox")).toBool());

    // List box: entries, single selection, a text size.
    QMap<QString, QVariant> list{
        {QStringLiteral("ListBoxItems"), QStringList{QStringLiteral("one"), QStringLiteral("two")}},
        {QStringLiteral("ListBoxExportedValues"), QStringList{QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("Multiselection"), false},
        {QStringLiteral("TextSize"), 12},
    };
    ListModel()->SetProperties(list);
    render = false;
    m_list->SetProperties(render, list);
    EXPECT_TRUE(render);
    EXPECT_EQ(m_list->GetList()->count(), 2);
    EXPECT_EQ(m_list->GetList()->item(1)->text(), QStringLiteral("two"));
    EXPECT_EQ(m_list->GetList()->selectionMode(), QAbstractItemView::SingleSelection);
    // The text size in pixels is rounded up, multiplied by 1.2 and cut to a whole number. With 1.5
    // pixels per unit, 12 points give 18, then 21.6, then 21.
    EXPECT_EQ(m_list->GetList()->GetItemHeight(),
              static_cast<int>(std::ceil(12 * m_page->GetPixelsPerUnitY()) * 1.2));

    const QString saved = SaveView();
    const QpdfForm q(saved);
    // Pear keeps its own export value "P" after sorting, so texts and export values must be
    // reordered together.
    EXPECT_EQ(FieldValue(q, "combo"), QStringLiteral("P"));
    const QJsonObject comboField = q.Field(q.Entries(QStringLiteral("combo")).first());
    EXPECT_EQ(comboField.value("/Ff").toInt() & 262144, 0); // no custom text
    const QJsonObject listField = q.Field(q.Entries(QStringLiteral("list")).first());
    EXPECT_EQ(listField.value("/Ff").toInt() & 2097152, 0);
    EXPECT_TRUE(SavedText(saved).contains(QStringLiteral("pear")));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
