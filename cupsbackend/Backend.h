#pragma once
// The CUPS backend program `corvpcr3`.
//
// Started by the scheduler as root. With no arguments beyond its name it
// prints the device line of the queue on this backend; with the arguments of a
// job (job-id user title copies options [file]) it copies the job's
// PostScript into a spool file for the print relay of the job's user.

#include "cupsbackend/SpoolFile.h"

#include <csignal>
#include <string>

namespace Corvanta {
namespace CupsBackend {

/// Exit statuses of the CUPS backend protocol used here.
constexpr int kExitOk = 0;
constexpr int kExitCancel = 5;

/// Log lines on a descriptor (standard error for the scheduler), one write per
/// line. Every line starts with the CUPS message prefix "DEBUG: " or "CRIT: ".
class Log {
public:
    explicit Log(int fd) : m_fd(fd) {}
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    int m_fd;
};

/// What one job needs.
struct JobRequest {
    std::string spoolDir = kDefaultSpoolDir; ///< the spool folder, ends with "/"
    std::string jobId;
    std::string user;
    std::string title;
    int inputFd = 0;
    /// Ends reads and writes a signal interrupted while it is set.
    const volatile std::sig_atomic_t* stop = nullptr;
};

/// Spools one job (the job mode after the input was opened) into the user's
/// folder of the spool folder. Returns the exit status. A job whose id is not
/// a number or whose user has no account is refused before any file is made.
///
/// The job's PostScript is copied whole: a document ends at a "%%EOF" line
/// outside any embedded document or data block (%%BeginDocument, %%BeginData,
/// %%BeginBinary up to their end comments); after that end, printer-control
/// lines (PJL, ^D) are dropped and anything else is kept, so a job of several
/// files is one file of all their documents in order.
/// The title line "%%Corv: " + title follows the first line, which must begin
/// with "%!PS": other data (a queue that passes documents through raw) and an
/// empty job fail with a "CRIT: " line. An empty title is written as
/// "Document".
///
/// On failure, and on a stop (also one that came as the input ended), the
/// spool file this run created is removed again; a file already under the
/// spool name is never touched.
int SpoolJob(const JobRequest& job, Log& log);

/// The spool folder of this run: kSpoolDirVariable when set to an absolute
/// path, else kDefaultSpoolDir; ends with "/".
std::string SpoolDirFromEnvironment();

/// The whole program; returns the exit status.
int RunBackend(int argc, char* argv[]);

} // namespace CupsBackend
} // namespace Corvanta
