// Speed of layout analysis on a real document, driven by
// bench/layout/compare.sh:
//   layout_bench read FILE   per page: the page pass (DrawSelectedPage), the
//                            selection marks, CalculateConversion and
//                            CalculateTokenPositions, as the reading-order
//                            writers do
//   layout_bench wp FILE     the same road with the word-processor flag set
//                            and CalculateTokenPositionsNew
// Each prints "PAGES SECONDS TOKENS": the pages done, the whole time with the
// opening of the file, and the tokens of the sequential chains (so that an
// empty result shows).

#include "DOD/DAL/Initialize.h"
#include "converter/Document.h"
#include "converter/Initialize.h"
#include "converter/Layout/Draw.h"
#include "converter/Layout/Tokenizer.h"
#include "converter/Page.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

using namespace Corvanta;

namespace {

int Run(const std::string& mode, const std::string& file)
{
    const bool wordProcessor = mode == "wp";
    const auto start = std::chrono::steady_clock::now();
    VUD::Options options;
    VUD::PDF::Document document(options, VUD::ToWStr(file), false, nullptr, std::string());
    document.NonCADConversion = wordProcessor;
    document.SelectAllPages();
    const VUD::PageNumber count = document.GetPagesNum();
    unsigned long long tokens = 0;
    for (VUD::PageNumber n = 1; n <= count; ++n) {
        document.Drawer->DrawSelectedPage(n, true, false, nullptr, VUD::Options::FormConversionNothing);
        document.MarkAllSelectedTokens(n);
        VUD::Page::Ptr page = document.GetPage(n);
        VUD::Tokenizer& tokenizer = *page->PageTokenizer;
        tokenizer.CalculateConversion(false, false);
        const VUD::Token* head = wordProcessor ? tokenizer.CalculateTokenPositionsNew(0, page, false)
                                               : tokenizer.CalculateTokenPositions(nullptr, true);
        for (const VUD::Token* t = head; t; t = t->pNext)
            ++tokens;
        page->Flush(true, true);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%lu %.6f %llu\n", static_cast<unsigned long>(count), seconds, tokens);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "read") != 0 && std::strcmp(argv[1], "wp") != 0)) {
        std::fprintf(stderr, "usage: layout_bench read|wp FILE\n");
        return 2;
    }
    char dalTemplate[] = "/tmp/layout-bench-dal-XXXXXX";
    char vudTemplate[] = "/tmp/layout-bench-vud-XXXXXX";
    if (!mkdtemp(dalTemplate) || !mkdtemp(vudTemplate)) {
        std::fprintf(stderr, "layout_bench: no temporary folder\n");
        return 1;
    }
    int status = 1;
    const DOD::Error dal = DOD::DAL::Initialize({CORVANTA_DATA_DIR}, dalTemplate, nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                                                DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
    if (!dal.Failed()) {
        const VUD::Error vud = VUD::Initialize({}, VUD::ToWStr(std::string(vudTemplate)), nullptr);
        if (!vud.Failed()) {
            try {
                status = Run(argv[1], argv[2]);
            } catch (const DOD::Error& error) {
                std::fprintf(stderr, "layout_bench: PDF library error %d\n", static_cast<int>(error.Code()));
            } catch (const VUD::Error& error) {
                std::fprintf(stderr, "layout_bench: conversion engine error %d\n", static_cast<int>(error.Code()));
            }
            VUD::UnInitialize();
        }
        DOD::DAL::UnInitialize();
    }
    rmdir(dalTemplate);
    rmdir(vudTemplate);
    return status;
}
