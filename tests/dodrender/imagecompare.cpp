// imagecompare: judges one render against another by the metric of
// tests/support/ImageCompare.h and prints the result.
//
//   imagecompare OURS.png REFERENCE.png [DIFF.png]
//
// Exit status 0 when the two agree, 1 when they do not, 2 when an image
// cannot be read. A gray render is compared with an RGB reference turned
// gray by luma (0.299, 0.587, 0.114): a rough stand-in for the system's
// colour transform, good enough for a look by hand.

#include "support/ImageCompare.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    using namespace Corvanta::TestSupport;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: imagecompare OURS.png REFERENCE.png [DIFF.png]\n");
        return 2;
    }
    Image ours, reference;
    std::string error;
    if (!ReadPng(argv[1], ours, &error) || !ReadPng(argv[2], reference, &error)) {
        std::fprintf(stderr, "imagecompare: %s\n", error.c_str());
        return 2;
    }
    if (ours.channels == 1 && reference.channels == 3)
        reference = ToGray(reference, [](const double* rgb, double* gray, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i)
                gray[i] = 0.299 * rgb[3 * i] + 0.587 * rgb[3 * i + 1] + 0.114 * rgb[3 * i + 2];
        });
    const Comparison result = CompareImages(ours, reference);
    std::printf("%s %s\n", result.agrees ? "agrees" : "differs", result.Describe().c_str());
    if (argc == 4)
        WritePng(argv[3], DifferenceMap(ours, reference));
    return result.agrees ? 0 : 1;
}
