#pragma once
// The editable zoom box: the presets 400% down to 5% (item data the zoom
// factor, 1.0 being 100%) followed by "Actual Size", "Fit Page" and
// "Fit Width" (no data). Pressing Return in its edit field applies the
// typed value: ZoomChanged carries the factor of a typed percentage (a
// trailing "%" optional, clamped to MIN_ZOOM .. MAX_ZOOM) or the text of a
// fitting entry; text that is neither is put back to the current entry.
// Picking an entry from the list applies it the same way.
// SetReactOnRetrunPressed(false) switches the Return handling off, as the
// zoom-to dialog does, whose box only carries a text; the box then
// applies nothing, not even an entry that Qt selects for typed text.
// User-interface thread only.

#include "KWB/Widgets/ComboBox.h"

#include <QString>
#include <QVariant>

namespace Corvanta {
namespace KWB {

class ZoomComboBox : public ComboBox {
    Q_OBJECT

public:
    static const QString FIT_WIDTH_STRING;
    static const QString FIT_PAGE_STRING;
    static const QString ACTUAL_SIZE_STRING;
    static constexpr double MAX_ZOOM = 4.0;
    static constexpr double MIN_ZOOM = 0.05;

    explicit ZoomComboBox(QWidget* parent = nullptr);
    ~ZoomComboBox() override;

    void SetReactOnRetrunPressed(bool react);

signals:
    // A factor (double) or one of the three entry texts (QString).
    void ZoomChanged(QVariant zoom);

public slots:
    void OnReturnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnActivated(int index);

private:
    bool m_reactOnReturn = true;
};

} // namespace KWB
} // namespace Corvanta
