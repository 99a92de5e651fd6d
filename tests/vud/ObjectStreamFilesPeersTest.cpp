// A long document whose page dictionaries lie in object streams of their
// own, as pdfTeX and LibreOffice write long documents (thousands of object
// streams): each document that the conversion opens (one per page worker)
// keeps only the object streams it read last, so that the conversion does
// not run out of file descriptors under the common limit of open files.
// Every page's word reaches every format, under a limit of 256 open files,
// as pdftotext reads them.

#include "FormatTextReaders.h"

#include "support/RunProgram.h"
#include "support/ScratchDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using Corvanta::TestSupport::ScratchDir;

constexpr int kPages = 300;

// Big-endian bytes of `value` in `width` bytes.
std::string BigEndian(std::uint64_t value, int width)
{
    std::string out(static_cast<std::size_t>(width), '\0');
    for (int k = width - 1; k >= 0; --k, value >>= 8)
        out[static_cast<std::size_t>(k)] = static_cast<char>(value & 0xFF);
    return out;
}

std::string Word(int page)
{
    return "leaf" + std::to_string(page + 1) + "x";
}

// kPages pages of Helvetica, one word each: page k's dictionary (object
// 10 + k) alone in object stream 10 + kPages + k, its content in object
// 10 + 2 kPages + k, a cross-reference stream at the end.
std::string ManyObjectStreams()
{
    std::string data = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    std::map<int, std::size_t> offsets;
    const auto object = [&](int n, const std::string& body) {
        offsets[n] = data.size();
        data += std::to_string(n) + " 0 obj\n" + body + "\nendobj\n";
    };
    const auto stream = [&](int n, const std::string& dict, const std::string& content) {
        object(n,
               "<< " + dict + " /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    };
    const int firstPage = 10, firstStream = firstPage + kPages, firstContent = firstStream + kPages;
    const int xref = firstContent + kPages;
    std::string kids;
    for (int k = 0; k < kPages; ++k)
        kids += std::to_string(firstPage + k) + " 0 R ";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int k = 0; k < kPages; ++k) {
        const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                                 std::to_string(firstContent + k) + " 0 R /Resources << /Font << /F1 3 0 R >> >> >>";
        const std::string header = std::to_string(firstPage + k) + " 0 ";
        stream(firstStream + k, "/Type /ObjStm /N 1 /First " + std::to_string(header.size()), header + page);
        stream(firstContent + k, "", "BT /F1 12 Tf 72 700 Td (" + Word(k) + ") Tj ET");
    }
    const auto row = [](int type, std::uint64_t field2, std::uint64_t field3) {
        return BigEndian(static_cast<std::uint64_t>(type), 1) + BigEndian(field2, 4) + BigEndian(field3, 2);
    };
    offsets[xref] = data.size();
    std::string rows;
    for (int n = 0; n <= xref; ++n) {
        if (n >= firstPage && n < firstStream)
            rows += row(2, static_cast<std::uint64_t>(n - firstPage + firstStream), 0);
        else if (offsets.count(n))
            rows += row(1, offsets[n], 0);
        else
            rows += row(0, 0, n == 0 ? 65535 : 0);
    }
    const std::size_t at = data.size();
    data += std::to_string(xref) + " 0 obj\n<< /Type /XRef /Size " + std::to_string(xref + 1) +
            " /W [1 4 2] /Root 1 0 R /Length " + std::to_string(rows.size()) + " >>\nstream\n" + rows +
            "\nendstream\nendobj\nstartxref\n" + std::to_string(at) + "\n%%EOF\n";
    return data;
}

TEST(ObjectStreamFilesPeers, EveryPageConvertsUnderTheCommonLimitOfOpenFiles)
{
    const std::string missing = FormatTextReaders::Missing();
    if (!missing.empty() || !TestTools::HaveProgram("prlimit"))
        GTEST_SKIP() << "needs " << (missing.empty() ? "prlimit" : missing);
    ScratchDir dir;
    const std::string pdf = dir / "long.pdf";
    Corvanta::TestSupport::WriteFile(pdf, ManyObjectStreams());
    // The oracle reads every page's word.
    const std::vector<std::string> peer = FormatTextReaders::Words(FormatTextReaders::PeerText(pdf));
    std::vector<std::string> wanted;
    for (int k = 0; k < kPages; ++k)
        wanted.push_back(Word(k));
    ASSERT_EQ(peer, wanted);
    FormatTextReaders::CheckEachFormat(pdf, dir, FormatTextReaders::TextFlowFormatsAnd({FormatTextReaders::kTxtMemory}),
                                       [&](const FormatTextReaders::Format&, const std::vector<std::string>& words) {
                                           std::vector<std::string> lost;
                                           for (const std::string& w : wanted)
                                               if (std::find(words.begin(), words.end(), w) == words.end())
                                                   lost.push_back(w);
                                           EXPECT_TRUE(lost.empty())
                                               << lost.size() << " pages lost, the first " << lost.front();
                                       },
                                       {}, {"prlimit", "--nofile=256:256"});
}

} // namespace
