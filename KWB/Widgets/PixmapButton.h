#pragma once
// The image button of the tool bars, the footer tool bar and the side tool
// panels: it paints itself entirely, one of five state images in a fixed
// image box at its top left corner and, when a text is set, the text to the
// right of the box. It is mode-aware: built with a mode manager it registers
// with it, and a mode change writes the table's non-empty row for exactly the
// new key onto it as Qt properties (no signal).
//
// State images: the base name (for example ":/Images/FooterToolBar/first.%1"
// filled with GetUIScaledResourceFormat()) gives "first_normal", "_down",
// "_hover", "_disabled" and "_focus" with the same suffix; an ".svg" suffix
// in any case is rendered as SVG into the box, any other file is drawn
// stretched into it. Files are read at every paint; a missing one draws
// nothing. The face follows StateImageButton's order of states and its mouse
// and hover handling.
//
// Text: drawn with the widget's font and foreground colour, starting at the
// image width plus the text spacing (GetUIScaledSize(5)); its baseline lies
// at half the sum of the image height and the height of a capital "M", so
// capitals are centred on the image. A text counts as set when the text form
// of the constructor was used (an empty text included) or a non-null text was
// set later. No frame, background or focus rectangle is drawn.
//
// Size hint: the image box, widened by the spacing and the text's width when
// a text is set. The size policy is fixed both ways, so layouts give the
// button exactly its hint. The form without text never takes the focus.
//
// Tear-down: the image paths are released first, then the mode item leaves
// its manager, then the push button goes.

#include "KWB/ModeManager/ModeObjectItem.h"
#include "KWB/Widgets/StateImageButton.h"

namespace Corvanta {
namespace KWB {

class PixmapButton : public StateImageButton, public ModeObjectItem {
    Q_OBJECT

public:
    static constexpr const char* normalSufix = "_normal";
    static constexpr const char* downSufix = "_down";
    static constexpr const char* hoverSufix = "_hover";
    static constexpr const char* disabledSufix = "_disabled";
    static constexpr const char* focusSuffix = "_focus";

    PixmapButton(const QString& imageName, int width, int height, ModeManager* manager, QWidget* parent = nullptr);
    PixmapButton(const QString& imageName, int width, int height, const QString& text, ModeManager* manager,
                 QWidget* parent = nullptr);
    ~PixmapButton() override;

    // Derives the five state paths and the SVG flag; an empty name changes
    // nothing. No file is opened.
    void LoadPixmaps(const QString& imageName);

    int GetImageWidth() const { return m_imageWidth; }
    int GetImageHeight() const { return m_imageHeight; }
    int GetTextSpacing() const { return m_textSpacing; }
    bool HasText() const;

    QSize sizeHint() const override;

    void SetInteractionMode(const DocumentInteractionMode& mode, const DocumentInteractionSubMode& subMode) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SetUp(const QString& imageName);

    int m_imageWidth;
    int m_imageHeight;
    int m_textSpacing;
    bool m_textGiven;
};

} // namespace KWB
} // namespace Corvanta
