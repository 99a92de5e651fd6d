// Loading the pages of a large document: a page tree of 10,000 pages under
// 100 intermediate nodes, each page with its own resources (a font, an
// image, a form and a graphics state, shared by all pages), made by the
// benchmark. Every node, page and resource dictionary is loaded through
// its typed class and every resource entry classified; pages per second are
// reported (items_per_second).

#include "DOD/ADP/Dictionary_Page.h"
#include "DOD/ADP/Dictionary_PageTreeNode.h"
#include "DOD/ADP/Dictionary_Resource.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/COS/Object.h"
#include "DOD/IO/StringBuffer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

// Generates one file in memory, then in each iteration opens a new document on it and walks from
// the root through the nodes to the pages by way of the typed classes. The clock is paused while
// the document is opened and destroyed, so the time is that of the walk. The typed layer is
// started before the first document and stopped after the last one is gone. Object numbers are
// computed from these two constants and from the order in which the bodies are pushed, so a change
// to either must keep them in step.
constexpr int kNodes = 100;
constexpr int kPagesPerNode = 100;

// A classic PDF file of the objects given, numbered from 1; object 1 is the
// catalog.
std::string ClassicFile(const std::vector<std::string>& bodies)
{
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Taken before the object is appended, so it points at the first digit of the object's
        // number, where a cross-reference entry has to point.
        offsets.push_back(out.size());
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // The size counts the free entry 0 too: 10,107 bodies give "0 10108" here and /Size 10108 in
    // the trailer.
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (std::size_t offset : offsets) {
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// 1 catalog, 2 root, 3 to 102 nodes, 103 to 107 shared objects, pages from
// 108.
std::string TenThousandPages()
{
    // With 100 nodes the shared objects start at 103 and the pages at 108. The references below
    // are written before their targets exist, so the pushes must follow exactly this order.
    const int shared = 3 + kNodes;
    const int firstPage = shared + 5;
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>"};
    std::string kids;
    for (int n = 0; n < kNodes; ++n)
        kids += std::to_string(3 + n) + " 0 R ";
    bodies.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kNodes * kPagesPerNode) + " >>");
    // Node n is object 3 + n and its kids are the hundred numbers from 108 + 100 * n: node 1 is
    // object 4 and lists 208 to 307.
    for (int n = 0; n < kNodes; ++n) {
        std::string pages;
        for (int p = 0; p < kPagesPerNode; ++p)
            pages += std::to_string(firstPage + n * kPagesPerNode + p) + " 0 R ";
        bodies.push_back("<< /Type /Pages /Parent 2 0 R /Kids [" + pages + "] /Count " + std::to_string(kPagesPerNode) +
                         " >>");
    }
    // The number of the font; the image, the form, the graphics state and the content stream
    // follow as s + 1 to s + 4, in the order of the five pushes below.
    const std::string s = std::to_string(shared);
    bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    bodies.push_back("<< /Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Length 4 >>\nstream\nabcd\nendstream");
    bodies.push_back(
        "<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 12 >>\nstream\n0 0 10 10 re f\nendstream");
    bodies.push_back("<< /Type /ExtGState /LW 2 /CA 0.5 >>");
    bodies.push_back("<< /Length 24 >>\nstream\nq /Im1 Do Q /Fm1 Do BT ET\nendstream");
    // Node outside, page inside, as in the /Kids lists; swapped loops would give pages a /Parent
    // that does not list them.
    for (int n = 0; n < kNodes; ++n)
        for (int p = 0; p < kPagesPerNode; ++p)
            bodies.push_back(
                "<< /Type /Page /Parent " + std::to_string(3 + n) + " 0 R /MediaBox [0 0 612 792] /Contents " +
                std::to_string(shared + 4) + " 0 R /Resources << /Font << /F1 " + s + " 0 R >> /XObject << /Im1 " +
                std::to_string(shared + 1) + " 0 R /Fm1 " + std::to_string(shared + 2) + " 0 R >> /ExtGState << /G1 " +
                std::to_string(shared + 3) + " 0 R >> /ProcSet [/PDF /Text /ImageB] >> >>");
    return ClassicFile(bodies);
}

void BM_LoadEveryPageAndItsResources(benchmark::State& state)
{
    if (ADP::Initialize("").Failed())
        throw std::runtime_error("the typed layer does not start");
    const std::string file = TenThousandPages();
    std::size_t pages = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the document, so it is destroyed after it.
        std::string bytes = file;
        std::unique_ptr<ADP::Document> doc(
            new ADP::Document(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0));
        state.ResumeTiming();
        ADP::Dictionary_PageTreeNodePtr root =
            ADP::Dictionary_PageTreeNode::Create(*doc, std::make_shared<COS::Object>(2, 0), true);
        // No test of which kind a kid is: in this file the root holds nodes alone (Value1) and the
        // nodes hold pages alone (Value2).
        for (auto& node : root->m_Kids) {
            for (auto& kid : node.Value1->m_Kids) {
                ADP::Dictionary_Resource& resources = *kid.Value2->m_Resources.operator->();
                benchmark::DoNotOptimize(resources.m_XObject.Entries1.size() + resources.m_Font.Entries.size());
                // Counts over all iterations, 10,000 in each, since SetItemsProcessed takes the
                // total of the run.
                ++pages;
            }
        }
        state.PauseTiming();
        // Destroyed by hand while the clock is paused; left to the end of the scope, it would be
        // timed.
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(pages));
    ADP::UnInitialize();
}

BENCHMARK(BM_LoadEveryPageAndItsResources)->Unit(benchmark::kMillisecond);

} // namespace
