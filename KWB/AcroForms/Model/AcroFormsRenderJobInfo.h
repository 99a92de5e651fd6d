#pragma once
// The scale and render size at which a page's form fields were last drawn,
// so that they are drawn again only when either changes. GUI thread only.

#include <QObject>
#include <QSize>

namespace Corvanta {
namespace KWB {

class AcroFormsRenderJobInfo : public QObject {
    Q_OBJECT
public:
    explicit AcroFormsRenderJobInfo(QObject* parent = nullptr) : QObject(parent) {}

    // True when the fields must be drawn again: the scale or the size differs
    // from the recorded ones (initially 1.0 and (-1, -1)).
    bool AreFormsRenderedForCurrentSize(double scale, QSize size) const
    {
        return scale != m_scale || size != m_size;
    }
    void SetNewRenderedSize(double scale, QSize size)
    {
        m_scale = scale;
        m_size = size;
    }

private:
    double m_scale = 1.0;
    QSize m_size{-1, -1};
};

} // namespace KWB
} // namespace Corvanta
