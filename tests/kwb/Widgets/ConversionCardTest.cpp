// The conversion dialogs' cards: the sixteen factories as a table, the card's
// size at two interface scales and a long description wrapping inside it.
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/ConversionDialogCellWidget.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageLabel.h"

#include "kwb/Widgets/BarFixture.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFontMetrics>
#include <QLayout>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace {

using Card = ConversionDialogCellWidget;

// Holds the content expected of one factory's card. The first test builds each row's card at two
// scales, compares it with these fields and, where there is an option, builds it again through
// Card::Create(). The second test measures two of the cards inside a shown window.
struct Row {
    Card* (*factory)(QWidget*);
    // Cast to Card::DialogOption for Card::Create(). The values run from 0 to 14; the Forms card
    // has none and is reached through its factory alone.
    int option; // -1: none
    // The variable part of the file name: "xls-auto" stands for
    // ":/Images/ConvertDialogs/conv-icons-xls-auto.png" at scale 1.
    const char* icon;
    const char* title;
    // An empty string means that the card has no subtitle label at all, not one with empty text.
    const char* subtitle;
    const char* text;
    // Includes the ampersand that marks the shortcut letter, since QPushButton::text() returns it
    // too.
    const char* button;
    bool primary;
};

// Shared by the standard and the paragraph Publisher rows. Like the other texts it is compared
// character for character, so rewording a card means changing it here as well.
const char kFrames[] = "All content placed in one frame, with certan content placed as separate frames.";

const Row kRows[] = {
    {Card::CreateAutomaticExelCellWidget, 0, "xls-auto", "Automatic", "",
     "Generates Excel ouput based on the table structure of the selected table from the original document.", "Con&vert",
     true},
    {Card::CreateCustomExelCellWidget, 1, "xls-custom", "Custom", "",
     "Enables users to specify the column structure within a table prior to conversion.", "&Define", false},
    {Card::CreatePerDocExelCellWidget, 2, "xls-per-doc", "Per document", "",
     "Creates a column structure that is consistent throughout the whole document.", "C&alculate", false},
    {Card::CreatePerPageExelCellWidget, 3, "xls-per-page", "Per page", "",
     "Enables the user to specify different column structures for each page.", "Calculat&e", false},
    {Card::CreateStandardWordCellWidget, 4, "word-standard", "Standard", "(Recommended)",
     "Retains background graphics and textual layout. Best option for viewing and editing.", "Con&vert", true},
    {Card::CreateCustomWordCellWidget, 5, "word-custom", "Custom", "",
     "Enable users to specify various options prior to conversion.", "&Define", false},
    {Card::CreateFrameWordCellWidget, 6, "word-frames", "Frames", "",
     "Retains the background images and text. Places text info frames.", "Con&vert", true},
    {Card::CreateTextWordCellWidget, 7, "word-text", "Text", "",
     "Only text portions converted, text appears in standard Word paragraph format.", "Conver&t", true},
    {Card::CreateFormWordCellWidget, -1, "word-forms", "Forms", "",
     "Converts native PDF Form elements to form elements within MS Word.", "Con&vert", true},
    {Card::CreateStandardPublisherCellWidget, 8, "pub-standard", "Standard", "(Recommended)", kFrames, "Con&vert",
     true},
    {Card::CreateCustomPublisherCellWidget, 9, "pub-custom", "Custom", "",
     "Enable users to specify various options prior to conversion.", "&Define", false},
    {Card::CreateParagraphPublisherCellWidget, 10, "pub-paragraph", "Frame per\nParagraph", "", kFrames, "Con&vert",
     true},
    {Card::CreateTokenPublisherCellWidget, 11, "pub-token", "Frame per\nToken", "",
     "A \"Token\" is the smallest recognized grouping on the page - this will provide the maximum number of frames "
     "available.",
     "Conve&rt", true},
    {Card::CreateOpenOfficeWriterCellWidget, 12, "oo-writer", "Writer", "(ODT Document)",
     "Convert PDF into the OpenOffice equivalent of a Microsoft Word document.", "Conve&rt", true},
    {Card::CreateOpenOfficeImpressCellWidget, 13, "oo-impress", "Impress", "(ODP Presentation)",
     "Convert PDF into the OpenOffice equivalent of a Microsoft PowerPoint presentation.", "Conver&t", true},
    {Card::CreateOpenOfficeCalcCellWidget, 14, "oo-calc", "Calc ", "(ODS Spreadsheet)",
     "Convert PDF into the OpenOffice equivalent of a Microsoft Excel spreadsheet.", "Con&vert", true},
};

// Finds children by class at any depth. A wrong count is reported without ending the test: the
// result is null when there is none and the first one found when there are several, so callers
// that go on to use it should check for null.
template <class T> T* Only(QWidget* card)
{
    const QList<T*> found = card->findChildren<T*>();
    EXPECT_EQ(found.size(), 1) << T::staticMetaObject.className();
    return found.isEmpty() ? nullptr : found.front();
}

TEST(ConversionCardTest, Factories)
{
    for (double scale : {1.0, 1.5}) {
        // Declared before the cards of the round, so they are built, measured and destroyed under
        // the same scale.
        const KitTest::ScopedScale scoped(scale);
        // The scale also decides the icon format: PNG at exactly 1.0, SVG at 1.5.
        const QString format = scale == 1.0 ? "png" : "svg";
        for (const Row& row : kRows) {
            SCOPED_TRACE(row.icon);
            std::unique_ptr<Card> card(row.factory(nullptr));
            EXPECT_EQ(card->size(), QSize(GetUIScaledSize(226), GetUIScaledSize(206)));
            // Equal minimum and maximum sizes mean a fixed size, which a surrounding layout cannot
            // stretch.
            EXPECT_EQ(card->minimumSize(), card->maximumSize());
            auto* title = Only<Card::TitleLabel>(card.get());
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), row.title);
            // Searches the style sheet's text, so the spelling "font-size: 21px", with its single
            // blank, is part of what is checked at scale 1.
            EXPECT_TRUE(title->styleSheet().contains(QString("font-size: %1px").arg(GetUIScaledSize(21))));
            const QList<Card::SubtitleLabel*> subtitles = card->findChildren<Card::SubtitleLabel*>();
            if (*row.subtitle) {
                // Fatal, because front() on an empty list is undefined.
                ASSERT_EQ(subtitles.size(), 1);
                EXPECT_EQ(subtitles.front()->text(), row.subtitle);
            } else {
                EXPECT_TRUE(subtitles.isEmpty());
            }
            auto* text = Only<Card::TextLabel>(card.get());
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), row.text);
            EXPECT_TRUE(text->wordWrap());
            QPushButton* button = card->GetButton();
            ASSERT_NE(button, nullptr);
            // The card is the button's parent and deletes it, so callers of GetButton() must not.
            EXPECT_EQ(button->parent(), card.get());
            EXPECT_EQ(button->text(), row.button);
            // The two checks have opposite expectations, so a button that is neither class, or
            // both, fails one of them.
            EXPECT_EQ(qobject_cast<ConvertPrimaryButton*>(button) != nullptr, row.primary);
            EXPECT_EQ(qobject_cast<ConvertSecondaryButton*>(button) != nullptr, !row.primary);
            auto* icon = Only<ImageLabel>(card.get());
            ASSERT_NE(icon, nullptr);
            const QString path = QString(":/Images/ConvertDialogs/conv-icons-%1.%2").arg(row.icon, format);
            EXPECT_EQ(icon->GetEnabledImage(), path);
            EXPECT_TRUE(QFile::exists(path));
            EXPECT_EQ(icon->size(), QSize(GetUIScaledSize(40), GetUIScaledSize(50)));
            if (row.option >= 0) {
                std::unique_ptr<Card> byOption(Card::Create(static_cast<Card::DialogOption>(row.option)));
                ASSERT_NE(byOption, nullptr);
                EXPECT_EQ(Only<Card::TitleLabel>(byOption.get())->text(), row.title);
                EXPECT_EQ(Only<Card::TextLabel>(byOption.get())->text(), row.text);
            }
        }
        // 15 and -1 lie just outside the range of options, and Create() has to answer them with
        // null instead of some default card.
        EXPECT_EQ(Card::Create(static_cast<Card::DialogOption>(15)), nullptr);
        EXPECT_EQ(Card::Create(static_cast<Card::DialogOption>(-1)), nullptr);
    }
    EXPECT_TRUE(QFile::exists(Card::backgroundImage));
}

TEST(ConversionCardTest, LayoutAndWrapping)
{
    const KitTest::ScopedScale scale(1);
    QWidget window;
    // Wide enough for two cards side by side: at scale 1 a card is 226 wide, so the second, moved
    // to x = 240, ends at 466.
    window.resize(500, 240);
    Card* standard = Card::CreateStandardWordCellWidget(&window);
    Card* token = Card::CreateTokenPublisherCellWidget(&window);
    token->move(240, 0);
    window.show();
    QApplication::processEvents();
    for (Card* card : {standard, token}) {
        // Forces the layout to be computed now, so that the geometry read below is final.
        card->layout()->activate();
        auto* text = Only<Card::TextLabel>(card);
        // Uses the label's own font. A text whose single-line width exceeds the label's must wrap,
        // and two line heights are the least it can then need.
        const QFontMetrics metrics(text->font());
        // The long description wraps onto several lines inside the card.
        EXPECT_GT(metrics.horizontalAdvance(text->text()), text->width());
        EXPECT_GE(text->height(), 2 * metrics.height());
        // geometry() is in the parent's coordinates, so it can be compared directly with the
        // card's width and height.
        EXPECT_LE(text->geometry().right(), card->width());
        EXPECT_LE(card->GetButton()->geometry().bottom(), card->height());
        // Title above the text, the button below it.
        auto* title = Only<Card::TitleLabel>(card);
        // QRect::bottom() is the last row inside the rectangle, so a strict comparison is enough
        // to rule out overlap.
        EXPECT_LT(title->geometry().bottom(), text->y());
        EXPECT_GT(card->GetButton()->y(), text->geometry().bottom());
    }
    // The subtitle sits under the title.
    auto* subtitle = Only<Card::SubtitleLabel>(standard);
    EXPECT_GT(subtitle->y(), Only<Card::TitleLabel>(standard)->y());
    // The two-line title takes two lines.
    auto* twoLines = Only<Card::TitleLabel>(token);
    // "Frame per\nToken" carries its own line break. The limit of 1.5 lines lies between one line
    // and two, which leaves room for margins and line spacing.
    EXPECT_GT(twoLines->sizeHint().height(), 1.5 * QFontMetrics(twoLines->font()).height());
    // Kept for looking at only; nothing is checked on the returned image.
    BarTest::SaveGrab(window, "conversion-cards");
}

} // namespace
} // namespace KWB
} // namespace Corvanta
