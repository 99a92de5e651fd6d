#pragma once
// The device line with which the backend describes its printer device to the
// CUPS scheduler, built from a queue that already uses this backend.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Corvanta {
namespace CupsBackend {

/// One destination of the CUPS client library: its options in list order.
struct Destination {
    std::vector<std::pair<std::string, std::string>> options;
};

/// Two texts agree when they are equal over the length of the shorter one:
/// "corvpcr3" agrees with "corvpcr3:/" and "corvpcr3:/queue", and an empty
/// text agrees with every text.
bool TextsAgree(std::string_view a, std::string_view b);

/// The device line (without line feed) for the first destination whose
/// "device-uri" agrees with `backendName`, or nothing when none does:
/// file <backendName> "<make-and-model>" "<info>"
///   "MFG:<manufacturer>;MDL:<make-and-model>;DES:<info>;CLS:PRINTER;CMD:POSTSCRIPT;"
/// Control characters and double quotes in the queue's values are replaced
/// so that they cannot end a field or the line.
std::optional<std::string> FindDeviceLine(const std::vector<Destination>& destinations, std::string_view backendName,
                                          std::string_view manufacturer);

} // namespace CupsBackend
} // namespace Corvanta
