/*
 * Builds the PDFs and byte strings that annotation tests read, handing documents back as paths,
 * with an empty path meaning the fixture could not be made. StampsPdf and MediaPdf both go through
 * Pikepdf, which lays an embedded Python script's annotations over a Ghostscript base and reuses a
 * finished result by file name. HostileMediaPdf skips both tools and spells out its objects as
 * text. The tables, the script and the C++ callers are tied by position: annotation indices, kinds
 * and script arguments all depend on order, so a change in one must be matched in the others.
 */
#include "kwb/MediaAnnotations/MediaFixtures.h"

#include "kwb/Wrappers/DocumentFixtures.h"
#include "kwb/Wrappers/PageFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include <string>
#include <vector>

namespace Corvanta {
namespace KWBTest {

// The script adds three fixed stamps before it loops over the names, so name i is annotation i +
// 3: "SBDraft", at index 17, is annotation 20. Another fixed stamp in the script would have to
// raise this number.
const int kFirstNamedStamp = 3;

namespace {

// Names as Python str literals; "RAW:" ones are written through a
// placeholder of the same length and patched to the unescaped text, which
// readers decode to the bytes 0xDA or 0xDC and the rest.
const char* const kStampNames[] = {
    "Approved", "AsIs", "Confidential", "Departmental", "Draft", "Experimental", "Expired", "Final", "ForComment",
    "ForPublicRelease", "NotApproved", "NotForPublicRelease", "Sold", "TopSecret", "SBApproved", "SBCompleted",
    "SBConfidential", "SBDraft", "SBFinal", "SBForComment", "SBForPublicRelease", "SBInformationOnly",
    "SBNotApproved", "SBNotForPublicRelease", "SBPreliminaryResults", "SBVoid", "SBRejected", "SHAccepted",
    "SHInitialHere", "SHSignHere", "SHWitness", "#DApproved", "#DConfidential", "#DReceived", "#DReviewed",
    "#DRevised", "RAW:ZZApproved", "\\ufffdpproved", "RAW:ZZConfidential", "\\ufffdonfidential", "approved",
    "Approved ", "RAW:ZZEMPTY"};
// Parallel to kStampNames, entry by entry (43 each), so a name added in the middle needs its kind
// at the same place. Matching is exact: "Approved" pairs with 0, but "approved" and "Approved "
// pair with 99. The RAW and U+FFFD spellings share the kind of their "#D" name, 31 or 32.
const int kStampKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 99,
                           22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 31, 31, 32, 32, 99, 99, 99};

// Arguments are the kind, the base PDF, the output path, then the stamp names or the five media
// files in fixed order. Named stamps fill a grid of six per row: i = 7 lands at x = 115, y = 530.
// Patching happens on the saved bytes, so each replacement must keep its length ("/ZZApproved" and
// "/#DApproved" are both 11 bytes), or the offsets in the cross-reference table would no longer
// fit. Object streams are switched off so that the names stand as plain text the byte search can
// find.
const char* const kScript = R"PY(
import sys, struct, pikepdf
from pikepdf import Name, Array, Dictionary, Stream

kind, base, out = sys.argv[1], sys.argv[2], sys.argv[3]
pdf = pikepdf.open(base)
page = pdf.pages[0]
annots = Array()

def annot(subtype, rect, **extra):
    d = Dictionary(Type=Name.Annot, Subtype=Name('/' + subtype), Rect=Array(rect))
    for k, v in extra.items():
        d[Name('/' + k)] = v
    o = pdf.make_indirect(d)
    annots.append(o)
    return o

def form(bbox, matrix=None):
    s = Stream(pdf, b'0 0 1 rg 0 0 10 10 re f')
    s.Type = Name.XObject
    s.Subtype = Name.Form
    s.BBox = Array(bbox)
    if matrix is not None:
        s.Matrix = Array(matrix)
    return pdf.make_indirect(s)

def pdfname(text):
    # PDF name syntax: irregular characters as #xx of their UTF-8 bytes.
    out = ''
    for c in text:
        if 33 <= ord(c) <= 126 and c not in '#()<>[]{}/%':
            out += c
        else:
            out += ''.join('#%02X' % b for b in c.encode('utf-8'))
    return Name('/' + out)

patches = []
if kind == 'stamps':
    annot('Stamp', [100, 600, 150, 700], Name=Name('/SBApproved'), CA=0.333, T=pikepdf.String('Stamper'),
          Subj=pikepdf.String('stamp subject'), C=Array([1, 0, 0]),
          AP=Dictionary(N=form([110, 70, 10, 20], [0, 1, -1, 0, 5, 7])))
    annot('Stamp', [200, 600, 300, 650], Name=Name('/SBDraft'), AP=Dictionary(N=form([10, 20, 110, 70])))
    annot('Stamp', [300, 600, 400, 625], Name=Name('/SBFinal'))
    for i, name in enumerate(sys.argv[4:]):
        x = 20 + (i % 6) * 95
        y = 560 - (i // 6) * 30
        if name.startswith('RAW:'):
            placeholder = '/' + name[4:]
            real = {'/ZZApproved': '/#DApproved', '/ZZConfidential': '/#DConfidential', '/ZZEMPTY': '/       '}
            patches.append((placeholder.encode(), real[placeholder].encode()))
            n = Name(placeholder)
        else:
            n = pdfname(name)
        annot('Stamp', [x, y, x + 90, y + 25], Name=n)
elif kind == 'media':
    hello = open(sys.argv[4], 'rb').read()
    wav = open(sys.argv[5], 'rb').read()
    raw = open(sys.argv[6], 'rb').read()
    odd = open(sys.argv[7], 'rb').read()
    movie = open(sys.argv[8], 'rb').read()
    def spec(data, name):
        return pikepdf.AttachedFileSpec(pdf, data, filename=name).obj
    def sound(data, **extra):
        s = Stream(pdf, data)
        s.Type = Name.Sound
        for k, v in extra.items():
            s[Name('/' + k)] = v
        return pdf.make_indirect(s)
    red = Array([1, 0, 0])
    annot('FileAttachment', [100, 700, 120, 716], Name=pdfname(' Tag '), FS=spec(hello, 'hello.txt'), C=red,
          CA=0.333, T=pikepdf.String('Filer'), Subj=pikepdf.String('attached'))
    annot('FileAttachment', [150, 700, 157, 717], Name=Name('/paperclip'), FS=spec(hello, 'hello.txt'), C=red)
    annot('FileAttachment', [200, 700, 214, 720], FS=spec(hello, 'hello.txt'), C=red)
    annot('Sound', [100, 600, 120, 620], Name=Name('/Mic'), Sound=sound(wav, R=22050), C=red, CA=0.333,
          T=pikepdf.String('Sounder'))
    annot('Sound', [150, 600, 170, 620], Name=Name('/Ear'), Sound=sound(raw, R=8000, B=8, C=1), C=red)
    annot('Sound', [200, 600, 220, 620], Name=Name('/Speaker'), Sound=sound(odd, R=8000, CO=pdfname('../x')), C=red)
    annot('Movie', [100, 400, 260, 520], Movie=Dictionary(F=spec(movie, 'clip.mp4')), T=pikepdf.String('Film'))
    annot('Sound', [250, 600, 270, 620], Sound=sound(wav, R=22050), C=red)
page.Annots = annots
pdf.save(out, object_stream_mode=pikepdf.ObjectStreamMode.disable, compress_streams=False)
if patches:
    data = open(out, 'rb').read()
    for old, new in patches:
        assert len(old) == len(new) and old in data
        data = data.replace(old, new)
    open(out, 'wb').write(data)
)PY";

QString BasePdf()
{
    // The font is set once for the whole document, since showpage leaves the current font alone.
    std::string program = "%!PS\n<< /PageSize [612 792] >> setpagedevice\n/Helvetica findfont 14 scalefont setfont\n";
    for (int i = 1; i <= 10; ++i)
        program += "72 740 moveto (Media page " + std::to_string(i) + ") show 0.8 setgray 60 60 200 40 rectfill " +
                   "0 setgray showpage\n";
    return Ghostscript(QStringLiteral("media-base-129.pdf"), QByteArray::fromStdString(program));
}

// pikepdf's output for `kind`, once per process.
QString Pikepdf(const QString& name, const QString& kind, const QStringList& extra)
{
    const QString path = QDir(FixtureDir()).filePath(name);
    // The file name is the only key: kind and extra are not compared on a hit, so each combination
    // of them needs a name of its own.
    if (QFileInfo::exists(path))
        return path;
    const QString base = BasePdf();
    const QString script = WriteFixture(QStringLiteral("media-129.py"), QByteArray(kScript));
    if (base.isEmpty() || script.isEmpty())
        return QString();
    // The unique suffix keeps concurrent runs from writing to the same file, and staying in the
    // same folder makes the final rename a plain move.
    const QString partial = path + QStringLiteral(".") + QUuid::createUuid().toString(QUuid::Id128);
    // QFile::rename refuses to replace an existing file, so it also fails when another run has put
    // the result in place first.
    if (!RunPython(script, QStringList{kind, base, partial} + extra) || !QFile::rename(partial, path)) {
        QFile::remove(partial);
        // After a lost race the other run's finished file serves just as well; without one, the
        // script or the rename really failed.
        return QFileInfo::exists(path) ? path : QString();
    }
    return path;
}

QByteArray Wav()
{
    QByteArray samples;
    // The step of 7 wraps at 256 (i = 37 gives 259, stored as 3), so the samples run through all
    // byte values.
    for (int i = 0; i < 800; ++i)
        samples.append(char((i * 7) % 256));
    QByteArray wav("RIFF");
    // Writes the lowest byte first, as RIFF needs: 22050 is 0x5622 and becomes 22 56 00 00.
    const auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xff));
    };
    const auto le16 = [&](quint16 v) {
        wav.append(char(v & 0xff));
        wav.append(char(v >> 8));
    };
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 800 samples gives 836.
    le32(36 + samples.size());
    wav.append("WAVEfmt ");
    // Length of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    le32(16);
    le16(1);     // PCM
    le16(1);     // mono
    le32(22050); // rate
    le32(22050); // bytes per second
    // Bytes per sample frame: one channel of 8 bits. The byte rate above equals the sample rate
    // for the same reason.
    le16(1);
    le16(8);
    wav.append("data");
    le32(samples.size());
    return wav + samples;
}

} // namespace

QList<int> StampNameKinds()
{
    return QList<int>(std::begin(kStampKinds), std::end(kStampKinds));
}

bool RunPython(const QString& script, const QStringList& args, QByteArray* output)
{
    if (!QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return false;
    // A trial import, so that a missing pikepdf gives false before the script is started.
    if (!RunProgram(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import pikepdf")}))
        return false;
    return RunProgram(QStringLiteral("/usr/bin/python3"), QStringList{script} + args, output);
}

QString FileWith(const QString& name, const QByteArray& bytes)
{
    // A fresh folder for each call lets the file keep exactly the given name, even when several
    // calls use the same one.
    const QString dir = QDir(FixtureDir()).filePath(QStringLiteral("files-129-") + QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkpath(dir))
        return QString();
    const QString path = QDir(dir).filePath(name);
    QFile file(path);
    // A short write counts as failure. The file is closed when the function returns, so the caller
    // can open the path at once.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QString();
    return path;
}

QByteArray HelloBytes()
{
    return QByteArray("Hello, embedded world!\n");
}
QByteArray WavBytes()
{
    static const QByteArray wav = Wav();
    return wav;
}
QByteArray RawSampleBytes()
{
    // Four runs of 0 to 255, which at the 8000 one-byte samples per second the script declares
    // last 0.128 seconds.
    QByteArray raw;
    for (int i = 0; i < 1024; ++i)
        raw.append(char(i % 256));
    return raw;
}
QByteArray OddSoundBytes()
{
    // 19 characters of text and three control bytes.
    return QByteArray("not really a sound \x01\x02\x03", 22);
}
QByteArray MovieBytes()
{
    // The length is explicit because the data begins with zero bytes, where a plain C string would
    // end. The box size 0x18 is these 24 bytes. The literal is split after \x18 because the "f" of
    // "ftyp" would otherwise be read as another hex digit.
    QByteArray movie("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00" "mp42isom", 24);
    movie.append(QByteArray(200, '\x07'));
    return movie;
}

QString StampsPdf()
{
    QStringList names;
    for (const char* name : kStampNames)
        names << QString::fromLatin1(name);
    // The escapes in the list are Python's: the script decodes them.
    QStringList decoded;
    for (const QString& name : names)
        decoded << (name.startsWith(QLatin1String("\\ufffd")) ? QChar(0xFFFD) + name.mid(6) : name);
    return Pikepdf(QStringLiteral("stamps-129.pdf"), QStringLiteral("stamps"), decoded);
}

QString MediaPdf()
{
    // The order is the script's: it reads these as arguments 4 to 8.
    const QStringList files{WriteFixture(QStringLiteral("hello-129.txt"), HelloBytes()),
                            WriteFixture(QStringLiteral("wav-129.wav"), WavBytes()),
                            WriteFixture(QStringLiteral("raw-129.bin"), RawSampleBytes()),
                            WriteFixture(QStringLiteral("odd-129.bin"), OddSoundBytes()),
                            WriteFixture(QStringLiteral("clip-129.mp4"), MovieBytes())};
    for (const QString& file : files)
        if (file.isEmpty())
            return QString();
    return Pikepdf(QStringLiteral("media-129.pdf"), QStringLiteral("media"), files);
}

QString HostileMediaPdf()
{
    const std::string longName(10000, 'N');
    // Position gives the object number, counted from 1: the references expect the page third, the
    // annotations at 4 to 9 and their streams at 10 to 12. An object inserted in the middle shifts
    // every later reference. The last stream claims 1099511627776 bytes but holds only "abc".
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R] >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [100 600 200 650] /Name /" + longName + " /AP << /N 10 0 R >> >>",
        "<< /Type /Annot /Subtype /Stamp /Rect [300 600 400 650] /Name /SBDraft /AP << /N 11 0 R >> >>",
        "<< /Type /Annot /Subtype /FileAttachment /Rect [100 500 120 520] /Name /" + longName + " /FS 42 >>",
        "<< /Type /Annot /Subtype /FileAttachment /Rect [200 500 220 520] /Name /Graph /FS << /Type /Filespec "
        "/F (big.bin) /UF (big.bin) /EF << /F 12 0 R >> >> >>",
        "<< /Type /Annot /Subtype /Sound /Rect [100 400 120 420] /Name /" + longName + " /Sound << /R 8000 >> >>",
        "<< /Type /Annot /Subtype /Movie /Rect [200 300 300 380] /Movie << /F 42 >> >>",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10] /Length 0 >>\nstream\n\nendstream",
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Matrix [(a) (b) (c) (d) (e) (f)] /Length 0 >>\nstream\n"
        "\nendstream",
        "<< /Type /EmbeddedFile /Length 1099511627776 /Params << /Size 1099511627776 >> >>\nstream\nabc\nendstream",
    };
    return WriteFixture(QStringLiteral("hostile-media-129.pdf"), BuildPdf(objects));
}

} // namespace KWBTest
} // namespace Corvanta
