#pragma once
// How much a piece of code raised the process's peak resident memory: the
// peak is reset (Linux 4.0 and later) before the code runs and read after.

#include <fstream>
#include <functional>
#include <string>

namespace CorvantaTest {

// A field of /proc/self/status in bytes ("VmHWM", "VmRSS"), 0 when unknown.
inline long long StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stoll(line.substr(field.size() + 1)) * 1024;
    return 0;
}

// The growth of the peak over the memory in use before `run`, or -1 when
// the peak cannot be reset here.
inline long long PeakGrowth(const std::function<void()>& run)
{
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        reset.flush();
        if (!reset)
            return -1;
    }
    const long long before = StatusBytes("VmRSS");
    run();
    const long long peak = StatusBytes("VmHWM");
    return peak > before ? peak - before : 0;
}

} // namespace CorvantaTest
