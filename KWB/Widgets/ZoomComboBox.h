#pragma once
// The editable zoom box: the presets 400% down to 5% (item data the zoom
// factor, 1.0 being 100%) followed by "Actual Size", "Fit Page" and
// "Fit Width" (no data). The footer tool bar's box drives the document view
// of the current tab; the zoom-to dialog's box only carries a text.
//
// Applying an entry (every change of the current entry): "Fit Width" and
// "Fit Page" emit ZoomChanged with the int 16 or 15 and check action 39 or
// 38; "Actual Size" emits the int 14 and leaves 37 as the only mark of the
// fit group; a preset emits its factor (a double) and unchecks 39, 38, 37.
// The entry kind tells what the box shows: 0 a fitting entry, 1 a listed
// entry, 2 a free zoom typed or reported that matches no preset (the list
// keeps the entry applied last as its current one).
//
// Return in the edit field reads the typed text: a comma becomes a point,
// one trailing "%" goes, at most two decimals stay, the number / 100 is held
// within MIN_ZOOM .. MAX_ZOOM; a matching preset is applied, otherwise the
// value is shown as a free zoom and emitted. A text that is no number picks
// "Fit Page" or "Fit Width" when it is one of them in any case, "Actual
// Size" otherwise.
//
// ZoomIn and ZoomOut step to the neighbouring preset (from "Actual Size" as
// from 100%); from a free or fitting zoom to the nearest preset at or above
// (in) or below (out) that zoom. Whenever a step, a fit or actual-size
// command, a typed text or OnCurrentTabChanged chooses the entry that is
// already current while a free zoom is shown, that entry is applied all the
// same, so the view always ends at what the box shows. The wheel zooms in or
// out; Up, Down, Page Up and Page Down do nothing.
//
// SetReactOnRetrunPressed(false) switches the Return handling off, as the
// zoom-to dialog does: the box then applies nothing, neither Return nor an
// entry picked from its list (its view-less choice must not move the
// menu's check marks).
//
// DocumentChange moves ZoomChanged -> SetZoom and the view's
// FittingZoomChanged -> SetFittingZoom from one view to the other; the
// footer tool bar then calls OnCurrentTabChanged. Actions that are gone
// (after the registry's DeleteActions) are skipped. GUI thread only.

#include "KWB/DocumentSwap.h"
#include "KWB/Views/BasicDocView.h"
#include "KWB/Widgets/ComboBox.h"

#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class ZoomComboBox : public ComboBox, public DocumentSwap {
    Q_OBJECT

public:
    static const QString FIT_WIDTH_STRING;
    static const QString FIT_PAGE_STRING;
    static const QString ACTUAL_SIZE_STRING;
    static constexpr double MAX_ZOOM = 4.0;
    static constexpr double MIN_ZOOM = 0.05;

    explicit ZoomComboBox(QWidget* parent = nullptr);
    ~ZoomComboBox() override;

    // Whether the text is a well-formed zoom entry: digits with an optional
    // point, further digits and one optional "%", or one of the three entry
    // texts in any case.
    static bool IsValid(QString& text);

    void SetReactOnRetrunPressed(bool react);

    void DocumentChange(MainDocView* previous, MainDocView* current) override;

    int GetEntryKind() const { return m_entryKind; }
    double GetFreeZoom() const { return m_freeZoom; }
    double GetFittingZoom() const { return m_fittingZoom; }

signals:
    void FittingZoomChanged(double zoom);
    // A factor (double) or a command (int 14 actual size, 15 fit page,
    // 16 fit width).
    void ZoomChanged(QVariant zoom);

public slots:
    void ZoomIn();
    void ZoomOut();
    void SetFittingZoom(double zoom);
    void OnCurrentTabChanged(FittingMode fittingMode, double zoom);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnIndexChanged();
    void OnReturnPressed();
    void SetFitWidth();
    void SetFitPage();
    void SetActualSize();

private:
    bool IsNumeric(int index) const;
    double EntryZoom(int index) const;
    int FindZoom(double zoom) const;
    int FindEntryText(const QString& text) const;
    // Makes the entry current; applies it even when it already is current
    // while a free zoom is shown.
    void Choose(int index);
    // The zoom a free or fitting entry kind steps from.
    double StepBase() const;

    int m_entryKind = 1;
    double m_freeZoom = 1.0;
    double m_fittingZoom = 1.0;
    bool m_reactOnReturn = true;
};

} // namespace KWB
} // namespace Corvanta
