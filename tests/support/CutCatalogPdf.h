#pragma once
// A damaged file two test programs convert: as a pdfTeX file cut in its
// last bytes. The pages, their font and the catalog are in the object
// stream at the file's end (object 10), which the cut ends inside the
// catalog's /Lang string; the two pages' content streams (objects 3 and 4)
// come before it, whole. There is no cross-reference table: the file is
// read by the repair scan, the object stream as far as it goes, and the
// catalog (object 7) is read when the file is opened, before any page.
// The bytes are written here, without either program's PDF writer.

#include <string>
#include <utility>

namespace CorvantaTest {

inline std::string CutCatalogPdf(const std::string& firstContent, const std::string& secondContent)
{
    const std::pair<int, std::string> members[] = {
        {5, "<< /Type /Pages /Count 2 /Kids [1 0 R 2 0 R] >>"},
        {1, "<< /Type /Page /Contents 3 0 R /MediaBox [0 0 612 792] /Parent 5 0 R /Resources << /Font << /F1 6 0 R "
            ">> >> >>"},
        {2, "<< /Type /Page /Contents 4 0 R /MediaBox [0 0 612 792] /Parent 5 0 R /Resources << /Font << /F1 6 0 R "
            ">> >> >>"},
        {6, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {7, "<< /Type /Catalog /Pages 5 0 R /Lang (en-GB) >>"},
    };
    std::string header, body;
    for (const auto& member : members) {
        header += std::to_string(member.first) + " " + std::to_string(body.size()) + " ";
        body += member.second + "\n";
    }
    std::string data = "%PDF-1.5\n";
    const auto stream = [&data](int n, const std::string& dictionary, const std::string& content) {
        data += std::to_string(n) + " 0 obj\n<< " + dictionary + " /Length " + std::to_string(content.size()) +
                " >>\nstream\n" + content + "\nendstream\nendobj\n";
    };
    stream(3, "", firstContent);
    stream(4, "", secondContent);
    stream(10, "/Type /ObjStm /N 5 /First " + std::to_string(header.size()), header + body);
    return data.substr(0, data.rfind("(en-") + 4);
}

} // namespace CorvantaTest
