#pragma once
// A label that is only an image painted over its whole fixed-size rectangle;
// its own text and frame are never drawn. The tool bars' dividers and the
// pictures of the small dialogs are image labels.
//
// SetImageFileName(name, width, height): when a file of that name exists
// (an embedded resource counts), it is shown enabled and disabled alike;
// otherwise the pair named like it with "-Enabled" and "-Disabled" before
// the suffix (folder/picture.svg: folder/picture-Enabled.svg and
// folder/picture-Disabled.svg), the second while the label is disabled. A
// name whose suffix is "svg" in any case is rendered as SVG, any other file
// drawn as a pixmap stretched over the label. The width and height are taken
// as given (callers pass scaled sizes). The file is read at every paint; a
// missing file draws nothing.

#include <QLabel>

namespace Corvanta {
namespace KWB {

class ImageLabel : public QLabel {
    Q_OBJECT

public:
    ImageLabel(const QString& imagePath, int width, int height, QWidget* parent = nullptr);
    ~ImageLabel() override;

    void SetImageFileName(const QString& imagePath, int width, int height);

    const QString& GetEnabledImage() const { return m_enabledImage; }
    const QString& GetDisabledImage() const { return m_disabledImage; }
    bool IsSvg() const { return m_svg; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_enabledImage;
    QString m_disabledImage;
    bool m_svg = false;
};

} // namespace KWB
} // namespace Corvanta
