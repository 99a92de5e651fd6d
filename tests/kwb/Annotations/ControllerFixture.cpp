/*
 * Runs a real document view for the annotation tests and reads back what it saves. Open copies a
 * PDF, opens it in annotation editing mode and builds the view and its controller; WaitLoaded
 * follows before annotations are used. The mouse helpers turn scene points into viewport events,
 * and Save writes a new file, has qpdf check it and returns the first page's annotations from
 * qpdf's JSON. From Open on, a timer rejects visible dialogs and collects their texts for
 * TakeErrors.
 */
#include "kwb/Annotations/ControllerFixture.h"

#include "kwb/Views/ViewFixtures.h"

#include "KWB/Model/BasicDocument.h"
#include "KWB/DocumentFactory.h"
#include "KWB/Views/GraphicsView.h"
#include "KWB/Wrappers/PdfDocument.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

namespace Corvanta {
namespace KWBTest {

bool ControllerView::Open(const QString& path, QTemporaryDir& dir)
{
    if (!HasProgram("qpdf"))
        return false;
    const QString copy = dir.filePath(QStringLiteral("open-") + QFileInfo(path).fileName());
    // QFile::copy doesn't overwrite, so a copy left by an earlier Open in the same directory has
    // to go first.
    QFile::remove(copy);
    if (!QFile::copy(path, copy))
        return false;
    KWB::DocumentFactory factory(copy, QString(), QString(), true, nullptr, nullptr);
    auto* doc = dynamic_cast<KWB::PdfDocument*>(factory.OpenDocument());
    if (!doc)
        return false;
    // Error boxes are closed as they come, their texts kept.
    QObject::connect(&m_answer, &QTimer::timeout, [this] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            QString text;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                text += label->text() + QLatin1Char(' ');
            m_errors.append(text.trimmed());
            dialog->reject();
        }
    });
    m_answer.start(20);
    // The action registry is set up before the view is built. The flag makes the destructor
    // destroy it only if Open got this far.
    KWB::ActionManager::GetInstance(&m_modes);
    m_ownsRegistry = true;
    doc->SetDocumentInteractionMode(KWB::DocumentInteractionMode::PDFEdit,
                                    KWB::DocumentInteractionSubMode::EditAnnotations);
    m_view = std::make_unique<KWB::MainDocView>(doc);
    m_controller = m_view->CreateAnnotationController();
    ShowWithViewport(*m_view, QSize(600, 600));
    return m_controller != nullptr;
}

ControllerView::~ControllerView()
{
    // The view goes first, then events still pending are handled, and only then is the registry
    // destroyed, so neither step runs without it.
    m_view.reset();
    QApplication::processEvents();
    if (m_ownsRegistry)
        KWB::ActionManager::Destroy();
}

QStringList ControllerView::TakeErrors()
{
    QStringList errors = m_errors;
    m_errors.clear();
    return errors;
}

KWB::PdfDocument* ControllerView::Doc() const
{
    return m_view ? dynamic_cast<KWB::PdfDocument*>(m_view->GetDoc()) : nullptr;
}

// qWait keeps the event loop running while this polls every 10 ms, for at most 300000 ms, which is
// five minutes. The final state is returned, so a timeout gives false.
bool ControllerView::WaitLoaded(quint32 page)
{
    QElapsedTimer timer;
    timer.start();
    while (!m_controller->AreAnnotationsLoaded(page) && timer.elapsed() < 300000)
        QTest::qWait(10);
    QApplication::processEvents();
    return m_controller->AreAnnotationsLoaded(page);
}

// Failed checks are recorded without ending the function, so the result may be empty. The counter
// gives each save its own file, and earlier ones stay available.
SavedAnnots ControllerView::Save(QTemporaryDir& dir, bool throughView)
{
    SavedAnnots saved;
    const QString target = dir.filePath(QStringLiteral("saved%1.pdf").arg(++m_saves));
    KWB::Error error;
    if (throughView)
        m_view->SaveToDocument(target, &error);
    else
        Doc()->SaveTo(target, &error);
    EXPECT_TRUE(error.IsEmpty());
    QByteArray out;
    EXPECT_TRUE(RunProgram(QStringLiteral("qpdf"), {QStringLiteral("--check"), target}, &out)) << out.constData();
    saved.json = QpdfJson(target, {QStringLiteral("qpdf")});
    const QJsonObject pages = QpdfObject(saved.json, QpdfCatalog(saved.json).value(QStringLiteral("/Pages")).toString());
    const QString pageRef = pages.value(QStringLiteral("/Kids")).toArray().at(0).toString();
    const QJsonValue annots = QpdfObject(saved.json, pageRef).value(QStringLiteral("/Annots"));
    // /Annots may be the array itself or a reference, which qpdf's JSON gives as a string; then
    // the array is looked up under that object's "value".
    const QJsonArray list =
        annots.isString() ? QpdfObject(saved.json, annots.toString()).value(QStringLiteral("value")).toArray()
                          : annots.toArray();
    for (const QJsonValue& entry : list) {
        saved.refs.append(entry.toString());
        saved.annots.append(QpdfObject(saved.json, entry.toString()));
    }
    return saved;
}

QPoint ControllerView::ToViewport(QPointF scene) const
{
    return m_view->GetGraphicsView()->mapFromScene(scene);
}

void ControllerView::Click(QPointF scene, Qt::KeyboardModifiers modifiers)
{
    QWidget* viewport = m_view->GetGraphicsView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, modifiers, ToViewport(scene));
    QApplication::processEvents();
}

void ControllerView::DoubleClick(QPointF scene)
{
    QWidget* viewport = m_view->GetGraphicsView()->viewport();
    const QPoint at = ToViewport(scene);
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

void ControllerView::Drag(QPointF from, QPointF to, int steps)
{
    QWidget* viewport = m_view->GetGraphicsView()->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(from));
    for (int i = 1; i <= steps; ++i) {
        // The cast avoids integer division. With 4 steps from 0 to 100 the moves land on 25, 50,
        // 75 and 100.
        const QPoint at = ToViewport(from + (to - from) * (double(i) / steps));
        // No button caused the move, but the left one is reported as held, which is how Qt
        // describes a drag.
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, ToViewport(to));
    QApplication::processEvents();
}

// The y values stay as in the PDF, so top() is the lower edge on the page. A missing /Rect gives
// an empty rectangle at the origin.
QRectF RectOf(const QJsonObject& annot)
{
    const QJsonArray r = annot.value(QStringLiteral("/Rect")).toArray();
    return QRectF(QPointF(r.at(0).toDouble(), r.at(1).toDouble()), QPointF(r.at(2).toDouble(), r.at(3).toDouble()));
}

QString TextOf(const QJsonObject& annot, const char* key)
{
    QString text = annot.value(QLatin1String(key)).toString();
    // Only a leading marker is removed; the same characters further on belong to the text.
    if (text.startsWith(QLatin1String("u:")))
        text.remove(0, 2);
    return text;
}

} // namespace KWBTest
} // namespace Corvanta
