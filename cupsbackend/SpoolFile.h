#pragma once
// The spool file through which the CUPS backend hands a print job to the
// print relay of the job's user.
//
// The spool folder (by default /var/spool/corvpcr3/, root's, mode 0711)
// holds one folder per user, named after the user, owned by that user and
// mode 0700, which the backend makes on the user's first job. Nobody but root
// and the user can create, read or remove anything in it, so no other local
// user can plant, take or block a job there. The job's file in it is named
// job ".ps"; it is created exclusively, write-only for root (0200), so that
// the relay cannot take it while it is written; once complete it gets mode
// 0600 and the job's user as owner, set on the open descriptor.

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

/// The spool folder the backend writes into and the relay reads from, unless
/// the environment variable kSpoolDirVariable names another (tests give the
/// scheduler they start a folder of their own). The print relay uses these
/// two constants too.
constexpr const char* kSpoolDirVariable = "CORVPCR3_SPOOL_DIR";
constexpr const char* kDefaultSpoolDir = "/var/spool/corvpcr3/";

enum class SpoolPathResult { Ok, HasSlash, TooLong };

/// Builds dir + user + "/" + job + ".ps" into `path`. `dir` ends with "/".
/// User names with a "/" (or that are "", "." or "..") and job identifiers
/// with a "/" are refused, so the file lies directly in the user's folder; so
/// is a path longer than kMaxSpoolPath.
SpoolPathResult BuildSpoolPath(std::string_view dir, std::string_view user, std::string_view job, std::string& path);

/// Whether `job` is a job identifier the print relay takes: a decimal number
/// from 1 to 2147483647 written without leading zeros, as CUPS writes them.
bool IsJobId(std::string_view job);

/// Opens (making it when missing) the spool folder `dir`: a folder of the
/// process's own user, not a link, that nobody else may write to (its mode
/// is set to 0711). Returns the descriptor, or -1 with `error` set (EPERM
/// when the folder belongs to somebody else or others may write to it).
int OpenSpoolRoot(const std::string& dir, int& error);

/// Opens (making it when missing) the folder `user` in the spool folder
/// `root`: owned by `uid` with group `gid`, mode 0700, not a link. A folder
/// of another owner is refused (EPERM): it would hand this user's job to
/// whoever owns it. Returns the descriptor or -1 with `error` set.
int OpenUserSpoolDir(int root, const std::string& user, uid_t uid, gid_t gid, int& error);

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

    /// Creates `name` in the folder `dir` exclusively (not through a
    /// symbolic link) with mode 0200; `path` is its full path for messages.
    /// The folder descriptor stays the caller's and must outlive this
    /// object. Returns 0 or the error number.
    int Create(int dir, const std::string& name, const std::string& path);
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
    std::string m_name;
    int m_dir = -1;
    int m_fd = -1;
    bool m_created = false;
    dev_t m_dev = 0;
    ino_t m_ino = 0;
};

} // namespace CupsBackend
} // namespace Corvanta
