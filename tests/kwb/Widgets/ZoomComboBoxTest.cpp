// The zoom box: one table of (state, input, resulting entry, edit text,
// entry kind, emitted signals, fit check marks), then the binding to views,
// the Return handling of both roads, the zoom-to dialog's switch, the keys
// and IsValid.
#include "KWB/Widgets/ZoomComboBox.h"

#include "KWB/Widgets/MenuBar.h"
#include "kwb/Widgets/BarFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace Corvanta {
namespace KWB {
namespace BarTest {
namespace {

// The menu bar is built on the raw pointer held by m_manager, so SetUp makes it after the base
// fixture and TearDown drops it before the base fixture goes.
class ZoomBoxTest : public BarTestBase {
protected:
    void SetUp() override
    {
        BarTestBase::SetUp();
        m_menu = std::make_unique<MenuBar>(m_manager.get()); // makes the fits checkable
    }
    void TearDown() override
    {
        m_menu.reset();
        BarTestBase::TearDown();
    }
    std::unique_ptr<MenuBar> m_menu;
};

struct State {
    const char* entry; // the entry made current first
    // With -1 the zoom field is not read. Mode 3 in the table is the free one: {"50%", 3, 0.8}
    // leaves "50%" current while the edit field shows 80%.
    int fitMode;       // -1: none; else OnCurrentTabChanged(fitMode, zoom) afterwards
    double zoom;
};

// A row is filled by position, so a new member has to go to the same place in every row of the
// table.
struct Case {
    const char* name;
    State state;
    const char* input; // "type:TEXT", "in", "out", "wheel+", "wheel-", "key:up", "key:down", "key:pgup",
                       // "cmd:width", "cmd:page", "cmd:actual", "tab:MODE:ZOOM", "report:ZOOM"
    const char* entry;
    const char* text;
    // In the table 0 stands for Fit Page and Fit Width, 1 for a percentage or Actual Size, and 2
    // for a free zoom shown over an entry that stays current.
    int kind;
    // Percentages and typed numbers are expected as factors such as 1.5, the worded entries as the
    // ints 14, 15 and 16. An empty list demands that nothing is emitted.
    QVariantList zooms;   // ZoomChanged, in order
    QVariantList fitting; // FittingZoomChanged, in order
    const char* checks;   // which of the fit actions 38, 39 are checked afterwards
};

// Turns the input string of a row into a real event, an action trigger or a direct call on the
// box. The prefix up to the colon picks the road, the rest is its argument. A string that fits no
// branch does nothing.
void Drive(ZoomComboBox& box, const QString& input)
{
    if (input.startsWith("type:")) {
        box.lineEdit()->selectAll();
        // The explicit delete matters for "type:" with nothing after it: no key would replace the
        // selection then, and Return would meet the old text instead of an empty field.
        box.lineEdit()->del();
        QTest::keyClicks(box.lineEdit(), input.mid(5));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    } else if (input == "in") {
        box.ZoomIn();
    } else if (input == "out") {
        box.ZoomOut();
    } else if (input.startsWith("wheel")) {
        // Qt counts 120 as one notch of an ordinary wheel, so each case moves by a single step.
        const int delta = input.endsWith('+') ? 120 : -120;
        QWheelEvent wheel(QPointF(5, 5), box.mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&box, &wheel);
    } else if (input.startsWith("key:")) {
        const QString key = input.mid(4);
        // A name other than up, down or pgup ends as Page Down, so a misspelt key in the table
        // goes unnoticed.
        QTest::keyClick(&box, key == "up"     ? Qt::Key_Up
                              : key == "down" ? Qt::Key_Down
                              : key == "pgup" ? Qt::Key_PageUp
                                              : Qt::Key_PageDown);
    } else if (input.startsWith("cmd:")) {
        const QString which = input.mid(4);
        // The action is triggered through the manager and the box is not called, so these cases
        // also cover the link from the action to the box.
        const unsigned int id = which == "width" ? 39 : which == "page" ? 38 : 37;
        ActionManager::GetInstance()->GetAction(id)->trigger();
    } else if (input.startsWith("tab:")) {
        // "tab:3:0.8" splits into "tab", "3" and "0.8", hence mode 3 at a zoom of 0.8.
        const QStringList parts = input.split(':');
        box.OnCurrentTabChanged(static_cast<FittingMode>(parts[1].toInt()), parts[2].toDouble());
    } else if (input.startsWith("report:")) {
        box.SetFittingZoom(input.mid(7).toDouble());
    }
}

// Gives "", "38", "39" or "38 39", always in that order, so that one string comparison covers both
// actions.
QString Checks()
{
    QString checks;
    for (unsigned int id : {38u, 39u})
        if (ActionManager::GetInstance()->GetAction(id)->isChecked())
            checks += (checks.isEmpty() ? "" : " ") + QString::number(id);
    return checks;
}

// Keeps the first argument of each emission in the order they came, which makes the number, order
// and values of the signals comparable in one step.
QVariantList Values(const QSignalSpy& spy)
{
    QVariantList values;
    for (const QList<QVariant>& call : spy)
        values << call.first();
    return values;
}

TEST_F(ZoomBoxTest, StatesAndInputs)
{
    const QVariant fitWidth(16), fitPage(15), actual(14);
    // Stepping goes to the nearest percentage beyond the zoom in effect, not beyond the current
    // entry: free 0.8 over "50%" gives 100% for in and 75% for out. From a fit at exactly 1.0, in
    // lands on 100% itself. With nothing further in that direction the box keeps its state and
    // stays silent. Shown text is cut to two decimals, not rounded: 0.123456 reads 12.34%. A tab
    // zoom equal to a percentage selects that entry and emits, while one without an entry only
    // changes the text.
    const Case cases[] = {
        {"typed 150", {"100%", -1, 0}, "type:150", "150%", "150%", 1, {1.5}, {}, ""},
        {"typed 150%", {"100%", -1, 0}, "type:150%", "150%", "150%", 1, {1.5}, {}, ""},
        {"a comma: 1,5 is 0.015, held at 5%", {"100%", -1, 0}, "type:1,5", "5%", "5%", 1, {0.05}, {}, ""},
        {"typed 80: a free zoom", {"100%", -1, 0}, "type:80", "100%", "80%", 2, {0.8}, {}, ""},
        {"two decimals stay", {"100%", -1, 0}, "type:33.3333", "100%", "33.33%", 2, {0.3333}, {}, ""},
        {"1000 from 200% applies 400%", {"200%", -1, 0}, "type:1000", "400%", "400%", 1, {4.0}, {}, ""},
        {"1000 at 400% emits and keeps the text", {"400%", -1, 0}, "type:1000", "400%", "1000", 1, {4.0}, {}, ""},
        {"fit page in lower case", {"100%", -1, 0}, "type:fit page", "Fit Page", "Fit Page", 0, {fitPage}, {}, "38"},
        {"a word: actual size", {"100%", -1, 0}, "type:xyz", "Actual Size", "Actual Size", 1, {actual}, {}, ""},
        {"empty at actual size: nothing", {"Actual Size", -1, 0}, "type:", "Actual Size", "Actual Size", 1, {}, {}, ""},
        {"in at 400%", {"400%", -1, 0}, "in", "400%", "400%", 1, {}, {}, ""},
        {"out at 5%", {"5%", -1, 0}, "out", "5%", "5%", 1, {}, {}, ""},
        {"in at actual size", {"Actual Size", -1, 0}, "in", "125%", "125%", 1, {1.25}, {}, ""},
        {"out at actual size", {"Actual Size", -1, 0}, "out", "75%", "75%", 1, {0.75}, {}, ""},
        {"in from fit width at 0.83", {"100%", 0, 0.83}, "in", "100%", "100%", 1, {1.0}, {}, ""},
        {"out from fit width at 0.83", {"100%", 0, 0.83}, "out", "75%", "75%", 1, {0.75}, {}, ""},
        {"in from fit width at 1.0", {"100%", 0, 1.0}, "in", "100%", "100%", 1, {1.0}, {}, ""},
        {"out from fit width at 1.0", {"100%", 0, 1.0}, "out", "75%", "75%", 1, {0.75}, {}, ""},
        {"out from fit width at 0.05", {"100%", 0, 0.05}, "out", "Fit Width", "Fit Width", 0, {}, {}, "39"},
        {"in from free 0.8 on 50%", {"50%", 3, 0.8}, "in", "100%", "100%", 1, {1.0}, {}, ""},
        {"out from free 0.8 on 50%", {"50%", 3, 0.8}, "out", "75%", "75%", 1, {0.75}, {}, ""},
        {"mended: in from free 0.8 on 100%", {"100%", 3, 0.8}, "in", "100%", "100%", 1, {1.0}, {}, ""},
        {"mended: out from free 0.8 on 75%", {"75%", 3, 0.8}, "out", "75%", "75%", 1, {0.75}, {}, ""},
        {"mended: fit page from free on fit page",
         {"Fit Page", 3, 0.8},
         "cmd:page",
         "Fit Page",
         "Fit Page",
         0,
         {fitPage},
         {},
         "38"},
        {"mended: tab at 100% from free on 100%", {"100%", 3, 0.8}, "tab:3:1.0", "100%", "100%", 1, {1.0}, {}, ""},
        {"mended: typed 100 from free on 100%", {"100%", 3, 0.8}, "type:100", "100%", "100%", 1, {1.0}, {}, ""},
        {"tab 3 at 1.5", {"100%", -1, 0}, "tab:3:1.5", "150%", "150%", 1, {1.5}, {}, ""},
        {"tab 3 at 0.8 emits nothing", {"100%", -1, 0}, "tab:3:0.8", "100%", "80%", 2, {}, {}, ""},
        {"tab 3 at 0.123456", {"100%", -1, 0}, "tab:3:0.123456", "100%", "12.34%", 2, {}, {}, ""},
        {"tab 3 at 1.1", {"100%", -1, 0}, "tab:3:1.1", "100%", "110%", 2, {}, {}, ""},
        {"tab 0 at 0.6", {"100%", -1, 0}, "tab:0:0.6", "Fit Width", "Fit Width", 0, {fitWidth}, {0.6}, "39"},
        {"tab 2", {"Fit Page", -1, 0}, "tab:2:0.7", "Actual Size", "Actual Size", 1, {actual}, {}, ""},
        {"a fit's zoom reported", {"Fit Width", -1, 0}, "report:0.7", "Fit Width", "Fit Width", 0, {}, {0.7}, "39"},
        {"fit width command", {"100%", -1, 0}, "cmd:width", "Fit Width", "Fit Width", 0, {fitWidth}, {}, "39"},
        {"actual size command clears the fits",
         {"Fit Page", -1, 0},
         "cmd:actual",
         "Actual Size",
         "Actual Size",
         1,
         {actual},
         {},
         ""},
        {"a preset clears the fits", {"100%", 0, 0.9}, "in", "100%", "100%", 1, {1.0}, {}, ""},
        {"up", {"100%", -1, 0}, "key:up", "100%", "100%", 1, {}, {}, ""},
        {"down", {"100%", -1, 0}, "key:down", "100%", "100%", 1, {}, {}, ""},
        {"page up", {"100%", -1, 0}, "key:pgup", "100%", "100%", 1, {}, {}, ""},
        {"wheel up", {"100%", -1, 0}, "wheel+", "125%", "125%", 1, {1.25}, {}, ""},
        {"wheel down", {"100%", -1, 0}, "wheel-", "75%", "75%", 1, {0.75}, {}, ""},
    };
    // One box serves all the rows, so whatever a row leaves behind must be undone by the steps at
    // the top of the loop.
    ZoomComboBox box;
    box.show();
    box.setFocus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int entry = box.findText(c.state.entry);
        // QComboBox reports no change when the index set is already current. Going first to index
        // 0, or to 1 if the wanted entry is 0, makes the second call a real change even when the
        // previous row ended on the same entry.
        box.setCurrentIndex(entry == 0 ? 1 : 0); // a fresh start: another entry, then the state's
        box.setCurrentIndex(entry);
        // The mode comes after the entry, because picking an entry would replace the fit or free
        // zoom set here.
        if (c.state.fitMode >= 0)
            box.OnCurrentTabChanged(static_cast<FittingMode>(c.state.fitMode), c.state.zoom);
        // The spies start only now, so the signals caused by preparing the state are not counted
        // as results of the input.
        QSignalSpy zoom(&box, &ZoomComboBox::ZoomChanged);
        QSignalSpy fitting(&box, &ZoomComboBox::FittingZoomChanged);
        Drive(box, c.input);
        EXPECT_EQ(box.itemText(box.currentIndex()), c.entry);
        // Entry and text are compared separately since they may differ: typing 80 leaves "100%"
        // current and shows "80%".
        EXPECT_EQ(box.currentText(), c.text);
        EXPECT_EQ(box.GetEntryKind(), c.kind);
        EXPECT_EQ(Values(zoom), c.zooms);
        EXPECT_EQ(Values(fitting), c.fitting);
        EXPECT_EQ(Checks(), c.checks);
        // QVariant equality can hold across numeric types, an int 4 equalling a double 4.0, so the
        // carried type needs its own check.
        for (const QVariant& value : Values(zoom))
            EXPECT_TRUE(value.userType() == QMetaType::Double || value.userType() == QMetaType::Int);
    }
}

TEST_F(ZoomBoxTest, ANewBoxShowsOneHundredAndAppliesNothing)
{
    // The checked action is a probe. Applying a percentage clears the fit actions, so a
    // constructor that applied its initial "100%" would uncheck 39.
    A(39)->setChecked(true);
    ZoomComboBox box;
    EXPECT_EQ(box.currentText(), "100%");
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.insertPolicy(), QComboBox::NoInsert);
    EXPECT_TRUE(A(39)->isChecked()) << "construction applied an entry";
    const char* texts[] = {"400%", "300%", "200%", "150%", "125%",        "100%",     "75%",
                           "50%",  "25%",  "10%",  "5%",   "Actual Size", "Fit Page", "Fit Width"};
    // One factor for each of the first eleven texts, at the same index: "125%" at 4 goes with
    // 1.25. The three worded entries at 11 to 13 must carry no data.
    const double data[] = {4, 3, 2, 1.5, 1.25, 1, 0.75, 0.5, 0.25, 0.1, 0.05};
    ASSERT_EQ(box.count(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(box.itemText(i), texts[i]);
        if (i < 11)
            EXPECT_EQ(box.itemData(i).toDouble(), data[i]);
        else
            EXPECT_FALSE(box.itemData(i).isValid());
    }
}

TEST_F(ZoomBoxTest, PicksReachTheCurrentViewOnly)
{
    DocView a(3), b(3);
    ZoomComboBox box;
    // The arguments are the view being left and the view being entered, with null standing for no
    // view on that side.
    box.DocumentChange(nullptr, &a.view);
    box.setCurrentIndex(box.findText("200%"));
    EXPECT_EQ(a.view.GetZoom(), 2.0);
    box.DocumentChange(&a.view, &b.view);
    box.setCurrentIndex(box.findText("Fit Page"));
    EXPECT_EQ(b.view.GetFittingMode(), FitPage);
    EXPECT_EQ(a.view.GetFittingMode(), CustomZoom);
    QSignalSpy fitting(&box, &ZoomComboBox::FittingZoomChanged);
    // Both views emit, but only the bound one may be passed on. A connection left over from the
    // first view would show up as a second signal carrying 0.4.
    emit a.view.FittingZoomChanged(0.4);
    emit b.view.FittingZoomChanged(0.6);
    ASSERT_EQ(fitting.count(), 1);
    EXPECT_EQ(fitting.first().first().toDouble(), 0.6);
    // With no view bound, a pick must leave both views as they were: the second on Fit Page, the
    // first still at 2.0.
    box.DocumentChange(&b.view, nullptr);
    box.setCurrentIndex(box.findText("50%"));
    EXPECT_EQ(b.view.GetFittingMode(), FitPage);
    EXPECT_EQ(a.view.GetZoom(), 2.0);

    // The mended case end to end: a free 80% shown while "100%" is current.
    box.DocumentChange(nullptr, &a.view);
    box.setCurrentIndex(box.findText("100%"));
    box.lineEdit()->selectAll();
    QTest::keyClicks(box.lineEdit(), "80");
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(a.view.GetZoom(), 0.8);
    // "100%" is already the current index here, so the step to it changes no index. The view must
    // still go from 0.8 to 1.0.
    box.ZoomIn();
    EXPECT_EQ(a.view.GetZoom(), 1.0) << "the view follows what the box shows";
    EXPECT_EQ(box.currentText(), "100%");
}

TEST_F(ZoomBoxTest, ReturnByEitherRoadAppliesOnceAndCanBeSwitchedOff)
{
    ZoomComboBox box;
    box.show();
    QSignalSpy zoom(&box, &ZoomComboBox::ZoomChanged);
    // The text always goes into the edit field and only Return goes to the target. Clearing the
    // spy first makes each count belong to one call.
    const auto type = [&](const char* text, QWidget* target) {
        zoom.clear();
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), text);
        QTest::keyClick(target, Qt::Key_Return);
    };
    type("80", box.lineEdit());
    EXPECT_EQ(zoom.count(), 1) << "delivered to the edit field";
    type("70", &box);
    EXPECT_EQ(zoom.count(), 1) << "delivered to the box";

    // Switched off, the box leaves the typed "60" as it is, without emitting or adding a percent
    // sign, and an entry pick neither emits nor checks its action.
    box.SetReactOnRetrunPressed(false);
    type("60", box.lineEdit());
    EXPECT_EQ(zoom.count(), 0);
    type("60", &box);
    EXPECT_EQ(zoom.count(), 0);
    EXPECT_EQ(box.currentText(), "60");
    box.setCurrentIndex(box.findText("Fit Width"));
    EXPECT_EQ(zoom.count(), 0) << "the dialog's box applies no pick";
    EXPECT_FALSE(A(39)->isChecked());

    // Switching on twice must not make Return count double: typing 90 afterwards still gives a
    // single 0.9.
    box.SetReactOnRetrunPressed(true);
    box.SetReactOnRetrunPressed(true);
    type("90", box.lineEdit());
    EXPECT_EQ(zoom.count(), 1);
    EXPECT_EQ(zoom.first().first().toDouble(), 0.9);
}

// An empty text and the worded entries in either case pass, as does a number with at most one
// percent sign. "1,5" is refused here although the box itself takes it when typed and applies 5%.
TEST_F(ZoomBoxTest, IsValidTexts)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {{"", true},          {"150", true},         {"12.5%", true}, {".5", true},
                 {"FIT WIDTH", true}, {"actual size", true}, {"1,5", false},  {"abc", false},
                 {"50%%", false},     {"-5", false}};
    for (const auto& c : cases) {
        // A named copy is handed over so that the test can see afterwards that the call left the
        // text unchanged.
        QString text = c.text;
        EXPECT_EQ(ZoomComboBox::IsValid(text), c.valid) << c.text;
        EXPECT_EQ(text, c.text);
    }
}

} // namespace
} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
