#pragma once
// A fresh folder for one test, removed with everything in it afterwards, and
// small file helpers for tests that look at what landed on disk.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Corvanta {
namespace TestSupport {

class ScratchDir {
public:
    // A new folder in `parent`, named `stem` followed by six random
    // characters.
    explicit ScratchDir(std::string parent = CORVANTA_BINARY_DIR, const std::string& stem = "test-scratch-")
    {
        while (parent.size() > 1 && parent.back() == '/')
            parent.pop_back();
        std::string pattern = parent + "/" + stem + "XXXXXX";
        if (!::mkdtemp(&pattern[0]))
            throw std::runtime_error("cannot make a scratch folder");
        m_path = pattern + "/";
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        // Folders a test made private may lack owner permissions the removal
        // needs; give them back first.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                             std::filesystem::perm_options::add, ignored);
        }
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder, ending with "/".
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + name; }

private:
    std::string m_path;
};

inline void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Permission bits of `path` (links not followed); -1 when it is missing.
inline int Mode(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// A process id as temporary file names carry it: 8 lowercase hexadecimal
// digits; this process's by default.
inline std::string ProcessIdHex(pid_t pid = ::getpid())
{
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(pid));
    return text;
}

// The id of a child process that has ended and been waited for: a process
// that no longer runs (until the system hands the id out again); -1 when no
// child could be started.
inline pid_t EndedProcessId()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    if (child < 0 || ::waitpid(child, nullptr, 0) != child)
        return -1;
    return child;
}

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

} // namespace TestSupport
} // namespace Corvanta
