#pragma once
// The view-level mouse handlers of the main document view, one per kind of
// interaction: none, the conversion selection, the custom spreadsheet mode
// and the snapshot tool. The view passes every mouse event that reaches it
// to the current one.
//
// The snapshot handler lets the user drag a rectangle over one page (the
// current page when the drag touches it, else the first page it touches,
// clipped to that page) and puts that area of the view, as the view shows
// it, on the clipboard as an image; every release ends the tool (back to
// Conversion, Conversion). GUI thread only.

#include <QObject>
#include <QRectF>

class QMouseEvent;

namespace Corvanta {
namespace KWB {

class CECDocController;
class ConversionSelectionController;
class MainDocView;

class AbstractDocViewMouseHandler : public QObject {
    Q_OBJECT
public:
    explicit AbstractDocViewMouseHandler(QObject* parent = nullptr) : QObject(parent) {}
    virtual void OnMousePress(QMouseEvent* event) = 0;
    virtual void OnMouseMove(QMouseEvent* event) = 0;
    virtual void OnMouseRelease(QMouseEvent* event) = 0;
    virtual void OnMouseDoubleClick(QMouseEvent* event) = 0;
    // The handler stops being the current one.
    virtual void UnInitialize() = 0;
};

class NoOpDocViewMouseHandler : public AbstractDocViewMouseHandler {
    Q_OBJECT
public:
    explicit NoOpDocViewMouseHandler(QObject* parent = nullptr) : AbstractDocViewMouseHandler(parent) {}
    void OnMousePress(QMouseEvent*) override {}
    void OnMouseMove(QMouseEvent*) override {}
    void OnMouseRelease(QMouseEvent*) override {}
    void OnMouseDoubleClick(QMouseEvent*) override {}
    void UnInitialize() override {}
};

class ConversionDocViewMouseHandler : public NoOpDocViewMouseHandler {
    Q_OBJECT
public:
    explicit ConversionDocViewMouseHandler(ConversionSelectionController* controller);
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;

private:
    ConversionSelectionController* m_controller;
};

class CECDocViewMouseHandler : public NoOpDocViewMouseHandler {
    Q_OBJECT
public:
    explicit CECDocViewMouseHandler(CECDocController* controller);
    void UnInitialize() override;

private:
    CECDocController* m_controller;
};

class SnapshotDocViewMouseHandler : public NoOpDocViewMouseHandler {
    Q_OBJECT
public:
    explicit SnapshotDocViewMouseHandler(MainDocView* view);
    void OnMousePress(QMouseEvent* event) override;
    void OnMouseMove(QMouseEvent* event) override;
    void OnMouseRelease(QMouseEvent* event) override;

    bool IsPageChosen() const { return m_pageChosen; }
    quint32 GetChosenPage() const { return m_chosenPage; }
    // In view coordinates.
    QRectF GetSelection() const { return m_selection; }

private:
    MainDocView* m_view;
    bool m_pageChosen = false;
    quint32 m_chosenPage = 0;
    QRectF m_selection;
};

} // namespace KWB
} // namespace Corvanta
