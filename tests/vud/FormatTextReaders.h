#pragma once
// Converts one PDF to many output formats with vudconvert and reads each
// result back through that format's own independent reader (python3-docx,
// python3-odf, python3-openpyxl, ezdxf, the standard library's CSV, XML and
// HTML parsers; the RTF flavours through LibreOffice's DOCX of them, frames
// included, each text once), for tests that follow characters through every
// writer.

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/Soffice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace FormatTextReaders {

// Prints FORMAT, a tab and the text of the file that the format's reader
// gives, one line per pair of arguments (format, path); the text is the
// file's words joined by single blanks.
inline const char* const kReader = R"(
import sys, zipfile, csv, re
import xml.etree.ElementTree as ET
from html.parser import HTMLParser
def text(fmt, path):
    if fmt == 'txt':
        return open(path, encoding='utf-8-sig').read()
    if fmt == 'csv':
        return ' '.join(' '.join(r) for r in csv.reader(open(path, encoding='utf-8-sig', newline='')))
    if fmt.startswith('docx'):
        # Each paragraph's own runs; a text frame's paragraphs once (its
        # fallback copy for older readers left out).
        import docx
        from docx.oxml.ns import qn
        fallback = '{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback'
        def own(p, t):
            a = t.getparent()
            while a is not None and a.tag != qn('w:p'):
                a = a.getparent()
            return a is p
        # A run's tab stands between words (a paragraph's tab stops do not).
        def piece(e):
            return (e.text or '') if e.tag == qn('w:t') else ' ' if e.getparent().tag == qn('w:r') else ''
        body = docx.Document(path).element.body
        return ' '.join(''.join(piece(t) for t in p.iter(qn('w:t'), qn('w:tab')) if own(p, t))
                        for p in body.iter(qn('w:p')) if not any(a.tag == fallback for a in p.iterancestors()))
    if fmt in ('odt', 'ods', 'odp'):
        # Each paragraph's own text; a frame's paragraphs once (not again as
        # a part of the paragraph that anchors the frame).
        from odf.opendocument import load
        from odf import text as t
        from odf.namespaces import DRAWNS, TEXTNS
        def own(e):
            out = []
            for n in e.childNodes:
                if n.nodeType == n.TEXT_NODE:
                    out.append(n.data)
                elif n.nodeType != n.ELEMENT_NODE or n.qname == (DRAWNS, 'frame'):
                    continue
                elif n.qname == (TEXTNS, 's'):
                    out.append(' ' * int(n.attributes.get((TEXTNS, 'c')) or 1))
                elif n.qname in ((TEXTNS, 'tab'), (TEXTNS, 'line-break')):
                    out.append(' ')
                else:
                    out.append(own(n))
            return ''.join(out)
        return ' '.join(own(p) for p in load(path).getElementsByType(t.P))
    if fmt == 'xlsx':
        import openpyxl
        book = openpyxl.load_workbook(path)
        # A whole number reads as the sheet shows it ("1", not "1.0").
        def shown(v):
            return str(int(v)) if isinstance(v, float) and v.is_integer() else str(v)
        return ' '.join(shown(c.value) for s in book for row in s.iter_rows() for c in row if c.value is not None)
    if fmt in ('xml', 'xml2003'):
        return ' '.join(ET.parse(path).getroot().itertext())
    if fmt == 'xml-blocks':
        # The XML document's text once: each block's value, not its words.
        return ' '.join(e.text or '' for e in ET.parse(path).getroot().iter('blockvalue'))
    if fmt == 'html-inline':
        # As a browser shows the text: runs of inline elements (a font
        # change, a link) go on without a blank between them.
        inline = ('span', 'a', 'b', 'i', 'em', 'strong', 'font', 'u', 's', 'small', 'sup', 'sub')
        class Reader(HTMLParser):
            out, skip, glue = [], 0, False
            def handle_starttag(self, tag, attrs):
                self.skip += tag in ('script', 'style')
                self.glue = self.glue and tag in inline
            def handle_endtag(self, tag):
                self.skip -= tag in ('script', 'style')
                self.glue = self.glue and tag in inline
            def handle_data(self, data):
                if self.skip:
                    return
                if self.glue and self.out:
                    self.out[-1] += data
                else:
                    self.out.append(data)
                self.glue = True
        r = Reader()
        r.feed(open(path, encoding='utf-8').read())
        return ' '.join(r.out)
    if fmt == 'html':
        class Reader(HTMLParser):
            out, skip = [], 0
            def handle_starttag(self, tag, attrs):
                self.skip += tag in ('script', 'style')
            def handle_endtag(self, tag):
                self.skip -= tag in ('script', 'style')
            def handle_data(self, data):
                if not self.skip:
                    self.out.append(data)
        r = Reader()
        r.feed(open(path, encoding='utf-8').read())
        return ' '.join(r.out)
    if fmt == 'pptx':
        z = zipfile.ZipFile(path)
        a = '{http://schemas.openxmlformats.org/drawingml/2006/main}'
        # A line break inside a paragraph ends a word.
        return ' '.join(''.join((e.text or '') if e.tag == a + 't' else ' ' for e in p.iter() if e.tag in (a + 't', a + 'br'))
                        for n in sorted(z.namelist()) if re.match(r'ppt/slides/slide\d+\.xml$', n)
                        for p in ET.fromstring(z.read(n)).iter(a + 'p'))
    if fmt == 'dxf':
        # The recovering loader decodes the \U+XXXX escapes before the
        # text is parsed: MTEXT's plain-text parser takes an escape it does
        # not decode for a format code and drops the text up to the next ";".
        from ezdxf import recover
        out = []
        for e in recover.readfile(path)[0].modelspace():
            if e.dxftype() == 'TEXT':
                out.append(e.dxf.text)
            elif e.dxftype() == 'MTEXT':
                out.append(e.plain_text())
        # DXF writes characters beyond its code page as \U+XXXX, UTF-16
        # units: a character beyond U+FFFF as the escapes of its pair.
        units = re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), ' '.join(out))
        return units.encode('utf-16-le', 'surrogatepass').decode('utf-16-le', 'replace')
    raise SystemExit('no reader for ' + fmt)
for i in range(1, len(sys.argv), 2):
    print(sys.argv[i] + '\t' + ' '.join(text(sys.argv[i], sys.argv[i + 1]).split()))
)";

// One output format: vudconvert's format name, the file's extension and the
// reader ("soffice": read in LibreOffice's DOCX of the file; "html-inline":
// HTML whose inline runs go on without a blank, as a browser shows them).
struct Format {
    const char* name;
    const char* extension;
    const char* reader;
};

// The name of the first program or reader module missing, "" when all are
// there.
inline std::string Missing()
{
    for (const char* tool : {"pdftotext", "soffice", "timeout"})
        if (!TestTools::HaveProgram(tool))
            return tool;
    if (TestTools::Run({"/usr/bin/python3", "-c", "import docx, openpyxl, odf, ezdxf"}).status != 0)
        return "python3-docx, python3-openpyxl, python3-odf or python3-ezdxf";
    return "";
}

// Every format a page's text flows into, each with its reader.
inline const std::vector<Format>& TextFlowFormats()
{
    static const std::vector<Format> formats = {
        {"txt", "txt", "txt"},
        {"csv", "csv", "csv"},
        {"fixed-csv", "csv", "csv"},
        {"docx", "docx", "docx"},
        {"docx-frames", "docx", "docx"},
        {"odt", "odt", "odt"},
        {"ods", "ods", "ods"},
        {"xlsx", "xlsx", "xlsx"},
        {"xml", "xml", "xml"},
        {"xml2003", "xml", "xml2003"},
        {"html", "html", "html"},
        {"pptx", "pptx", "pptx"},
        {"odp", "odp", "odp"},
        {"rtf", "rtf", "soffice"},
        {"rtf-frames", "rtf", "soffice"},
        {"rtf-simple", "rtf", "soffice"},
    };
    return formats;
}

// Formats outside the shared table whose text some tests read too: the
// text file written through memory, and the drawing (whose text keeps the
// order of the content).
inline const Format kTxtMemory = {"txt-memory", "txt", "txt"};
inline const Format kDxf = {"dxf", "dxf", "dxf"};

// The formats of the shared table named in `names`, in the table's order,
// then `extra`; for tests whose claim holds for some of the formats only.
inline std::vector<Format> TextFlowFormats(const std::vector<std::string>& names, const std::vector<Format>& extra = {})
{
    std::vector<Format> formats;
    for (const Format& f : TextFlowFormats())
        if (std::find(names.begin(), names.end(), f.name) != names.end())
            formats.push_back(f);
    EXPECT_EQ(formats.size(), names.size()) << "a format named is not in the shared table";
    formats.insert(formats.end(), extra.begin(), extra.end());
    return formats;
}

// The whole shared table, then `extra`.
inline std::vector<Format> TextFlowFormatsAnd(const std::vector<Format>& extra)
{
    std::vector<Format> formats = TextFlowFormats();
    formats.insert(formats.end(), extra.begin(), extra.end());
    return formats;
}

// `formats` with format `name` read by `reader` instead.
inline std::vector<Format> ReadWith(std::vector<Format> formats, const std::string& name, const char* reader)
{
    for (Format& f : formats)
        if (f.name == name)
            f.reader = reader;
    return formats;
}

// Whether `words` holds `line` as consecutive words.
inline bool HoldsLine(const std::vector<std::string>& words, const std::vector<std::string>& line)
{
    return std::search(words.begin(), words.end(), line.begin(), line.end()) != words.end();
}

inline std::vector<std::string> Words(const std::string& text)
{
    // A zero-width space (where the writers join two lines of Chinese or
    // Japanese, letting a reader break there) parts words as a blank does.
    std::string spaced = text;
    for (std::size_t at = 0; (at = spaced.find("\xE2\x80\x8B", at)) != std::string::npos;)
        spaced.replace(at, 3, " ");
    std::istringstream in(spaced);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// The first of `lines` that `words` does not hold in order (each line's
// words one after the other, each line after the one before it), or "".
inline std::string FirstLineOutOfOrder(const std::vector<std::string>& words, const std::vector<std::string>& lines)
{
    auto from = words.begin();
    for (const std::string& line : lines) {
        const std::vector<std::string> wanted = Words(line);
        const auto at = std::search(from, words.end(), wanted.begin(), wanted.end());
        if (at == words.end())
            return line;
        from = at + static_cast<std::ptrdiff_t>(wanted.size());
    }
    return "";
}

// `words` joined with a blank after each, for failure messages.
inline std::string Shown(const std::vector<std::string>& words)
{
    std::string shown;
    for (const std::string& w : words)
        shown += w + ' ';
    return shown;
}

// The characters of `words` without the blanks between them.
inline std::string Unspaced(const std::vector<std::string>& words)
{
    std::string s;
    for (const std::string& w : words)
        s += w;
    return s;
}

// Whether `wanted` is a subsequence of `in`.
inline bool InOrder(const std::vector<std::string>& wanted, const std::vector<std::string>& in)
{
    auto at = in.begin();
    for (const std::string& w : wanted) {
        at = std::find(at, in.end(), w);
        if (at == in.end())
            return false;
        ++at;
    }
    return true;
}

// The files a conversion to `out` wrote: `out` itself, or, for a format
// that writes a file a page (DXF of a document of several pages), its pages
// NAME_1.EXT, NAME_2.EXT, ... in order.
inline std::vector<std::string> WrittenFiles(const std::string& out)
{
    if (Corvanta::TestSupport::Exists(out))
        return {out};
    const std::size_t dot = out.rfind('.');
    const std::string stem = out.substr(0, dot), extension = dot == std::string::npos ? "" : out.substr(dot);
    std::vector<std::string> pages;
    for (int page = 1;; ++page) {
        const std::string file = stem + "_" + std::to_string(page) + extension;
        if (!Corvanta::TestSupport::Exists(file))
            break;
        pages.push_back(file);
    }
    return pages;
}

// After ConvertAndRead or ReadConversions: ends a test that LibreOffice
// could not serve (it is then skipped, the reader has said why) and asserts
// a result for each format.
#define ASSERT_FORMATS_READ(read, formats)                                                                             \
    do {                                                                                                               \
        if (::testing::Test::IsSkipped())                                                                              \
            return;                                                                                                    \
        ASSERT_EQ((read).size(), (formats).size());                                                                    \
    } while (0)

// Reads the files that the conversions of `pdf` to `formats` wrote into
// `dir` (`outputs[i]` the one asked for of formats[i]) and returns the words
// each reader gives, in the order of `formats`, the pages of a file a page
// one after another; empty after a failed reader or a missing file (a test
// failure), and after a failed LibreOffice run (the RTF reader), also a test
// failure unless LibreOffice fails on a known-good control file too: the
// test is then skipped (see ASSERT_FORMATS_READ).
inline std::vector<std::vector<std::string>> ReadConversions(const Corvanta::TestSupport::ScratchDir& dir,
                                                             const std::vector<Format>& formats,
                                                             const std::vector<std::string>& outputs)
{
    std::vector<std::string> args = {"/usr/bin/python3", dir / "read.py"};
    std::vector<std::string> rtfs;
    // How many files each format's words come from.
    std::vector<std::size_t> files;
    for (std::size_t i = 0; i < formats.size(); ++i) {
        const std::vector<std::string> written = WrittenFiles(outputs[i]);
        EXPECT_FALSE(written.empty()) << formats[i].name << ": nothing written to " << outputs[i];
        if (written.empty())
            return {};
        files.push_back(written.size());
        for (const std::string& out : written) {
            if (std::string(formats[i].reader) == "soffice") {
                rtfs.push_back(out);
                const std::string base = out.substr(out.rfind('/') + 1);
                args.push_back("docx");
                args.push_back(dir / ("lo/" + base.substr(0, base.rfind('.')) + ".docx"));
            } else {
                args.push_back(formats[i].reader);
                args.push_back(out);
            }
        }
    }
    std::string office;
    if (!rtfs.empty()) {
        // The limit grows with the files: one run converts them all.
        const int seconds = TestTools::kSofficeSeconds * static_cast<int>(rtfs.size());
        std::vector<std::string> a =
            TestTools::SofficeCommand(dir / "profile", {"--convert-to", "docx", "--outdir", dir / "lo"}, seconds);
        a.insert(a.end(), rtfs.begin(), rtfs.end());
        const TestTools::Result lo = TestTools::Run(a);
        if (lo.status != 0) {
            // A LibreOffice that cannot convert a known-good file either
            // is no oracle now: the test is skipped (ASSERT_FORMATS_READ
            // ends it); else the failure is our files'.
            const std::string unusable = TestTools::SofficeUnusable(dir.Path(), seconds);
            if (!unusable.empty())
                [&] { GTEST_SKIP() << unusable; }();
            else
                ADD_FAILURE() << "LibreOffice failed on our RTF files (status " << lo.status
                              << ") but converts a control file: " << lo.output;
            return {};
        }
        office = lo.output;
    }
    Corvanta::TestSupport::WriteFile(dir / "read.py", kReader);
    const TestTools::Result read = TestTools::Run(args);
    EXPECT_EQ(read.status, 0) << read.output << office;
    if (read.status != 0)
        return {};
    std::vector<std::vector<std::string>> result;
    std::istringstream lines(read.output);
    std::size_t format = 0, file = 0;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << line;
        if (file == 0)
            result.emplace_back();
        const std::vector<std::string> words = Words(tab == std::string::npos ? "" : line.substr(tab + 1));
        result.back().insert(result.back().end(), words.begin(), words.end());
        if (format < files.size() && ++file == files[format]) {
            ++format;
            file = 0;
        }
    }
    EXPECT_EQ(result.size(), formats.size()) << read.output;
    return result;
}

// Converts `pdf` to every format in `dir` and returns the words each reader
// gives, in the order of `formats`; `options` are vudconvert's "-o
// Name=Value" settings, `launcher` a command that runs vudconvert (prlimit,
// say). A failed conversion or reader is a test failure (the result is then
// empty); so is a failed LibreOffice run, unless it fails on a known-good
// control file too (see ReadConversions).
inline std::vector<std::vector<std::string>>
ConvertAndRead(const std::string& pdf, const Corvanta::TestSupport::ScratchDir& dir, const std::vector<Format>& formats,
               const std::vector<std::string>& options = {}, const std::vector<std::string>& launcher = {})
{
    std::vector<std::string> outputs;
    for (const Format& f : formats) {
        const std::string out = dir / (std::string(f.name) + "." + f.extension);
        std::vector<std::string> convert = launcher;
        convert.push_back(VUDCONVERT_PATH);
        for (const std::string& option : options) {
            convert.push_back("-o");
            convert.push_back(option);
        }
        convert.insert(convert.end(), {f.name, pdf, out});
        const TestTools::Result r = TestTools::Run(convert);
        EXPECT_EQ(r.status, 0) << f.name << ": " << r.output;
        if (r.status != 0)
            return {};
        outputs.push_back(out);
    }
    return ReadConversions(dir, formats, outputs);
}

// kwbconvert, the application's road of a conversion, built beside
// vudconvert.
inline std::string KwbConvertPath()
{
    const std::string engine = VUDCONVERT_PATH;
    return engine.substr(0, engine.rfind('/') + 1) + "kwbconvert";
}

// Converts `pdf` into `dir` by `program` (vudconvert or kwbconvert, whose
// format names are the same) to each of `formats`, in a user's UTF-8 locale
// (the application takes it at start) on the offscreen platform, and
// returns the words each format's reader gives, in their order; empty after
// a failure (a test failure).
inline std::vector<std::vector<std::string>> ConvertAndReadBy(const std::string& program, const std::string& pdf,
                                                              const Corvanta::TestSupport::ScratchDir& dir,
                                                              const std::vector<Format>& formats)
{
    std::vector<std::string> outputs;
    for (const Format& f : formats) {
        const std::string out = dir / (std::string(f.name) + "." + f.extension);
        const TestTools::Result r =
            TestTools::Run({"env", "LC_ALL=C.UTF-8", "QT_QPA_PLATFORM=offscreen", program, f.name, pdf, out});
        EXPECT_EQ(r.status, 0) << f.name << ": " << r.output;
        if (r.status != 0)
            return {};
        outputs.push_back(out);
    }
    return ReadConversions(dir, formats, outputs);
}

// What pdftotext reads on `pdf`, the tests' oracle.
inline std::string PeerText(const std::string& pdf)
{
    return TestTools::Run({"pdftotext", pdf, "-"}).output;
}

// Converts `pdf` to each of `formats` in `dir` (with vudconvert's
// `options`, run by `launcher`) and calls `check` with each format and the
// words its reader gives, under a trace that names the format and shows the
// words. A failed conversion or reader is a test failure, and then nothing
// is checked.
inline void CheckEachFormat(const std::string& pdf, const Corvanta::TestSupport::ScratchDir& dir,
                            const std::vector<Format>& formats,
                            const std::function<void(const Format&, const std::vector<std::string>&)>& check,
                            const std::vector<std::string>& options = {}, const std::vector<std::string>& launcher = {})
{
    const std::vector<std::vector<std::string>> read = ConvertAndRead(pdf, dir, formats, options, launcher);
    ASSERT_FORMATS_READ(read, formats);
    for (std::size_t i = 0; i < formats.size(); ++i) {
        SCOPED_TRACE(std::string(formats[i].name) + ": " + Shown(read[i]));
        check(formats[i], read[i]);
    }
}

} // namespace FormatTextReaders
