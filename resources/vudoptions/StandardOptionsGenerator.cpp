// Writes the standard conversion engine options file of the data directory:
// the engine's own save of its default settings.
//
//     corvanta_vudoptionsgen OUTPUT
#include "converter/Document.h"
#include "converter/Error.h"
#include "converter/Options.h"
#include "converter/Util/Numbers.h"
#include "converter/XML/Doc.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    using namespace Corvanta;
    if (argc != 2) {
        std::cerr << "usage: corvanta_vudoptionsgen OUTPUT\n";
        return 2;
    }
    std::string text;
    try {
        VUD::AcquireStdLocale();
        VUD::XML::Node root;
        VUD::XML::Doc doc = VUD::Document::CreateVUDDocAndNode(root);
        VUD::Options().Save(root, false);
        doc.Save(text);
        VUD::ReleaseStdLocale();
    } catch (...) {
        std::cerr << "corvanta_vudoptionsgen: the engine could not write its defaults\n";
        return 1;
    }
    // The build replaces the file whole: a new file beside it, renamed over it.
    const std::string output = argv[1];
    const std::string temporary = output + ".new";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out || std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::remove(temporary.c_str());
        std::cerr << "corvanta_vudoptionsgen: cannot write " << output << "\n";
        return 1;
    }
    return 0;
}
