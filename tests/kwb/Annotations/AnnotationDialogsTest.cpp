// The annotation options dialogs' building blocks, offscreen: the colour
// pick dialog answered by timers, dash pictures, the dash delegate, the
// markup, attachment and closed-shape dialogs (opacity coupling, icon list,
// patterns, change signals, what the user changed), and pictures of each
// dialog at scale 1.

#include "KWB/Annotations/Dialogs/AttachedAnnotationsOptionsDialog.h"
#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/Annotations/Dialogs/ClosedShapeOptionsDialog.h"
#include "KWB/Annotations/Dialogs/DashLineImageGenerator.h"
#include "KWB/Annotations/Dialogs/DashPatternDelegate.h"
#include "KWB/Annotations/Dialogs/MarkupAnnotationOptionsDialog.h"
#include "KWB/Util/Model/UIScale.h"
#include "kwb/Annotations/GoldenImage.h"
#include "kwb/Dialogs/DialogTestSupport.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTest>

#include <cmath>

namespace Corvanta {
namespace KWBTest {
namespace {

using KWB::DashPattern;
using KWB::DialogTest::ModalAnswer;

// Looks a widget up by object name anywhere below the parent. A missing name is reported with that
// name but doesn't stop the test, because the fatal ASSERT macros can't be used in a function that
// returns a value; callers use the result at once, so the names here must match the forms.
template <typename T> T* Child(QWidget* parent, const char* name)
{
    T* child = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Runs `action` on the first active modal widget of class T, polling every
// 10 ms for at most 10 s.
template <typename T> void AnswerModalOf(std::function<void(T*)> action, int tries = 1000)
{
    // The timer fires inside the event loop that the dialog's exec() runs, so this function has to
    // be called before exec(). The lambda copies the action and the counter because this call has
    // long returned by then.
    QTimer::singleShot(10, [action, tries] {
        // A modal widget of another class fails the cast and counts as one more wait. That lets a
        // test queue an answer for a dialog that opens on top of another modal one.
        if (T* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            action(modal);
            return;
        }
        if (tries > 0)
            AnswerModalOf<T>(action, tries - 1);
    });
}

// Clicks the named button of the active modal dialog once it is up.
std::unique_ptr<ModalAnswer> ClickInModal(const char* name)
{
    const QString objectName = QString::fromLatin1(name);
    // The name is captured as a QString copy since the click happens later, from the modal loop.
    // The caller keeps the returned object in a local while the dialog runs and may ask it
    // afterwards whether it answered.
    return std::make_unique<ModalAnswer>([objectName](QWidget* modal) {
        if (QPushButton* b = modal->findChild<QPushButton*>(objectName))
            QTest::mouseClick(b, Qt::LeftButton);
    });
}

TEST(ColorPickDialogTest, EachButtonGivesItsColourAndAccepts)
{
    // "No Color" is expected as black with alpha 0, while the black button gives black with alpha
    // 255, so the two differ in alpha alone.
    const struct {
        const char* button;
        QColor color;
    } cases[] = {
        {"m_noColorButton", QColor(0, 0, 0, 0)},        {"m_standardColor1", QColor(0xFF, 0, 0)},
        {"m_standardColor2", QColor(0, 0, 0)},          {"m_standardColor3", QColor(0xFF, 0xFF, 0xFF)},
        {"m_standardColor4", QColor(0, 0x80, 0x80)},    {"m_standardColor5", QColor(0xA0, 0xA0, 0xA4)},
        {"m_standardColor6", QColor(0xC0, 0xC0, 0xC0)}, {"m_standardColor7", QColor(0, 0xFF, 0)},
        {"m_standardColor8", QColor(0, 0, 0xFF)},       {"m_standardColor9", QColor(0, 0xFF, 0xFF)},
        {"m_standardColor10", QColor(0xFF, 0, 0xFF)},
    };
    for (const auto& c : cases) {
        BasicColorPickDialog dialog;
        // The preset equals none of the expected colours, so a button that merely closes the
        // dialog and leaves the colour alone would be noticed.
        dialog.SetCurrentColor(QColor(1, 2, 3));
        auto answer = ClickInModal(c.button);
        EXPECT_EQ(dialog.exec(), 1) << c.button;
        EXPECT_TRUE(answer->Answered());
        // Comparing rgba() brings alpha into the check. An invalid QColor also reads as opaque
        // black this way, which is why validity is checked separately on the next line.
        EXPECT_EQ(dialog.SelectedColor().rgba(), c.color.rgba()) << c.button;
        EXPECT_TRUE(dialog.SelectedColor().isValid());
    }
}

TEST(ColorPickDialogTest, FormAndNoColorText)
{
    BasicColorPickDialog dialog;
    // Size, minimum and maximum agree, so the form can't be resized and the fixed button
    // rectangles below hold.
    EXPECT_EQ(dialog.size(), QSize(163, 129));
    EXPECT_EQ(dialog.minimumSize(), QSize(163, 129));
    EXPECT_EQ(dialog.maximumSize(), QSize(163, 129));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(Child<QPushButton>(&dialog, "m_noColorButton")->text(), QStringLiteral("No Color"));
    EXPECT_EQ(Child<QPushButton>(&dialog, "m_openColorPickButton")->text(), QStringLiteral("Choose color..."));
    EXPECT_EQ(Child<QPushButton>(&dialog, "m_standardColor10")->geometry(), QRect(130, 70, 21, 21));
    EXPECT_EQ(Child<QPushButton>(&dialog, "m_openColorPickButton")->geometry(), QRect(10, 100, 141, 23));
    // The icon of button 4 is its colour.
    const QImage icon = Child<QPushButton>(&dialog, "m_standardColor4")->icon().pixmap(16, 16).toImage();
    // Qt::darkCyan is (0, 128, 128), the same colour the table above expects from button 4. The
    // sample comes from the middle of the 16 by 16 icon, away from any border.
    EXPECT_EQ(QColor(icon.pixel(8, 8)), QColor(Qt::darkCyan));
    EXPECT_FALSE(dialog.SelectedColor().isValid());
}

TEST(ColorPickDialogTest, EscapeKeepsThePresetAndAnInvalidColourWithout)
{
    // With a preset, Escape must leave exactly that colour; without one the selected colour stays
    // invalid, so a caller can tell "nothing chosen" from "No Color", which is valid but
    // transparent.
    for (bool preset : {true, false}) {
        BasicColorPickDialog dialog;
        if (preset)
            dialog.SetCurrentColor(QColor(10, 20, 30));
        ModalAnswer answer([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        EXPECT_EQ(dialog.exec(), 0);
        EXPECT_TRUE(answer.Answered());
        if (preset)
            EXPECT_EQ(dialog.SelectedColor(), QColor(10, 20, 30));
        else
            EXPECT_FALSE(dialog.SelectedColor().isValid());
    }
}

// "Choose color...": the platform colour dialog starts at the preset; its
// Cancel ends the small dialog with 0 and keeps the preset, its OK gives 1
// and its colour.
TEST(ColorPickDialogTest, ChooseColorCancelledOrAccepted)
{
    for (bool accept : {false, true}) {
        BasicColorPickDialog dialog;
        dialog.SetCurrentColor(QColor(10, 20, 30));
        // Starts invalid, so the comparison after exec() fails if the colour dialog never came up.
        QColor startedAt;
        // Queued before exec() because exec() blocks. Capturing the locals by reference works
        // since they're still in scope when the nested loops run.
        AnswerModalOf<QColorDialog>([&](QColorDialog* colors) {
            startedAt = colors->currentColor();
            if (accept) {
                colors->setCurrentColor(QColor(200, 100, 50));
                colors->accept();
            } else {
                colors->reject();
            }
        });
        // The first answer opens the colour dialog; the second finds it.
        ModalAnswer first([](QWidget* modal) {
            // The click is put off to the next turn of the event loop so that this callback can
            // return first. Clicked directly, the button would open the colour dialog's own modal
            // loop with the callback still on the stack.
            if (QPushButton* b = modal->findChild<QPushButton*>(QStringLiteral("m_openColorPickButton")))
                QTimer::singleShot(0, b, [b] { QTest::mouseClick(b, Qt::LeftButton); });
        });
        EXPECT_EQ(dialog.exec(), accept ? 1 : 0);
        EXPECT_EQ(startedAt, QColor(10, 20, 30));
        EXPECT_EQ(dialog.SelectedColor(), accept ? QColor(200, 100, 50) : QColor(10, 20, 30));
        // The small dialog must close together with the colour dialog in both cases and not come
        // back for another choice.
        EXPECT_FALSE(dialog.isVisible());
    }
}

// The runs of dark pixels on a row: (first column, length).
QVector<QPair<int, int>> DarkRuns(const QImage& image, int row)
{
    QVector<QPair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        // Mid grey splits line from background, so the helper relies on a palette with a light
        // window colour and dark text. The row must lie inside the image.
        const bool dark = qGray(image.pixel(x, row)) < 128;
        // A run starts at a dark pixel with a light one, or the image edge, to its left. It's
        // appended with length 0 and the increment below counts this first pixel too: dark columns
        // 0 to 3 and 6 to 7 give (0, 4) and (6, 2).
        if (dark && (x == 0 || qGray(image.pixel(x - 1, row)) >= 128))
            runs.append({x, 0});
        if (dark)
            ++runs.last().second;
    }
    return runs;
}

int DarkRows(const QImage& image)
{
    // Counts the rows holding any dark pixel. A result of 1 proves both that the line is one pixel
    // thick and that nothing else dark was drawn.
    int rows = 0;
    for (int y = 0; y < image.height(); ++y)
        if (!DarkRuns(image, y).isEmpty())
            ++rows;
    return rows;
}

TEST(DashLineImageTest, PictureSizeRowAndDashes)
{
    const QImage image =
        KWB::DashLineImageGenerator::GenerateImage(DashPattern{{4, 2, 2, 2}, 0}, 120.9, 20.5).toImage();
    // The fractional sizes are cut, not rounded: 120.9 becomes 120 and 20.5 becomes 20.
    ASSERT_EQ(image.size(), QSize(120, 20));
    EXPECT_EQ(DarkRows(image), 1);
    // The line is expected on row (height - 1) / 2 in whole numbers: row 9 of 20 here, row 5 of 11
    // in the next test.
    const QVector<QPair<int, int>> runs = DarkRuns(image, 9);
    ASSERT_GE(runs.size(), 20);
    // 4 on, 2 off, 2 on, 2 off, repeating every 10 pixels from column 0 to
    // the last column.
    for (int i = 0; i + 1 < runs.size(); i += 2) {
        // Two runs make one period of 4 + 2 + 2 + 2 = 10 pixels, and i is even, so i / 2 is the
        // period's number. For i = 4 the long dash starts at 20 and the short one at 26.
        EXPECT_EQ(runs[i].first, i / 2 * 10) << i;
        EXPECT_EQ(runs[i].second, 4) << i;
        EXPECT_EQ(runs[i + 1].first, i / 2 * 10 + 6) << i;
        EXPECT_EQ(runs[i + 1].second, 2) << i;
    }
    // The width of 120 holds 12 whole periods with two dashes each.
    EXPECT_EQ(runs.size(), 24);
    // The background is the window colour.
    EXPECT_EQ(QColor(image.pixel(60, 2)), QApplication::palette().color(QPalette::Window));
}

TEST(DashLineImageTest, SolidPatternsAndDegenerateSizes)
{
    // All of these must give an unbroken line: a gap of 0 with and without an offset, no entries,
    // entries adding up to 0, a negative entry and one that isn't a number.
    const DashPattern solids[] = {{{1, 0}, 0}, {{1, 0}, 7.5}, {{}, 3}, {{0, 0}, 0}, {{-1, 2}, 0}, {{NAN, 1}, 0}};
    for (const DashPattern& p : solids) {
        const QImage image = KWB::DashLineImageGenerator::GenerateImage(p, 50, 11).toImage();
        const QVector<QPair<int, int>> runs = DarkRuns(image, 5);
        ASSERT_EQ(runs.size(), 1);
        // One run from column 0 over all 50 columns, so neither end is left open.
        EXPECT_EQ(runs[0], qMakePair(0, 50));
        EXPECT_EQ(DarkRows(image), 1);
    }
    // Sizes that make no usable picture give a null pixmap: 0.9 is cut to 0, NaN has no
    // whole-number value and 1e12 doesn't fit an int. The 1 by 1 case below is the smallest that
    // still works.
    EXPECT_TRUE(KWB::DashLineImageGenerator::GenerateImage(DashPattern{{4, 2}, 0}, 0.9, 20).isNull());
    EXPECT_TRUE(KWB::DashLineImageGenerator::GenerateImage(DashPattern{{4, 2}, 0}, NAN, 20).isNull());
    EXPECT_TRUE(KWB::DashLineImageGenerator::GenerateImage(DashPattern{{4, 2}, 0}, 1e12, 20).isNull());
    EXPECT_EQ(KWB::DashLineImageGenerator::GenerateImage(DashPattern{{4, 2}, 0}, 1, 1).size(), QSize(1, 1));
}

QImage DelegatePicture(const QVariant& data, bool selected)
{
    // Paints one model cell straight through the delegate, without a view, and returns the result
    // for pixel checks. An invalid variant leaves the user role unset, which stands for an item
    // without dashes.
    QStandardItemModel model(1, 1);
    if (data.isValid())
        model.setData(model.index(0, 0), data, Qt::UserRole);
    // If the delegate drew this text, its dark pixels would show up in the row counts made on the
    // picture.
    model.setData(model.index(0, 0), QStringLiteral("text never drawn"), Qt::DisplayRole);
    QImage image(100, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 100, 20);
    option.palette = QApplication::palette();
    // Enabled and active match the Active palette group from which the test reads its expected
    // colours.
    option.state = QStyle::State_Enabled | QStyle::State_Active;
    if (selected)
        option.state |= QStyle::State_Selected;
    KWB::DashPatternDelegate delegate;
    delegate.paint(&painter, option, model.index(0, 0));
    // Painting is ended before the image is handed back, so it isn't copied while a painter is
    // still open on it.
    painter.end();
    return image;
}

TEST(DashPatternDelegateTest, DrawsTheItemsDashesOrASolidLine)
{
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    // {3, 3}: runs of 3, 3 apart, from column 8.
    const QImage dashed = DelegatePicture(KWB::DashPatternDelegate::EncodeDashes({3, 3}), false);
    QVector<QPair<int, int>> runs = DarkRuns(dashed, 10);
    ASSERT_GE(runs.size(), 10);
    // The line keeps 8 pixels free on the left. With 3 on and 3 off the second dash starts at 8 +
    // 3 + 3 = 14.
    EXPECT_EQ(runs[0].first, 8);
    EXPECT_EQ(runs[0].second, 3);
    EXPECT_EQ(runs[1].first, 14);
    EXPECT_EQ(runs[1].second, 3);
    EXPECT_EQ(QColor(dashed.pixel(8, 10)), text);
    EXPECT_EQ(DarkRows(dashed), 1);
    // No data, damaged data and an array that claims more than it holds.
    QByteArray claimsTooMuch = KWB::DashPatternDelegate::EncodeDashes({3, 3});
    claimsTooMuch[0] = char(0x7f);
    // None of these may fail or read past the data; each falls back to a solid line. It's 84 long
    // from column 8, ending before column 92, so 8 of the 100 pixels stay free on the right as
    // well.
    for (const QVariant& data : {QVariant(), QVariant(QByteArray("xy")), QVariant(claimsTooMuch)}) {
        const QImage solid = DelegatePicture(data, false);
        runs = DarkRuns(solid, 10);
        ASSERT_EQ(runs.size(), 1);
        EXPECT_EQ(runs[0], qMakePair(8, 84));
    }
    // Selected: the highlight behind, the line in the highlighted text.
    const QImage selected = DelegatePicture(KWB::DashPatternDelegate::EncodeDashes({3, 3}), true);
    const QPalette palette = QApplication::palette();
    // (2, 2) lies above the line and in the left margin, so it shows only the background, while
    // (8, 10) is the first pixel of the first dash.
    EXPECT_EQ(QColor(selected.pixel(2, 2)), palette.color(QPalette::Active, QPalette::Highlight));
    EXPECT_EQ(QColor(selected.pixel(8, 10)), palette.color(QPalette::Active, QPalette::HighlightedText));
}

// The opacity pair of the markup and attachment dialogs.
template <typename Dialog> void ExpectOpacityCoupling()
{
    // Works for any dialog with these two object names, SetOpacity, GetOpacity and an
    // OpacityChanged signal carrying a double. The dialog starts at slider 100 with an empty text
    // field.
    Dialog dialog;
    QSlider* slider = Child<QSlider>(&dialog, "m_opacitySlider");
    QLineEdit* edit = Child<QLineEdit>(&dialog, "m_opacityLineEdit");
    EXPECT_EQ(slider->value(), 100);
    EXPECT_TRUE(edit->text().isEmpty());
    // The slider takes whole percents cut down, the text keeps one decimal, and the getter follows
    // the slider: 1/3 gives 33, "33.3" and 0.33, and 0.999 stays at 99. The 0.29 case matters
    // because 0.29 * 100 is slightly below 29 in a double, so a bare cast to int would give 28.
    const struct {
        double set;
        int slider;
        const char* text;
        double get;
    } cases[] = {
        {0.5, 50, "50", 0.5}, {1.0 / 3, 33, "33.3", 0.33}, {0.999, 99, "99.9", 0.99}, {0.123, 12, "12.3", 0.12},
        {0.29, 29, "29", 0.29}};
    for (const auto& c : cases) {
        dialog.SetOpacity(c.set);
        EXPECT_EQ(slider->value(), c.slider) << c.set;
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.text)) << c.set;
        EXPECT_DOUBLE_EQ(dialog.GetOpacity(), c.get) << c.set;
    }
    // Puts the slider at 100 before the spy exists, so the one signal counted next comes from the
    // move to 40.
    dialog.SetOpacity(1.0);
    QSignalSpy opacity(&dialog, &Dialog::OpacityChanged);
    slider->setValue(40);
    EXPECT_EQ(edit->text(), QStringLiteral("40"));
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 0.4);
    // Typed and Return.
    opacity.clear();
    // Selecting first makes the typed digit replace the old "40" instead of adding to it. Return
    // then commits the text, giving 7 percent and one signal.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("7"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(slider->value(), 7);
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 0.07);
    // Leaving the text a setter wrote moves nothing (33.3 is no integer).
    dialog.SetOpacity(1.0 / 3);
    opacity.clear();
    // Emitted by hand to act as losing focus, which saves the test from moving real focus
    // offscreen.
    emit edit->editingFinished();
    EXPECT_EQ(slider->value(), 33);
    EXPECT_EQ(opacity.count(), 0);
}

TEST(MarkupDialogsTest, OpacityCoupling)
{
    ExpectOpacityCoupling<MarkupAnnotationOptionsDialog>();
    ExpectOpacityCoupling<AttachedAnnotationsOptionsDialog>();
}

TEST(MarkupDialogsTest, MarkupValidatorRefuses101)
{
    MarkupAnnotationOptionsDialog dialog;
    QLineEdit* edit = Child<QLineEdit>(&dialog, "m_opacityLineEdit");
    QSlider* slider = Child<QSlider>(&dialog, "m_opacitySlider");
    dialog.SetOpacity(0.5);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("101"));
    // The last "1" would make 101 and is refused, leaving "10". Refused letters don't delete the
    // selected text either, so "10" survives the next round as well.
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("abc"));
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    QSignalSpy opacity(&dialog, &MarkupAnnotationOptionsDialog::OpacityChanged);
    edit->setText(QString());
    QTest::keyClicks(edit, QStringLiteral("100"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(slider->value(), 100);
    // Three keystrokes and Return give a single signal, so typing alone reports nothing until it's
    // committed. The slider still stood at 50, which makes 100 a real change.
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 1.0);
}

TEST(MarkupDialogsTest, AttachmentLettersOrZeroGiveTheMinimum)
{
    // Unlike the markup dialog, this one lets letters into the field. Text that isn't a number,
    // and 0, both end up at the slider's minimum of 1, which is 0.01.
    for (const char* typed : {"ab", "0"}) {
        AttachedAnnotationsOptionsDialog dialog;
        QLineEdit* edit = Child<QLineEdit>(&dialog, "m_opacityLineEdit");
        QSlider* slider = Child<QSlider>(&dialog, "m_opacitySlider");
        dialog.SetOpacity(0.5);
        QSignalSpy opacity(&dialog, &AttachedAnnotationsOptionsDialog::OpacityChanged);
        edit->selectAll();
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(slider->value(), 1) << typed;
        ASSERT_EQ(opacity.count(), 1) << typed;
        EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 0.01);
        // Again at the minimum: nothing more.
        edit->selectAll();
        QTest::keyClicks(edit, QStringLiteral("zz"));
        QTest::keyClick(edit, Qt::Key_Return);
        // The slider already stands at 1, so committing more letters changes nothing and the count
        // stays at one.
        EXPECT_EQ(opacity.count(), 1) << typed;
    }
}

TEST(MarkupDialogsTest, IconList)
{
    AttachedAnnotationsOptionsDialog dialog;
    EXPECT_EQ(dialog.GetIconIndex(), -1);
    QSignalSpy icon(&dialog, &AttachedAnnotationsOptionsDialog::IconChanged);
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    for (const char* name : {"Comment", "Key", "Note"})
        dialog.AddIconChoice(QIcon(picture), QString::fromLatin1(name));
    QListWidget* list = Child<QListWidget>(&dialog, "m_iconListWidget");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Key"));
    dialog.SetCurrentIconIndex(2);
    EXPECT_EQ(dialog.GetIconIndex(), 2);
    dialog.SetCurrentIconIndex(2);
    // Choosing the same row twice signals once. The setter does signal, but it doesn't count as a
    // change by the user, as the check of IsIconChanged shows.
    ASSERT_EQ(icon.count(), 1);
    EXPECT_EQ(icon[0][0].toInt(), 2);
    EXPECT_FALSE(dialog.IsIconChanged());
    // Moving the list's own row stands for the user's choice; from here ChangedValues takes the
    // index from the dialog instead of the model passed in.
    list->setCurrentRow(0);
    EXPECT_TRUE(dialog.IsIconChanged());
    EXPECT_EQ(dialog.ChangedValues({}).iconIndex, 0);
}

TEST(MarkupDialogsTest, ColourPickCancelledOrNoColor)
{
    MarkupAnnotationOptionsDialog dialog;
    dialog.SetColor(QColor(Qt::blue));
    QSignalSpy color(&dialog, &MarkupAnnotationOptionsDialog::ColorChanged);
    QPushButton* button = Child<QPushButton>(&dialog, "m_colorButton");
    {
        // The block ends this answer's life before the next one is set up, so that two answers
        // never wait for the same dialog.
        ModalAnswer answer([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(answer.Answered());
    }
    EXPECT_EQ(color.count(), 0);
    EXPECT_EQ(dialog.GetColor(), QColor(Qt::blue));
    EXPECT_FALSE(dialog.IsColorChanged());
    EXPECT_EQ(QColor(button->icon().pixmap(16, 16).toImage().pixel(8, 8)), QColor(Qt::blue));
    {
        auto answer = ClickInModal("m_noColorButton");
        QTest::mouseClick(button, Qt::LeftButton);
    }
    ASSERT_EQ(color.count(), 1);
    // "No Color" counts as a choice: it's transparent yet valid, is signalled and marks the colour
    // as changed, whereas Escape above did none of that.
    EXPECT_EQ(color[0][0].value<QColor>().alpha(), 0);
    EXPECT_TRUE(dialog.GetColor().isValid());
    EXPECT_TRUE(dialog.IsColorChanged());
    // Switched off, the button opens nothing.
    dialog.SetColorPickEnabled(false);
    EXPECT_FALSE(button->isEnabled());
}

TEST(MarkupDialogsTest, DateTextAndPlainTexts)
{
    MarkupAnnotationOptionsDialog dialog;
    QLabel* date = Child<QLabel>(&dialog, "m_modifyDateValue");
    EXPECT_EQ(date->text(), QStringLiteral("Value"));
    dialog.SetModificationDate(QDateTime(QDate(2015, 3, 14), QTime(15, 5, 9), Qt::OffsetFromUTC, 3600 * 5));
    // The clock time is shown as the date carries it, five hours ahead of UTC; converted to UTC it
    // would read 10:05:09. An invalid date empties the label.
    EXPECT_EQ(date->text(), QStringLiteral("14/03/2015 15:05:09"));
    dialog.SetModificationDate(QDateTime());
    EXPECT_TRUE(date->text().isEmpty());
    dialog.SetTitle(QStringLiteral("<b>Bob</b>"));
    dialog.SetSubject(QStringLiteral("s"));
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("<b>Bob</b>"));
    EXPECT_EQ(dialog.GetSubject(), QStringLiteral("s"));
}

// A model's values that no control shows exactly come back unchanged from
// an untouched dialog; a control the user changes reports the dialog's value.
TEST(MarkupDialogsTest, OnlyWhatTheUserChangedIsReported)
{
    MarkupAnnotationOptionsDialog dialog;
    // 0.333 is chosen because the slider can only hold 33 percent. Reading the control would give
    // back 0.33 and quietly alter the model.
    const MarkupAnnotationOptionsDialog::Values model{QColor(1, 2, 3), 0.333, QStringLiteral("t"), QStringLiteral("s")};
    dialog.SetColor(model.color);
    dialog.SetOpacity(model.opacity);
    dialog.SetTitle(model.title);
    dialog.SetSubject(model.subject);
    MarkupAnnotationOptionsDialog::Values after = dialog.ChangedValues(model);
    EXPECT_EQ(after.opacity, 0.333);
    EXPECT_FALSE(dialog.IsOpacityChanged() || dialog.IsColorChanged() || dialog.IsTitleChanged() ||
                 dialog.IsSubjectChanged());
    // Typing goes in after the "t" set above and gives "tx". Subject and colour aren't touched, so
    // they must still come from the model.
    QTest::keyClicks(Child<QLineEdit>(&dialog, "m_titleLineEdit"), QStringLiteral("x"));
    Child<QSlider>(&dialog, "m_opacitySlider")->setValue(60);
    after = dialog.ChangedValues(model);
    EXPECT_EQ(after.opacity, 0.6);
    EXPECT_EQ(after.title, QStringLiteral("tx"));
    EXPECT_EQ(after.subject, QStringLiteral("s"));
    EXPECT_EQ(after.color, model.color);
}

TEST(ClosedShapeDialogTest, SevenPatternsAndDefaults)
{
    ClosedShapeOptionsDialog dialog;
    // The order matters, since the combo box index is the position in this list: later tests
    // expect {3, 2} at 2 and {4, 2, 2, 2} at 4.
    const QVector<DashPattern> expected = {{{1, 0}, 0},       {{1, 2}, 0},        {{3, 2}, 0},      {{4, 3}, 0},
                                           {{4, 2, 2, 2}, 0}, {{4, 3, 16, 3}, 0}, {{8, 4, 4, 4}, 0}};
    EXPECT_EQ(dialog.GetLineDashStyles(), expected);
    QComboBox* combo = Child<QComboBox>(&dialog, "m_lineStyleComboBox");
    EXPECT_EQ(combo->count(), 7);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->iconSize(), QSize(131, 22));
    EXPECT_TRUE(combo->itemText(3).isEmpty());
    // The item has no text, only a picture, which must equal the generator's output pixel for
    // pixel at the combo's icon size.
    EXPECT_EQ(combo->itemIcon(4).pixmap(131, 22).toImage(),
              KWB::DashLineImageGenerator::GenerateImage(expected[4], 131, 22).toImage());
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(dialog.GetLineDashPattern(), (DashPattern{{1, 0}, 0}));
    EXPECT_EQ(dialog.GetThickness(), 1);
    EXPECT_EQ(dialog.size(), QSize(458, 270));
}

TEST(ClosedShapeDialogTest, PatternSelectionAppendsOnce)
{
    ClosedShapeOptionsDialog dialog;
    QSignalSpy dash(&dialog, &ClosedShapeOptionsDialog::LineDashPatternChanged);
    dialog.SetLineDashPattern(DashPattern{{4, 2, 2, 2}, 0});
    EXPECT_EQ(Child<QComboBox>(&dialog, "m_lineStyleComboBox")->currentIndex(), 4);
    ASSERT_EQ(dash.count(), 1);
    EXPECT_EQ(dash[0][0].value<DashPattern>(), (DashPattern{{4, 2, 2, 2}, 0}));
    // The offset is part of a pattern's identity. The same dashes with offset 2 match none of the
    // seven, so they're appended at index 7; the repeated call finds them there and neither
    // appends nor signals again.
    dialog.SetLineDashPattern(DashPattern{{4, 2, 2, 2}, 2});
    dialog.SetLineDashPattern(DashPattern{{4, 2, 2, 2}, 2});
    EXPECT_EQ(dialog.GetLineDashStyles().size(), 8);
    EXPECT_EQ(Child<QComboBox>(&dialog, "m_lineStyleComboBox")->count(), 8);
    EXPECT_EQ(Child<QComboBox>(&dialog, "m_lineStyleComboBox")->currentIndex(), 7);
    EXPECT_EQ(dialog.GetLineDashPattern(), (DashPattern{{4, 2, 2, 2}, 2}));
    EXPECT_EQ(dash.count(), 2);
    EXPECT_FALSE(dialog.IsLineDashPatternChanged());
}

TEST(ClosedShapeDialogTest, EachChangeSignalOnce)
{
    ClosedShapeOptionsDialog dialog;
    QSignalSpy thickness(&dialog, &ClosedShapeOptionsDialog::ThicknessChanged);
    QSignalSpy opacity(&dialog, &ClosedShapeOptionsDialog::OpacityChanged);
    QSignalSpy line(&dialog, &ClosedShapeOptionsDialog::LineColorChanged);
    QSignalSpy fill(&dialog, &ClosedShapeOptionsDialog::FillColorChanged);
    QSignalSpy dash(&dialog, &ClosedShapeOptionsDialog::LineDashPatternChanged);
    dialog.SetThickness(20);
    // The thickness is capped at 12, so 20 is cut. The signal from this setter is cleared before
    // the counting begins.
    EXPECT_EQ(dialog.GetThickness(), 12);
    thickness.clear();
    QSpinBox* spin = Child<QSpinBox>(&dialog, "m_lineThicknesSpinBox");
    spin->setValue(3);
    ASSERT_EQ(thickness.count(), 1);
    EXPECT_EQ(thickness[0][0].toDouble(), 3.0);
    Child<QComboBox>(&dialog, "m_lineStyleComboBox")->setCurrentIndex(2);
    ASSERT_EQ(dash.count(), 1);
    EXPECT_EQ(dash[0][0].value<DashPattern>(), (DashPattern{{3, 2}, 0}));
    Child<QSlider>(&dialog, "m_opacitySlider")->setValue(20);
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 0.2);
    {
        auto answer = ClickInModal("m_standardColor1");
        QTest::mouseClick(Child<QPushButton>(&dialog, "m_colorButton"), Qt::LeftButton);
    }
    {
        auto answer = ClickInModal("m_standardColor8");
        QTest::mouseClick(Child<QPushButton>(&dialog, "m_fillColorButton"), Qt::LeftButton);
    }
    {
        // Cancelled: nothing.
        ModalAnswer answer([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QTest::mouseClick(Child<QPushButton>(&dialog, "m_fillColorButton"), Qt::LeftButton);
    }
    // Counted only after all three picks, so this also proves that the line and fill buttons don't
    // trigger each other's signal and that the cancelled pick sent none.
    ASSERT_EQ(line.count(), 1);
    ASSERT_EQ(fill.count(), 1);
    EXPECT_EQ(line[0][0].value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(fill[0][0].value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(dialog.GetFillColor(), QColor(Qt::blue));
    EXPECT_TRUE(dialog.IsThicknessChanged() && dialog.IsLineDashPatternChanged() && dialog.IsOpacityChanged() &&
                dialog.IsLineColorChanged() && dialog.IsFillColorChanged());
    // Typing 101 stops at 10; 100 and Return gives 1.0.
    QLineEdit* edit = Child<QLineEdit>(&dialog, "m_opacityLineEdit");
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("101"));
    EXPECT_EQ(edit->text(), QStringLiteral("10"));
    edit->clear();
    // Drops the signal from the slider move to 20, so the one counted below belongs to the typed
    // 100.
    opacity.clear();
    QTest::keyClicks(edit, QStringLiteral("100"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(opacity.count(), 1);
    EXPECT_DOUBLE_EQ(opacity[0][0].toDouble(), 1.0);
}

TEST(ClosedShapeDialogTest, UntouchedDialogKeepsTheModelsValues)
{
    ClosedShapeOptionsDialog dialog;
    ClosedShapeOptionsDialog::Values model;
    model.thickness = 1.5;
    model.opacity = 0.333;
    // Five entries that match none of the built-in patterns, so the setter has to add them and the
    // dialog must still return them unaltered.
    model.dashPattern = DashPattern{{3, 1, 4, 1, 5}, 0};
    model.lineColor = QColor(Qt::red);
    model.fillColor = QColor(Qt::green);
    // The setter takes whole numbers, so the dialog shows 1 for 1.5. The untouched value must
    // nevertheless come back as 1.5.
    dialog.SetThickness(unsigned(model.thickness));
    dialog.SetOpacity(model.opacity);
    dialog.SetLineColor(model.lineColor);
    dialog.SetFillColor(model.fillColor);
    dialog.SetLineDashPattern(model.dashPattern);
    ClosedShapeOptionsDialog::Values after = dialog.ChangedValues(model);
    EXPECT_EQ(after.thickness, 1.5);
    EXPECT_EQ(after.opacity, 0.333);
    EXPECT_EQ(after.dashPattern, model.dashPattern);
    Child<QSlider>(&dialog, "m_opacitySlider")->setValue(50);
    after = dialog.ChangedValues(model);
    EXPECT_EQ(after.opacity, 0.5);
    // Changes are tracked per value: moving the opacity slider mustn't make the dialog report its
    // rounded thickness.
    EXPECT_EQ(after.thickness, 1.5);
    EXPECT_TRUE(dialog.IsOpacityChanged());
    EXPECT_FALSE(dialog.IsThicknessChanged() || dialog.IsLineDashPatternChanged() || dialog.IsLineColorChanged());
}

TEST(AnnotationDialogPicturesTest, EachDialogAtScaleOne)
{
    // The scale is global to the process, so it's saved here and put back at the end for the tests
    // that follow. It's set before any dialog is built, and the font object lives until the test
    // ends.
    const double savedScale = KWB::GetUIScaleFactor();
    KWB::SetUIScaleFactor(1.0);
    GoldenFont font;
    const QDateTime date(QDate(2015, 3, 14), QTime(15, 5, 9));
    {
        BasicColorPickDialog dialog;
        // grab() renders the dialog without showing it or running a modal loop, so no timer has to
        // answer here.
        ExpectGolden(dialog.grab().toImage(), QStringLiteral("color-pick-dialog"));
    }
    {
        MarkupAnnotationOptionsDialog dialog;
        dialog.SetColor(QColor(Qt::red));
        dialog.SetOpacity(0.5);
        ExpectGolden(dialog.grab().toImage(), QStringLiteral("markup-dialog"));
    }
    {
        AttachedAnnotationsOptionsDialog dialog;
        dialog.SetColor(QColor(Qt::blue));
        // One third puts the slider at 33 and "33.3" in the field, so the picture covers the case
        // where the two differ.
        dialog.SetOpacity(1.0 / 3);
        QPixmap picture(16, 16);
        picture.fill(Qt::darkGreen);
        dialog.AddIconChoice(QIcon(picture), QStringLiteral("Comment"));
        dialog.AddIconChoice(QIcon(picture), QStringLiteral("Key"));
        dialog.SetCurrentIconIndex(1);
        ExpectGolden(dialog.grab().toImage(), QStringLiteral("attachment-dialog"));
    }
    {
        ClosedShapeOptionsDialog dialog;
        dialog.SetLineColor(QColor(Qt::black));
        dialog.SetFillColor(QColor(Qt::yellow));
        dialog.SetOpacity(0.75);
        // This is a built-in pattern, so the picture shows item 4 of the list and not an appended
        // one.
        dialog.SetLineDashPattern(DashPattern{{4, 2, 2, 2}, 0});
        dialog.SetModificationDate(date);
        ExpectGolden(dialog.grab().toImage(), QStringLiteral("closed-shape-dialog"));
    }
    KWB::SetUIScaleFactor(savedScale);
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
