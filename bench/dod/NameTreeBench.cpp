// A name tree of 100,000 entries in three levels (a root, 47 intermediate
// nodes, 2,209 leaves), as the embedded files of a document: reading the
// root, walking every item (loading every node), and saving the tree with
// every node changed.

#include "DOD/ADP/Dictionary_Name.h"
#include "DOD/ADP/Document.h"
#include "DOD/ADP/Runtime.h"
#include "DOD/IO/StringBuffer.h"

#include "BenchLayer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Corvanta;
using namespace Corvanta::DOD;

namespace {

using Tree = ADP::FileSpecificationNameTree;

constexpr int kEntries = 100000;
constexpr int kFanOut = 47;
constexpr COS::ObjectNumber kRoot = 4;

// Zero padding to six digits makes the byte order of the keys equal their numeric order, which a
// name tree needs for its sorted names and limits. This holds up to 999999.
std::string Key(int i)
{
    char key[16];
    std::snprintf(key, sizeof key, "f%06d", i);
    return key;
}

// Objects 1 to 3 are the catalog, the page tree and the one file
// spec every entry names; the root is 4, the intermediate nodes
// follow, then the leaves.
std::string MakeFile()
{
    // A body's place in this list decides its object number, the first being object 1. The bodies
    // must therefore be pushed in the order the references assume: root 4, intermediate nodes 5 to
    // 51, leaves 52 to 2260.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>",
                                       "<< /Type /Filespec /F (a.txt) >>"};
    const int leaves = kFanOut * kFanOut;
    const COS::ObjectNumber firstInner = kRoot + 1;
    const COS::ObjectNumber firstLeaf = firstInner + kFanOut;
    std::string root = "<< /Kids [";
    for (int i = 0; i < kFanOut; ++i)
        root += std::to_string(firstInner + i) + " 0 R ";
    bodies.push_back(root + "] >>");
    // Index of the first entry in a leaf, rounded down, so leaves hold 45 or 46 entries: leaf 0
    // starts at 0, leaf 1 at 45, leaf 3 at 135 and leaf 4 at 181. One past the last leaf gives
    // kEntries, which closes the final range.
    const auto first = [&](int leaf) { return static_cast<int>(static_cast<long long>(leaf) * kEntries / leaves); };
    for (int i = 0; i < kFanOut; ++i) {
        std::string node = "<< /Kids [";
        for (int k = 0; k < kFanOut; ++k)
            node += std::to_string(firstLeaf + i * kFanOut + k) + " 0 R ";
        // The limits span all leaves below the node: the first node covers f000000 to f002126, as
        // the next one starts at entry 2127.
        node += "] /Limits [(" + Key(first(i * kFanOut)) + ") (" + Key(first((i + 1) * kFanOut) - 1) + ")] >>";
        bodies.push_back(node);
    }
    for (int leaf = 0; leaf < leaves; ++leaf) {
        std::string node = "<< /Names [";
        for (int e = first(leaf); e < first(leaf + 1); ++e)
            node += "(" + Key(e) + ") 3 0 R ";
        node += "] /Limits [(" + Key(first(leaf)) + ") (" + Key(first(leaf + 1) - 1) + ")] >>";
        bodies.push_back(node);
    }
    return CorvantaBench::ClassicFile(bodies);
}

const std::string& File()
{
    static const std::string file = MakeFile();
    return file;
}

struct Opened {
    // A private copy, so that a save cannot change the shared file. The document's buffer works on
    // this string, which is declared before doc so that it outlives it.
    std::string bytes = File();
    std::unique_ptr<ADP::Document> doc;
    Tree::Ptr root;

    Opened()
    {
        if (ADP::Initialize("").Failed())
            throw std::runtime_error("the typed layer does not start");
        doc.reset(new ADP::Document(std::make_shared<IO::StringBuffer>(bytes), nullptr, nullptr, 0));
        root = Tree::Create(*doc, std::make_shared<COS::Object>(kRoot, 0), false);
    }
    ~Opened()
    {
        // Members would otherwise be destroyed after this body, and so after the layer has
        // stopped. The root goes before its document, and both before UnInitialize.
        root = Tree::Ptr();
        doc.reset();
        ADP::UnInitialize();
    }

    std::size_t Walk()
    {
        std::size_t items = 0;
        Tree::Walk(root, [&](const Tree::Item&) {
            ++items;
            return true;
        });
        return items;
    }
};

void BM_NameTreeRoot(benchmark::State& state)
{
    Opened f;
    // Loaded once outside the loop, so an iteration measures building the typed root from an
    // object already in memory.
    const COS::ObjectPtr raw = f.doc->LoadCOSObject(kRoot, 0, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(Tree(*f.doc, raw).m_Kids.size());
}
BENCHMARK(BM_NameTreeRoot);

// Every node is read on each walk: the document is opened anew.
void BM_NameTreeWalk(benchmark::State& state)
{
    std::size_t items = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Opened>();
        state.ResumeTiming();
        items = f->Walk();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
    // Each pass overwrites items, so this checks the count of the last walk.
    if (items != static_cast<std::size_t>(kEntries))
        state.SkipWithError("the walk missed items");
    state.counters["items"] = static_cast<double>(items);
}
BENCHMARK(BM_NameTreeWalk)->Unit(benchmark::kMillisecond);

void BM_NameTreeSave(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto f = std::make_unique<Opened>();
        f->Walk();
        std::vector<Tree::Ptr> nodes = {f->root};
        // Collects the tree breadth first, 1 + 47 + 2,209 = 2,257 nodes, while the list grows. The
        // outer loop goes by index because push_back may move the elements and would invalidate
        // iterators.
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (const Tree::Kid& kid : nodes[i]->m_Kids)
                nodes.push_back(kid);
        for (Tree::Ptr& node : nodes)
            node.MarkModified();
        state.ResumeTiming();
        f->doc->Save();
        state.PauseTiming();
        f.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NameTreeSave)->Unit(benchmark::kMillisecond);

} // namespace
