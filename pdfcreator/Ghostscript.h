#pragma once
// Running Ghostscript's pdfwrite device on one PostScript file.
//
// Print jobs are hostile input, so Ghostscript runs confined: the `gs` found
// on the PATH when the job starts, started with posix_spawn from an argument
// vector (never a shell, never a fork of this multi-threaded process), in
// SAFER mode, with standard input on the null device, its output and errors
// going to a private file of which the end is kept for the error message, and
// no other descriptor of the process. Each run has a folder of its own, made
// private to the user in the engine's temporary folder and removed with
// everything in it afterwards: the child works in it and gets an environment
// built for it, in which TMPDIR, TMP and TEMP name that folder. SAFER mode
// lets a job reach its temporary folder and the files named on the command
// line (input, output, merge files, document information), so the job can
// read, write or list nothing else of the user's, neither other jobs' folders
// nor the rest of the system temporary directory. The processor time of the
// child is limited, a run is polled until it ends, and a cancelled or failed
// run always ends its child and reaps it before the call returns. The process
// environment is never changed: several jobs run at once on their threads.
//
// The settings become switches and small PostScript fragments of the vector:
// switches first, then each fragment after a "-c" of its own (a fragment runs
// where it stands, so it has to follow the device switches), then the merge
// files, the input and the document information as a pdfmark file. Names
// from the settings reach PostScript only as escaped strings.

#include "pdfcreator/Error.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace Corvanta {
namespace PCR {

class Options;
class ProgressListener;

// The UTF-8 path of the `gs` program on `searchPath` (a PATH value: folders
// separated by ":"; an empty element is the current folder): the first
// executable regular file named "gs". ERR_NO_GS when there is none.
std::string FindGS(const std::string& searchPath);
// The same on the process's PATH ("/usr/bin:/bin" when it is not set).
std::string FindGS();

// The arguments Ghostscript is started with, after its own name: "-dSAFER",
// the switches of the settings, the PostScript fragments, then "-c", "save
// pop", "-f", the merge-before files, `input`, the merge-after files and
// `pdfmarks`, each path as it is.
std::vector<std::string> BuildGSArguments(const Options& options, const std::wstring& input, const std::wstring& output,
                                          const std::vector<std::wstring>& mergeBefore,
                                          const std::vector<std::wstring>& mergeAfter, const std::wstring& pdfmarks);

// The environment Ghostscript is started with, as "NAME=value" entries: of
// `parent` (entries as `environ` holds them, ending with a null pointer) only
// PATH, LANG, HOME and the LC_ variables, each name once (its first entry),
// in their order; then TMPDIR, TMP and TEMP, each naming `jobDir`.
std::vector<std::string> BuildGSEnvironment(const char* const* parent, const std::string& jobDir);

// The pdfmark program that sets the document information: title (default
// "Document"), author (default one blank), subject and keywords (left out
// when empty).
std::string BuildPdfmarks(const Options& options);

// Converts the PostScript file `input` into the PDF file `output`, which the
// caller has created (Ghostscript writes it); relative paths count from the
// caller's current folder. Returns when Ghostscript ended
// with status 0. Throws ERR_NO_GS (no gs on the PATH), ERR_PROC_CREATE (it
// cannot be started), ERR_PROC_FAILED (a status other than 0: extra value the
// status, message the end of Ghostscript's output), ERR_PROC_GET_EXIT_CODE
// (ended by a signal, the processor limit included: extra value the signal),
// ERR_ABORTED (the listener, which may be null, asked to cancel) and the
// temporary-file errors (ERR_DIR_CREATE for the run's folder). Every file and
// folder it made is removed, and the child is gone, when it returns or
// throws.
void ExecuteGS(const Options& options, const std::wstring& input, const std::wstring& output,
               ProgressListener* listener);

// The processor time, in seconds, each Ghostscript child may use (default
// 600); 0 means no limit. Process-wide; tests lower it.
void SetGSProcessorTimeLimit(unsigned seconds);
unsigned GetGSProcessorTimeLimit();

// One look at the child (a blocking one with `wait`): true when it has ended
// (or no longer exists), false while it runs; `status` receives the wait
// status (0 when none). ERR_WAIT for a failure of waitpid other than ECHILD.
bool WaitChildProcess(pid_t child, bool wait, int& status);

// A PDF text string in PostScript syntax: a literal string in PDFDocEncoding
// when every character has a byte there, else a hexadecimal UTF-16BE string
// with a byte-order mark.
std::string EncodeTextString(const std::wstring& text);

// Clears `files` and appends every non-empty path enclosed in double quotes in
// `list`, in order; text outside the quotes and an unclosed quote at the end
// are ignored. Returns the number of paths.
int PopulateMergeFileArray(std::wstring list, std::vector<std::wstring>& files);

// The paths, each in double quotes, separated by one blank.
void CreateMergeFileList(const std::vector<std::wstring>& files, std::wstring& list);

// Copies the file `source` into a new private temporary file (created
// exclusively, mode 0600, named with `prefix` and `extension`) and returns
// its path. ERR_FILE_OPEN (source), ERR_FILE_CREATE, ERR_FILE_IO.
std::wstring CopyToTempFile(const std::wstring& source, const std::wstring& prefix, const std::wstring& extension);

} // namespace PCR
} // namespace Corvanta
