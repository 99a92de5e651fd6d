// The file-attachment and sound property dialogs on their own, answered as
// a user would: the opacity pair (slider and field, the file-attachment
// field's validator, the sound field's free text), icon rows, the colour
// pick that re-tints them, the date, and the values an accepted dialog
// reports (only what the user changed).

#include "kwb/Annotations/TextMarkupFixtures.h"

#include "KWB/Annotations/Dialogs/BasicColorPickDialog.h"
#include "KWB/Annotations/FileAttachment/FileAttachmentPropertyDialog.h"
#include "KWB/Annotations/Sound/SoundAnnotationPropertyDialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

namespace Corvanta {
namespace KWBTest {
namespace {

using namespace KWB::Annotations;

template <typename Dialog> QSlider* Slider(Dialog& d)
{
    return d.template findChild<QSlider*>(QStringLiteral("m_opacitySlider"));
}
template <typename Dialog> QLineEdit* Field(Dialog& d)
{
    return d.template findChild<QLineEdit*>(QStringLiteral("m_opacityLineEdit"));
}

TEST(MediaPropertyDialogs, OpacityPairAndValidators)
{
    FileAttachmentPropertyDialog d;
    EXPECT_EQ(Slider(d)->value(), 100);
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("m_modifyDateValue"))->text(), QStringLiteral("Value"));
    QSignalSpy opacity(&d, &FileAttachmentPropertyDialog::OpacityChanged);
    d.SetOpacity(1.0);
    EXPECT_EQ(opacity.count(), 0);
    EXPECT_EQ(Field(d)->text(), QStringLiteral("100"));
    struct Row {
        double opacity;
        int slider;
        const char* text;
    };
    for (const Row& row : {Row{0.333, 33, "33.3"}, Row{0.004, 1, "0.4"}, Row{0.5, 50, "50"}}) {
        d.SetOpacity(row.opacity);
        EXPECT_EQ(Slider(d)->value(), row.slider) << row.opacity;
        EXPECT_EQ(Field(d)->text(), QString::fromLatin1(row.text)) << row.opacity;
    }
    d.SetOpacity(0.5);
    EXPECT_DOUBLE_EQ(d.GetOpacity(), 0.5);
    // The field takes "100" or at most two digits.
    Field(d)->clear();
    QTest::keyClicks(Field(d), QStringLiteral("105"));
    EXPECT_EQ(Field(d)->text(), QStringLiteral("10"));
    QTest::keyClicks(Field(d), QStringLiteral("0"));
    EXPECT_EQ(Field(d)->text(), QStringLiteral("100"));
    Field(d)->clear();
    QTest::keyClicks(Field(d), QStringLiteral("4x"));
    EXPECT_EQ(Field(d)->text(), QStringLiteral("4"));
    d.SetModificationDate(QDateTime(QDate(2014, 3, 5), QTime(14, 7, 9)));
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("m_modifyDateValue"))->text(), QStringLiteral("05/03/2014 14:07:09"));

    // The sound's field takes any text; one that is no number sets 1.
    SoundAnnotationPropertyDialog s;
    s.SetOpacity(0.5);
    Field(s)->setFocus();
    Field(s)->selectAll();
    QTest::keyClicks(Field(s), QStringLiteral("abc"));
    QTest::keyClick(Field(s), Qt::Key_Return);
    EXPECT_EQ(Slider(s)->value(), 1);
    EXPECT_EQ(Field(s)->text(), QStringLiteral("1"));
}

TEST(MediaPropertyDialogs, IconRowsColourPickAndChangedValues)
{
    FileAttachmentPropertyDialog d;
    d.SetColor(QColor(200, 200, 200));
    for (int i = 0; i <= 3; ++i)
        d.AddIconChoice(FILE_ATTACHMENT_ICON(i));
    d.AddIconChoice(FILE_ATTACHMENT_ICON_TAG); // once only
    d.SetCurrentIcon(FILE_ATTACHMENT_ICON_PAPERCLIP);
    QListWidget* list = d.GetIconList();
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Paper Clip"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Attachment"));
    EXPECT_EQ(list->currentRow(), 1);
    d.show();
    QSignalSpy icon(&d, &FileAttachmentPropertyDialog::IconChanged);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(3)).center());
    ASSERT_EQ(icon.count(), 1);
    EXPECT_EQ(icon.at(0).at(0).value<FILE_ATTACHMENT_ICON>(), FILE_ATTACHMENT_ICON_TAG);
    EXPECT_EQ(d.GetIconIndex(), FILE_ATTACHMENT_ICON_TAG);

    // A picked colour re-tints every row and keeps the row; a cancelled
    // pick changes nothing.
    const QRgb before = list->item(0)->icon().pixmap(32, 32).toImage().pixel(16, 16);
    QSignalSpy color(&d, &FileAttachmentPropertyDialog::ColorChanged);
    {
        AnswerModal<BasicColorPickDialog> pick([](BasicColorPickDialog* p) {
            p->Button1Clicked();
            p->accept();
        });
        d.findChild<QPushButton*>(QStringLiteral("m_colorButton"))->click();
    }
    EXPECT_EQ(color.count(), 1);
    EXPECT_NE(list->item(0)->icon().pixmap(32, 32).toImage().pixel(16, 16), before);
    EXPECT_EQ(list->currentRow(), 3);
    {
        AnswerModal<BasicColorPickDialog> cancel([](BasicColorPickDialog* p) { p->reject(); });
        d.findChild<QPushButton*>(QStringLiteral("m_colorButton"))->click();
    }
    EXPECT_EQ(color.count(), 1);

    // What OK reports: the model's values for the controls left alone.
    FileAttachmentPropertyDialog::Values model;
    model.color = QColor(200, 200, 200);
    model.opacity = 0.333;
    model.icon = FILE_ATTACHMENT_ICON_PAPERCLIP;
    model.title = QStringLiteral("t");
    FileAttachmentPropertyDialog::Values changed = d.ChangedValues(model);
    EXPECT_EQ(changed.icon, FILE_ATTACHMENT_ICON_TAG);
    EXPECT_NE(changed.color, model.color);
    EXPECT_DOUBLE_EQ(changed.opacity, 0.333);
    EXPECT_EQ(changed.title, QStringLiteral("t"));

    // A sound icon the list does not show selects Speaker's row but stays
    // unless the user picks a row.
    SoundAnnotationPropertyDialog s;
    for (int i = 0; i <= 2; ++i)
        s.AddIconChoice(SOUND_ANNOTATION_ICON(i));
    s.SetCurrentIcon(SOUND_ANNOTATION_ICON_NONE);
    EXPECT_EQ(s.GetIconList()->currentRow(), 0);
    EXPECT_EQ(s.GetCurrentIcon(), SOUND_ANNOTATION_ICON_SPEAKER);
    SoundAnnotationPropertyDialog::Values none;
    none.icon = SOUND_ANNOTATION_ICON_NONE;
    EXPECT_EQ(s.ChangedValues(none).icon, SOUND_ANNOTATION_ICON_NONE);
    EXPECT_EQ(s.GetIconList()->item(1)->text(), QStringLiteral("Microphone"));
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
