#pragma once
// The cards from which the conversion dialogs offer their choices: an icon,
// a title (sometimes with a subtitle), a short description that wraps inside
// the card and one button that starts the choice. A card has a fixed size of
// 226 × 206 (scaled), paints ":/Images/OptionsDialog/conversion-patch.svg"
// over its whole rectangle as its background and nothing else; only its
// button reacts to the pointer.
//
// One static factory per choice fixes the icon, the texts and the kind of
// button (primary or secondary). The icon path's suffix follows the
// interface scale (GetUIScaledResourceFormat). DialogOption numbers the
// cards a dialog asks for; the forms card has no number.

#include <QFrame>
#include <QLabel>

class QPushButton;

namespace Corvanta {
namespace KWB {

class ConversionDialogCellWidget : public QFrame {
    Q_OBJECT

public:
    enum DialogOption {
        AutomaticExel = 0,
        CustomExel = 1,
        PerDocExel = 2,
        PerPageExel = 3,
        StandardWord = 4,
        CustomWord = 5,
        FrameWord = 6,
        TextWord = 7,
        StandardPublisher = 8,
        CustomPublisher = 9,
        ParagraphPublisher = 10,
        TokenPublisher = 11,
        OpenOfficeWriter = 12,
        OpenOfficeImpress = 13,
        OpenOfficeCalc = 14,
    };

    class TitleLabel;
    class SubtitleLabel;
    class TextLabel;

    static constexpr const char* backgroundImage = ":/Images/OptionsDialog/conversion-patch.svg";

    ConversionDialogCellWidget(const QString& imagePath, const QString& title, const QString& subtitle,
                               const QString& text, const QString& buttonText, bool primary, QWidget* parent = nullptr);
    ~ConversionDialogCellWidget() override;

    QPushButton* GetButton() const { return m_button; }

    // The card of a dialog option; null for a value that names none.
    static ConversionDialogCellWidget* Create(DialogOption option, QWidget* parent = nullptr);

    static ConversionDialogCellWidget* CreateAutomaticExelCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateCustomExelCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreatePerDocExelCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreatePerPageExelCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateStandardWordCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateCustomWordCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateFrameWordCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateTextWordCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateFormWordCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateStandardPublisherCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateCustomPublisherCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateParagraphPublisherCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateTokenPublisherCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateOpenOfficeWriterCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateOpenOfficeImpressCellWidget(QWidget* parent = nullptr);
    static ConversionDialogCellWidget* CreateOpenOfficeCalcCellWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_button;
};

class ConversionDialogCellWidget::TitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit TitleLabel(const QString& text, QWidget* parent = nullptr);
    ~TitleLabel() override;
};

class ConversionDialogCellWidget::SubtitleLabel : public QLabel {
    Q_OBJECT
public:
    explicit SubtitleLabel(const QString& text, QWidget* parent = nullptr);
    ~SubtitleLabel() override;
};

class ConversionDialogCellWidget::TextLabel : public QLabel {
    Q_OBJECT
public:
    explicit TextLabel(const QString& text, QWidget* parent = nullptr);
    ~TextLabel() override;
};

} // namespace KWB
} // namespace Corvanta
