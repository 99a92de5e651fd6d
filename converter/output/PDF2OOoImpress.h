#pragma once
// The OpenDocument presentation writer: one object converts the selected
// pages of a conversion document into one ODP file.
//
// The conversion is not built yet: the constructor reads no page, creates no
// file and fails with ERR_NOT_IMPLEMENTED (ERR_ABORTED when the monitor has
// asked for a cancel).

#include <string>

namespace Corvanta {
namespace VUD {

class Document;
class ProgressMonitor;

class PDF2OOoImpress {
public:
    PDF2OOoImpress(const std::wstring& path, Document* doc, ProgressMonitor* monitor);
    virtual ~PDF2OOoImpress();
    PDF2OOoImpress(const PDF2OOoImpress&) = delete;
    PDF2OOoImpress& operator=(const PDF2OOoImpress&) = delete;
};

} // namespace VUD
} // namespace Corvanta
