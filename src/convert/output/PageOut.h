#pragma once

#include "convert/files/TextFile.h"
#include "convert/output/ZipWriter.h"

#include <string_view>

namespace orbelin {

// Where a page's bytes go: a file of its own, or an entry of a package being written (the SCORM
// package carries the modern page). Either way they are written as they come.
class PageOut
{
public:
    PageOut(TextFile& file) : m_file(&file) {}
    PageOut(ZipWriter& zip) : m_zip(&zip) {}

    void write(std::string_view text)
    {
        if (m_file) {
            m_file->write(text);
        } else {
            m_zip->write(text);
        }
    }
    void writeLine(std::string_view text)
    {
        if (m_file) {
            m_file->writeLine(text);
        } else {
            m_zip->writeLine(text);
        }
    }

private:
    TextFile* m_file = nullptr;
    ZipWriter* m_zip = nullptr;
};

} // namespace orbelin
