/*
 * Builds the one-line printer description that the backend prints, from the first destination
 * whose device URI agrees with the backend's name. Names and values are matched by TextsAgree, and
 * text placed between quotes passes through Field first.
 */
#include "cupsbackend/DeviceLine.h"

#include "cupsbackend/SpoolFile.h"

namespace Corvanta {
namespace CupsBackend {

namespace {
// A field of the device line: one line, between double quotes.
std::string Field(std::string_view value)
{
    // The limit is the value's own length, so it asks for no shortening.
    std::string text = Printable(value, value.size());
    for (char& c : text)
        if (c == '"')
            c = '\'';
    return text;
}
} // namespace

// Compares only as far as the shorter text reaches: "corvpcr3:/q" agrees with "corvpcr3", and an
// empty text agrees with anything.
bool TextsAgree(std::string_view a, std::string_view b)
{
    const std::size_t size = a.size() < b.size() ? a.size() : b.size();
    return a.compare(0, size, b, 0, size) == 0;
}

std::optional<std::string> FindDeviceLine(const std::vector<Destination>& destinations, std::string_view backendName,
                                          std::string_view manufacturer)
{
    for (const Destination& destination : destinations) {
        std::string_view makeAndModel = "Unknown";
        std::string_view info;
        bool matched = false;
        for (const auto& [name, value] : destination.options) {
            if (TextsAgree(name, "device-uri"))
                matched = TextsAgree(value, backendName);
            else if (TextsAgree(name, "printer-make-and-model"))
                makeAndModel = value;
            else if (TextsAgree(name, "printer-info"))
                info = value;
        }
        // Decided only after all options are read, because the URI may come after the model or the
        // description.
        if (!matched)
            continue;
        // Inner double quotes become single ones, so a value cannot end its quoted field early.
        const std::string model = Field(makeAndModel);
        const std::string description = Field(info);
        std::string line = "file ";
        line.append(Field(backendName));
        line.append(" \"").append(model).append("\" \"").append(description).append("\" \"");
        line.append("MFG:").append(Field(manufacturer)).append(";");
        line.append("MDL:").append(model).append(";");
        line.append("DES:").append(description).append(";");
        line.append("CLS:PRINTER;CMD:POSTSCRIPT;\"");
        return line;
    }
    return std::nullopt;
}

} // namespace CupsBackend
} // namespace Corvanta
