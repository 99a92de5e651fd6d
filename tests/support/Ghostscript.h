#pragma once
// Ghostscript's PDF of a PostScript program, the way every test makes its
// fixtures: one command line, so that the same program gives the same file
// in every test.

#include "support/RunProgram.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace TestTools {

// The command line of
//   gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite OPTIONS -sOutputFile=PDF [-c PRELUDE -f] SOURCE
// `options` are further switches (page size, font path, compatibility level,
// image filters, ...); "-dNOSAFER" among them stands in place of -dSAFER,
// for programs that read font files by name. `prelude` is PostScript run
// before `source` (which may then be a PDF to rewrite).
inline std::vector<std::string> PdfWriteCommand(const std::string& source, const std::string& pdf,
                                                const std::vector<std::string>& options = {},
                                                const std::string& prelude = std::string())
{
    std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH"};
    if (std::find(options.begin(), options.end(), "-dNOSAFER") == options.end())
        args.push_back("-dSAFER");
    args.push_back("-sDEVICE=pdfwrite");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("-sOutputFile=" + pdf);
    if (!prelude.empty())
        args.insert(args.end(), {"-c", prelude, "-f"});
    args.push_back(source);
    return args;
}

// Runs it: status 0 when Ghostscript wrote `pdf`; `output` holds what it
// printed.
inline Result PdfFromPostScript(const std::string& source, const std::string& pdf,
                                const std::vector<std::string>& options = {},
                                const std::string& prelude = std::string())
{
    return Run(PdfWriteCommand(source, pdf, options, prelude));
}

// The PostScript that shows `text` in the standard font `font` at `size`
// points with its baseline's start at (x, y), or its end there when
// `right` (the program then defines `rshow`: `dup stringwidth pop neg 0
// rmoveto show`); backslashes and parentheses are escaped.
inline std::string ShowText(const char* font, double size, double x, double y, const std::string& text,
                            bool right = false)
{
    char at[160];
    std::snprintf(at, sizeof at, "/%s findfont %.1f scalefont setfont %.2f %.2f moveto (", font, size, x, y);
    std::string escaped;
    for (const char c : text) {
        if (c == '\\' || c == '(' || c == ')')
            escaped += '\\';
        escaped += c;
    }
    return at + escaped + (right ? ") rshow\n" : ") show\n");
}

// Writes the PostScript program `program` as the file `source`, then makes
// the PDF `pdf` of it as PdfFromPostScript does; a program that cannot be
// written is a failure that names the file.
inline Result PdfFromProgram(const std::string& source, const std::string& program, const std::string& pdf,
                             const std::vector<std::string>& options = {}, const std::string& prelude = std::string())
{
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out << program;
    out.close();
    if (!out) {
        Result failed;
        failed.output = "cannot write " + source;
        return failed;
    }
    return PdfFromPostScript(source, pdf, options, prelude);
}

} // namespace TestTools
