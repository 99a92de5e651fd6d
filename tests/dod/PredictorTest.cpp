// PNG and TIFF predictors: worked cases, parameter checks, and round trips
// against the test's own predictor encoder.

#include "dod/FilterTestSupport.h"
#include "dod/ZlibTestSupport.h"

#include <cstdlib>

using namespace CorvantaTest;
using Corvanta::DOD::ERR_PDF_STREAM_CORRUPTED;
using Corvanta::DOD::ERR_PDF_SYNTAX;

namespace {

// Narrows each number to one byte, so 0 and values above 127 can be written as they are, and the
// length is the count of numbers, not the distance to a zero byte.
std::string Bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += static_cast<char>(b);
    return s;
}

// Writes all four keys whatever their values, so a value out of range reaches the filter's own
// checks instead of being replaced by a default for a missing key.
COS::ObjectPtr Params(long long predictor, long long colors, long long bits, long long columns)
{
    return Dict({{"Predictor", Int(predictor)},
                 {"Colors", Int(colors)},
                 {"BitsPerComponent", Int(bits)},
                 {"Columns", Int(columns)}});
}

// PredictorDecode changes its string in place; taking `data` by value leaves the caller's bytes
// alone and lets literals be passed. Cases that expect an error call the filter directly, to look
// at the string afterwards.
std::string Decode(std::string data, const COS::ObjectPtr& params)
{
    Filter::PredictorDecode(data, params, nullptr);
    return data;
}

// The PNG encoder of the format's description, row by row with the given
// filter types.
std::string PNGEncode(const std::string& raw, std::size_t rowBytes, std::size_t bpp, const std::vector<int>& types)
{
    std::string out;
    // The row above the first one counts as zeros, so Up leaves the first row as it is and Average
    // takes half of the left byte alone.
    std::string prior(rowBytes, '\0');
    // Runs while any byte is left, so a last row shorter than `rowBytes` still gets a tag,
    // followed by only the bytes it has.
    for (std::size_t r = 0, at = 0; at < raw.size(); ++r, at += rowBytes) {
        const std::string row = raw.substr(at, rowBytes);
        // The types are used in turn and start again when the list ends: with {1, 2}, even rows
        // get Sub and odd rows Up.
        const int type = types[r % types.size()];
        out += static_cast<char>(type);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const int x = static_cast<unsigned char>(row[i]);
            // The left neighbour is the same byte of the previous pixel, `bpp` bytes back, not the
            // previous byte. The first pixel has none and predicts from 0.
            const int a = i >= bpp ? static_cast<unsigned char>(row[i - bpp]) : 0;
            const int b = static_cast<unsigned char>(prior[i]);
            const int c = i >= bpp ? static_cast<unsigned char>(prior[i - bpp]) : 0;
            // Stays 0 for type 0, which stores the bytes unchanged. The sums below are made in
            // int, so a + b for Average does not wrap at 256 before it is halved.
            int pred = 0;
            if (type == 1)
                pred = a;
            else if (type == 2)
                pred = b;
            else if (type == 3)
                pred = (a + b) / 2;
            else if (type == 4) {
                // Paeth takes whichever of left, above and upper left is nearest to a + b - c,
                // ties going to a, then b. With a = 10, b = 20, c = 5: p = 25, the distances are
                // 15, 5 and 20, and b is chosen.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                pred = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            }
            // The difference is kept modulo 256: 1 predicted as 3 is stored as 254, and adding 3
            // in the decoder wraps back to 1.
            out += static_cast<char>(x - pred);
        }
        // Prediction uses the raw row, not the coded one, because a decoder has only rebuilt rows
        // to predict from.
        prior = row;
        prior.resize(rowBytes, '\0');
    }
    return out;
}

// TIFF predictor 2 on whole components of `bits` bits.
std::string TIFFEncode(const std::string& raw, int columns, int colors, int bits)
{
    // Rows end on a byte boundary: 9 columns of one 1-bit component are 9 bits, so 2 bytes with 7
    // bits of padding.
    const std::size_t rowBytes = (static_cast<std::size_t>(columns) * colors * bits + 7) / 8;
    // Starting from a copy keeps what the loops never write: each row's first pixel, its padding
    // bits and a partial last row.
    std::string out = raw;
    const unsigned mask = (1u << std::min(bits, 16)) - 1;
    for (std::size_t at = 0; at + rowBytes <= raw.size(); at += rowBytes) {
        // Reads component `k` of the current row. 16-bit ones are stored high byte first; smaller
        // ones lie within one byte, the first in the highest bits. With 2 bits, k = 5 starts at
        // bit 10: byte 1, shifted right by 8 - 2 - 2 = 4.
        auto get = [&](const std::string& s, std::size_t k) -> unsigned {
            if (bits == 16)
                return (unsigned(static_cast<unsigned char>(s[at + 2 * k])) << 8) |
                       static_cast<unsigned char>(s[at + 2 * k + 1]);
            const std::size_t bit = k * bits;
            return (static_cast<unsigned char>(s[at + bit / 8]) >> (8 - bits - bit % 8)) & mask;
        };
        // Writes into `out` only, keeping the low `bits` bits of the value, so a negative
        // difference wraps: with 4 bits, 3 - 5 is stored as 14.
        auto set = [&](std::size_t k, unsigned v) {
            if (bits == 16) {
                out[at + 2 * k] = static_cast<char>(v >> 8);
                out[at + 2 * k + 1] = static_cast<char>(v);
                return;
            }
            const std::size_t bit = k * bits;
            const int shift = static_cast<int>(8 - bits - bit % 8);
            // Several components can share this byte, so only the bits of component `k` are
            // cleared and set.
            unsigned char& b = reinterpret_cast<unsigned char&>(out[at + bit / 8]);
            b = static_cast<unsigned char>((b & ~(mask << shift)) | ((v & mask) << shift));
        };
        // Starts at the second pixel and subtracts the same colour of the pixel before. Both
        // values come from `raw`, since the left neighbour in `out` is already a difference.
        for (std::size_t k = static_cast<std::size_t>(colors); k < static_cast<std::size_t>(columns) * colors; ++k)
            set(k, get(raw, k) - get(raw, k - colors));
    }
    return out;
}

} // namespace

class Predictor : public FilterTest {};

TEST_F(Predictor, WorkedCases)
{
    // Two rows tagged 2 (Up): 1 2 3 over zeros stays, then 1 1 1 added to it gives 2 3 4.
    const std::string rows = Bytes({2, 1, 2, 3, 2, 1, 1, 1});
    EXPECT_EQ(Decode(rows, Params(12, 1, 8, 3)), Bytes({1, 2, 3, 2, 3, 4}));
    // A tag of 0..4 is obeyed whatever the Predictor; 10..14 decide for
    // other tags; 15 refuses them.
    EXPECT_EQ(Decode(Bytes({1, 5, 1, 1}), Params(10, 1, 8, 3)), Bytes({5, 6, 7}));
    EXPECT_EQ(Decode(Bytes({7, 5, 1, 1}), Params(11, 1, 8, 3)), Bytes({5, 6, 7}));
    // The bad tag is in the second row, behind a valid one, so a decoder that checked tags as it
    // went would already have changed the first row.
    const std::string bad = Bytes({0, 9, 9, 9, 7, 5, 1, 1});
    std::string data = bad;
    ExpectDODError([&] { Filter::PredictorDecode(data, Params(15, 1, 8, 3), nullptr); }, ERR_PDF_STREAM_CORRUPTED);
    EXPECT_EQ(data, bad); // checked before anything changes
    // A short last row decodes over the bytes it has; a lone tag adds nothing.
    EXPECT_EQ(Decode(Bytes({0, 1, 2, 3, 2, 1}), Params(12, 1, 8, 3)), Bytes({1, 2, 3, 2}));
    EXPECT_EQ(Decode(Bytes({0, 1, 2, 3, 2}), Params(12, 1, 8, 3)), Bytes({1, 2, 3}));
    EXPECT_EQ(Decode("", Params(12, 1, 8, 3)), "");
    // Average and Paeth over a short last row stay inside it.
    EXPECT_EQ(Decode(Bytes({0, 10, 20, 30, 40, 3, 1}), Params(12, 2, 8, 2)), Bytes({10, 20, 30, 40, 6}));
    // One byte is left of a row with 2 bytes per pixel, so it has no left neighbour and 10 above
    // it. Average gives 1 + (0 + 10) / 2 = 6; Paeth chooses the 10 above and gives 11.
    EXPECT_EQ(Decode(Bytes({0, 10, 20, 30, 40, 4, 1}), Params(12, 2, 8, 2)), Bytes({10, 20, 30, 40, 11}));

    // TIFF: whole rows only; Columns 1 changes nothing.
    EXPECT_EQ(Decode(Bytes({10, 20, 30, 1, 2, 3, 5}), Params(2, 3, 8, 2)), Bytes({10, 20, 30, 11, 22, 33, 5}));
    EXPECT_EQ(Decode(Bytes({1, 2, 3}), Params(2, 1, 8, 1)), Bytes({1, 2, 3}));
}

TEST_F(Predictor, ParameterChecks)
{
    const std::string data = Bytes({0, 1, 2});
    // No parameters, or Predictor 1, leave everything alone (other keys are
    // not even read).
    EXPECT_EQ(Decode(data, nullptr), data);
    EXPECT_EQ(Decode(data, Params(1, 0, 3, 0)), data);
    // Without a Predictor key the data count as unpredicted, so the name given for Colors raises
    // no error.
    EXPECT_EQ(Decode(data, Dict({{"Colors", Name("x")}})), data);
    // Predictors outside 1, 2 and 10 to 15, no colours, depths that are not allowed, and no or
    // negative columns. 264 is 8 modulo 256, so it would pass if it were narrowed to a byte before
    // the check.
    for (const auto& p :
         {Params(3, 1, 8, 1), Params(9, 1, 8, 1), Params(16, 1, 8, 1), Params(12, 0, 8, 1), Params(12, 1, 3, 1),
          Params(12, 1, 32, 1), Params(12, 1, 8, 0), Params(12, 1, 8, -4), Params(12, 1, 264, 1)}) {
        std::string d = data;
        ExpectDODError([&] { Filter::PredictorDecode(d, p, nullptr); }, ERR_PDF_STREAM_CORRUPTED);
        EXPECT_EQ(d, data);
    }
    std::string d = data;
    // A reference as the value of Predictor is reported as a syntax error, not as corrupted stream
    // data like the numbers above.
    ExpectDODError([&] { Filter::PredictorDecode(d, Dict({{"Predictor", Ref(4)}}), nullptr); }, ERR_PDF_SYNTAX);

    // The encoder leaves data and parameters as they are.
    COS::ObjectPtr params = Params(12, 1, 8, 3);
    // A copy of the object, not of the pointer: a second pointer would show the same object, and
    // the comparison below could not fail.
    const COS::Object before = *params;
    std::string e = data;
    Filter::PredictorEncode(e, params, 3, 1, 8);
    EXPECT_EQ(e, data);
    EXPECT_TRUE(*params == before);
}

TEST_F(Predictor, PNGRoundTrips)
{
    std::uint32_t seed = 100;
    for (int colors : {1, 3, 4})
        for (int bits : {1, 2, 4, 8, 16})
            for (int columns : {1, 7, 64}) {
                const std::size_t rowBytes = (static_cast<std::size_t>(columns) * colors * bits + 7) / 8;
                // Bytes per pixel, rounded up and at least 1 for the small depths: 3 colours of 4
                // bits are 12 bits, so 2 bytes.
                const std::size_t bpp = std::max<std::size_t>(1, (colors * bits + 7) / 8);
                // Nine full rows use each entry of the type list once; the half row after them
                // wraps round to type 0. One-byte rows get no partial row, as 1 / 2 is 0.
                const std::string raw = RandomBytes(rowBytes * 9 + rowBytes / 2, seed++);
                const std::string coded = PNGEncode(raw, rowBytes, bpp, {0, 1, 2, 3, 4, 4, 3, 2, 1});
                EXPECT_EQ(Decode(coded, Params(15, colors, bits, columns)), raw)
                    << colors << " colors, " << bits << " bits, " << columns << " columns";
            }
}

TEST_F(Predictor, TIFFRoundTripsAtEveryDepth)
{
    std::uint32_t seed = 200;
    // Columns start at 2, since a single pixel per row has nothing to its left. Where a row ends
    // in padding, its random bits must come back unchanged too.
    for (int colors : {1, 3})
        for (int bits : {1, 2, 4, 8, 16})
            for (int columns : {2, 9, 33}) {
                const std::size_t rowBytes = (static_cast<std::size_t>(columns) * colors * bits + 7) / 8;
                const std::string raw = RandomBytes(rowBytes * 5, seed++);
                EXPECT_EQ(Decode(TIFFEncode(raw, columns, colors, bits), Params(2, colors, bits, columns)), raw)
                    << colors << " colors, " << bits << " bits, " << columns << " columns";
            }
}

TEST_F(Predictor, RowFunctions)
{
    unsigned char row[] = {10, 20, 35, 50, 60};
    const unsigned char prior[] = {1, 2, 3, 4, 5};
    // Works in place, yet each difference is from the original left value: 60 - 35, 50 - 20, 35 -
    // 10. Decoding needs the opposite, the left value already rebuilt: 25 + 10 = 35, then 25 + 35
    // = 60.
    Filter::PNGSubEncode(row, 5, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 5), Bytes({10, 20, 25, 30, 25}));
    Filter::PNGSubDecode(row, 5, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 5), Bytes({10, 20, 35, 50, 60}));
    Filter::PNGUpEncode(row, prior, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 5), Bytes({9, 18, 32, 46, 55}));
    Filter::PNGUpDecode(row, prior, 5);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(row), 5), Bytes({10, 20, 35, 50, 60}));
    // Nothing past the row's length changes, also for lengths below bpp.
    unsigned char guard[] = {1, 2, 3, 4};
    Filter::PNGSubDecode(guard, 1, 3);
    Filter::PNGAverageDecode(guard, prior, 0, 1);
    // Only the first byte may change: it has nothing to its left and 1 above, so Paeth adds 1 and
    // gives 2. The two calls before leave it at 1.
    Filter::PNGPaethDecode(guard, prior, 1, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(guard), 4), Bytes({2, 2, 3, 4}));
}

// Decoding in pieces: Flate data and their predictor decoded as they are
// inflated hand over, end to end, exactly the bytes the whole-data filters
// leave: every predictor and depth, rows wider than a piece, a last row cut
// short, data cut short or damaged part-way, and a taker that stops early.
TEST_F(Predictor, PiecesEndToEndAreTheWholeDecode)
{
    struct Case {
        const char* name;
        COS::ObjectPtr params; // null: none
        std::string raw;       // the samples before prediction
        std::string coded;     // after prediction
    };
    std::vector<Case> cases;
    std::uint32_t seed = 300;
    auto rowBytesOf = [](int columns, int colors, int bits) {
        return (static_cast<std::size_t>(columns) * colors * bits + 7) / 8;
    };
    {
        const std::string raw = CompressibleBytes(300000, seed++);
        cases.push_back({"no parameters", nullptr, raw, raw});
        cases.push_back({"Predictor 1", Params(1, 3, 8, 100), raw, raw});
    }
    for (int bits : {1, 8, 16}) {
        const int colors = bits == 1 ? 1 : 3, columns = 1001;
        const std::size_t rowBytes = rowBytesOf(columns, colors, bits);
        const std::string raw = CompressibleBytes(rowBytes * 97 + rowBytes / 3, seed++);
        cases.push_back(
            {"TIFF, last row partial", Params(2, colors, bits, columns), raw, TIFFEncode(raw, columns, colors, bits)});
    }
    for (int predictor : {10, 12, 15}) {
        const int columns = 700;
        const std::size_t rowBytes = rowBytesOf(columns, 3, 8);
        const std::string raw = CompressibleBytes(rowBytes * 151 + 17, seed++);
        cases.push_back({"PNG, mixed tags, last row partial", Params(predictor, 3, 8, columns), raw,
                         PNGEncode(raw, rowBytes, 3, {0, 1, 2, 3, 4, 4, 3, 2, 1})});
    }
    {
        // Rows of 210,000 bytes: wider than the pieces zlib's output comes in.
        const int columns = 70000;
        const std::size_t rowBytes = rowBytesOf(columns, 3, 8);
        const std::string raw = CompressibleBytes(rowBytes * 4, seed++);
        cases.push_back(
            {"PNG rows wider than a piece", Params(14, 3, 8, columns), raw, PNGEncode(raw, rowBytes, 3, {4, 2})});
        const std::size_t grayRow = rowBytesOf(5, 1, 16);
        const std::string small = CompressibleBytes(grayRow * 30, seed++);
        cases.push_back(
            {"PNG, 16-bit gray, narrow rows", Params(11, 1, 16, 5), small, PNGEncode(small, grayRow, 2, {1, 3, 4})});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string whole = DeflateBytes(c.coded);
        // `damaged` is also the result expected of FlateDecodeInPieces: false for damaged data,
        // but true for data that merely end too soon.
        struct Variant {
            const char* name;
            std::string data;
            bool damaged;
        } variants[] = {{"whole", whole, false},
                        {"cut short", whole.substr(0, whole.size() / 2), false},
                        {"damaged part-way", FlateBrokenAfter(c.coded.substr(0, c.coded.size() * 2 / 3)), true}};
        for (const Variant& v : variants) {
            SCOPED_TRACE(v.name);
            std::string expected = v.data;
            Filter::FlateDecode(expected);
            Filter::PredictorDecode(expected, c.params, nullptr);
            // Only the whole variant can give back all the samples; the other two are measured
            // against the whole-data filters alone.
            if (!v.damaged && v.data.size() == whole.size()) {
                EXPECT_EQ(expected, c.raw);
            }
            std::string got;
            std::size_t pieces = 0;
            const bool clean = Filter::FlateDecodeInPieces(v.data, c.params, nullptr,
                                                           [&](const unsigned char* bytes, std::size_t length) {
                                                               got.append(reinterpret_cast<const char*>(bytes), length);
                                                               ++pieces;
                                                               return true;
                                                           });
            EXPECT_EQ(clean, !v.damaged);
            // Compared inside EXPECT_TRUE so that a failure prints the two sizes, not hundreds of
            // thousands of bytes.
            EXPECT_TRUE(got == expected) << got.size() << " bytes against " << expected.size();
            if (expected.size() > 200000) {
                EXPECT_GT(pieces, 2u);
            }
            // A taker that stops early gets the start of the same bytes.
            const std::size_t wanted = expected.size() / 3;
            std::string start;
            // The taker can refuse only after it was given a piece, so `start` may run past
            // `wanted` by part of that piece; hence the check for at least that many bytes and for
            // a common beginning.
            Filter::FlateDecodeInPieces(v.data, c.params, nullptr, [&](const unsigned char* bytes, std::size_t length) {
                start.append(reinterpret_cast<const char*>(bytes), length);
                return start.size() < wanted;
            });
            EXPECT_GE(start.size(), wanted);
            EXPECT_TRUE(expected.compare(0, start.size(), start) == 0);
        }
        // The predictor alone, put in pieces of every size from one byte up.
        std::string got;
        {
            Filter::PredictorPieces rows(c.params, nullptr, [&](const unsigned char* bytes, std::size_t length) {
                got.append(reinterpret_cast<const char*>(bytes), length);
                return true;
            });
            // The sizes go 1, 4, 13, 40, 121, 364, 62 and on, at most 1031, so pieces end at
            // changing places within rows and tags. The last one is cut to the bytes left.
            for (std::size_t at = 0, n = 1; at < c.coded.size(); at += n, n = n * 3 % 1031 + 1)
                rows.Put(reinterpret_cast<const unsigned char*>(c.coded.data()) + at, std::min(n, c.coded.size() - at));
            // A short last row cannot be told from one still being filled until End says that no
            // more bytes come.
            rows.End();
        }
        EXPECT_TRUE(got == c.raw);
    }
}

// What the whole-data filters refuse, decoding in pieces refuses too: bad
// parameters, a bad tag with Predictor 15 (unless the taker stopped before
// its row), data that give nothing; the output limit bounds nothing here.
TEST_F(Predictor, PiecesRefuseWhatTheWholeDecodeRefuses)
{
    const auto none = [](const unsigned char*, std::size_t) { return true; };
    const std::string rows = PNGEncode(CompressibleBytes(30 * 100, 7), 30, 3, {1, 2});
    ExpectDODError([&] { Filter::FlateDecodeInPieces(DeflateBytes(rows), Params(9, 3, 8, 10), nullptr, none); },
                   ERR_PDF_STREAM_CORRUPTED);
    ExpectDODError([&] { Filter::FlateDecodeInPieces(DeflateBytes(rows), Params(15, 3, 3, 10), nullptr, none); },
                   ERR_PDF_STREAM_CORRUPTED);
    std::string badTag = rows;
    // A coded row is 31 bytes, the tag and 10 pixels of 3 bytes.
    badTag[31 * 80] = 7; // row 80's tag
    ExpectDODError([&] { Filter::FlateDecodeInPieces(DeflateBytes(badTag), Params(15, 3, 8, 10), nullptr, none); },
                   ERR_PDF_STREAM_CORRUPTED);
    std::size_t taken = 0;
    EXPECT_TRUE(Filter::FlateDecodeInPieces(DeflateBytes(badTag), Params(15, 3, 8, 10), nullptr,
                                            [&](const unsigned char*, std::size_t length) {
                                                taken += length;
                                                // Stops once 50 rows are taken, before the bad tag
                                                // of row 80. Stopping counts as success, so the call
                                                // returns true.
                                                return taken < 30 * 50;
                                            }));
    // With Predictor 12 a tag above 4 means Up, as the whole decode reads it.
    std::string whole = badTag;
    // Row 80 was coded with Sub and is now read as Up, so its samples differ from the original
    // ones; the whole decode is therefore the measure here.
    Filter::PredictorDecode(whole, Params(12, 3, 8, 10), nullptr);
    std::string got;
    Filter::FlateDecodeInPieces(DeflateBytes(badTag), Params(12, 3, 8, 10), nullptr,
                                [&](const unsigned char* bytes, std::size_t length) {
                                    got.append(reinterpret_cast<const char*>(bytes), length);
                                    return true;
                                });
    EXPECT_TRUE(got == whole);
    // Data that give nothing at all raise an error, unlike data damaged part-way, which hand over
    // what they gave and return false.
    ExpectDODError([&] { Filter::FlateDecodeInPieces("not a zlib stream", nullptr, nullptr, none); },
                   ERR_PDF_STREAM_CORRUPTED);
    // Nothing decoded is held: the output limit bounds no piece, and a
    // taker that stops ends the inflating.
    Filter::SetOutputLimit((std::size_t(1) << 20) + 123);
    const std::string zeros = DeflateBytes(std::string(std::size_t(3) << 20, '\0'));
    std::size_t total = 0, calls = 0;
    EXPECT_TRUE(Filter::FlateDecodeInPieces(zeros, nullptr, nullptr, [&](const unsigned char*, std::size_t length) {
        total += length;
        return true;
    }));
    EXPECT_EQ(total, std::size_t(3) << 20);
    EXPECT_TRUE(Filter::FlateDecodeInPieces(zeros, nullptr, nullptr, [&](const unsigned char*, std::size_t) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1u);
    // The limit is not tied to a single call, so it is set back for the tests that run after this
    // one.
    Filter::SetOutputLimit(0);
}
