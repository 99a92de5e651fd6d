#pragma once
// Starts the raw-object layer once for a benchmark program (no temporary
// folder of its own, the default scratch buffer); a failure ends the run.
// ClassicFile writes the bodies of objects 1, 2, ... as a PDF file with a
// classic cross-reference table and object 1 as its catalog.

#include "DOD/COS/ObjectLayer.h"
#include "DOD/DAL/Initialize.h"

#include <filesystem>
#include <stdexcept>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace CorvantaBench {

inline void StartLayer()
{
    static const bool started = !Corvanta::DOD::COS::Initialize(Corvanta::DOD::Util::U8String(), 0).Failed();
    if (!started)
        std::abort();
}

// The document access layer started over the build's data directory with a
// temporary folder of its own, for the life of the object.
class DALLayer {
public:
    DALLayer()
    {
        char pattern[] = "/tmp/dal-bench-XXXXXX";
        if (!::mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        m_temp = pattern;
        using namespace Corvanta::DOD;
        if (DAL::Initialize({CORVANTA_DATA_DIR}, m_temp, nullptr, DAL::CS_GRAY_GAMMA_1_8, DAL::CS_SRGB,
                            DAL::CS_ISO_COATED_V2, true)
                .Failed())
            throw std::runtime_error("the document access layer does not start");
    }
    ~DALLayer()
    {
        Corvanta::DOD::DAL::UnInitialize();
        std::error_code ignored;
        std::filesystem::remove_all(m_temp, ignored);
    }
    DALLayer(const DALLayer&) = delete;
    DALLayer& operator=(const DALLayer&) = delete;

private:
    std::string m_temp;
};

inline std::string ClassicFile(const std::vector<std::string>& bodies)
{
    std::string out = "%PDF-1.7\n";
    std::vector<long long> offsets;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        offsets.push_back(static_cast<long long>(out.size()));
        out += std::to_string(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const long long xref = static_cast<long long>(out.size());
    out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
    char line[32];
    for (long long offset : offsets) {
        std::snprintf(line, sizeof line, "%010lld 00000 n \n", offset);
        out += line;
    }
    out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return out;
}

} // namespace CorvantaBench
