#pragma once
// Damaged files without a cross-reference table, for the repair scan's tests
// and benchmark: a catalog, a page tree of a few pages and, up to the size
// asked for, content streams whose text speaks of "XRef", "ObjStm" and
// "Catalog" (the names that make the scan parse an object). Every tenth
// object is cut short in one of the ways damaged files are: a string, an
// array or a dictionary that is never closed, or a stream without
// "endstream" whose /Length runs past its end.

#include <cstddef>
#include <string>
#include <vector>

namespace CorvantaTest {

enum class CutShort { String, Array, Dictionary, Stream };

struct DamagedFileSpec {
    std::size_t bytes = 1 << 20;
    std::vector<CutShort> kinds = {CutShort::String, CutShort::Dictionary, CutShort::Stream};
    int pages = 3;
    // Every how many objects one is cut short.
    int every = 10;
    // The size of each content stream.
    std::size_t contentBytes = 900;
    // Whether the content streams hold a ")" of their own, as page text
    // often does: a string left open then ends in the next object instead
    // of running to the end of the file.
    bool strayParenthesis = false;
};

inline std::string DamagedObjectBody(CutShort kind, const std::string& content)
{
    switch (kind) {
    case CutShort::String:
        return "<< /Type /XRef /Note (left open near Catalog and ObjStm >>";
    case CutShort::Array:
        return "<< /Type /ObjStm /Kids [ /XRef /Catalog 1 0 R";
    case CutShort::Dictionary:
        return "<< /Type /Catalog /Pages 2 0 R /Names << /ObjStm /XRef";
    case CutShort::Stream:
        return "<< /Type /ObjStm /N 1 /First 4 /Length " + std::to_string(content.size() * 3) + " >>\nstream\n" +
               content.substr(0, content.size() / 3);
    }
    return std::string();
}

// Objects 1 (catalog), 2 (pages), 3.. (pages), then the filler; the
// "trailer" at the end names the catalog.
inline std::string DamagedFile(const DamagedFileSpec& spec)
{
    std::string data = "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n";
    std::string content;
    while (content.size() < spec.contentBytes)
        content += "BT 72 700 Td (XRef ObjStm Catalog trailer) Tj ET\n";
    if (spec.strayParenthesis)
        content += "% ) ends the line above\n";
    const int firstFiller = 3 + spec.pages;
    std::string kids;
    for (int p = 0; p < spec.pages; ++p)
        kids += std::to_string(3 + p) + " 0 R ";
    data += "1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    data += "2 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(spec.pages) + " >>\nendobj\n";
    for (int p = 0; p < spec.pages; ++p)
        data += std::to_string(3 + p) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents " +
                std::to_string(firstFiller + p) + " 0 R >>\nendobj\n";
    std::size_t cut = 0;
    for (int n = firstFiller; data.size() < spec.bytes; ++n) {
        data += std::to_string(n) + " 0 obj\n";
        // The pages' own contents stay whole.
        if (n >= firstFiller + spec.pages && n % spec.every == 0 && !spec.kinds.empty())
            data += DamagedObjectBody(spec.kinds[cut++ % spec.kinds.size()], content) + "\nendobj\n";
        else
            data +=
                "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream\nendobj\n";
    }
    data += "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
    return data;
}

} // namespace CorvantaTest
