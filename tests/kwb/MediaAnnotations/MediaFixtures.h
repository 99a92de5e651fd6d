#pragma once
// The pages of the stamp, file-attachment, sound and movie tests: a
// ten-page Ghostscript document whose page 1 pikepdf gives the annotations
// (made once per process, through a private file renamed into place),
// byte-written hostile pages, and the files they embed.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Corvanta {
namespace KWBTest {

// The stored names of the stamps of StampsPdf from index kFirstNamedStamp
// on, as Python literals of their decoded bytes.
extern const int kFirstNamedStamp;
// The kinds the stamps from kFirstNamedStamp read as, in order.
QList<int> StampNameKinds();

// Page 1 (612 x 792): 0 a stamp whose /AP /N has /BBox [110 70 10 20] and
// /Matrix [0 1 -1 0 5 7] (/Rect [100 600 150 700], /CA 0.333, /T, /Subj),
// 1 one with /BBox [10 20 110 70] and no /Matrix, 2 one without /AP
// (/Rect [300 600 400 625]), then one stamp per name of StampNameKinds.
// Empty without Ghostscript or pikepdf.
QString StampsPdf();
// Page 1: 0 a file attachment /Name " Tag " (hello.txt embedded), 1 one
// /Name /paperclip (same file), 2 one without /Name, 3 a sound with a WAV
// stream (/Name /Mic), 4 a raw-sample sound /R 8000 /B 8 /C 1 (/Name
// /Ear), 5 a sound whose /CO is "../x", 6 a movie with an embedded clip, 7 a
// sound without /Name; every one /C [1 0 0], /CA 0.333 where markup.
QString MediaPdf();
// The bytes embedded in MediaPdf: "hello.txt", the WAV file, the raw
// samples, the "../x" sound's data, the movie clip.
QByteArray HelloBytes();
QByteArray WavBytes();
QByteArray RawSampleBytes();
QByteArray OddSoundBytes();
QByteArray MovieBytes();

// Byte-written page 1 of hostile annotations: 0 a stamp with a 10,000-
// character /Name whose /AP /N /BBox has three numbers, 1 a stamp whose
// /Matrix is six strings, 2 a file attachment with a 10,000-character /Name
// and /FS 42, 3 a file attachment whose /EF stream claims 2^40 bytes, 4 a
// sound whose /Sound is a dictionary, 5 a movie whose /Movie /F is 42.
QString HostileMediaPdf();

// A file of `bytes` named `name` in a fresh folder of the fixture folder.
QString FileWith(const QString& name, const QByteArray& bytes);

// Runs /usr/bin/python3 with `script`; false without it (or pikepdf).
bool RunPython(const QString& script, const QStringList& args, QByteArray* output = nullptr);

} // namespace KWBTest
} // namespace Corvanta
