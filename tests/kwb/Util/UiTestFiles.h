#pragma once
// Image files of flat colours that the scale and icon tests write.

#include <QColor>
#include <QImage>
#include <QString>

#include <fstream>
#include <string>

namespace Corvanta {
namespace KWB {
namespace UiTest {

// A square SVG drawing filled with one colour, `size` user units wide.
inline void WriteFlatSvg(const std::string& path, const QColor& colour, int size = 10)
{
    const std::string side = std::to_string(size);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << side << "\" height=\"" << side << "\" viewBox=\"0 0 "
        << side << " " << side << "\"><rect x=\"0\" y=\"0\" width=\"" << side << "\" height=\"" << side << "\" fill=\""
        << colour.name().toStdString() << "\"/></svg>\n";
}

inline bool WriteFlatPng(const std::string& path, const QColor& colour, int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image.save(QString::fromStdString(path), "PNG");
}

} // namespace UiTest
} // namespace KWB
} // namespace Corvanta
