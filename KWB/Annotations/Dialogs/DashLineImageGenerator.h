#pragma once
// Pictures of dash patterns: one horizontal black line of width 1 across
// the widget, dashed by the pattern (lengths in pixels), on the window
// colour. {1, 0} and an empty dash array draw a solid line. The dash-style
// lists of the options dialogs show these pictures. GUI thread only.

#include "KWB/Annotations/Model/DashPattern.h"

#include <QPixmap>
#include <QWidget>

namespace Corvanta {
namespace KWB {

class DashLineImageGenerator : public QWidget {
public:
    explicit DashLineImageGenerator(QWidget* parent = nullptr);

    // The picture of `pattern` at the whole pixels of width x height (both
    // truncated), the line on row (height - 1) / 2 from column 0 to the
    // last one. An empty pixmap when either side is below one pixel.
    static QPixmap GenerateImage(const DashPattern& pattern, double width, double height);

    // True when a pen can draw the dashes: all finite, none negative, with a
    // positive sum. Other arrays draw a solid line.
    static bool IsDrawable(const QVector<double>& dashes);

    // Copies the pattern; does not repaint.
    void SetDashPattern(const DashPattern& pattern) { m_pattern = pattern; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DashPattern m_pattern;
};

} // namespace KWB
} // namespace Corvanta
