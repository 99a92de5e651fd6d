// The bookmarks panel over real documents: the tree against qpdf's outline
// listing, clicks that emit pages or run actions through the view's
// executer, open states written back and read by qpdf after a save, an added
// bookmark, and hostile outlines (a cycle, 5,000 levels, 20,000 items) that
// show in bounded time.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/Widgets/KitScale.h"

#include "KWB/Actions/Action.h"
#include "KWB/Actions/ActionManager.h"
#include "KWB/Dialogs/QuestionMessageDialog.h"
#include "KWB/ModeManager/ModeManager.h"
#include "KWB/PreviewPanel/AddNewBookmarkDialog.h"
#include "KWB/PreviewPanel/BookmarkItem.h"
#include "KWB/PreviewPanel/BookmarksWidget.h"
#include "KWB/PreviewPanel/Model/BookmarkItemModel.h"
#include "KWB/Widgets/DialogButtons.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Corvanta {
namespace KWBTest {
namespace {

// Decimal digits for the object numbers and counts that the fixture builders below splice into PDF
// text.
std::string Str(int n)
{
    return std::to_string(n);
}

// Four pages (objects 3-6). Outline: "First" to page 2; "Second", open,
// with "Named" (the named destination chap3, page 3) and "GoTo only" (an
// action to page 4); "Link", closed, a URI action, with one child.
QString OutlinePdf()
{
    // The file name is the cache key: while outline.pdf exists it is returned as it stands, so an
    // edit to the objects below shows up once the old file is gone.
    const QString path = QDir(FixtureDir()).filePath(QStringLiteral("outline.pdf"));
    if (QFileInfo::exists(path))
        return path;
    // Objects are numbered by position. The catalog, the page tree and four pages take 1 to 6, so
    // the first string here is object 7, and inserting one shifts the references after it. The
    // root's /Count 5 is the three top items plus the two children of the open "Second"; the child
    // of "Link" is left out because a negative /Count means closed.
    const std::vector<std::string> extra = {
        "<< /Type /Outlines /First 8 0 R /Last 10 0 R /Count 5 >>",                                         // 7
        "<< /Title (First) /Parent 7 0 R /Next 9 0 R /Dest [4 0 R /Fit] >>",                                // 8
        "<< /Title (Second) /Parent 7 0 R /Prev 8 0 R /Next 10 0 R /First 11 0 R /Last 12 0 R /Count 2 >>", // 9
        "<< /Title (Link) /Parent 7 0 R /Prev 9 0 R /First 13 0 R /Last 13 0 R /Count -1 "
        "/A << /S /URI /URI (https://example.org/bookmark) >> >>",                               // 10
        "<< /Title (Named) /Parent 9 0 R /Next 12 0 R /Dest (chap3) >>",                         // 11
        "<< /Title (GoTo only) /Parent 9 0 R /Prev 11 0 R /A << /S /GoTo /D [6 0 R /Fit] >> >>", // 12
        "<< /Title (Link kid) /Parent 10 0 R /Dest [3 0 R /Fit] >>",                             // 13
        "<< /Names [(chap3) [5 0 R /XYZ 0 792 0]] >>",                                           // 14
    };
    // The catalog needs both entries: /Outlines leads to the tree, and /Names leads to object 14,
    // where the string chap3 resolves to object 5, which is page 3.
    return WriteFixture(QStringLiteral("outline.pdf"),
                        PagesPdf(4, extra, "/Outlines 7 0 R /Names << /Dests 14 0 R >>"));
}

// Root 4, A 5 (page 1), B 6 under A, C 7 under B whose /First leads back to A.
QString CyclePdf()
{
    // With one page the extra objects start at 4, so the root is 4 and A to D are 5 to 8. Entries
    // 0, 1 and 4 are replaced below; B and C are used as written here.
    const std::vector<std::string> extra = {
        "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 3 >>",
        "<< /Title (A) /Parent 4 0 R /First 6 0 R /Last 6 0 R /Count 2 /Dest [3 0 R /Fit] >>",
        "<< /Title (B) /Parent 5 0 R /First 7 0 R /Last 7 0 R /Count 1 /Dest [3 0 R /Fit] >>",
        "<< /Title (C) /Parent 6 0 R /First 5 0 R /Last 5 0 R /Count 1 /Dest [3 0 R /Fit] >>",
        "<< /Title (D) /Parent 4 0 R /Dest [3 0 R /Fit] >>",
    };
    // D is the root's second item, after A.
    std::vector<std::string> objects = extra;
    // D becomes the last top-level item, and the count of 4 covers A, B, C and D, all shown when
    // open.
    objects[0] = "<< /Type /Outlines /First 5 0 R /Last 8 0 R /Count 4 >>";
    // The /Next link matters twice. From the root it gives A, then D. From C, whose /First is A,
    // the same chain reaches D again, so a walk that drops the repeated A still finds D under C:
    // A, B, C, D and D make the five items the test expects.
    objects[1] = "<< /Title (A) /Parent 4 0 R /Next 8 0 R /First 6 0 R /Last 6 0 R /Count 2 /Dest [3 0 R /Fit] >>";
    objects[4] = "<< /Title (D) /Parent 4 0 R /Prev 5 0 R /Dest [3 0 R /Fit] >>";
    return WriteFixture(QStringLiteral("bookmarks-cycle.pdf"), PagesPdf(1, objects, "/Outlines 4 0 R"));
}

// An outline `depth` levels deep (each item the only child of the one above).
QString DeepPdf(int depth)
{
    // Each item needs its own number in both neighbours, so the numbers are computed from the
    // index instead of being written out.
    std::vector<std::string> objects;
    objects.push_back("<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>");
    for (int i = 0; i < depth; ++i) {
        // Item i is object 5 + i and its parent is the number before it. For i = 0 that is 4, the
        // outline root, so the first level needs no special case.
        const int self = 5 + i;
        std::string item = "<< /Title (L" + Str(i) + ") /Parent " + Str(self - 1) + " 0 R /Dest [3 0 R /Fit]";
        // The deepest item gets no /First or /Last; otherwise it would point at an object that is
        // not in the file.
        if (i + 1 < depth)
            item += " /First " + Str(self + 1) + " 0 R /Last " + Str(self + 1) + " 0 R /Count 1";
        objects.push_back(item + " >>");
    }
    return WriteFixture(QStringLiteral("bookmarks-deep.pdf"), PagesPdf(1, objects, "/Outlines 4 0 R"));
}

// 200 top-level items of 99 children each: 20,000 items.
QString WidePdf()
{
    std::vector<std::string> objects;
    // Each top item and its children fill a block of kids + 1 = 100 consecutive object numbers,
    // and 200 × 100 gives the 20,000 items.
    const int tops = 200, kids = 99;
    // The last top item is object 5 + 199 × 100 = 19905. The root counts just the 200 top items,
    // since their children are closed.
    objects.push_back("<< /Type /Outlines /First 5 0 R /Last " + Str(5 + (tops - 1) * (kids + 1)) + " 0 R /Count " +
                      Str(tops) + " >>");
    for (int t = 0; t < tops; ++t) {
        // Start of block t: 5 for the first, 105 for the second. The children follow directly, 6
        // to 104 in the first block.
        const int top = 5 + t * (kids + 1);
        std::string item = "<< /Title (T" + Str(t) + ") /Parent 4 0 R /Dest [3 0 R /Fit] /First " + Str(top + 1) +
                           " 0 R /Last " + Str(top + kids) + " 0 R /Count -" + Str(kids);
        // The neighbouring top items lie one whole block away: from 105, the previous is 105 - 99
        // - 1 = 5 and the next is 205. The two ends of the list leave out the link they lack.
        if (t > 0)
            item += " /Prev " + Str(top - kids - 1) + " 0 R";
        if (t + 1 < tops)
            item += " /Next " + Str(top + kids + 1) + " 0 R";
        // The parent must be appended before its children, because the position in the list is the
        // object number that the links above assume.
        objects.push_back(item + " >>");
        for (int k = 0; k < kids; ++k) {
            const int self = top + 1 + k;
            std::string kid =
                "<< /Title (K" + Str(t) + "." + Str(k) + ") /Parent " + Str(top) + " 0 R /Dest [3 0 R /Fit]";
            // Sibling links stop at the edges of the block. A /Next on the last child would name
            // the following top item and join the two lists.
            if (k > 0)
                kid += " /Prev " + Str(self - 1) + " 0 R";
            if (k + 1 < kids)
                kid += " /Next " + Str(self + 1) + " 0 R";
            objects.push_back(kid + " >>");
        }
    }
    return WriteFixture(QStringLiteral("bookmarks-wide.pdf"), PagesPdf(1, objects, "/Outlines 4 0 R"));
}

// Counts the item itself and its descendants whether or not they are expanded, so a leaf gives 1.
int CountItems(QTreeWidgetItem* item)
{
    int n = 1;
    for (int i = 0; i < item->childCount(); ++i)
        n += CountItems(item->child(i));
    return n;
}

// Sums over the top-level items, so the widget's invisible root is not counted and an empty tree
// gives 0.
int CountAll(QTreeWidget* tree)
{
    int n = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        n += CountItems(tree->topLevelItem(i));
    return n;
}

// The tree as qpdf's outline listing: title, open state (for items with
// children) and kids.
QJsonArray TreeAsJson(QTreeWidgetItem* parent, QTreeWidget* tree)
{
    QJsonArray items;
    // A null parent stands for the top level, which a QTreeWidget reaches through its own calls.
    // The recursion passes a real item from there on.
    const int count = parent ? parent->childCount() : tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = parent ? parent->child(i) : tree->topLevelItem(i);
        QJsonObject object;
        object.insert(QStringLiteral("title"), item->text(0));
        // A leaf gets no "open" key, because an expanded flag means nothing without children.
        // QpdfOutlines applies the same rule, and the two arrays are compared for strict equality.
        if (item->childCount() > 0)
            object.insert(QStringLiteral("open"), item->isExpanded());
        // Written for leaves too, as an empty array, to match the shape QpdfOutlines produces.
        object.insert(QStringLiteral("kids"), TreeAsJson(item, tree));
        items.append(object);
    }
    return items;
}

// Reduces qpdf's entries to the three keys TreeAsJson writes, keeping order and nesting. The other
// keys qpdf reports would make the comparison fail.
QJsonArray QpdfOutlines(const QJsonArray& outlines)
{
    QJsonArray items;
    for (const QJsonValue& value : outlines) {
        const QJsonObject in = value.toObject();
        QJsonObject object;
        object.insert(QStringLiteral("title"), in.value(QStringLiteral("title")));
        const QJsonArray kids = in.value(QStringLiteral("kids")).toArray();
        if (!kids.isEmpty())
            object.insert(QStringLiteral("open"), in.value(QStringLiteral("open")));
        object.insert(QStringLiteral("kids"), QpdfOutlines(kids));
        items.append(object);
    }
    return items;
}

// Searches all levels and returns the first exact match, or null. Several tests use the result
// unchecked, so the title has to be in the fixture, and a repeated title would yield just one of
// its items.
QTreeWidgetItem* Find(QTreeWidget* tree, const QString& title)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Scrolling comes first because the item's rectangle is in viewport coordinates and must lie
// inside the viewport to be hit. scrollToItem also expands collapsed parents, so clicking a hidden
// child opens the branch above it.
void Click(QTreeWidget* tree, QTreeWidgetItem* item)
{
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
}

// Gives each test a mode manager and the shared action registry built on it. Tests declare the
// document before the panel, so the panel is destroyed first, and both are gone before TearDown
// removes the registry.
class BookmarksTest : public DocumentTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // TearDown runs after a skip as well, so Destroy is then called without a registry having
        // been made here.
        if (!HasProgram("qpdf"))
            GTEST_SKIP() << "qpdf missing";
        // The manager must exist before the registry call that takes it; the tests later fetch the
        // same registry without an argument.
        m_modes = std::make_unique<KWB::ModeManager>();
        KWB::ActionManager::GetInstance(m_modes.get());
    }
    void TearDown() override
    {
        // The registry goes with the mode manager it was made with.
        KWB::ActionManager::Destroy();
        // Delivers events the test left queued while the mode manager and the temporary directory
        // still exist.
        QApplication::processEvents();
    }
    // Expects a document that opened, and hands its raw pointers to the panel. The height leaves
    // empty space under the few outline rows, which one test right-clicks.
    std::unique_ptr<KWB::BookmarksWidget> Panel(OpenedDocument& document)
    {
        auto panel = std::make_unique<KWB::BookmarksWidget>(m_modes.get());
        panel->resize(300, 500);
        panel->show();
        panel->SetCurrentMainDocView(document.View());
        panel->SetDoc(document.Doc());
        return panel;
    }
    KWB::KitTest::ScopedScale m_scale{1.0};
    // Documents are opened as copies in here, so edits and saves do not reach the shared fixtures.
    QTemporaryDir m_dir;
    std::unique_ptr<KWB::ModeManager> m_modes;
};

TEST_F(BookmarksTest, TreeEqualsQpdfsOutlineAndClicksGoToPagesOrRunActions)
{
    OpenedDocument document(m_dir, OutlinePdf());
    ASSERT_TRUE(document.Ok());
    auto panel = Panel(document);
    QTreeWidget* tree = panel->GetTree();
    const QJsonObject json = QpdfJson(document.Path(), {QStringLiteral("outlines")});
    // One comparison covers titles, order, nesting and open states, with qpdf reading the same
    // copy the panel shows.
    EXPECT_EQ(TreeAsJson(nullptr, tree), QpdfOutlines(json.value(QStringLiteral("outlines")).toArray()));
    EXPECT_TRUE(Find(tree, QStringLiteral("Second"))->isExpanded());
    EXPECT_FALSE(Find(tree, QStringLiteral("Link"))->isExpanded());
    KWB::DialogTest::GrabAndKeep(panel.get(), QStringLiteral("bookmarks-panel"));

    // Attached once the tree is filled, so the counts below come from the clicks alone.
    QSignalSpy pages(panel.get(), &KWB::BookmarksWidget::BookmarkItemClicked);
    Click(tree, Find(tree, QStringLiteral("First")));
    Click(tree, Find(tree, QStringLiteral("Named")));
    ASSERT_EQ(pages.count(), 2);
    // "First" points at object 4. Page objects start at 3, so that is page 2, counted from one.
    EXPECT_EQ(pages.at(0).at(0).toUInt(), 2u);
    EXPECT_EQ(pages.at(1).at(0).toUInt(), 3u) << "the named destination's page";

    // Only an action: it runs through the view's executer and moves the view.
    Click(tree, Find(tree, QStringLiteral("GoTo only")));
    // The count stays at two: an item with an action and no destination does not emit a page.
    EXPECT_EQ(pages.count(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(document.View()->GetCurrentPageNo(), 4u, 10000);

    // A URI action reaches the desktop through the safe routine.
    // It runs once the click is over.
    UrlRecorder urls({QStringLiteral("https")});
    Click(tree, Find(tree, QStringLiteral("Link")));
    QTRY_COMPARE_WITH_TIMEOUT(urls.urls.size(), 1, 10000);
    EXPECT_EQ(urls.urls.first(), QUrl(QStringLiteral("https://example.org/bookmark")));
}

// A bookmark whose action launches a shell: clicked in the panel, its
// question answered with a single Space, nothing runs and nothing reaches
// the desktop (its openers are logging stand-ins first on the PATH).
TEST_F(BookmarksTest, ALaunchBookmarkAnsweredWithSpaceRunsNothing)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString log = QDir(bin.path()).filePath(QStringLiteral("opened.log"));
    for (const char* opener : {"xdg-open", "gio", "kde-open", "kde-open5", "exo-open", "gnome-open", "gvfs-open"}) {
        const QString path = QDir(bin.path()).filePath(QString::fromLatin1(opener));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho \"$0 $*\" >> '" + log.toUtf8() + "'\n");
        file.close();
        ASSERT_TRUE(
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + oldPath);
    // The marker file that the bookmark's command would create.
    const QString ran = QDir(m_dir.path()).filePath(QStringLiteral("ran"));
    const std::vector<std::string> extra = {
        "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>",
        "<< /Title (Run) /Parent 4 0 R /A << /S /Launch /F (/bin/sh -c \"touch '" + ran.toStdString() + "'\") >> >>",
    };
    // Written to the temporary directory because its text holds this run's path. It must not be
    // called doc.pdf: OpenedDocument removes that name there before copying, which would delete
    // the source.
    const QString pdf = QDir(m_dir.path()).filePath(QStringLiteral("launch-bookmark.pdf"));
    {
        // The inner scope closes the file, so its bytes are on disk before it is copied.
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(PagesPdf(1, extra, "/Outlines 4 0 R"));
    }
    {
        OpenedDocument document(m_dir, pdf);
        ASSERT_TRUE(document.Ok());
        auto panel = Panel(document);
        QStringList questions;
        QTimer answer;
        // A modal question runs its own event loop, so the answer has to come from a timer started
        // before the click. A box that is not visible yet is left for the next tick, 10 ms later.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<KWB::QuestionMessageDialog*>(QApplication::activeModalWidget())) {
                if (!box->isVisible())
                    return;
                // The text is read before the key press, which may close the box.
                questions << box->GetMessageLabel()->text();
                KWB::DialogTest::PressOnBox(box, Qt::Key_Space);
            }
        });
        answer.start(10);
        Click(panel->GetTree(), Find(panel->GetTree(), QStringLiteral("Run")));
        QTest::qWait(500); // a program started would have run by now
        answer.stop();
        // Each tick that finds a visible box adds an entry, so exactly one means the question came
        // up and the first Space closed it.
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].contains(QLatin1String("/bin/sh"))) << questions[0].toStdString();
    }
    qputenv("PATH", oldPath);
    EXPECT_FALSE(QFileInfo::exists(ran)) << "Space started the program";
    EXPECT_FALSE(QFileInfo::exists(log)) << "something was handed to the desktop";
}

TEST_F(BookmarksTest, ExpandingAndCollapsingFlipTheCountsQpdfReadsAfterSaving)
{
    OpenedDocument document(m_dir, OutlinePdf());
    ASSERT_TRUE(document.Ok());
    auto panel = Panel(document);
    QTreeWidget* tree = panel->GetTree();
    EXPECT_FALSE(document.Pdf()->IsModified()) << "showing the tree writes nothing";
    tree->collapseItem(Find(tree, QStringLiteral("Second")));
    // Expanding a top-level item by hand only relabels; the command writes.
    tree->setCurrentItem(Find(tree, QStringLiteral("Link")));
    // Action 185 works on the current item, which was set without a click so that the URI action
    // of "Link" does not run.
    KWB::ActionManager::GetInstance()->GetAction(185)->trigger();
    EXPECT_TRUE(Find(tree, QStringLiteral("Link"))->isExpanded());
    // A highlight changes icons only: no title is rewritten.
    KWB::ActionManager::GetInstance()->GetAction(187)->setChecked(true);
    // Scrolling to "Named" opens "Second" again in the tree. The saved file must still say closed,
    // since such an expansion is not written to the document.
    Click(tree, Find(tree, QStringLiteral("Named")));
    KWB::ActionManager::GetInstance()->GetAction(187)->setChecked(false);
    const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
    KWB::Error error;
    document.Pdf()->SaveTo(saved, &error);
    ASSERT_TRUE(error.IsEmpty());
    const QJsonArray outlines =
        QpdfJson(saved, {QStringLiteral("outlines")}).value(QStringLiteral("outlines")).toArray();
    // Needed before the checks below: a missing entry reads as false and would pass as a closed
    // bookmark.
    ASSERT_EQ(outlines.size(), 3);
    // "Second" went from open to closed and "Link" from closed to open, so both directions of the
    // change are read back.
    EXPECT_FALSE(outlines.at(1).toObject().value(QStringLiteral("open")).toBool());
    EXPECT_TRUE(outlines.at(2).toObject().value(QStringLiteral("open")).toBool());
    const QJsonArray kids = outlines.at(1).toObject().value(QStringLiteral("kids")).toArray();
    EXPECT_EQ(kids.at(0).toObject().value(QStringLiteral("title")).toString(), QStringLiteral("Named"));
}

TEST_F(BookmarksTest, CommandsFollowTheSelectionAndTopLevelCollapseWritesClosedStates)
{
    OpenedDocument document(m_dir, OutlinePdf());
    ASSERT_TRUE(document.Ok());
    auto panel = Panel(document);
    QTreeWidget* tree = panel->GetTree();
    KWB::ActionManager* registry = KWB::ActionManager::GetInstance();
    KWB::Action* expandCurrent = registry->GetAction(185);
    KWB::Action* expandTop = registry->GetAction(186);
    KWB::Action* goTo = registry->GetAction(192);
    ASSERT_TRUE(expandCurrent && expandTop && goTo);
    Click(tree, Find(tree, QStringLiteral("Second")));
    // "Second" starts open, so the label offers the opposite step.
    EXPECT_EQ(expandCurrent->text(), QStringLiteral("Collapse Current Bookmark"));
    // A right click on empty space clears the selection.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(5, tree->viewport()->height() - 5));
    EXPECT_TRUE(tree->selectedItems().isEmpty());
    EXPECT_FALSE(goTo->isEnabled());
    // "Second" is still open, so this trigger collapses; afterwards the label offers to expand.
    expandTop->trigger();
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        EXPECT_FALSE(tree->topLevelItem(i)->isExpanded());
    EXPECT_EQ(tree->currentItem(), tree->topLevelItem(0));
    EXPECT_EQ(expandTop->text(), QStringLiteral("Expand Top Level Bookmark"));
    auto* second = dynamic_cast<KWB::PdfBookmarkItemView*>(Find(tree, QStringLiteral("Second")));
    ASSERT_NE(second, nullptr);
    // Asks the model instead of the tree item, whose expanded flag would say nothing about the
    // document.
    EXPECT_FALSE(second->GetModel()->IsOpen(nullptr)) << "the closed state is in the document";

    // Text sizes: Large floors base × 1.5.
    const QFont base = panel->GetBaseFont();
    registry->GetAction(191)->trigger();
    // The cast drops the fraction: a base of 9 points gives 13.5 and then 13.
    EXPECT_EQ(tree->font().pointSize(), int(base.pointSizeF() * 1.5));
    EXPECT_TRUE(registry->GetAction(191)->isChecked());
    EXPECT_FALSE(registry->GetAction(190)->isChecked());
    registry->GetAction(190)->trigger();
    // Returns to the base size itself, not to a size worked out from the enlarged font.
    EXPECT_EQ(tree->font().pointSize(), base.pointSize());
}

TEST_F(BookmarksTest, AddedBookmarkAppearsWithItsPage)
{
    OpenedDocument document(m_dir, OutlinePdf());
    ASSERT_TRUE(document.Ok());
    auto panel = Panel(document);
    QTreeWidget* tree = panel->GetTree();
    tree->clearSelection();
    // Set up before AddNewBookmark, which does not return until its dialog has been answered.
    KWB::DialogTest::ModalAnswer answer([](QWidget* modal) {
        auto* dialog = qobject_cast<AddNewBookmarkDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->GetUi()->lineEdit->setText(QStringLiteral("Added"));
        // Typed key by key so that the field's input check sees each character, which setText
        // would bypass: the 0 is refused and the 3 stays.
        QTest::keyClicks(dialog->GetUi()->lineEdit_2, QStringLiteral("03"));
        EXPECT_EQ(dialog->GetUi()->lineEdit_2->text(), QStringLiteral("3")) << "no leading 0";
        dialog->GetUi()->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    panel->AddNewBookmark();
    ASSERT_TRUE(answer.Answered());
    QTreeWidgetItem* added = Find(tree, QStringLiteral("Added"));
    ASSERT_NE(added, nullptr);
    QSignalSpy pages(panel.get(), &KWB::BookmarksWidget::BookmarkItemClicked);
    Click(tree, added);
    ASSERT_EQ(pages.count(), 1);
    // The page typed into the dialog comes back through the ordinary click path, so the new item
    // carries a working destination.
    EXPECT_EQ(pages.at(0).at(0).toUInt(), 3u);
}

TEST_F(BookmarksTest, HostileOutlinesShowInBoundedTime)
{
    struct Case {
        const char* name;
        QString fixture;
        int items;
    };
    // The fixtures are built here, before a timer starts. The deep outline has one item per level,
    // so its expected count equals the depth limit.
    const Case cases[] = {
        // C lists A (its grandparent, left out) and A's next sibling D.
        {"child leading back to its grandparent", CyclePdf(), 5},
        {"5,000 levels", DeepPdf(5000), KWB::PdfBookmarkItemView::MaxDepth},
        {"20,000 items", WidePdf(), 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedDocument document(m_dir, c.fixture, QStringLiteral("hostile.pdf"));
        ASSERT_TRUE(document.Ok());
        QElapsedTimer timer;
        // Started after the document is open: the time covers filling the panel and counting its
        // items, not loading the file.
        timer.start();
        auto panel = Panel(document);
        // The dump is built just on failure and cut to 400 characters, since 20,000 items would
        // flood the log.
        EXPECT_EQ(CountAll(panel->GetTree()), c.items) << QJsonDocument(TreeAsJson(nullptr, panel->GetTree()))
                                                              .toJson(QJsonDocument::Compact)
                                                              .left(400)
                                                              .toStdString();
        EXPECT_LT(timer.elapsed(), 120000) << "a watchdog, not a speed goal";
    }
}

} // namespace
} // namespace KWBTest
} // namespace Corvanta
