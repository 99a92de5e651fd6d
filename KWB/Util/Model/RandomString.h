#pragma once
// Random upper-case strings, drawn from the operating system's generator.

#include <QString>

namespace Corvanta {
namespace KWB {

class RandomString {
public:
    // Kept for callers that seed before drawing: the letters come from the
    // operating system's generator, which needs no seed, so this only
    // records that it was called.
    static void RandomSeed();

    // `length` letters "A" to "Z", each equally likely; empty for a length
    // of 0 or less.
    static QString GetRandomString(int length);

private:
    static bool s_seeded;
};

} // namespace KWB
} // namespace Corvanta
