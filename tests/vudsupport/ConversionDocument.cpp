#include "tests/vudsupport/ConversionDocument.h"

#include "converter/Initialize.h"
#include "converter/Util/StringConv.h"
#include "converter/input/PDF/Document.h"
#include "converter/input/Text/Document.h"

#include "DOD/DAL/Initialize.h"

#include "textlayer/Error.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace Corvanta {
namespace VUDSupport {

namespace {

// What a failed start says beyond its code: the code's name, where it was
// raised, the system error number and the description the record carries
// (for a temporary folder that cannot be made, the system's message).
template <typename ErrorT, typename NameOf>
void ReportStartFailure(const char* program, const char* engine, const ErrorT& error, NameOf&& nameOf)
{
    std::fprintf(stderr, "%s: the %s did not start (%d)", program, engine, static_cast<int>(error.Code()));
    for (unsigned i = 0; i < error.count && i < ErrorT::kMaxEntries; ++i) {
        const auto& entry = error.entries[i];
        std::fprintf(stderr, "%s %s", i ? ";" : ":", nameOf(entry.code));
        if (entry.function && *entry.function)
            std::fprintf(stderr, " in %s line %u", entry.function, static_cast<unsigned>(entry.line));
        if (entry.sec)
            std::fprintf(stderr, ", system error %lld", static_cast<long long>(entry.sec));
        if (!entry.description.empty())
            std::fprintf(stderr, ", %s", entry.description.c_str());
    }
    std::fprintf(stderr, "\n");
}

} // namespace

EngineSession::EngineSession(const char* program)
{
    // Both use their own per-user temporary folders, as the application does:
    // each removes this process's files when it stops. No folder is made and
    // removed per run (removing one takes milliseconds on some file systems).
    const DOD::Error dal =
        DOD::DAL::Initialize({CORVANTA_DATA_DIR}, std::string(), nullptr, DOD::DAL::CS_GRAY_GAMMA_1_8,
                             DOD::DAL::CS_SRGB, DOD::DAL::CS_ISO_COATED_V2, true);
    if (dal.Failed()) {
        ReportStartFailure(program, "PDF library", dal, [](DOD::ErrorCode code) { return DOD::GetErrorCodeName(code); });
        return;
    }
    m_Library = true;
    // The data directory is also the engine's resource folder: the package
    // templates of the writers are found there.
    const VUD::Error vud = VUD::Initialize({VUD::ToWStr(std::string(CORVANTA_DATA_DIR))}, std::wstring(), nullptr);
    if (vud.Failed()) {
        ReportStartFailure(program, "conversion engine", vud,
                           [](VUD::ErrorCode code) { return VUD::GetErrorCodeName(code); });
        return;
    }
    m_Started = true;
}

EngineSession::~EngineSession()
{
    if (m_Started)
        VUD::UnInitialize();
    if (m_Library)
        DOD::DAL::UnInitialize();
}

bool AddOption(const std::string& argument, OptionPairs& options)
{
    const std::size_t eq = argument.find('=');
    if (eq == std::string::npos)
        return false;
    options.emplace_back(argument.substr(0, eq), argument.substr(eq + 1));
    return true;
}

VUD::Options MakeOptions(const OptionPairs& options)
{
    VUD::Options settings;
    for (const auto& option : options)
        settings.Load(VUD::ToWStr(option.first), VUD::ToWStr(option.second));
    return settings;
}

bool IsTextFile(const std::string& path)
{
    std::string lower = path;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".txt") == 0;
}

std::unique_ptr<VUD::Document> OpenConversionDocument(const std::string& path, const VUD::Options& options,
                                                      const std::string& password)
{
    if (IsTextFile(path))
        return std::make_unique<VUD::Text::Document>(options, VUD::ToWStr(path), nullptr);
    return std::make_unique<VUD::PDF::Document>(options, VUD::ToWStr(path), false, nullptr, password);
}

void AppendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int RunReportingErrors(const char* program, const std::function<int()>& work)
{
    try {
        return work();
    } catch (const DOD::Error& error) {
        std::fprintf(stderr, "%s: PDF library error %s (%d)\n", program, DOD::GetErrorCodeName(error.Code()),
                     static_cast<int>(error.Code()));
    } catch (const VUD::Error& error) {
        std::fprintf(stderr, "%s: conversion engine error %s (%d)\n", program, VUD::GetErrorCodeName(error.Code()),
                     static_cast<int>(error.Code()));
    } catch (const TDL::Error& error) {
        std::fprintf(stderr, "%s: text layer error %s (%d)\n", program, TDL::GetErrorCodeName(error.Code()),
                     static_cast<int>(error.Code()));
    }
    return 1;
}

} // namespace VUDSupport
} // namespace Corvanta
