#pragma once
// The PDF files the machine happens to hold (CUPS's banner and test pages,
// package documentation), sorted; a single empty entry, which a test skips,
// when there are none.

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace CorvantaTest {

inline std::vector<std::string> MachinePdfs()
{
    std::vector<std::string> found;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/usr/share/cups/data", ignored))
        if (entry.path().extension() == ".pdf")
            found.push_back(entry.path());
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/doc", ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
        if (it->path().extension() == ".pdf" && it->is_regular_file(ignored))
            found.push_back(it->path());
    std::sort(found.begin(), found.end());
    if (found.empty())
        found.emplace_back();
    return found;
}

// A test name made of a path.
inline std::string PathTestName(const std::string& path)
{
    std::string name = path.empty() ? std::string("none") : path;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

} // namespace CorvantaTest
