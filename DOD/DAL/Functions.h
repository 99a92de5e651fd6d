#pragma once
// Evaluation of PDF functions: sampled (type 0, multilinear interpolation;
// Order 3 is evaluated as Order 1), exponential interpolation (type 2),
// stitching (type 3) and PostScript calculator (type 4).
//
// Conventions every type shares: each input is first clipped to its Domain
// pair, a NaN input counting as the pair's lower bound; outputs are clipped
// to their Range pair when the function has a Range. A stitching function
// takes the clipped input itself as its stitching value (the value is in the
// Domain's own units); callers that sample a parameter from 0 to 1 map it
// into the Domain first. Encode, Decode, C0 or C1 left empty or short by the
// typed layer (a wrong length in the file) fall back to the values of an
// absent key.
//
// Errors are DOD::Error records; the outputs of tuples evaluated before a
// failure stay written. The function object is pinned for the call. A
// compiled calculator program is kept per function object (and checked
// against the program text) so that later calls reuse it with the same
// results; one instance may serve several threads at once.

#include "DOD/ADP/Function.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Corvanta {
namespace DOD {
namespace DAL {

class Functions {
public:
    Functions();
    virtual ~Functions();

    Functions(const Functions&) = delete;
    Functions& operator=(const Functions&) = delete;

    // Evaluates inputCount / m input tuples, writing n outputs per tuple, one
    // tuple after the other; returns (inputCount / m) * n. With outputCount 0
    // only returns that number. ERR_WRONG_PARAM for a null function, inputs
    // or outputs, or an inputCount that is no multiple of m (extra value
    // inputCount); ERR_SMALL_BUFFER (extra value outputCount) when
    // outputCount is below the result; the errors of each type otherwise.
    std::size_t Execute(const ADP::FunctionPtr& function, const double* inputs, std::size_t inputCount, double* outputs,
                        std::size_t outputCount) const;
    // One tuple: `outputs` becomes the n outputs (more than one tuple of
    // inputs gives ERR_SMALL_BUFFER).
    void Execute(const ADP::FunctionPtr& function, const std::vector<double>& inputs,
                 std::vector<double>& outputs) const;
    // The single output of a function of one output
    // (ERR_OBJ_NOT_SUPPORTED_OPERATION for other functions).
    double Execute(const ADP::FunctionPtr& function, const std::vector<double>& inputs) const;

private:
    struct Cache;
    std::size_t Evaluate(const ADP::Function& function, const double* inputs, std::size_t inputCount, double* outputs,
                         std::size_t outputCount, int depth) const;
    std::unique_ptr<Cache> m_cache;
};

// The input count m: half the Domain for types 0 and 4, 1 for types 2 and 3.
// ERR_WRONG_PARAM for a null function, ERR_INCONSISTENCY (extra value the
// type) for an unknown type.
std::size_t GetFuncM(const ADP::FunctionPtr& function);
// The output count n: half the Range for types 0 and 4, the length of C0
// for type 2, the n of the first function for type 3.
std::size_t GetFuncN(const ADP::FunctionPtr& function);

// The slot, of `slots` (at most 2^32), a cache keeps an object in by its
// address: the bits above an allocation's alignment mixed, so that objects
// made one after another (their addresses a multiple of 16 apart) spread
// over all the slots rather than the few that the address modulo the count
// would give.
std::size_t AddressSlot(const void* object, std::size_t slots);

// (x - xmin) * (ymax - ymin) / (xmax - xmin) + ymin.
double Interpolate(double x, double xmin, double xmax, double ymin, double ymax);

// Bound `index` of a stitching function of k functions: -1 gives Domain[0],
// k - 1 gives Domain[1], others Bounds[index].
double GetBoundValue(int index, const ADP::Function& function, int k);

// The multilinear value of output k of a sampled function over dimensions
// 0..d: `bitOffset` is the bit position reached by the dimensions above d,
// lower/upper the grid indices and fractions the positions between them per
// dimension, strides the samples per step of each dimension; samples are
// decoded with the pair decode[2k], decode[2k + 1] before interpolation. A
// dimension whose lower and upper indices agree reads one grid line.
double CalculateSampledFunc(std::size_t d, std::uint64_t bitOffset, const std::uint64_t* lower,
                            const std::uint64_t* upper, const double* fractions, const unsigned char* samples,
                            const std::uint64_t* strides, unsigned bitsPerSample, std::size_t k, double sampleMax,
                            const double* decode);

} // namespace DAL
} // namespace DOD
} // namespace Corvanta
