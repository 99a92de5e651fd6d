// Files that other readers open although one table entry is wrong, or
// although a password guards part of them, convert through the engine and
// through the application's road with every word they draw, docx included
// (word-sequence similarity of at least 0.95):
// - a cross-reference entry in use at offset 0, where no object header
//   stands (the content of the second page, that page itself, the page
//   tree; in a classic table and in a cross-reference stream): the repair
//   scan finds the object, as pdftotext's does in a classic table;
// - a file whose password guards only its attachments (strings and streams
//   in clear, /StmF and /StrF /Identity, the attachment under an AES-256
//   embedded-file filter with /AuthEvent /EFOpen, written by
//   tests/dod/AttachmentPasswordFixture.py): its pages convert without the
//   password, as pdftotext reads them.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"
#include "support/WordSimilarity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::NormalisedWordsOf;
using Corvanta::TestSupport::ScratchDir;
using Corvanta::TestSupport::Similarity;
using FormatTextReaders::Format;
using FormatTextReaders::Shown;

const std::string kAttachmentScript = std::string(CORVANTA_TEST_DATA) + "/../dod/AttachmentPasswordFixture.py";

std::string PageContent(int page)
{
    std::string text = "BT /F1 12 Tf 72 700 Td 16 TL";
    for (int line = 1; line <= 5; ++line)
        text += " (Page " + std::to_string(page) + " line " + std::to_string(line) +
                " holds words the repair scan must find) '";
    return text + " ET";
}

// Catalog 1, page tree 2, pages 3 and 4, contents 5 and 6, font 7; the
// entry of object `atZero` at offset 0 (0: none), in a classic table or a
// cross-reference stream (object 8, rows of 1, 4 and 2 bytes).
std::string TwoPages(int atZero, bool stream)
{
    std::string pdf = stream ? "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n" : "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    const auto object = [&](int n, const std::string& body) {
        offsets[n] = pdf.size();
        pdf += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>");
    for (int p = 0; p < 2; ++p)
        object(3 + p, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 7 0 R >> >> "
                      "/Contents " +
                          std::to_string(5 + p) + " 0 R >>");
    for (int p = 0; p < 2; ++p) {
        const std::string text = PageContent(p + 1);
        object(5 + p, "<< /Length " + std::to_string(text.size()) + " >>\nstream\n" + text + "\nendstream");
    }
    object(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    const std::size_t table = pdf.size();
    const auto offsetOf = [&](int n) { return n == atZero ? std::size_t(0) : offsets[n]; };
    if (!stream) {
        pdf += "xref\n0 8\n0000000000 65535 f \n";
        for (int n = 1; n <= 7; ++n) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsetOf(n));
            pdf += line;
        }
        pdf += "trailer\n<< /Size 8 /Root 1 0 R >>\n";
    } else {
        std::string rows;
        const auto row = [&](int type, std::size_t offset, int generation) {
            rows += static_cast<char>(type);
            for (int k = 3; k >= 0; --k)
                rows += static_cast<char>((offset >> (8 * k)) & 0xFF);
            rows += static_cast<char>((generation >> 8) & 0xFF);
            rows += static_cast<char>(generation & 0xFF);
        };
        row(0, 0, 65535);
        for (int n = 1; n <= 7; ++n)
            row(1, offsetOf(n), 0);
        row(1, table, 0);
        pdf += "8 0 obj\n<< /Type /XRef /Size 9 /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) +
               " >>\nstream\n" + rows + "\nendstream\nendobj\n";
    }
    return pdf + "startxref\n" + std::to_string(table) + "\n%%EOF\n";
}

// The words pdftotext reads on `pdf` (its warnings left out).
std::vector<std::string> PeerWords(const std::string& pdf)
{
    return NormalisedWordsOf(TestTools::Run({"pdftotext", "-q", pdf, "-"}).output);
}

// Converts `pdf` by both programs to each of `formats` and compares each
// format's words with `expected`.
void ExpectWordsInEveryFormat(const std::string& pdf, const std::vector<std::string>& expected)
{
    const std::vector<Format> formats =
        FormatTextReaders::TextFlowFormats({"txt", "docx", "odt", "xlsx", "html", "pptx"});
    for (const std::string& program : {std::string(VUDCONVERT_PATH), FormatTextReaders::KwbConvertPath()}) {
        SCOPED_TRACE(program);
        ScratchDir out;
        const std::vector<std::vector<std::string>> read =
            FormatTextReaders::ConvertAndReadBy(program, pdf, out, formats);
        ASSERT_FORMATS_READ(read, formats);
        for (std::size_t i = 0; i < formats.size(); ++i)
            EXPECT_GE(Similarity(NormalisedWordsOf(Shown(read[i])), expected), 0.95)
                << formats[i].name << ": " << Shown(read[i]) << "\nexpected: " << Shown(expected);
    }
}

TEST(RepairedAndGuardedConversion, AnEntryAtOffsetZeroConvertsWhatTheScanFinds)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    // The words both pages draw.
    std::string drawn;
    for (int page = 1; page <= 2; ++page)
        for (int line = 1; line <= 5; ++line)
            drawn += "Page " + std::to_string(page) + " line " + std::to_string(line) +
                     " holds words the repair scan must find ";
    const std::vector<std::string> expected = NormalisedWordsOf(drawn);
    const struct {
        const char* name;
        int atZero;
        bool stream;
        // pdftotext reads every page as well (in a cross-reference stream
        // it keeps the entry and reads the first page only).
        bool peerReadsAll;
    } cases[] = {
        {"content at 0", 6, false, true},
        {"page at 0", 4, false, true},
        {"page tree at 0", 2, false, true},
        {"content at 0 in a cross-reference stream", 6, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string pdf = dir / "at-zero.pdf";
        Corvanta::TestSupport::WriteFile(pdf, TwoPages(c.atZero, c.stream));
        if (c.peerReadsAll) {
            EXPECT_EQ(Shown(PeerWords(pdf)), Shown(expected));
        }
        ExpectWordsInEveryFormat(pdf, expected);
    }
}

TEST(RepairedAndGuardedConversion, AFileWhosePasswordGuardsOnlyItsAttachmentsConvertsWithoutIt)
{
    if (const std::string missing = FormatTextReaders::Missing(); !missing.empty())
        GTEST_SKIP() << missing << " is not installed";
    ScratchDir dir;
    const std::string pdf = dir / "attachments-only.pdf";
    const TestTools::Result made =
        TestTools::Run({"/usr/bin/python3", kAttachmentScript, pdf, "attach", "owner",
                        "Words on a page whose attachment alone is behind a password", "sealed bytes"});
    if (made.status != 0 && made.output.find("No module named 'cryptography'") != std::string::npos)
        GTEST_SKIP() << "python3-cryptography is missing";
    ASSERT_EQ(made.status, 0) << made.output;
    const std::vector<std::string> peer = PeerWords(pdf);
    EXPECT_EQ(Shown(peer), "Words on a page whose attachment alone is behind a password ");
    ExpectWordsInEveryFormat(pdf, peer);
}

} // namespace
