#pragma once
// The pages of the text-markup, caret and sticky-note tests: Ghostscript
// pdfmark pages over lines of text, the same text without annotations (the
// renders' reference), byte-written hostile pages, and the checks of a
// saved page's renders.

#include <QApplication>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class QDialog;
class QGraphicsItem;

namespace Corvanta {
namespace KWBTest {

// A 400 x 400 page (each markup's /Rect is its quadrilateral grown by 4
// to the left and right, where the readers draw its rounded ends), lines of 12-point Helvetica at y 344, 314, 284, 254,
// 224. /Annots: 0 highlight (red, /CA 0.4, /T, /Subj, /M, a private key), 1 underline (green, /CA 0.333), 2 squiggly
// (blue, /CA 0), 3 strike-out (magenta, /CA 0.5), 4 caret /RD [1 2 3 4] /Sy /P (blue), 5 caret without /RD, /Sy and /C,
// 6 highlight without /C, 7 sticky note "Key" (yellow, contents that look
// like HTML, 24 x 24: the size the readers draw a note icon at).
QString TextMarkupsPdf();
// The same text, no annotations.
QString TextMarkupsBarePdf();
// Sticky notes 0 to 15 with the sixteen /Name values in enum order (18 x 18
// each, four per row from (20, 360) down), 16 one named "Bogus", 17 one
// without /Name.
QString StickyNotesPdf();
// A page turned by 90 degrees with one sticky note (Rect [100 100 118 118]).
QString RotatedNotePdf();
// Byte-written, one annotation each: "quad5" a highlight with /QuadPoints of
// five numbers, "rd3" a caret with /RD of three, "name10k" a sticky note
// with a /Name of 10,000 bytes, "ca-1" an underline with /CA -1, "rdwide" a
// caret whose /RD is wider than its /Rect.
QString HostileMarkupPdf(const char* kind);

// pdftoppm (-r 72 -gray) of page 1; null without poppler.
QImage PopplerGray(const QString& pdf, const QString& dir, const QString& name);
// mutool draw (-r 72, gray) of page 1; null without mutool.
QImage MutoolGray(const QString& pdf, const QString& dir, const QString& name);
// The pixels differing from `bare` by more than 8 levels inside `rect` (a
// PDF rectangle on a page `pageHeight` high, in pixels at 72 dpi), in the
// band of 3 pixels around it and in the 9 pixels beyond the band.
struct ChangedPixels {
    int inside = 0;
    int band = 0;
    int beyond = 0;
};
ChangedPixels CountChanged(const QImage& render, const QImage& bare, const QRectF& pdfRect, double pageHeight);

// Runs `action` on the first active modal widget of class T, polling from
// a single-shot timer for up to 10 s.
template <typename T> class AnswerModal {
public:
    explicit AnswerModal(std::function<void(T*)> action) : m_action(std::move(action)) { Schedule(); }
    ~AnswerModal() { *m_alive = false; }
    AnswerModal(const AnswerModal&) = delete;
    AnswerModal& operator=(const AnswerModal&) = delete;
    bool Answered() const { return m_answered; }

private:
    void Schedule()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(10, [this, alive] {
            if (!*alive)
                return;
            // The active modal widget when it is one; else a shown one among
            // the top-level widgets (a box another test left open can stand
            // above it on the modal stack).
            T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!modal)
                for (QWidget* widget : QApplication::topLevelWidgets())
                    if (T* shown = qobject_cast<T*>(widget); shown && shown->isVisible() && shown->isModal())
                        modal = shown;
            if (!modal) {
                if (++m_tries < 30000)
                    Schedule();
                return;
            }
            m_answered = true;
            m_action(modal);
        });
    }
    std::function<void(T*)> m_action;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_tries = 0;
    bool m_answered = false;
};

// One point is one view pixel while it lives (the pictures and the drags
// do not depend on the screen's resolution or on the suites run before).
class OnePixelPerPoint {
public:
    OnePixelPerPoint();
    ~OnePixelPerPoint();
    OnePixelPerPoint(const OnePixelPerPoint&) = delete;
    OnePixelPerPoint& operator=(const OnePixelPerPoint&) = delete;

private:
    double m_saved;
};

// Clicks the dialog's OK button.
void PressOk(QDialog* dialog);
// The item painted alone on white, its bounding rectangle (grown by 2)
// scaled by `zoom`; an annotation item selected or not.
QImage PaintAlone(QGraphicsItem* item, double zoom, bool selected = false);

} // namespace KWBTest
} // namespace Corvanta
