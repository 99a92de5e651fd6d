// Renders SVG drawings to PNG files at the size each drawing gives itself,
// so that the two forms of an embedded image never disagree.
//
//   corvanta_svg2png SOURCE_DIR OUTPUT_DIR NAME.svg...
//
// Each SOURCE_DIR/NAME.svg becomes OUTPUT_DIR/NAME.png (folders are made).
// A drawing that cannot be read, has no size, or a PNG that cannot be
// written fails the run (exit status 1), and no partial PNG is left.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgRenderer>

#include <cstdio>

namespace {

bool Render(const QString& source, const QString& target)
{
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "svg2png: %s is not a readable SVG drawing\n", qPrintable(source));
        return false;
    }
    const QSize size = renderer.defaultSize();
    if (size.isEmpty()) {
        std::fprintf(stderr, "svg2png: %s gives no size\n", qPrintable(source));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size.width(), size.height()));
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath())) {
        std::fprintf(stderr, "svg2png: cannot make the folder of %s\n", qPrintable(target));
        return false;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        std::fprintf(stderr, "svg2png: cannot write %s\n", qPrintable(target));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s SOURCE_DIR OUTPUT_DIR NAME.svg...\n", argv[0]);
        return 2;
    }
    // Fonts of text in the drawings need the GUI application; no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);
    const QDir sourceDir(QString::fromLocal8Bit(argv[1]));
    const QDir outputDir(QString::fromLocal8Bit(argv[2]));
    bool ok = true;
    for (int i = 3; i < argc; ++i) {
        const QString name = QString::fromLocal8Bit(argv[i]);
        if (!name.endsWith(QLatin1String(".svg"))) {
            std::fprintf(stderr, "svg2png: %s is not an .svg name\n", argv[i]);
            ok = false;
            continue;
        }
        const QString png = name.left(name.size() - 4) + QLatin1String(".png");
        ok = Render(sourceDir.filePath(name), outputDir.filePath(png)) && ok;
    }
    return ok ? 0 : 1;
}
