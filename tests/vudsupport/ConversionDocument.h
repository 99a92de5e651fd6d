#pragma once
// What the conversion engine's test-support programs (vuddump, vudlayout,
// vudconvert) share: starting the PDF library and the conversion engine in
// their per-user temporary folders (the build's data directory as the
// resource folder), the options given as NAME=VALUE pairs, opening a file as a
// conversion document (a name ending in ".txt" as a plain-text document,
// anything else as a PDF) and reporting an engine error by its code.

#include "converter/Document.h"
#include "converter/Options.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corvanta {
namespace VUDSupport {

// Starts the PDF library and the conversion engine; stops both (each removes
// the temporary files of this process) when it goes. `program` prefixes the messages.
class EngineSession {
public:
    explicit EngineSession(const char* program);
    ~EngineSession();
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;

    // False, with a message on stderr, when either did not start.
    bool Started() const { return m_Started; }

private:
    bool m_Started = false;
    bool m_Library = false;
};

using OptionPairs = std::vector<std::pair<std::string, std::string>>;

// Appends "NAME=VALUE" to `options`; false for an argument without "=".
bool AddOption(const std::string& argument, OptionPairs& options);
// The options record with each pair set by its persisted name (UTF-8).
VUD::Options MakeOptions(const OptionPairs& options);

// Whether the name ends in ".txt" (any case).
bool IsTextFile(const std::string& path);
// The file as a conversion document; engine errors pass through.
std::unique_ptr<VUD::Document> OpenConversionDocument(const std::string& path, const VUD::Options& options,
                                                      const std::string& password);

// Appends code point `c` as UTF-8 (any value below 0x110000, lone
// surrogates included, so that every text of a file can be shown).
void AppendUtf8(std::string& out, std::uint32_t c);

// Runs `work`; an error of the PDF library, the text layer or the
// conversion engine becomes "PROGRAM: KIND error NAME (CODE)" on stderr and
// the result 1. Otherwise the result of `work`.
int RunReportingErrors(const char* program, const std::function<int()>& work);

} // namespace VUDSupport
} // namespace Corvanta
