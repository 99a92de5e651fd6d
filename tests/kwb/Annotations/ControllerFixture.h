#pragma once
// A main document view over a private copy of a page, opened through the
// document factory and shown offscreen in annotation editing, with its
// annotation controller made before the first image arrives; the saved
// file's annotations as qpdf reads them.

#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/Actions/ActionManager.h"
#include "KWB/Annotations/AnnotationController.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/Util/Model/UIScale.h"
#include "KWB/Views/MainDocView.h"
#include "KWB/Views/MainDocViewPageItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace Corvanta {
namespace KWBTest {

// The annotation dictionaries of page 1 of a saved file, in /Annots order,
// with the reference each was found under ("12 0 R").
struct SavedAnnots {
    QJsonObject json;
    QVector<QString> refs;
    QVector<QJsonObject> annots;
    int IndexOf(const QString& ref) const { return refs.indexOf(ref); }
};

// One point is one view pixel while it lives, whether or not an earlier
// test of the process read the screen's scale values; the content factor
// it found is given back.
class PointIsOneViewPixel {
public:
    PointIsOneViewPixel() : m_saved(KWB::GetContentScaleFactor())
    {
        const double dpi = KWB::GetPhysicalDPI();
        KWB::SetContentScaleFactor(dpi > 0 ? 72.0 / dpi : 1.0);
    }
    ~PointIsOneViewPixel() { KWB::SetContentScaleFactor(m_saved); }
    PointIsOneViewPixel(const PointIsOneViewPixel&) = delete;
    PointIsOneViewPixel& operator=(const PointIsOneViewPixel&) = delete;

private:
    double m_saved;
};

class ControllerView {
public:
    // `path` is copied into `dir` first. Skips (false) without qpdf.
    bool Open(const QString& path, QTemporaryDir& dir);
    ~ControllerView();

    KWB::MainDocView* View() const { return m_view.get(); }
    KWB::AnnotationController* Controller() const { return m_controller; }
    KWB::MainDocViewPageItem* Page(quint32 n = 1) const { return m_view->GetPageItem(n); }
    KWB::PdfDocument* Doc() const;
    // Waits (events processed) until page 1 is loaded; false after 20 s.
    bool WaitLoaded(quint32 page = 1);

    // Saves into `dir`, checks the file with qpdf --check and reads page 1.
    // `throughView`: the way the application saves (the view's save, which
    // also ends its history) instead of the document's own.
    SavedAnnots Save(QTemporaryDir& dir, bool throughView = false);

    // Real mouse input on the viewport, at scene positions.
    QPoint ToViewport(QPointF scene) const;
    void Click(QPointF scene, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void DoubleClick(QPointF scene);
    void Drag(QPointF from, QPointF to, int steps = 4);

    // The texts of the modal boxes that came up (each closed at once).
    QStringList TakeErrors();
    // Stops (false) or resumes closing the boxes, while a test answers a
    // dialog of its own.
    void SetClosingBoxes(bool on) { on ? m_answer.start(20) : m_answer.stop(); }
    void PauseAnswering(bool paused) { SetClosingBoxes(!paused); }

private:
    QTimer m_answer;
    QStringList m_errors;
    KWB::ModeManager m_modes;
    PointIsOneViewPixel m_scale; // outlives the view
    std::unique_ptr<KWB::MainDocView> m_view;
    KWB::AnnotationController* m_controller = nullptr;
    bool m_ownsRegistry = false;
    int m_saves = 0;
};

// /Rect of an annotation dictionary as four numbers.
QRectF RectOf(const QJsonObject& annot);
QString TextOf(const QJsonObject& annot, const char* key);

} // namespace KWBTest
} // namespace Corvanta
