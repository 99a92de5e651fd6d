#pragma once
// The parts of the application's progress panels, styled for their dark
// background: white label text of scaled 11 pixels, a label that shows a
// value as a percentage of a range, a label whose message is followed by an
// animated row of dots, the panel's button and close button, and a thin
// progress bar that hides its own text.

#include "KWB/Widgets/ImageButton.h"
#include "KWB/Widgets/PushButton.h"

#include <QLabel>
#include <QProgressBar>

class QTimer;

namespace Corvanta {
namespace KWB {
namespace Progress {

class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(const QString& text, QWidget* parent = nullptr);
};

// Shows "0%" until a value arrives. SetValue shows value × 100 / (maximum −
// minimum), truncated toward zero (the minimum is not subtracted from the
// value; it enters only through the width of the range), and does nothing
// while the range is empty. The arithmetic is 64-bit, so any int value and
// range give a defined result.
class ProgressLabel : public Label {
    Q_OBJECT

public:
    explicit ProgressLabel(QWidget* parent = nullptr);

public slots:
    void SetValue(int value);
    // Stores the range; the text shown does not change.
    void SetRange(int minValue, int maxValue);
    // Shows the value itself followed by "%".
    void SetInitialValue(int value);

private:
    int m_minimum = 0;
    int m_maximum = 0;
};

// A message followed by zero to five dots, one more every 250 ms while the
// animation runs: the message alone, then with " ." up to " .....". SetText
// drops the message's trailing dots ("Cancelling..." is stored as
// "Cancelling"); the text shown changes at the next tick. setText and text
// are QLabel's: the text shown at that moment, dots included.
class AnimatedDotsLabel : public Label {
    Q_OBJECT

public:
    // The message is kept as given, trailing dots included; nothing is shown
    // until the first tick.
    explicit AnimatedDotsLabel(const QString& message, QWidget* parent = nullptr);

    void SetText(const QString& message);
    QString GetText() const { return m_message; }
    void StartAnimation();
    // Stops the timer and resets the count; the text shown stays.
    void StopAnimation();

    void setText(const QString& text) { QLabel::setText(text); }
    QString text() const { return QLabel::text(); }

public slots:
    void OnTimer();

private:
    QString m_message;
    int m_dots = 0;
    QTimer* m_timer;
};

// The panel's text button: the standard dialog button images, text of
// scaled 11 pixels, fixed size scaled 100 × 26, no keyboard focus.
class StandardButton : public PushButton {
    Q_OBJECT

public:
    explicit StandardButton(const QString& text, QWidget* parent = nullptr);
};

// The panel's close button: ":/Images/MainTabWidget/close_*" in the scale's
// image format, fixed size scaled 14 × 14, no keyboard focus.
class CloseButton : public ImageButton {
    Q_OBJECT

public:
    explicit CloseButton(QWidget* parent = nullptr);
};

// A blue bar of scaled 300 × 10 pixels with a grey border whose text is not
// drawn; text() is the extra text set with SetText followed by the
// percentage text of QProgressBar.
class ProgressBar : public QProgressBar {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    void SetText(const QString& text) { m_text = text; }
    QString text() const override;

private:
    QString m_text;
};

} // namespace Progress
} // namespace KWB
} // namespace Corvanta
