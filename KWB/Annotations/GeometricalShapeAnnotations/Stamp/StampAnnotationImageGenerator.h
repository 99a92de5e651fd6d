#pragma once
// Renders the program's own picture of a stamp kind at a size (StampLook.h),
// over the window background, independently of any page: a widget that is
// never shown. GUI thread only.

#include "KWB/Annotations/Model/StampLook.h"

#include <QPixmap>
#include <QWidget>

namespace Corvanta {
namespace KWB {

class StampAnnotationImageGenerator : public QWidget {
    Q_OBJECT
public:
    // The widget is floor(width) x floor(height) pixels; the point size is
    // chosen for that height.
    StampAnnotationImageGenerator(STAMP_TYPE type, double width, double height, QWidget* parent = nullptr);
    ~StampAnnotationImageGenerator() override;

    QString GetText() const { return m_look.text; }
    QColor GetColor() const { return m_look.color; }
    QFont::Style GetItalic() const { return m_look.style; }
    STAMP_TYPE GetStampType() const { return m_type; }
    int GetPointSize() const { return m_look.pointSize; }

    // The picture of floor(width) x floor(height) pixels; null below 1.
    static QPixmap GenerateImage(STAMP_TYPE type, double width, double height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    STAMP_TYPE m_type;
    Annotations::StampLook m_look;
};

} // namespace KWB
} // namespace Corvanta
