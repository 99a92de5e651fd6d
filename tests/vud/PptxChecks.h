#pragma once
// Checks of a whole presentation package by Python's zipfile and minidom:
// every part has a content type (by its extension or its own override),
// every override names a part the package holds, every internal
// relationship target exists, and every relationship id a part uses is one
// of its relationships.

#include "support/RunProgram.h"

#include <string>

namespace PptxChecks {

// The problems found, one a line; empty when there are none.
inline std::string PackageProblems(const std::string& package)
{
    static const char* const kScript =
        "import sys, zipfile, posixpath\n"
        "import xml.dom.minidom as M\n"
        "z = zipfile.ZipFile(sys.argv[1])\n"
        "names = set(n for n in z.namelist() if not n.endswith('/'))\n"
        "out = []\n"
        "ct = M.parseString(z.read('[Content_Types].xml'))\n"
        "defaults = set(e.getAttribute('Extension').lower() for e in ct.getElementsByTagName('Default'))\n"
        "overrides = set(e.getAttribute('PartName') for e in ct.getElementsByTagName('Override'))\n"
        "for n in sorted(names):\n"
        "    if n != '[Content_Types].xml' and '/' + n not in overrides and "
        "n.rsplit('.', 1)[-1].lower() not in defaults:\n"
        "        out.append('no content type: ' + n)\n"
        "for o in sorted(overrides):\n"
        "    if o[1:] not in names:\n"
        "        out.append('content type of a missing part: ' + o)\n"
        "for n in sorted(names):\n"
        "    if not n.endswith('.rels'):\n"
        "        continue\n"
        "    base = posixpath.dirname(posixpath.dirname(n))\n"
        "    for r in M.parseString(z.read(n)).getElementsByTagName('Relationship'):\n"
        "        if r.getAttribute('TargetMode') == 'External':\n"
        "            continue\n"
        "        t = posixpath.normpath(posixpath.join(base, r.getAttribute('Target')))\n"
        "        if t not in names:\n"
        "            out.append(n + ': ' + r.getAttribute('Id') + ' names the missing ' + t)\n"
        "import re\n"
        "for n in sorted(names):\n"
        "    if not n.endswith('.xml') or n == '[Content_Types].xml':\n"
        "        continue\n"
        "    rels = posixpath.join(posixpath.dirname(n), '_rels', posixpath.basename(n) + '.rels')\n"
        "    ids = set()\n"
        "    if rels in names:\n"
        "        ids = set(r.getAttribute('Id') for r in "
        "M.parseString(z.read(rels)).getElementsByTagName('Relationship'))\n"
        "    for rid in re.findall(r'r:(?:id|embed|link)=\"([^\"]*)\"', z.read(n).decode('utf-8')):\n"
        "        if rid not in ids:\n"
        "            out.append(n + ' uses ' + rid + ', which its relationships lack')\n"
        "print('\\n'.join(out), end='')\n";
    const TestTools::Result r = TestTools::Run({"/usr/bin/python3", "-c", kScript, package});
    return r.status == 0 ? r.output : "the package could not be read: " + r.output;
}

} // namespace PptxChecks
