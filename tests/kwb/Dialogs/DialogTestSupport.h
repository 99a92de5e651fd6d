#pragma once
// Helpers of the dialog tests: grabs kept as PNG files among the test
// artefacts, a check that a grab is not one flat colour, and the answering of
// a modal dialog from a timer that finds the active modal widget.

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

namespace Corvanta {
namespace KWB {
namespace DialogTest {

// The widget's grab, converted to non-premultiplied ARGB and saved as
// test-artefacts/dialogs/<name>.png in the build tree.
inline QImage GrabAndKeep(QWidget* widget, const QString& name)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QString folder = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/dialogs");
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
    return image;
}

inline bool IsOneFlatColour(const QImage& image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// The rectangles of the visible widgets inside `dialog`, in its coordinates.
inline QVector<QRect> ChildRects(QWidget* dialog)
{
    QVector<QRect> rects;
    for (QWidget* child : dialog->findChildren<QWidget*>())
        if (child->isVisibleTo(dialog))
            rects.append(QRect(child->mapTo(dialog, QPoint(0, 0)), child->size()));
    return rects;
}

// Counts the pixels outside every child that differ from the dialog base's
// colours: the footer band (its bottom `bandHeight` rows) RGB(192, 192, 192),
// the body above RGB(223, 223, 223).
inline int CountOffColourPixels(const QImage& image, QWidget* dialog, int bandHeight)
{
    const QVector<QRect> rects = ChildRects(dialog);
    int off = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb expected = y >= image.height() - bandHeight ? qRgb(192, 192, 192) : qRgb(223, 223, 223);
        for (int x = 0; x < image.width(); ++x) {
            bool inside = false;
            for (const QRect& r : rects)
                if (r.contains(x, y)) {
                    inside = true;
                    break;
                }
            if (!inside && image.pixel(x, y) != expected)
                ++off;
        }
    }
    return off;
}

// Runs `action` on the active modal widget as soon as one exists, polling
// every 10 ms from a single-shot timer; gives up after 30,000 polls, five
// minutes at least (the dialog then stays open and the test's own
// expectations fail). A dialog a loaded machine is slow to show is still met.
class ModalAnswer {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> action) : m_action(std::move(action)) { Schedule(); }
    ~ModalAnswer() { *m_alive = false; }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool Answered() const { return m_answered; }

private:
    void Schedule()
    {
        std::shared_ptr<bool> alive = m_alive;
        QTimer::singleShot(10, [this, alive] {
            if (!*alive)
                return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                if (++m_tries < 30000)
                    Schedule();
                return;
            }
            m_answered = true;
            m_action(modal);
        });
    }

    std::function<void(QWidget*)> m_action;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    int m_tries = 0;
    bool m_answered = false;
};

// Presses `key` as a user does on a box just shown: to the widget that holds
// the box's keyboard focus (the box itself when none does). A box the key
// left open is then closed with Escape, so that the question's caller goes
// on. Answers whether the key alone closed the box.
inline bool PressOnBox(QWidget* box, Qt::Key key)
{
    QPointer<QWidget> guard(box);
    QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(focus, key);
    QApplication::processEvents();
    if (!guard || !guard->isVisible())
        return true;
    QTest::keyClick(guard.data(), Qt::Key_Escape);
    return false;
}

} // namespace DialogTest
} // namespace KWB
} // namespace Corvanta
