#pragma once
// What the menu and tool bar tests share: the registry fixture with an empty
// recent-files list, and documents of a given page count and type behind
// real document views.

#include "KWB/Model/IReadOnlyDoc.h"
#include "KWB/Model/RecentFiles.h"
#include "KWB/Views/MainDocView.h"
#include "kwb/Actions/RegistryFixture.h"
#include "kwb/Widgets/KitScale.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <memory>

namespace Corvanta {
namespace KWB {
namespace BarTest {

// A document of `pages` pages of type 0 (PDF) or 1 (text), current page 1.
class FakeDoc : public IReadOnlyDoc {
public:
    FakeDoc(quint32 pages, int type) : m_pages(pages), m_type(type) {}
    quint32 GetCurrentPage() const override { return m_current; }
    QString GetFilePath() const override { return QStringLiteral("/tmp/fake.pdf"); }
    QString GetFileName() const override { return QStringLiteral("fake.pdf"); }
    quint32 GetPageCount() const override { return m_pages; }
    std::shared_ptr<IPage> GetPage(quint32) const override { return nullptr; }
    Renderer* GetRenderer() const override { return nullptr; }
    int GetType() const override { return m_type; }
    void SetCurrentPage(quint32 pageNo) override { m_current = pageNo; }
    void InitializeForConversion() override {}
    bool IsLockedByCurrentThread() const override { return false; }
    void Lock() override {}
    void Unlock() override {}

private:
    quint32 m_pages;
    int m_type;
    quint32 m_current = 1;
};

// A document with its view, which owns the document.
struct DocView {
    DocView(quint32 pages, int type = 0) : doc(*new FakeDoc(pages, type)), view(&doc) {}
    FakeDoc& doc;
    MainDocView view;
};

// The registry fixture, with an empty recent-files list and scale 1.
class BarTestBase : public ActionTest::RegistryTest {
protected:
    void SetUp() override
    {
        KitTest::ScopedScale::Set(1.0);
        RecentFiles::Destroy();
        RegistryTest::SetUp();
    }
    void TearDown() override
    {
        RegistryTest::TearDown();
        RecentFiles::Destroy();
    }
};

// Saves a grab of the widget under build/.../test-artefacts/bars for a look.
inline QImage SaveGrab(QWidget& widget, const QString& name)
{
    const QImage image = widget.grab().toImage();
    const QString dir = QDir::current().filePath(QStringLiteral("test-artefacts/bars"));
    QDir().mkpath(dir);
    image.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
}

} // namespace BarTest
} // namespace KWB
} // namespace Corvanta
