#pragma once
// The frame of the about box and the agreement dialog: a frameless window
// of a fixed size whose whole area is an SVG artwork of the embedded
// resources (background and header), with its own styled widgets: white
// labels, a framed text view, bold buttons and an optional close button in
// the top-right corner.
//
// A derived dialog adds its content to GetMainLayout() (margins 40, 20, 40,
// 40 with wide margins, else 20 all round; spacing 10; all scaled) and ends
// its constructor with FinishLayout. A missing artwork leaves the area
// unpainted. User-interface thread only.

#include <QDialog>
#include <QLabel>
#include <QString>
#include <QTextEdit>

#include "KWB/Widgets/ImageButton.h"
#include "KWB/Widgets/PushButton.h"

class QVBoxLayout;

namespace Corvanta {
namespace KWB {

class BrandedDialog : public QDialog {
    Q_OBJECT

public:
    class Label;
    class TextEdit;
    class StandardButton;
    class CloseButton;

    // width and height are final pixel sizes (already scaled by the caller).
    BrandedDialog(const QString& artworkPath, int width, int height, bool wideMargins, QWidget* parent = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
    ~BrandedDialog() override;

    // Completes the layout, with the close button at scaled 10 pixels from
    // the top and right edges when asked. Called once.
    void FinishLayout(bool withCloseButton);

    QVBoxLayout* GetMainLayout() const { return m_mainLayout; }
    const QString& GetArtworkPath() const { return m_artworkPath; }

protected:
    void paintEvent(QPaintEvent* event) override;

    QString m_artworkPath;
    QVBoxLayout* m_mainLayout;
};

// White text of scaled 11 pixels. The text is shown as plain text,
// character for character: these labels show file names and notices.
class BrandedDialog::Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text, QWidget* parent = nullptr);
    ~Label() override;
};

// A white text view with a light grey rounded border.
class BrandedDialog::TextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit TextEdit(QWidget* parent = nullptr);
    ~TextEdit() override;
};

// ":/Images/BrandedDialog/StandardButton-*.svg", bold black text of
// scaled 12 pixels, fixed size scaled 150 × 32.
class BrandedDialog::StandardButton : public PushButton {
    Q_OBJECT

public:
    explicit StandardButton(const QString& text, QWidget* parent = nullptr);
    ~StandardButton() override;
};

// ":/Images/BrandedDialog/CloseButton-*.svg", fixed size scaled 28 × 24,
// no keyboard focus.
class BrandedDialog::CloseButton : public ImageButton {
    Q_OBJECT

public:
    explicit CloseButton(QWidget* parent = nullptr);
    ~CloseButton() override;
};

} // namespace KWB
} // namespace Corvanta
