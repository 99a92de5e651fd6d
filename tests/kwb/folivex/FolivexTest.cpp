// The first folivex: offscreen, the window's page agrees with pdftoppm and
// refused files end in the error box; under Xvfb the real program opens a
// PDF, a text file, a damaged file and a protected one (password on
// standard input, or typed into the password dialog), writes its log, and
// ends with status 0 when its window is closed.
#include "kwb/Dialogs/DialogTestSupport.h"
#include "kwb/Widgets/KitScale.h"
#include "kwb/Wrappers/DocumentSupport.h"

#include "KWB/FirstPageController.h"
#include "KWB/Util/UIScale.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

using namespace Corvanta;
using namespace Corvanta::KWB;
using namespace Corvanta::KWBTest;

namespace {

TEST_F(DocumentTest, FirstPageWindowShowsThePageAsPdftoppmDoes)
{
    const QString path = LetterA4Pdf();
    if (path.isEmpty() || !HasProgram("pdftoppm"))
        GTEST_SKIP() << "gs or pdftoppm missing";
    KitTest::ScopedScale scale(1.0);
    FirstPageController controller;
    ASSERT_TRUE(controller.Open(path, QString()));
    FirstPageWindow* window = controller.GetWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("lettera4.pdf"));
    EXPECT_TRUE(window->isVisible());
    const QImage page = window->GetPageLabel()->grab().toImage();
    const double dpi = FirstPageController::PageViewResolution();
    EXPECT_EQ(page.width(), int(std::ceil(612 * dpi / 72 - 1e-6)));
    TestSupport::Image reference;
    ASSERT_TRUE(Pdftoppm(path, 1, 0, reference, page.size()));
    const TestSupport::Comparison c = TestSupport::CompareImages(ToTestImage(page), reference);
    EXPECT_TRUE(c.agrees) << c.Describe();
    DialogTest::GrabAndKeep(window, QStringLiteral("folivex-first-page"));
}

TEST_F(DocumentTest, FirstPageControllerShowsErrorsAndEndsQuietlyOnCancel)
{
    const QString unknown = WriteFixture(QStringLiteral("notes.doc"), "not a document we open");
    const QString bad = WriteFixture(QStringLiteral("bad.pdf"), "%PDF-1.4\nthis is not a PDF body\n");
    KitTest::ScopedScale scale(1.0);
    for (const QString& path : {unknown, bad}) {
        FirstPageController controller;
        QString text;
        DialogTest::ModalAnswer answer([&](QWidget* dialog) {
            text = dialog->windowTitle();
            DialogTest::GrabAndKeep(dialog, QStringLiteral("folivex-error-%1").arg(QFileInfo(path).baseName()));
            dialog->close();
        });
        EXPECT_FALSE(controller.Open(path, QString()));
        EXPECT_TRUE(answer.Answered()) << path.toStdString();
        EXPECT_FALSE(controller.GetWindow());
    }
    // A protected file: the password dialog, whose cancel ends quietly and
    // whose right password opens.
    const QString locked = EncryptedPdf("aes128");
    if (locked.isEmpty())
        GTEST_SKIP() << "qpdf missing";
    {
        FirstPageController controller;
        DialogTest::ModalAnswer answer([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
        EXPECT_FALSE(controller.Open(locked, QStringLiteral("wrong")));
        EXPECT_TRUE(answer.Answered());
    }
    {
        FirstPageController controller;
        DialogTest::ModalAnswer answer([](QWidget* dialog) {
            auto* field = dialog->findChild<QLineEdit*>();
            ASSERT_TRUE(field);
            EXPECT_EQ(field->echoMode(), QLineEdit::Password);
            field->setText(QStringLiteral("secret"));
            DialogTest::GrabAndKeep(dialog, QStringLiteral("folivex-password"));
            static_cast<QDialog*>(dialog)->accept();
        });
        EXPECT_TRUE(controller.Open(locked, QString()));
        EXPECT_TRUE(answer.Answered());
        EXPECT_TRUE(controller.GetWindow());
    }
}

// --- The running program under Xvfb ------------------------------------------

const char kScript[] = R"SH(
set -u
HOME_DIR="$1"; OUT="$2"; CASE="$3"; FILE="$4"
export HOME="$HOME_DIR"
wait_window() {
  for i in $(seq 1 600); do
    W=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    if [ -n "$W" ]; then echo "$W"; return 0; fi
    sleep 0.1
  done
  return 1
}
finish() {
  for i in $(seq 1 600); do
    if ! kill -0 "$PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if kill -0 "$PID" 2>/dev/null; then kill "$PID"; echo timeout > "$OUT/exit"; return; fi
  wait "$PID"; echo $? > "$OUT/exit"
}
case "$CASE" in
show)
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window "$(basename "$FILE")") && echo found > "$OUT/window"
  sleep 1; import -window root "$OUT/screen.png"
  [ -n "${W:-}" ] && "$XCLOSE" "$W"
  finish ;;
stdin)
  printf 'secret\n' | "$FOLIVEX" "$FILE" > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  W=$(wait_window "$(basename "$FILE")") && echo found > "$OUT/window"
  xdotool search --onlyvisible --name '^Password$' > /dev/null 2>&1 && echo asked > "$OUT/dialog"
  sleep 1; import -window root "$OUT/screen.png"
  [ -n "${W:-}" ] && "$XCLOSE" "$W"
  finish ;;
dialog)
  # Standard input stays open and empty, as when another program starts it.
  mkfifo "$OUT/in"; sleep 120 > "$OUT/in" & SLEEPER=$!
  "$FOLIVEX" "$FILE" < "$OUT/in" > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  D=$(wait_window '^Password$') && echo asked > "$OUT/dialog"
  sleep 0.5; import -window root "$OUT/dialog.png"
  if [ -n "${D:-}" ]; then xdotool windowfocus --sync "$D"; xdotool type --delay 20 secret; xdotool key Return; fi
  W=$(wait_window "$(basename "$FILE")") && echo found > "$OUT/window"
  sleep 1; import -window root "$OUT/screen.png"
  [ -n "${W:-}" ] && "$XCLOSE" "$W"
  finish; kill "$SLEEPER" ;;
panel)
  "$FOLIVEX" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  P=$(wait_window '^Open$') && echo asked > "$OUT/dialog"
  sleep 0.5; import -window root "$OUT/dialog.png"
  if [ -n "${P:-}" ]; then xdotool windowfocus --sync "$P"; xdotool key ctrl+a; xdotool type --delay 10 "$FILE"; xdotool key Return; fi
  W=$(wait_window "$(basename "$FILE")") && echo found > "$OUT/window"
  sleep 1; import -window root "$OUT/screen.png"
  [ -n "${W:-}" ] && "$XCLOSE" "$W"
  finish ;;
error)
  "$FOLIVEX" "$FILE" < /dev/null > "$OUT/stdout" 2> "$OUT/stderr" & PID=$!
  for i in $(seq 1 600); do
    E=$(xdotool search --onlyvisible --pid "$PID" 2>/dev/null | head -1); [ -n "$E" ] && break; sleep 0.1
  done
  sleep 1; import -window root "$OUT/screen.png"
  if [ -n "${E:-}" ]; then echo shown > "$OUT/dialog"; xdotool windowfocus --sync "$E"; xdotool key Return; fi
  finish ;;
esac
)SH";

struct CaseResult {
    QString exit, log;
    bool window = false, dialog = false;
};

class FolivexUnderXvfb : public DocumentTest {
protected:
    void SetUp() override
    {
#if defined(FOLIVEX_PATH) && defined(XCLOSE_PATH)
        for (const char* program : {"xvfb-run", "xdotool", "import"})
            if (!HasProgram(program))
                GTEST_SKIP() << program << " missing";
#else
        GTEST_SKIP() << "folivex or xclose not built";
#endif
    }

    // Runs one case in a fresh home, keeping the screenshots among the test
    // artefacts under `name`.
    CaseResult RunCase(const char* name, const char* scenario, const QString& fixture, const QString& fileName)
    {
        CaseResult run;
#if defined(FOLIVEX_PATH) && defined(XCLOSE_PATH)
        QTemporaryDir home, out;
        const QString file = QDir(out.path()).filePath(fileName);
        QFile::copy(fixture, file);
        const QString script = QDir(out.path()).filePath(QStringLiteral("run.sh"));
        QFile scriptFile(script);
        scriptFile.open(QIODevice::WriteOnly);
        scriptFile.write(kScript);
        scriptFile.close();
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("CORVANTA_USER_DATA_DIR"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.insert(QStringLiteral("FOLIVEX"), QStringLiteral(FOLIVEX_PATH));
        environment.insert(QStringLiteral("XCLOSE"), QStringLiteral(XCLOSE_PATH));
        // Qt and fontconfig keep caches to the end of the process.
        environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1600x1200x24 -dpi 96"),
                       QStringLiteral("bash"), script, home.path(), out.path(), QString::fromLatin1(scenario), file});
        EXPECT_TRUE(process.waitForFinished(240000)) << name;
        auto read = [&](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
        };
        run.exit = read(QDir(out.path()).filePath(QStringLiteral("exit")));
        run.window = QFile::exists(QDir(out.path()).filePath(QStringLiteral("window")));
        run.dialog = QFile::exists(QDir(out.path()).filePath(QStringLiteral("dialog")));
        run.log = read(QDir(home.path()).filePath(QStringLiteral(".Corvanta Software/KWB/1.0/Main.log")));
        const QString keep = QStringLiteral(CORVANTA_BINARY_DIR "/test-artefacts/folivex");
        QDir().mkpath(keep);
        for (const char* shot : {"screen", "dialog"}) {
            const QString from = QDir(out.path()).filePath(QStringLiteral("%1.png").arg(QLatin1String(shot)));
            const QString to = QStringLiteral("%1/%2-%3.png").arg(keep, QLatin1String(name), QLatin1String(shot));
            QFile::remove(to);
            QFile::copy(from, to);
        }
        if (run.exit != QLatin1String("0"))
            ADD_FAILURE() << name << ": " << read(QDir(out.path()).filePath(QStringLiteral("stderr"))).toStdString();
#else
        (void)name, (void)scenario, (void)fixture, (void)fileName;
#endif
        return run;
    }
};

TEST_F(FolivexUnderXvfb, ShowsAPdfLogsAndEndsWhenClosed)
{
    const QString pdf = LetterA4Pdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    const CaseResult run = RunCase("sample", "show", pdf, QStringLiteral("sample.pdf"));
    EXPECT_TRUE(run.window);
    EXPECT_EQ(run.exit, QStringLiteral("0"));
    for (const char* line :
         {"Logging started on", "TDL Initialization is finished!", "DOD Initialization is finished!",
          "VUD Initialization is finished!", "PCR Initialization is finished!", "Start creating page no 1",
          "PCR Uninitialization is started!", "PCR Uninitialization is finished!", "VUD Uninitialization is started!",
          "VUD Uninitialization is finished!", "DOD Uninitialization is started!", "DOD Uninitialization is finished!",
          "TDL Uninitialization is started!", "TDL Uninitialization is finished!", "KWB::UnInitFileSystem is started!",
          "KWB::UnInitFileSystem is finished!", "Logging finished on ---"})
        EXPECT_TRUE(run.log.contains(QLatin1String(line))) << line;
    EXPECT_LT(run.log.indexOf(QLatin1String("PCR Uninitialization")),
              run.log.indexOf(QLatin1String("TDL Uninitialization")));
}

TEST_F(FolivexUnderXvfb, ShowsATextFileAndRefusesADamagedPdf)
{
    const CaseResult text = RunCase("notes", "show", TextFile("utf8"), QStringLiteral("notes.txt"));
    EXPECT_TRUE(text.window);
    EXPECT_EQ(text.exit, QStringLiteral("0"));
    const CaseResult bad =
        RunCase("bad", "error", WriteFixture(QStringLiteral("bad.pdf"), "%PDF-1.4\nnot a PDF body\n"),
                QStringLiteral("bad.pdf"));
    EXPECT_TRUE(bad.dialog);
    EXPECT_EQ(bad.exit, QStringLiteral("0"));
    EXPECT_TRUE(bad.log.contains(QLatin1String("[DOD error: "))) << bad.log.toStdString();
    EXPECT_TRUE(bad.log.contains(QLatin1String("Logging finished on ---")));
}

TEST_F(FolivexUnderXvfb, WithoutAFileAsksForOneFirst)
{
    const QString pdf = LetterA4Pdf();
    if (pdf.isEmpty())
        GTEST_SKIP() << "gs missing";
    const CaseResult run = RunCase("panel", "panel", pdf, QStringLiteral("chosen.pdf"));
    EXPECT_TRUE(run.dialog);
    EXPECT_TRUE(run.window);
    EXPECT_EQ(run.exit, QStringLiteral("0"));
}

TEST_F(FolivexUnderXvfb, TakesThePasswordFromStandardInputOrTheDialog)
{
    const QString locked = EncryptedPdf("aes128");
    if (locked.isEmpty())
        GTEST_SKIP() << "qpdf missing";
    const CaseResult piped = RunCase("locked-stdin", "stdin", locked, QStringLiteral("locked.pdf"));
    EXPECT_TRUE(piped.window);
    EXPECT_FALSE(piped.dialog);
    EXPECT_EQ(piped.exit, QStringLiteral("0"));
    const CaseResult typed = RunCase("locked-dialog", "dialog", locked, QStringLiteral("locked.pdf"));
    EXPECT_TRUE(typed.dialog);
    EXPECT_TRUE(typed.window);
    EXPECT_EQ(typed.exit, QStringLiteral("0"));
}

} // namespace
