#pragma once
// A conversion document of blank US Letter pages that render nothing and
// keep their orientation: the structure benchmarks work on it without a
// source file.

#include "converter/Document.h"

#include <memory>

namespace CorvantaBench {

class BlankPage : public Corvanta::VUD::Page {
public:
    BlankPage(Corvanta::VUD::Document* document, Corvanta::VUD::PageNumber number) : Page(document, number)
    {
        Width = 612;
        Length = 792;
    }
    PixelBuffer Render(double, double, double, double, unsigned short, unsigned short, bool, unsigned int& width,
                       unsigned int& height, unsigned int& stride) override
    {
        width = height = stride = 0;
        return nullptr;
    }
};

class BlankDocument : public Corvanta::VUD::Document {
public:
    explicit BlankDocument(Corvanta::VUD::PageNumber pages) : Document(DT_PDF, NoAutoRotation())
    {
        for (Corvanta::VUD::PageNumber p = 1; p <= pages; ++p)
            Pages.push_back(std::make_shared<BlankPage>(this, p));
    }
    void FlushResources() override {}

private:
    static Corvanta::VUD::Options NoAutoRotation()
    {
        Corvanta::VUD::Options options;
        options.SetUseAutoRotation(false);
        return options;
    }
};

} // namespace CorvantaBench
