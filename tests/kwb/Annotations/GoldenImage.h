#pragma once
// Golden pictures of our own painting (tests/data/kwb/<folder>/<name>.png,
// folder "Annotations" unless given) and the settings they are drawn with.
// Every render is also kept under test-artefacts/<folder in lower case> in
// the build tree for review; with
// CORVANTA_WRITE_GOLDEN=1 in the environment a render becomes the golden
// picture instead (review it before committing).

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QString>

namespace Corvanta {
namespace KWBTest {

inline void ExpectGolden(const QImage& image, const QString& name, const QString& folder = QStringLiteral("Annotations"))
{
    const QString outDir = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/") + folder.toLower();
    QDir().mkpath(outDir);
    const QImage actual = image.convertToFormat(QImage::Format_RGB32);
    actual.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png"));
    const QString goldenPath = QStringLiteral(CORVANTA_TEST_DATA "/kwb/") + folder + QLatin1Char('/') + name + QStringLiteral(".png");
    if (qEnvironmentVariable("CORVANTA_WRITE_GOLDEN") == QLatin1String("1")) {
        ASSERT_TRUE(actual.save(goldenPath)) << goldenPath.toStdString();
        return;
    }
    QImage golden;
    ASSERT_TRUE(golden.load(goldenPath)) << goldenPath.toStdString();
    golden = golden.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(actual.size(), golden.size()) << name.toStdString();
    int differing = 0;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != golden.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0) << name.toStdString() << ": see " << outDir.toStdString();
}

// The application font the pictures are drawn with, restored afterwards.
class GoldenFont {
public:
    GoldenFont() : m_saved(QApplication::font())
    {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    ~GoldenFont() { QApplication::setFont(m_saved); }
    GoldenFont(const GoldenFont&) = delete;
    GoldenFont& operator=(const GoldenFont&) = delete;

private:
    QFont m_saved;
};

} // namespace KWBTest
} // namespace Corvanta
