// The running folivex under Xvfb: started on a PDF it shows page 1 as
// pdftoppm draws it; zoomed by Control and the wheel, turned to page 2 and
// given a second document through Control+O; Control+Q ends it with status
// 0 and the engines' un-initialisation logged in order. Also: a text file,
// a damaged file (an error box, the window stays), the password on standard
// input, and an open empty pipe that does not hold start-up. Screenshots
// are kept for review in build/*/test-artefacts/folivex.
#include "kwb/PreviewPanel/PreviewPanelSupport.h"
#include "kwb/ScreenProbe.h"
#include "kwb/Shell/ShellFixtures.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

using namespace Corvanta;
using namespace Corvanta::KWBTest;

namespace {

// Three 4 x 3 inch pages by Ghostscript: text in the standard fonts and
// filled and stroked shapes in colour, different on each page.
QString SmallPagesPdf(const char* name, int pages)
{
    const QString path = QDir(FixtureDir()).filePath(QString::fromLatin1(name));
    if (QFileInfo::exists(path))
        return path;
    const QString ps = path + QStringLiteral(".ps");
    QFile file(ps);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("%!PS\n<< /PageSize [288 216] >> setpagedevice\n1 1 %1 {\n/n exch def\n"
                              "0.9 0.2 0.2 setrgbcolor 20 20 120 40 n 20 mul add rectfill\n"
                              "0.1 0.3 0.8 setrgbcolor 4 setlinewidth 160 30 100 70 rectstroke\n"
                              "0 0.6 0.2 setrgbcolor newpath 220 160 n 10 mul 0 360 arc fill\n"
                              "0 setgray /Helvetica findfont 24 scalefont setfont 20 170 moveto (Page ) show "
                              "n 3 string cvs show\n/Times-Roman findfont 14 scalefont setfont 20 130 moveto "
                              "(The quick brown fox) show\nshowpage\n} for\n")
                   .arg(pages)
                   .toLatin1());
    file.close();
    const QString temp = path + QStringLiteral(".part");
    QByteArray output;
    if (!PdfFromPostScript(ps, temp, {}, &output)) {
        ADD_FAILURE() << output.toStdString();
        return QString();
    }
    QFile::rename(temp, path);
    return path;
}

const char kScript[] = R"SH(
set -u
HOME_DIR="$1"; OUT="$2"; CASE="$3"; FILE="$4"; SECOND="${5:-}"
export HOME="$HOME_DIR"
# The screen once it has settled: after the pause, shots a second apart
# until two agree (a loaded machine draws slowly), a minute at most.
shot() {
  sleep "${2:-1.5}"; import -window root "$OUT/$1.png"
  for i in $(seq 1 60); do
    sleep 1; import -window root "$OUT/$1.next.png"
    if compare -metric AE "$OUT/$1.png" "$OUT/$1.next.png" null: 2>/dev/null; then break; fi
    mv "$OUT/$1.next.png" "$OUT/$1.png"
  done
  rm -f "$OUT/$1.next.png"
}
# The bounds only keep a broken build from hanging: five minutes, or until
# the program has ended.
wait_window() {
  for i in $(seq 1 3000); do
    W=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$W" ]; then echo "$W"; return 0; fi
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# A shown window of the program that is not one of the windows in $1.
wait_new_window() {
  printf '%s\n' "$1" | grep -v '^$' > "$OUT/windows-before"
  for i in $(seq 1 3000); do
    N=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | grep -vxFf "$OUT/windows-before" | head -1)
    if [ -n "$N" ]; then echo "$N"; return 0; fi
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Until the main view has drawn page 1: the window shows before its page
# does, and a loaded machine can keep it empty for longer than the shots
# take to agree. Five minutes at most, or until the program has ended.
LOG="$HOME_DIR/.Corvanta Software/KWB/1.0/Main.log"
wait_page1() {
  for i in $(seq 1 3000); do
    awk '/Renderer started for page 1 from Main view/ { m = 1 }
         m && /Emit that rendering of page 1 is finished/ { found = 1; exit }
         END { exit !found }' "$LOG" 2>/dev/null && return 0
    kill -0 "$PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
finish() {
  for i in $(seq 1 3000); do kill -0 "$PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$PID" 2>/dev/null; then kill "$PID"; echo timeout > "$OUT/exit"; return; fi
  wait "$PID"; echo $? > "$OUT/exit"
}
geometry() { xdotool getwindowgeometry --shell "$1" > "$OUT/geometry"; }
# Without a window manager the focus is given back by hand.
k() { xdotool windowfocus --sync "$W" 2>/dev/null; xdotool key "$@"; }
# The server answers before the program starts (a loaded machine may be
# slow to bring it up).
for i in $(seq 1 3000); do xdotool getdisplaygeometry > /dev/null 2>&1 && break; sleep 0.1; done
case "$CASE" in
tour)
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') || { kill $PID; exit 0; }
  geometry "$W"; wait_page1; sleep 2
  # A key hides the hint bubbles.
  k shift; shot page1
  eval "$(cat "$OUT/geometry")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) keydown ctrl click 4 keyup ctrl
  shot zoom125
  k ctrl+Right; shot page2
  xdotool click 5; k Next; shot pagedown
  BEFORE=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null)
  k ctrl+o; D=$(wait_new_window "$BEFORE") && xdotool windowfocus --sync "$D" 2>/dev/null
  sleep 1; xdotool type --delay 10 "$SECOND"; xdotool key Return
  sleep 2; k shift; shot second
  k ctrl+Tab; shot back
  # The program's entries of its temporary folder, before and after the end.
  KWBTMP="/var/tmp/Corvanta Software ($(id -un))/KWB/1.0"
  echo "$PID" > "$OUT/pid"; ls -A "$KWBTMP" > "$OUT/temp-during" 2>/dev/null
  k ctrl+q; finish
  ls -A "$KWBTMP" > "$OUT/temp-after" 2>/dev/null ;;
show)
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') && geometry "$W"
  wait_page1; sleep 2; k shift; shot page1
  k ctrl+q; finish ;;
dock)
  # The preview dock: thumbnails as it opens, then the bookmarks and the
  # attachments tab (the tab strip runs down the window's left edge).
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') || { kill $PID; exit 0; }
  geometry "$W"; wait_page1; sleep 2; k shift; shot thumbnails
  xdotool mousemove --window "$W" 22 222 click 1; shot bookmarks
  xdotool mousemove --window "$W" 22 286 click 1; shot attachments
  k ctrl+q; finish ;;
actions)
  # Each bookmark clicked in turn, the launch question answered with
  # Return (its default is No), then the attachment double-clicked and a
  # thumbnail clicked; the program must still run after each. Freed memory
  # is filled, so that a use after free shows in the release build too. The
  # recording xdg-open of $SECOND comes first on the PATH.
  PATH="$SECOND:$PATH" MALLOC_PERTURB_=165 "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') || { kill $PID; exit 0; }
  geometry "$W"; wait_page1; sleep 2; k shift
  alive() { kill -0 "$PID" 2>/dev/null && echo "$1" >> "$OUT/alive"; }
  xdotool mousemove --window "$W" 22 222 click 1; shot bookmarks
  for row in 0 1 2; do
    xdotool mousemove --window "$W" 150 $((BOOKMARK_TOP + row * BOOKMARK_ROW)) click 1; shot "bookmark$row"
    alive "bookmark$row"
  done
  BEFORE=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null)
  xdotool mousemove --window "$W" 150 $((BOOKMARK_TOP + 3 * BOOKMARK_ROW)) click 1
  # Escape answers No (Return and Space on a question just shown do not).
  Q=$(wait_new_window "$BEFORE") && { echo asked > "$OUT/dialog"; shot question 1; xdotool windowfocus --sync "$Q"; xdotool key Escape; }
  sleep 1; alive bookmark3
  xdotool mousemove --window "$W" 150 $((BOOKMARK_TOP + 4 * BOOKMARK_ROW)) click 1; shot bookmark4
  alive bookmark4
  # Back to the first document, then its attachment.
  k ctrl+Tab; sleep 1
  xdotool mousemove --window "$W" 22 286 click 1; shot attachments
  xdotool mousemove --window "$W" 110 "$ATTACHMENT_Y" click --repeat 2 --delay 80 1; shot attachment
  alive attachment
  k ctrl+Tab; sleep 1
  xdotool mousemove --window "$W" 22 158 click 1; shot thumbnails
  xdotool mousemove --window "$W" 200 "$THUMBNAIL_Y" click 1; shot thumbnail
  alive thumbnail
  # The attached document's tab asks whether to save it: No (from Cancel,
  # the focused button, one back).
  BEFORE=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null)
  k ctrl+q
  S=$(wait_new_window "$BEFORE") && { xdotool windowfocus --sync "$S"; xdotool key shift+Tab space; }
  finish ;;
damaged)
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ')
  E=$(wait_new_window "$W")
  shot error 1
  [ -n "$E" ] && { echo shown > "$OUT/dialog"; xdotool windowfocus --sync "$E"; xdotool key Return; }
  sleep 1; k ctrl+q; finish ;;
settings)
  # A box over the window at start: answered, then the page is looked at.
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') && geometry "$W"
  E=$(wait_new_window "$W")
  shot box 1
  [ -n "$E" ] && { echo shown > "$OUT/dialog"; xdotool windowfocus --sync "$E"; xdotool key Return; }
  wait_page1; sleep 2; k shift; shot page1
  k ctrl+q; finish ;;
stdin)
  printf 'secret\n' | "$FOLIVEX" "$FILE" > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window '^Folivex ') && geometry "$W"
  wait_page1; sleep 2; k shift; shot page1
  xdotool search --onlyvisible --name '^Password$' > /dev/null 2>&1 && echo asked > "$OUT/dialog"
  k ctrl+q; finish ;;
openpipe)
  # Standard input stays open and empty, as when another program starts it.
  mkfifo "$OUT/in"; sleep 60 > "$OUT/in" & SLEEPER=$!
  "$FOLIVEX" "$FILE" < "$OUT/in" > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  D=$(wait_window '^Password$') && echo asked > "$OUT/dialog"
  shot password 1
  [ -n "${D:-}" ] && { xdotool windowfocus --sync "$D"; xdotool type --delay 20 secret; xdotool key Return; }
  W=$(wait_window '^Folivex ') && geometry "$W"
  wait_page1; sleep 2; k shift; shot page1
  k ctrl+q; finish; kill "$SLEEPER" ;;
esac
)SH";

struct ProgramRun {
    QString exit, log, out;
    bool dialog = false;
    QRect window;
    QImage Shot(const char* name) const
    {
        return QImage(QDir(out).filePath(QStringLiteral("%1.png").arg(QLatin1String(name))));
    }
};

// The view's dark background, rgb(51, 51, 51).
bool Background(QRgb c)
{
    return qRed(c) == 51 && qGreen(c) == 51 && qBlue(c) == 51;
}

// The page shown: through the window's centre column, the first long run
// of rows that are not the view's background below the tool bars; then,
// through that run's middle row, the columns that are not background.
QRect PageRect(const QImage& screen, const QRect& window, int fromTop = 120)
{
    if (screen.isNull() || window.isEmpty())
        return QRect();
    const int x = window.center().x();
    const int bottom = std::min(window.bottom(), screen.height() - 1) - 40;
    int first = -1, last = -1;
    for (int y = window.top() + fromTop; y <= bottom; ++y) {
        const bool page = !Background(screen.pixel(x, y));
        if (page && first < 0)
            first = y;
        if (!page && first >= 0) {
            if (y - first > 40)
                break;
            first = -1; // a label or a frame line, not a page
        }
        if (page)
            last = y;
    }
    if (first < 0 || last - first < 40)
        return QRect();
    const int y = (first + last) / 2;
    int left = x, right = x;
    while (left > window.left() && !Background(screen.pixel(left - 1, y)))
        --left;
    while (right < std::min(window.right(), screen.width() - 1) && !Background(screen.pixel(right + 1, y)))
        ++right;
    return QRect(QPoint(left, first), QPoint(right, last));
}

bool AgreesWithPdftoppm(const QImage& screen, const QRect& page, const QString& pdf, int n, std::string& why)
{
    TestSupport::Image reference;
    if (!Pdftoppm(pdf, n, 0, reference, page.size())) {
        why = "pdftoppm failed";
        return false;
    }
    // Text edges at 96 dpi differ a little between the two renderers:
    // 2 % of the pixels, no region over 0.5 % of the page.
    const TestSupport::Comparison c =
        TestSupport::CompareImages(ToTestImage(screen.copy(page)), reference, 48, 0.02, 0.005);
    why = c.Describe();
    return c.agrees;
}

// The view's area on the screen: the rows and columns, left of the page
// `page`, where the view's background shows.
QRect ViewportRect(const QImage& screen, const QRect& window, const QRect& page)
{
    const int x = std::max(window.left() + 1, page.left() - 8);
    int top = -1, bottom = -1;
    for (int y = window.top(); y <= std::min(window.bottom(), screen.height() - 1); ++y)
        if (Background(screen.pixel(x, y))) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    if (top < 0)
        return QRect();
    return QRect(QPoint(page.left(), top), QPoint(page.right(), bottom));
}

// The pieces of pages in sight through the view's centre column: runs of
// rows that are not background, each with whether the view's top or bottom
// edge cuts it.
struct Piece {
    QRect rect;
    bool cutAtTop = false, cutAtBottom = false;
};
std::vector<Piece> PagePieces(const QImage& screen, const QRect& viewport)
{
    std::vector<Piece> pieces;
    const int x = viewport.center().x();
    int first = -1;
    for (int y = viewport.top(); y <= viewport.bottom() + 1; ++y) {
        const bool page = y <= viewport.bottom() && !Background(screen.pixel(x, y));
        if (page && first < 0)
            first = y;
        if (!page && first >= 0) {
            if (y - first > 20)
                pieces.push_back({QRect(viewport.left(), first, viewport.width(), y - first), first == viewport.top(),
                                  y - 1 == viewport.bottom()});
            first = -1;
        }
    }
    return pieces;
}

TestSupport::Image Rows(const TestSupport::Image& image, unsigned from, unsigned count)
{
    TestSupport::Image part = image;
    part.height = count;
    part.pixels.assign(image.pixels.begin() + std::size_t(from) * image.width * image.channels,
                       image.pixels.begin() + std::size_t(from + count) * image.width * image.channels);
    return part;
}

// Which page of `pdf` (pages 1 to `pages`, drawn `full` in size) the piece
// shows, as pdftoppm draws that part of it; 0 when none agrees.
int PageOfPiece(const QImage& screen, const Piece& piece, const QSize& full, const QString& pdf, int pages,
                std::string& why)
{
    const unsigned height = unsigned(piece.rect.height());
    if (height > unsigned(full.height()) + 2)
        return 0;
    const unsigned count = std::min(height, unsigned(full.height()));
    const TestSupport::Image shown = Rows(ToTestImage(screen.copy(piece.rect)), 0, count);
    for (int n = 1; n <= pages; ++n) {
        TestSupport::Image reference;
        if (!Pdftoppm(pdf, n, 0, reference, full))
            continue;
        // Where a cut page starts is rounded to whole pixels: the part may
        // lie a pixel or two off the reference's rows.
        const int exact = piece.cutAtTop ? full.height() - int(count) : 0;
        for (int shift : {0, -1, 1, -2, 2}) {
            const int from = exact + shift;
            if (from < 0 || from + int(count) > full.height())
                continue;
            // The bounds of a whole page's comparison, the largest region in
            // pixels of the whole page (an edge outline of a shape is one
            // region however little of the page is in sight).
            const TestSupport::Comparison c = TestSupport::CompareImages(shown, Rows(reference, unsigned(from), count),
                                                                         48, 0.02, 0.005 * full.height() / count);
            if (shift == 0)
                why += "page " + std::to_string(n) + ": " + c.Describe() + "; ";
            if (c.agrees)
                return n;
        }
    }
    return 0;
}

class FolivexUnderXvfb : public DocumentTest {
protected:
    void SetUp() override
    {
#if defined(FOLIVEX_PATH)
        for (const char* program : {"xvfb-run", "xdotool", "import", "pdftoppm"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
#else
        GTEST_SKIP() << "folivex not built";
#endif
    }

    // `prepare` gets the fresh home folder before the program starts.
    ProgramRun Start(const char* name, const char* scenario, const QString& file, const QString& second = QString(),
                     const std::function<void(const QString&)>& prepare = nullptr)
    {
        ProgramRun run;
#if defined(FOLIVEX_PATH)
        m_out.reset(new QTemporaryDir);
        m_home.reset(new QTemporaryDir);
        const QTemporaryDir& home = *m_home;
        if (prepare)
            prepare(home.path());
        run.out = m_out->path();
        const QString script = QDir(run.out).filePath(QStringLiteral("run.sh"));
        QFile scriptFile(script);
        scriptFile.open(QIODevice::WriteOnly);
        scriptFile.write(kScript);
        scriptFile.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("CORVANTA_USER_DATA_DIR"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("FOLIVEX"), QStringLiteral(FOLIVEX_PATH));
        for (auto at = m_environment.constBegin(); at != m_environment.constEnd(); ++at)
            environment.insert(at.key(), at.value());
        // Qt and fontconfig keep caches to the end of the process.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xvfb-run"),
                      KWB::UiTest::XvfbRunArguments(QStringLiteral("-screen 0 1600x1200x24 -dpi 96")) +
                          KWB::UiTest::SessionBusCommand() +
                          QStringList{QStringLiteral("bash"), script, home.path(), run.out,
                                      QString::fromLatin1(scenario), file, second});
        EXPECT_TRUE(process.waitForFinished(900000)) << name;
        auto read = [&](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        };
        run.exit = read(QDir(run.out).filePath(QStringLiteral("exit")));
        run.dialog = QFile::exists(QDir(run.out).filePath(QStringLiteral("dialog")));
        run.log = read(QDir(home.path()).filePath(QStringLiteral(".Corvanta Software/KWB/1.0/Main.log")));
        QMap<QString, int> geometry;
        for (const QString& line : read(QDir(run.out).filePath(QStringLiteral("geometry"))).split('\n')) {
            const QStringList kv = line.split('=');
            if (kv.size() == 2)
                geometry.insert(kv[0], kv[1].toInt());
        }
        run.window = QRect(geometry.value("X"), geometry.value("Y"), geometry.value("WIDTH"), geometry.value("HEIGHT"));
        const QString keep = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/folivex");
        QDir().mkpath(keep);
        for (const QString& shot : QDir(run.out).entryList({QStringLiteral("*.png")})) {
            const QString to = QStringLiteral("%1/%2-%3").arg(keep, QLatin1String(name), shot);
            QFile::remove(to);
            QFile::copy(QDir(run.out).filePath(shot), to);
        }
        if (run.exit != QLatin1String("0"))
            ADD_FAILURE() << name << ": " << read(QDir(run.out).filePath(QStringLiteral("stderr"))).toStdString();
#else
        (void)name, (void)scenario, (void)file, (void)second, (void)prepare;
#endif
        return run;
    }
    // The user data folder of the last run.
    QString UserData() const
    {
        return m_home ? QDir(m_home->path()).filePath(QStringLiteral(".Corvanta Software/KWB/1.0")) : QString();
    }
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_home;
    // Added to the script's environment.
    QMap<QString, QString> m_environment;
};

TEST_F(FolivexUnderXvfb, ShowsZoomsTurnsOpensASecondAndQuits)
{
    const QString three = SmallPagesPdf("small3.pdf", 3);
    const QString other = SmallPagesPdf("small2.pdf", 2);
    if (three.isEmpty())
        GTEST_SKIP() << "gs missing";
    QTemporaryDir files;
    const QString first = QDir(files.path()).filePath(QStringLiteral("three.pdf"));
    const QString second = QDir(files.path()).filePath(QStringLiteral("second.pdf"));
    QFile::copy(three, first);
    QFile::copy(other, second);
    const ProgramRun run = Start("tour", "tour", first, second);
    ASSERT_FALSE(run.window.isEmpty()) << "no main window";

    std::string why;
    const QImage page1 = run.Shot("page1");
    const QRect r1 = PageRect(page1, run.window);
    ASSERT_FALSE(r1.isEmpty());
    EXPECT_TRUE(AgreesWithPdftoppm(page1, r1, first, 1, why)) << why;

    const QImage zoomed = run.Shot("zoom125");
    const QRect r2 = PageRect(zoomed, run.window);
    EXPECT_NEAR(double(r2.width()) / r1.width(), 1.25, 0.01);

    const QImage page2 = run.Shot("page2");
    const QRect r3 = PageRect(page2, run.window);
    ASSERT_FALSE(r3.isEmpty());
    EXPECT_NEAR(r3.width(), r2.width(), 2);
    // Page 2 at the zoom of 125 %.
    EXPECT_TRUE(AgreesWithPdftoppm(page2, r3, first, 2, why)) << why;
    const QImage secondShot = run.Shot("second");
    const QRect r4 = PageRect(secondShot, run.window);
    ASSERT_FALSE(r4.isEmpty());
    EXPECT_TRUE(AgreesWithPdftoppm(secondShot, r4, second, 1, why)) << "second document: " << why;
    // Back on the first document, as it was left.
    const QImage back = run.Shot("back");
    const QImage left = run.Shot("pagedown");
    const QRect view(run.window.left() + 60, run.window.top() + 160, run.window.width() - 80,
                     run.window.height() - 220);
    EXPECT_EQ(back.copy(view), left.copy(view)) << "the first document's view as it was";

    // After the wheel and Page Down the view shows the end of one page and
    // the next: each part agrees with pdftoppm's render of that part.
    const QRect scrolled = ViewportRect(left, run.window, r3);
    ASSERT_FALSE(scrolled.isEmpty());
    const std::vector<Piece> pieces = PagePieces(left, scrolled);
    ASSERT_GE(pieces.size(), 2u);
    int previous = 0;
    for (const Piece& piece : pieces) {
        std::string tried;
        const int n = PageOfPiece(left, piece, r3.size(), first, 3, tried);
        EXPECT_GT(n, 0) << "piece at y " << piece.rect.top() << " of height " << piece.rect.height() << ": " << tried;
        if (previous) {
            EXPECT_EQ(n, previous + 1) << "pages follow each other";
        }
        previous = n;
    }
    EXPECT_TRUE(pieces.front().cutAtTop) << "Page Down scrolls part of a page out of sight";

    // The temporary folder keeps nothing of the ended process.
    const auto entriesOf = [&](const char* list) {
        QFile file(QDir(run.out).filePath(QLatin1String(list)));
        QStringList mine;
        if (!file.open(QIODevice::ReadOnly))
            return mine;
        QFile pidFile(QDir(run.out).filePath(QStringLiteral("pid")));
        pidFile.open(QIODevice::ReadOnly);
        const QString prefix = QStringLiteral("kwb%1").arg(QString::fromLatin1(pidFile.readAll()).trimmed().toUInt(), 8,
                                                           16, QLatin1Char('0'));
        for (const QString& entry : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            if (entry.startsWith(prefix, Qt::CaseInsensitive))
                mine << entry;
        return mine;
    };
    ASSERT_TRUE(QFile::exists(QDir(run.out).filePath(QStringLiteral("temp-after"))));
    EXPECT_TRUE(entriesOf("temp-after").isEmpty()) << entriesOf("temp-after").join(' ').toStdString();

    EXPECT_EQ(run.exit, QStringLiteral("0"));
    int at = 0;
    for (const char* line :
         {"PCR Uninitialization is started!", "PCR Uninitialization is finished!", "VUD Uninitialization is started!",
          "VUD Uninitialization is finished!", "DOD Uninitialization is started!", "DOD Uninitialization is finished!",
          "TDL Uninitialization is started!", "TDL Uninitialization is finished!", "KWB::UnInitFileSystem is started!",
          "KWB::UnInitFileSystem is finished!"}) {
        const int found = run.log.indexOf(QLatin1String(line), at);
        EXPECT_GE(found, 0) << line;
        at = std::max(at, found);
    }
    EXPECT_TRUE(run.log.contains(QLatin1String("second.pdf")));
}

// The preview dock of the running program, for review by eye: the
// thumbnails, the bookmark tree and the attachments table of a document that
// has all three (kept in test-artefacts/folivex as dock-*.png). Each tab
// shows a panel of its own.
TEST_F(FolivexUnderXvfb, PreviewDockShowsThumbnailsBookmarksAndAttachments)
{
    if (!HasProgram("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    QTemporaryDir files;
    const QString ps = QDir(files.path()).filePath(QStringLiteral("dock.ps"));
    {
        QFile file(ps);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%!PS\n/Helvetica findfont 30 scalefont setfont\n"
                   "[/Title (Introduction) /Page 1 /OUT pdfmark\n"
                   "[/Title (Chapters) /Count 2 /Page 2 /OUT pdfmark\n"
                   "[/Title (First chapter) /Page 2 /OUT pdfmark\n"
                   "[/Title (Second chapter) /Page 3 /OUT pdfmark\n"
                   "[/Title (Appendix) /Page 3 /OUT pdfmark\n"
                   "1 1 3 { /n exch def 0.2 0.4 0.8 setrgbcolor 72 500 300 150 rectfill 0 setgray\n"
                   "72 700 moveto (Dock page ) show n 3 string cvs show showpage } for\n");
    }
    const QString plain = QDir(files.path()).filePath(QStringLiteral("plain.pdf"));
    const QString notes = QDir(files.path()).filePath(QStringLiteral("notes.txt"));
    {
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("An attached note.\n");
    }
    const QString pdf = QDir(files.path()).filePath(QStringLiteral("dock.pdf"));
    QByteArray output;
    if (!PdfFromPostScript(ps, plain, {}, &output))
        GTEST_SKIP() << "gs missing: " << output.toStdString();
    ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"),
                           {plain, QStringLiteral("--add-attachment"), notes, QStringLiteral("--"), pdf}, &output))
        << output.toStdString();

    const ProgramRun run = Start("dock", "dock", pdf);
    ASSERT_FALSE(run.window.isEmpty()) << "no main window";
    EXPECT_EQ(run.exit, QStringLiteral("0"));
    // The dock's part of the window, below the tool bar.
    const QRect dock(run.window.left(), run.window.top() + 120, 360, 560);
    const QImage thumbnails = run.Shot("thumbnails"), bookmarks = run.Shot("bookmarks"),
                 attachments = run.Shot("attachments");
    ASSERT_FALSE(thumbnails.isNull());
    ASSERT_FALSE(bookmarks.isNull());
    ASSERT_FALSE(attachments.isNull());
    EXPECT_NE(thumbnails.copy(dock), bookmarks.copy(dock)) << "the bookmarks tab shows another panel";
    EXPECT_NE(bookmarks.copy(dock), attachments.copy(dock)) << "the attachments tab shows another panel";
    EXPECT_NE(thumbnails.copy(dock), attachments.copy(dock));
}

// Every click that runs what a document asks for, in the running program:
// bookmarks of each kind of action (a go-to to page 3, a named
// destination, a web address, a launch answered No, a go-to into another
// PDF beside the document, which opens it in a tab), the attached PDF
// double-clicked (it opens in a tab) and a thumbnail clicked after the tabs
// changed. The program runs on after each (freed memory is filled, so that
// a use after free ends it in the release build too), the address reaches
// the recording opener, the launch question is asked and nothing is
// started, and Control+Q ends it with status 0. The bookmark whose action
// opened a document used its freed tree item after the click: the program
// ended.
TEST_F(FolivexUnderXvfb, ClicksThatOpenDocumentsOrRunActionsLeaveTheProgramRunning)
{
    if (!HasProgram("qpdf"))
        GTEST_SKIP() << "qpdf missing";
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QDir dir(files.path());
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString urls = dir.filePath(QStringLiteral("urls.log"));
    const QString launched = dir.filePath(QStringLiteral("launched.log"));
    const auto writeProgram = [&](const QString& path, const QString& log) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + log.toUtf8() + "'\n");
        file.close();
        ASSERT_TRUE(
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    };
    writeProgram(QDir(bin).filePath(QStringLiteral("xdg-open")), urls);
    const QString launcher = dir.filePath(QStringLiteral("record-launch"));
    writeProgram(launcher, launched);

    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return dir.filePath(name);
    };
    write(QStringLiteral("real.pdf"), PagesPdf(1, {}, std::string()));
    const QString attached = write(QStringLiteral("attached.pdf"), PagesPdf(2, {}, std::string()));
    // Pages 3 to 5; the outline 6, its items 7 to 11, the named
    // destinations 12.
    const std::vector<std::string> extra = {
        "<< /Type /Outlines /First 7 0 R /Last 11 0 R /Count 5 >>",
        "<< /Title (Go to page three) /Parent 6 0 R /Next 8 0 R /A << /S /GoTo /D [5 0 R /Fit] >> >>",
        "<< /Title (Named chapter) /Parent 6 0 R /Prev 7 0 R /Next 9 0 R /A << /S /GoTo /D (chap2) >> >>",
        "<< /Title (Web page) /Parent 6 0 R /Prev 8 0 R /Next 10 0 R "
        "/A << /S /URI /URI (https://example.org/from-a-bookmark) >> >>",
        "<< /Title (Run a program) /Parent 6 0 R /Prev 9 0 R /Next 11 0 R /A << /S /Launch /F (" +
            launcher.toStdString() + ") >> >>",
        "<< /Title (Other document) /Parent 6 0 R /Prev 10 0 R /A << /S /GoToR /F (real.pdf) /D [0 /Fit] >> >>",
        "<< /Names [(chap2) [4 0 R /Fit]] >>",
    };
    const QString plain =
        write(QStringLiteral("plain.pdf"), PagesPdf(3, extra, "/Outlines 6 0 R /Names << /Dests 12 0 R >>"));
    const QString pdf = dir.filePath(QStringLiteral("actions.pdf"));
    QByteArray output;
    ASSERT_TRUE(RunProgram(QStringLiteral("qpdf"),
                           {plain, QStringLiteral("--add-attachment"), attached, QStringLiteral("--"), pdf}, &output))
        << output.toStdString();

    // Where the rows are in the window (1600 x 1200 screen, 96 dpi): the
    // dock's tree and table below its tab's title, the first thumbnail.
    m_environment.insert(QStringLiteral("BOOKMARK_TOP"), QStringLiteral("253"));
    m_environment.insert(QStringLiteral("BOOKMARK_ROW"), QStringLiteral("23"));
    m_environment.insert(QStringLiteral("ATTACHMENT_Y"), QStringLiteral("281"));
    // Page 2's thumbnail, below page 1's.
    m_environment.insert(QStringLiteral("THUMBNAIL_Y"), QStringLiteral("530"));
    const ProgramRun run = Start("actions", "actions", pdf, bin);
    ASSERT_FALSE(run.window.isEmpty()) << "no main window";
    QFile alive(QDir(run.out).filePath(QStringLiteral("alive")));
    ASSERT_TRUE(alive.open(QIODevice::ReadOnly)) << "the program ended at the first click";
    EXPECT_EQ(QString::fromUtf8(alive.readAll()).split('\n', Qt::SkipEmptyParts).join(' ').toStdString(),
              "bookmark0 bookmark1 bookmark2 bookmark3 bookmark4 attachment thumbnail")
        << "the program ran on after each click";
    EXPECT_EQ(run.exit.toStdString(), "0");
    QFile stderrFile(QDir(run.out).filePath(QStringLiteral("stderr")));
    ASSERT_TRUE(stderrFile.open(QIODevice::ReadOnly));
    const QByteArray errors = stderrFile.readAll();
    EXPECT_FALSE(errors.contains("AddressSanitizer") || errors.contains("runtime error")) << errors.toStdString();

    QFile urlLog(urls);
    ASSERT_TRUE(urlLog.open(QIODevice::ReadOnly)) << "no address reached the opener";
    EXPECT_EQ(urlLog.readAll(), QByteArray("https://example.org/from-a-bookmark\n"));
    EXPECT_TRUE(run.dialog) << "the launch was asked about";
    EXPECT_FALSE(QFileInfo::exists(launched)) << "No started the program";
    EXPECT_TRUE(run.log.contains(QLatin1String("real.pdf"))) << "the other document was opened";
}

TEST_F(FolivexUnderXvfb, ATextFileADamagedFileAndThePasswordOnStandardInput)
{
    const ProgramRun text = Start("notes", "show", TextFile("utf8"));
    EXPECT_EQ(text.exit, QStringLiteral("0"));
    EXPECT_FALSE(PageRect(text.Shot("page1"), text.window).isEmpty()) << "the text's first page is shown";

    const ProgramRun bad =
        Start("damaged", "damaged", WriteFixture(QStringLiteral("damaged.pdf"), "%PDF-1.4\nnot a PDF body\n"));
    EXPECT_TRUE(bad.dialog) << "an error box";
    EXPECT_EQ(bad.exit, QStringLiteral("0"));

    const QString locked = EncryptedPdf("aes128");
    if (locked.isEmpty())
        GTEST_SKIP() << "qpdf missing";
    const ProgramRun piped = Start("stdin", "stdin", locked);
    EXPECT_FALSE(piped.dialog) << "the password came on standard input";
    EXPECT_FALSE(PageRect(piped.Shot("page1"), piped.window).isEmpty());
    EXPECT_EQ(piped.exit, QStringLiteral("0"));
    EXPECT_FALSE(piped.log.contains(QLatin1String("secret"))) << "no log line holds the password";

    const ProgramRun waiting = Start("openpipe", "openpipe", locked);
    EXPECT_TRUE(waiting.dialog) << "an open empty pipe does not hold start-up: the dialog asks";
    EXPECT_EQ(waiting.exit, QStringLiteral("0"));
}

// A user's own conversion settings file that cannot be read does not lock
// the user out: it is kept aside as NAME.damaged, the log says where, one
// box says so, and the program starts on the installed defaults and shows
// the document.
TEST_F(FolivexUnderXvfb, ADamagedSettingsFileOfTheUserIsSetAsideAndTheProgramStarts)
{
    const QString pdf = SmallPagesPdf("small2.pdf", 2);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    struct Case {
        const char* name;
        QByteArray content;
    };
    const Case cases[] = {
        {"settings-garbage", QByteArray("\x01\x02 not a settings file \xff\xfe", 26)},
        {"settings-truncated", QByteArray("<?xml version=\"1.0\"?>\n<VUD><Options><Name>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = Start(c.name, "settings", pdf, QString(), [&](const QString& home) {
            const QString dir = QDir(home).filePath(QStringLiteral(".Corvanta Software/KWB/1.0"));
            QDir().mkpath(dir);
            QFile file(QDir(dir).filePath(QStringLiteral("Options.VUD.vuzo")));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        });
        EXPECT_EQ(run.exit, QStringLiteral("0"));
        EXPECT_TRUE(run.dialog) << "one box tells the user";
        EXPECT_FALSE(PageRect(run.Shot("page1"), run.window).isEmpty()) << "the document is shown";
        const QStringList aside =
            QDir(UserData()).entryList({QStringLiteral("Options.VUD.vuzo.damaged*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << QDir(UserData()).entryList().join(' ').toStdString();
        QFile kept(QDir(UserData()).filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), c.content) << "the damaged file is kept as it was";
        EXPECT_TRUE(run.log.contains(aside.front())) << "the log says where it went";
        EXPECT_FALSE(run.log.contains(QLatin1String("reinstall")));
    }
}

// Opening a document of 400 pages, none with a form field that fails,
// writes no line of the form fields' insertion into the log.
TEST_F(FolivexUnderXvfb, OpeningFourHundredPagesWritesNoFormFieldLines)
{
    const QString pdf = SmallPagesPdf("small400.pdf", 400);
    if (pdf.isEmpty()) {
        GTEST_SKIP() << "gs missing";
    }
    const ProgramRun run = Start("pages400", "show", pdf);
    EXPECT_EQ(run.exit, QStringLiteral("0"));
    ASSERT_TRUE(run.log.contains(QLatin1String("TDL Initialization is finished"))) << "the log was written";
    int formLines = 0;
    for (const QString& line : run.log.split(QLatin1Char('\n')))
        formLines += line.contains(QLatin1String("mainformfieldscontroler"), Qt::CaseInsensitive);
    EXPECT_EQ(formLines, 0);
}

} // namespace
