#pragma once
// The spool file through which the CUPS backend hands a print job to the
// print relay of the job's user.
//
// The file lies directly in the spool folder and is named user "_" job ".ps".
// It is created exclusively, write-only for root (0200), so that nobody can
// read it while it is written; once complete it gets mode 0600 and the job's
// user as owner, set on the open descriptor. Readability for the user is the
// only signal of completion the print relay gets.

#include <csignal>
#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace Corvanta {
namespace CupsBackend {

/// Longest spool path, in bytes.
constexpr std::size_t kMaxSpoolPath = 255;
/// Longest title line, its line feed included, in bytes.
constexpr std::size_t kMaxTitleLine = 4095;
/// The start of the title line.
constexpr std::string_view kTitlePrefix = "%%Corv: ";

enum class SpoolPathResult { Ok, HasSlash, TooLong };

/// Builds dir + user + "_" + job + ".ps" into `path`. `dir` ends with "/".
/// User names and job identifiers with a "/" are refused, so the file lies
/// directly in `dir`; so is a path longer than kMaxSpoolPath.
SpoolPathResult BuildSpoolPath(std::string_view dir, std::string_view user, std::string_view job, std::string& path);

/// Whether `job` is a job identifier the print relay takes: one or more
/// decimal digits and nothing else.
bool IsJobId(std::string_view job);

/// Text from the command line made safe for a log line or the title line:
/// invalid UTF-8 becomes U+FFFD, control characters (C0 with DEL, C1, U+2028
/// and U+2029) go (the line-breaking ones and tabs become a space, so words
/// stay apart), and at most `maxBytes` bytes are kept, never cutting a
/// character in two.
std::string Printable(std::string_view text, std::size_t maxBytes);

/// The title line "%%Corv: " + title + "\n". The title is made printable (a
/// line feed in it would end the comment and become PostScript code) and
/// shortened so the whole line fits kMaxTitleLine.
std::string MakeTitleLine(std::string_view title);

/// One spool file while the backend writes it. A file this object created is
/// removed again unless `Close` succeeded: a half-written job is never left
/// for the print relay.
class SpoolFile {
public:
    /// `stop`, when given, ends a write that a signal interrupted while it is set.
    explicit SpoolFile(const volatile std::sig_atomic_t* stop = nullptr) : m_stop(stop) {}
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    ~SpoolFile();

    /// Creates `path` exclusively (not through a symbolic link) with mode
    /// 0200. Returns 0 or the error number.
    int Create(const std::string& path);
    /// Writes all of `size` bytes, going on after partial writes. 0 or errno.
    int Write(const char* data, std::size_t size);
    int SetMode(mode_t mode);
    int SetOwner(uid_t user, gid_t group);
    /// Closes the file and keeps it. 0 or errno; on failure the file is
    /// removed like any unfinished one.
    int Close();
    /// Removes the file this object created, if it is still the same file.
    void Discard();

    const std::string& Path() const { return m_path; }

private:
    const volatile std::sig_atomic_t* m_stop;
    std::string m_path;
    int m_fd = -1;
    bool m_created = false;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

} // namespace CupsBackend
} // namespace Corvanta
