/*
 * Builds the cards of the conversion dialogs from a table of constant texts. A caller asks for a
 * card by option number through Create or by a named factory; both ways end in Make, which turns a
 * Card record into constructor arguments. The constructor lays out icon, titles, description and
 * button once, and paintEvent puts the background image behind them. The order of the factory
 * table in Create is tied to the numbers of DialogOption.
 */
#include "KWB/Widgets/ConversionDialogCellWidget.h"

#include "KWB/Util/Model/UIScale.h"
#include "KWB/Widgets/DialogButtons.h"
#include "KWB/Widgets/ImageFile.h"
#include "KWB/Widgets/ImageLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace Corvanta {
namespace KWB {

namespace {

// Shared by the three label classes. The transparent background lets the image painted by the card
// show through the text; fontSize is unscaled and is scaled here, so callers must not scale it
// first.
void StyleCardLabel(QLabel* label, int fontSize)
{
    label->setAttribute(Qt::WA_LayoutUsesWidgetRect);
    label->setStyleSheet(
        QStringLiteral("QLabel{background: transparent;font-size: %1px;}").arg(GetUIScaledSize(fontSize)));
}

// The fixed contents of one card.
struct Card {
    // Only the middle of the file name: Make adds the "conv-icons-" prefix and the suffix.
    const char* image; // base name under ":/Images/ConvertDialogs/"
    const char* title;
    // Empty for a card without a subtitle; the constructor then creates no subtitle label.
    const char* subtitle;
    const char* text;
    // An ampersand marks the next letter as the button's keyboard mnemonic, so "Con&vert" shows
    // "Convert" and answers to Alt+V where the platform uses Alt.
    const char* button;
    // True selects ConvertPrimaryButton, false ConvertSecondaryButton.
    bool primary;
};

// Shared by the standard and the paragraph card of the Publisher group.
const char kPublisherFrames[] = "All content placed in one frame, with certan content placed as separate frames.";
// Shared by the custom cards for Word and Publisher; the custom Excel card has a text of its own.
const char kCustomText[] = "Enable users to specify various options prior to conversion.";

// The four Excel cards use the mnemonics V, D, A and E, so they do not clash when shown together.
const Card kAutomaticExel = {"xls-auto",
                             "Automatic",
                             "",
                             "Generates Excel ouput based on the table structure of the selected table from the "
                             "original document.",
                             "Con&vert",
                             true};
const Card kCustomExel = {
    "xls-custom", "Custom", "", "Enables users to specify the column structure within a table prior to conversion.",
    "&Define",    false};
const Card kPerDocExel = {
    "xls-per-doc", "Per document", "", "Creates a column structure that is consistent throughout the whole document.",
    "C&alculate",  false};
const Card kPerPageExel = {
    "xls-per-page", "Per page", "", "Enables the user to specify different column structures for each page.",
    "Calculat&e",   false};
const Card kStandardWord = {
    "word-standard", "Standard",
    "(Recommended)", "Retains background graphics and textual layout. Best option for viewing and editing.",
    "Con&vert",      true};
const Card kCustomWord = {"word-custom", "Custom", "", kCustomText, "&Define", false};
const Card kFrameWord = {
    "word-frames", "Frames", "", "Retains the background images and text. Places text info frames.", "Con&vert", true};
const Card kTextWord = {"word-text", "Text",
                        "",          "Only text portions converted, text appears in standard Word paragraph format.",
                        "Conver&t",  true};
const Card kFormWord = {"word-forms", "Forms", "", "Converts native PDF Form elements to form elements within MS Word.",
                        "Con&vert",   true};
const Card kStandardPublisher = {"pub-standard", "Standard", "(Recommended)", kPublisherFrames, "Con&vert", true};
const Card kCustomPublisher = {"pub-custom", "Custom", "", kCustomText, "&Define", false};
// The line break is written into the title because title labels, unlike the description, do not
// wrap.
const Card kParagraphPublisher = {"pub-paragraph", "Frame per\nParagraph", "", kPublisherFrames, "Con&vert", true};
const Card kTokenPublisher = {"pub-token",
                              "Frame per\nToken",
                              "",
                              "A \"Token\" is the smallest recognized grouping on the page - this will provide the "
                              "maximum number of frames available.",
                              "Conve&rt",
                              true};
const Card kOpenOfficeWriter = {
    "oo-writer", "Writer", "(ODT Document)", "Convert PDF into the OpenOffice equivalent of a Microsoft Word document.",
    "Conve&rt",  true};
const Card kOpenOfficeImpress = {
    "oo-impress",         "Impress",
    "(ODP Presentation)", "Convert PDF into the OpenOffice equivalent of a Microsoft PowerPoint presentation.",
    "Conver&t",           true};
const Card kOpenOfficeCalc = {
    "oo-calc",           "Calc ",
    "(ODS Spreadsheet)", "Convert PDF into the OpenOffice equivalent of a Microsoft Excel spreadsheet.",
    "Con&vert",          true};

// The caller's parent owns the new card; with a null parent the caller does.
ConversionDialogCellWidget* Make(const Card& card, QWidget* parent)
{
    // The two-string form of arg replaces both markers in one pass, so "xls-auto" gives
    // conv-icons-xls-auto followed by a dot and the suffix of the current scale.
    const QString image = QStringLiteral(":/Images/ConvertDialogs/conv-icons-%1.%2")
                              .arg(QLatin1String(card.image), GetUIScaledResourceFormat());
    return new ConversionDialogCellWidget(image, QString::fromUtf8(card.title), QString::fromUtf8(card.subtitle),
                                          QString::fromUtf8(card.text), QString::fromUtf8(card.button), card.primary,
                                          parent);
}

} // namespace

ConversionDialogCellWidget::TitleLabel::TitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    StyleCardLabel(this, 21);
}
ConversionDialogCellWidget::TitleLabel::~TitleLabel() = default;

ConversionDialogCellWidget::SubtitleLabel::SubtitleLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    StyleCardLabel(this, 14);
}
ConversionDialogCellWidget::SubtitleLabel::~SubtitleLabel() = default;

ConversionDialogCellWidget::TextLabel::TextLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    StyleCardLabel(this, 13);
    // Without wrapping, a description would stay on one line and ask for more width than the fixed
    // card has.
    setWordWrap(true);
}
ConversionDialogCellWidget::TextLabel::~TextLabel() = default;

// The widgets are created with the card as parent, which deletes them. The layouts are created
// without one: top and titles pass to the layout they are added to, and outer to the card in
// setLayout.
ConversionDialogCellWidget::ConversionDialogCellWidget(const QString& imagePath, const QString& title,
                                                       const QString& subtitle, const QString& text,
                                                       const QString& buttonText, bool primary, QWidget* parent)
    : QFrame(parent)
{
    // The size is fixed whatever the texts need, so a longer description or title has to fit into
    // the scaled 226 × 206.
    setFixedSize(GetUIScaledSize(226), GetUIScaledSize(206));
    auto* outer = new QVBoxLayout;
    outer->setSpacing(GetUIScaledSize(10));

    auto* top = new QHBoxLayout;
    top->setSpacing(GetUIScaledSize(10));
    top->addWidget(new ImageLabel(imagePath, GetUIScaledSize(40), GetUIScaledSize(50), this), 0, Qt::AlignLeft);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(0);
    // The title sits at the bottom of its cell and the subtitle at the top of the next; with a
    // spacing of 0 the two stay close together.
    titles->addWidget(new TitleLabel(title, this), 0, Qt::AlignBottom);
    if (!subtitle.isEmpty())
        titles->addWidget(new SubtitleLabel(subtitle, this), 0, Qt::AlignTop);
    titles->addStretch(0);
    top->addLayout(titles);
    top->addStretch(0);

    outer->addLayout(top);
    outer->addWidget(new TextLabel(text, this), 0, Qt::AlignLeft);
    // Takes up the height left over, which keeps the button at the lower end of the card however
    // many lines the description has.
    outer->addStretch(0);
    // Both classes are held as a plain QPushButton, so GetButton's callers connect to either kind
    // in the same way.
    if (primary)
        m_button = new ConvertPrimaryButton(buttonText, this);
    else
        m_button = new ConvertSecondaryButton(buttonText, this);
    outer->addWidget(m_button, 0, Qt::AlignLeft);
    setLayout(outer);
}

ConversionDialogCellWidget::~ConversionDialogCellWidget() = default;

// QFrame's own painting is not called, so a frame style set on a card would not show. The child
// widgets paint themselves afterwards, on top of this image.
void ConversionDialogCellWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintImageFile(painter, QString::fromLatin1(backgroundImage), true, QRect(0, 0, width(), height()));
}

ConversionDialogCellWidget* ConversionDialogCellWidget::Create(DialogOption option, QWidget* parent)
{
    using Factory = ConversionDialogCellWidget* (*)(QWidget*);
    // Indexed by the value of DialogOption, so the entries must keep the enum's order: entry 4 is
    // the standard Word card, as StandardWord is 4. A new option needs its factory at the matching
    // position. The forms factory is absent because it has no number.
    static const Factory kFactories[] = {
        CreateAutomaticExelCellWidget,    CreateCustomExelCellWidget,         CreatePerDocExelCellWidget,
        CreatePerPageExelCellWidget,      CreateStandardWordCellWidget,       CreateCustomWordCellWidget,
        CreateFrameWordCellWidget,        CreateTextWordCellWidget,           CreateStandardPublisherCellWidget,
        CreateCustomPublisherCellWidget,  CreateParagraphPublisherCellWidget, CreateTokenPublisherCellWidget,
        CreateOpenOfficeWriterCellWidget, CreateOpenOfficeImpressCellWidget,  CreateOpenOfficeCalcCellWidget,
    };
    // The check is made on an int, since a caller can cast any number to the enum. With 15
    // entries, 0 to 14 give a card; -1 or 15 gives null, which callers must expect.
    const int index = static_cast<int>(option);
    if (index < 0 || index >= static_cast<int>(sizeof(kFactories) / sizeof(kFactories[0])))
        return nullptr;
    return kFactories[index](parent);
}

// Each use defines one of the static factories declared in the class. The default null parent
// belongs to the declaration and is not repeated here.
#define CARD_FACTORY(Name, card)                                                                                       \
    ConversionDialogCellWidget* ConversionDialogCellWidget::Name(QWidget* parent)                                      \
    {                                                                                                                  \
        return Make(card, parent);                                                                                     \
    }

CARD_FACTORY(CreateAutomaticExelCellWidget, kAutomaticExel)
CARD_FACTORY(CreateCustomExelCellWidget, kCustomExel)
CARD_FACTORY(CreatePerDocExelCellWidget, kPerDocExel)
CARD_FACTORY(CreatePerPageExelCellWidget, kPerPageExel)
CARD_FACTORY(CreateStandardWordCellWidget, kStandardWord)
CARD_FACTORY(CreateCustomWordCellWidget, kCustomWord)
CARD_FACTORY(CreateFrameWordCellWidget, kFrameWord)
CARD_FACTORY(CreateTextWordCellWidget, kTextWord)
CARD_FACTORY(CreateFormWordCellWidget, kFormWord)
CARD_FACTORY(CreateStandardPublisherCellWidget, kStandardPublisher)
CARD_FACTORY(CreateCustomPublisherCellWidget, kCustomPublisher)
CARD_FACTORY(CreateParagraphPublisherCellWidget, kParagraphPublisher)
CARD_FACTORY(CreateTokenPublisherCellWidget, kTokenPublisher)
CARD_FACTORY(CreateOpenOfficeWriterCellWidget, kOpenOfficeWriter)
CARD_FACTORY(CreateOpenOfficeImpressCellWidget, kOpenOfficeImpress)
CARD_FACTORY(CreateOpenOfficeCalcCellWidget, kOpenOfficeCalc)

#undef CARD_FACTORY

} // namespace KWB
} // namespace Corvanta
