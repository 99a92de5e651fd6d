// Italic text reaches the italic style of every writer that carries one,
// whether the PDF font says so by its descriptor's flag, by its italic angle
// or only by its name, as TeX's italic faces do (CMTI10 and its kin carry
// neither flag nor angle in the files pdfTeX and Ghostscript write). Upright
// fonts, TeX's among them, stay upright.

#include "support/Ghostscript.h"
#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using Corvanta::TestSupport::ReadFile;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::WriteFile;

namespace {

// The closing slash lets a file name be appended directly, as RenamedFont and the check at the
// start of the test both do.
const char* const kFontDir = "/usr/share/fonts/type1/urw-base35/";

// A Type 1 font program of the machine under another name, its italic
// angle set to `angle`.
std::string RenamedFont(const std::string& file, const std::string& name, const std::string& angle)
{
    // The font is edited as plain text. Both patterns match a key, one value without spaces and
    // "def", so "/FontName /NimbusRoman-Italic def" becomes "/FontName /CMTI10 def". A pattern
    // that finds nothing leaves the text unchanged and raises no error.
    std::string font = ReadFile(std::string(kFontDir) + file);
    font = std::regex_replace(font, std::regex("/FontName /[^ ]+ def"), "/FontName /" + name + " def",
                              std::regex_constants::format_first_only);
    // With "0" written here, the font program no longer gives an angle, whatever slant its
    // outlines have, so the new name is the sign of italics that remains.
    font = std::regex_replace(font, std::regex("/ItalicAngle [^ ]+ def"), "/ItalicAngle " + angle + " def",
                              std::regex_constants::format_first_only);
    // The caller joins several fonts and then its own PostScript into one program; the newline
    // keeps the end of one part from running into the start of the next.
    return font + "\n";
}

// Where the font descriptor of the (subset) font named `font` begins its
// /FontName entry; npos when the file has none.
std::size_t DescriptorOf(const std::string& pdf, const std::string& font)
{
    // There is no space before the name's slash, so only descriptors written in this compact form
    // are found.
    const std::string key = "/FontName/";
    for (std::size_t at = pdf.find(key); at != std::string::npos; at = pdf.find(key, at + 1)) {
        // With a match at 100, the key's 10 characters and the 7 of the subset tag put the name at
        // 117 and the plus sign at 116.
        const std::size_t name = at + key.size() + 7; // after "ABCDEF+"
        // The comparison takes in the plus sign before the name and the slash of the next key
        // after it, so a longer name that merely starts or ends with this one does not match. A
        // font without a subset tag is not found either.
        if (pdf.compare(name - 1, font.size() + 2, "+" + font + "/") == 0)
            return at;
    }
    return std::string::npos;
}

// Sets the value after `key` in that descriptor, keeping its length (so
// that the file's offsets stay right).
bool PatchDescriptor(std::string& pdf, const std::string& font, const std::string& key, const std::string& from,
                     const std::string& to)
{
    const std::size_t at = DescriptorOf(pdf, font);
    // A value of another length would move every byte after it, and the cross-reference table
    // would point to the wrong places. "0" to "9" and "32" to "96" both pass.
    if (at == std::string::npos || from.size() != to.size())
        return false;
    // The search starts at /FontName, so only an entry that follows the name in the descriptor can
    // be patched. The old value is part of the search text, so an entry with a different value is
    // not taken for it.
    const std::size_t entry = pdf.find(key + from, at);
    // An entry past the closing ">>" belongs to some other object, which must not be changed.
    if (entry == std::string::npos || entry > pdf.find(">>", at))
        return false;
    // Only the value is overwritten, the key before it stays. This is the one place where the text
    // changes, so a false result means the PDF is as it was.
    pdf.replace(entry + key.size(), from.size(), to);
    return true;
}

// The words of each output with whether they are set italic: "word=1" or
// "word=0", one line per word, as the format's own markup says.
const char* const kItalicReader = R"PY(
import html.parser, re, sys, zipfile
import xml.etree.ElementTree as ET

def odf(path):
    z = zipfile.ZipFile(path)
    ns = {'style': 'urn:oasis:names:tc:opendocument:xmlns:style:1.0',
          'fo': 'urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0'}
    italic = {}
    for part in ('styles.xml', 'content.xml'):
        for s in ET.fromstring(z.read(part)).iter('{%s}style' % ns['style']):
            props = s.find('style:text-properties', ns)
            if props is not None:
                v = props.get('{%s}font-style' % ns['fo'])
                if v:
                    italic[s.get('{%s}name' % ns['style'])] = v in ('italic', 'oblique')
    out = []
    def walk(e, state):
        name = e.get('{urn:oasis:names:tc:opendocument:xmlns:text:1.0}style-name')
        if name in italic:
            state = italic[name]
        if e.text:
            out.append((e.text, state))
        for c in e:
            walk(c, state)
            if c.tail:
                out.append((c.tail, state))
    walk(ET.fromstring(z.read('content.xml')), False)
    return out

def docx(path):
    x = zipfile.ZipFile(path).read('word/document.xml').decode('utf-8')
    out = []
    for run in re.findall(r'<w:r[ >].*?</w:r>', x, re.S):
        on = re.search(r'<w:i(?: w:val="(\w+)")?\s*/>', run)
        state = bool(on) and on.group(1) not in ('0', 'false')
        out.append((''.join(re.findall(r'<w:t[^>]*>([^<]*)</w:t>', run)), state))
    return out

def pptx(path):
    z = zipfile.ZipFile(path)
    out = []
    for n in sorted(z.namelist()):
        if re.match(r'ppt/slides/slide\d+\.xml$', n):
            x = z.read(n).decode('utf-8')
            for run in re.findall(r'<a:r>.*?</a:r>', x, re.S):
                rpr = re.search(r'<a:rPr[^>]*>', run) or re.search(r'<a:rPr[^>]*/>', run)
                state = bool(rpr) and re.search(r'\bi="(1|true)"', rpr.group(0)) is not None
                out.append((''.join(re.findall(r'<a:t>([^<]*)</a:t>', run)), state))
    return out

class Html(html.parser.HTMLParser):
    def __init__(self, css):
        super().__init__()
        self.css, self.stack, self.out = css, [False], []
    def handle_starttag(self, tag, attrs):
        if tag in ('br', 'img', 'meta', 'link', 'hr', 'input'):
            return
        a = dict(attrs)
        state = self.stack[-1] or tag in ('i', 'em')
        for c in (a.get('class') or '').split():
            if c in self.css:
                state = self.css[c]
        m = re.search(r'font-style\s*:\s*(\w+)', a.get('style') or '')
        if m:
            state = m.group(1) in ('italic', 'oblique')
        self.stack.append(state)
    def handle_endtag(self, tag):
        if len(self.stack) > 1 and tag not in ('br', 'img', 'meta', 'link', 'hr', 'input'):
            self.stack.pop()
    def handle_data(self, data):
        self.out.append((data, self.stack[-1]))

def htmlfile(path):
    text = open(path, encoding='utf-8', errors='replace').read()
    css = {}
    for name, body in re.findall(r'\.([\w-]+)\s*\{([^}]*)\}', text):
        m = re.search(r'font-style\s*:\s*(\w+)', body)
        if m:
            css[name] = m.group(1) in ('italic', 'oblique')
    p = Html(css)
    p.feed(re.sub(r'<style.*?</style>', '', text, flags=re.S))
    return p.out

def rtf(path):
    data = open(path, 'rb').read().decode('latin-1')
    out, stack, state, skip = [], [], False, 0
    i = 0
    while i < len(data):
        c = data[i]
        if c == '{':
            stack.append((state, skip))
            if data.startswith('{\\*', i) or re.match(r'\{\\(fonttbl|colortbl|stylesheet|info|listtable|listoverridetable)', data[i:]):
                skip += 1
            i += 1
        elif c == '}':
            state, skip = stack.pop() if stack else (False, 0)
            i += 1
        elif c == '\\':
            m = re.match(r'\\([a-z]+)(-?\d+)? ?', data[i:])
            if m:
                word, arg = m.group(1), m.group(2)
                if word == 'i':
                    state = arg != '0'
                elif word == 'plain':
                    state = False
                elif word in ('par', 'line', 'tab', 'cell', 'row', 'sect', 'page'):
                    out.append((' ', state))
                i += len(m.group(0))
            else:
                i += 2
        elif c in '\r\n':
            i += 1
        else:
            if not skip:
                out.append((c, state))
            i += 1
    return out

readers = {'odf': odf, 'docx': docx, 'pptx': pptx, 'html': htmlfile, 'rtf': rtf}
for k in range(1, len(sys.argv), 2):
    segments = readers[sys.argv[k]](sys.argv[k + 1])
    # Per character, then per word: italic when its letters are.
    chars = [(ch, s) for text, s in segments for ch in text]
    word, flags = '', []
    words = []
    for ch, s in chars + [(' ', False)]:
        if ch.isalpha():
            word += ch
            flags.append(s)
        else:
            if word:
                words.append('%s=%d' % (word, all(flags)))
            word, flags = '', []
    print(' '.join(words))
)PY";

// One converter output to check. Format and extension together make the file name, so formats that
// share an extension, such as docx and docx-frames, do not overwrite each other.
struct Writer {
    const char* format;
    const char* extension;
    // A key of the script's `readers` table; odt and odp share "odf" because both keep their
    // styles in the same kind of XML.
    const char* reader;
};

} // namespace

// The test makes one PDF with a word in each font, patches two descriptors, converts the file with
// each writer in turn, and lets a single Python run report the style of each word found. The steps
// depend on each other, so the set-up stops at the first failure, while the final comparisons
// carry on and show all mismatches.
TEST(ItalicFonts, EveryStyleCarryingWriterSetsTeXAndFlaggedItalicsItalic)
{
    if (!TestTools::HaveProgram("ps2pdf"))
        GTEST_SKIP() << "ps2pdf missing";
    if (!std::ifstream(std::string(kFontDir) + "NimbusRoman-Italic.t1"))
        GTEST_SKIP() << "the URW base fonts are not installed";
    ScratchDir dir;
    // One word per font; Ghostscript writes every descriptor upright (flag
    // off, angle 0), and the angle and the flag are then set on one font
    // each in place.
    const struct {
        // Letters only, since the reader script ends a word at any other character.
        const char* word;
        const char* font;
        // Null for a font that Ghostscript is left to find by its name; otherwise the URW file
        // that is renamed to `font`.
        const char* file;
        // The style expected in the outputs. Serifa and Serifb have names that say nothing of
        // italics, so they depend on the patched angle and flag, while Serifc has the same kind of
        // name and stays upright.
        bool italic;
    } fonts[] = {
        {"upright", "Times-Roman", nullptr, false},
        {"cmslanted", "CMTI10", "NimbusRoman-Italic.t1", true},
        {"cmmath", "CMMI10", "NimbusRoman-Italic.t1", true},
        {"cmtilted", "CMSL10", "NimbusRoman-Italic.t1", true},
        {"cmupright", "CMR10", "NimbusRoman-Regular.t1", false},
        {"lmslanted", "LMRoman10-Italic", "NimbusRoman-Italic.t1", true},
        {"obliqued", "NimbusSans-Oblique", "NimbusRoman-Italic.t1", true},
        {"angled", "Serifa", "NimbusRoman-Italic.t1", true},
        {"flagged", "Serifb", "NimbusRoman-Italic.t1", true},
        {"roman", "Serifc", "NimbusRoman-Regular.t1", false},
    };
    // Font programs and page text are gathered apart, because each font has to be defined before
    // the findfont that asks for it.
    std::string ps;
    std::string show = "72 700 moveto\n";
    for (const auto& f : fonts) {
        if (f.file)
            ps += RenamedFont(f.file, f.font, "0");
        // All words are shown on one line from a single moveto. The space inside each string keeps
        // neighbours apart; without it the reader would see "uprightcmslanted" as one word.
        show += "/" + std::string(f.font) + " findfont 14 scalefont setfont (" + f.word + " ) show\n";
    }
    ps = "%!PS\n" + ps + "<< /PageSize [612 792] >> setpagedevice\n" + show + "showpage\n";
    WriteFile(dir / "italic.ps", ps);
    // Object streams came with PDF 1.5, so at level 1.4 the descriptors stay outside them as
    // readable text, which DescriptorOf and PatchDescriptor need.
    ASSERT_EQ(TestTools::PdfFromPostScript(dir / "italic.ps", dir / "italic.pdf", {"-dCompatibilityLevel=1.4"}).status,
              0);
    std::string pdf = ReadFile(dir / "italic.pdf");
    // The new angle has to be a single character like the old one; a value with a minus sign would
    // be refused for its length.
    ASSERT_TRUE(PatchDescriptor(pdf, "Serifa", "/ItalicAngle ", "0", "9")) << "no descriptor of Serifa";
    // 96 is 32 + 64: the bit already set is kept and the italic bit, 64, is added.
    ASSERT_TRUE(PatchDescriptor(pdf, "Serifb", "/Flags ", "32", "96")) << "no descriptor of Serifb";
    for (const auto& f : fonts) {
        // As written: no italic flag but where set above.
        if (f.file && std::string(f.font) != "Serifb") {
            const std::size_t at = DescriptorOf(pdf, f.font);
            ASSERT_NE(at, std::string::npos) << f.font;
            // "/Flags " is 7 characters long, and stol stops at the first character that is not
            // part of the number, so the 12 characters taken may run on into the next key.
            const long flags = std::stol(pdf.substr(pdf.find("/Flags ", at) + 7, 12));
            // 32 & 64 is 0, while 96 & 64 would be 64. Were the flag already set here, a font
            // meant to be known by its name or angle could pass because of the flag instead.
            ASSERT_EQ(flags & 64, 0) << f.font << " has the italic flag";
        }
    }
    // The patched text replaces the file under the same name, so this has to come before the
    // conversions, which read it from there.
    WriteFile(dir / "italic.pdf", pdf);

    // The order of this list is also the order of the script's arguments and of its output lines,
    // which are matched to the writers by position alone.
    const Writer writers[] = {
        {"docx", "docx", "docx"},       {"docx-frames", "docx", "docx"}, {"odt", "odt", "odf"},
        {"odp", "odp", "odf"},          {"pptx", "pptx", "pptx"},        {"html", "html", "html"},
        {"rtf", "rtf", "rtf"},          {"rtf-frames", "rtf", "rtf"},    {"rtf-simple", "rtf", "rtf"},
    };
    // The script is only named here; it is written further down, before the run that needs it.
    // After it come pairs of reader key and output file, which the script steps through two at a
    // time.
    std::vector<std::string> args = {"/usr/bin/python3", dir / "read.py"};
    for (const Writer& w : writers) {
        const std::string out = dir / (std::string(w.format) + "." + w.extension);
        const TestTools::Result r = TestTools::Run({VUDCONVERT_PATH, w.format, dir / "italic.pdf", out});
        ASSERT_EQ(r.status, 0) << w.format << ": " << r.output;
        args.push_back(w.reader);
        args.push_back(out);
    }
    WriteFile(dir / "read.py", kItalicReader);
    const TestTools::Result read = TestTools::Run(args);
    ASSERT_EQ(read.status, 0) << read.output;
    // The script prints one line for each pair, and an output without any words still gives an
    // empty line, so later lines stay with their writers.
    std::istringstream lines(read.output);
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.format);
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        for (const auto& f : fonts) {
            const std::string word = f.word;
            // A word is "=1" only if every letter of it is italic; one upright letter makes it
            // "=0".
            const bool italic = line.find(word + "=1") != std::string::npos;
            const bool upright = line.find(word + "=0") != std::string::npos;
            // This tells a lost word from a wrongly styled one. Without it, a missing word of an
            // upright font would pass the next check, since `italic` is false for it too.
            EXPECT_TRUE(italic || upright) << word << " not found in: " << line;
            EXPECT_EQ(italic, f.italic) << word << " (" << f.font << ") in: " << line;
        }
    }
}
