#include "convert/output/ScormPackage.h"

#include "convert/output/ModernPage.h"
#include "convert/output/ModernPhrases.h"
#include "convert/output/TextOut.h"
#include "convert/output/ZipWriter.h"
#include "convert/read/PlatformText.h"
// The glue between the page and the platform's SCORM API, embedded from modern/ when building.
#include "convert/output/modern/scorm.js.h"

#include <algorithm>
#include <optional>

namespace orbelin {

namespace {

constexpr std::string_view Launch = "index.html";

constexpr std::string_view ManifestHead = R"(<?xml version="1.0" encoding="UTF-8"?>
<manifest identifier="orbelin-)";

constexpr std::string_view ManifestSchemas = R"(" version="1.0"
 xmlns="http://www.imsproject.org/xsd/imscp_rootv1p1p2"
 xmlns:adlcp="http://www.adlnet.org/xsd/adlcp_rootv1p2"
 xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
 xsi:schemaLocation="http://www.imsproject.org/xsd/imscp_rootv1p1p2 imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd">
<metadata><schema>ADL SCORM</schema><schemaversion>1.2</schemaversion></metadata>
<organizations default="orbelin-organization">
<organization identifier="orbelin-organization">
<title>)";

constexpr std::string_view ManifestItem = R"(</title>
<item identifier="orbelin-item" identifierref="orbelin-sco" isvisible="true">
<title>)";

constexpr std::string_view ManifestTail = R"(</title>
</item>
</organization>
</organizations>
<resources>
<resource identifier="orbelin-sco" type="webcontent" adlcp:scormtype="sco" href="index.html">
<file href="index.html"/>
</resource>
</resources>
</manifest>
)";

// The title as the platform lists it: plain text, the teacher's tags and the blanks before it left
// out, the characters XML cannot carry replaced.
class ManifestTitle : public LineConsumer
{
public:
    ManifestTitle(ZipWriter& zip, const FileFacts& facts) : m_zip(zip), m_out(facts) {}
    void title() override
    {
        m_out.beginTitle(true);
        m_started = false;
    }
    void text(std::string_view piece) override
    {
        m_piece.clear();
        m_out.append(piece, m_piece);
        write(m_piece);
    }
    void lineEnd(const LineFacts&) override
    {
        m_piece.clear();
        m_xml.end(&m_piece);
        write(m_piece);
        m_out.endTitle();
    }

private:
    void write(std::string_view utf8)
    {
        if (!m_started) {
            utf8.remove_prefix(std::min(utf8.size(), utf8.find_first_not_of(" \t")));
            m_started = !utf8.empty();
        }
        m_filtered.clear();
        m_xml.append(utf8, &m_filtered);
        m_written.clear();
        appendXml(m_filtered, m_written);
        m_zip.write(m_written);
    }

    ZipWriter& m_zip;
    TextOut m_out;
    XmlCharacters m_xml;
    bool m_started = false;
    std::string m_piece;
    std::string m_filtered;
    std::string m_written;
};

// The passes: the file's facts (for the page and the manifest at once), the title twice for the
// manifest's organization and item, then the page's own passes into the package's launch file.
class ScormPackage : public Output
{
public:
    ScormPackage(TextFile& file, const OutputSource& source)
        : m_zip(file), m_page(modernPage(m_zip, embedded::ScormJs, source))
    {}

    OutputPass nextPass() override
    {
        switch (m_passes++) {
        case 0: // the manifest needs the file's encoding for its title as much as the page does
            return {.consumer = m_page->nextPass().consumer, .alongside = &m_reader};
        case 1:
            m_facts = m_reader.facts();
            m_title.emplace(m_zip, m_facts);
            m_zip.beginEntry("imsmanifest.xml");
            m_zip.write(ManifestHead);
            m_zip.write(m_facts.salt);
            m_zip.write(ManifestSchemas);
            return titlePass();
        case 2:
            m_zip.write(ManifestItem);
            return titlePass();
        case 3:
            m_zip.write(ManifestTail);
            m_zip.endEntry();
            m_zip.beginEntry(Launch);
            [[fallthrough]];
        default:
            return m_page->nextPass();
        }
    }
    void finish() override
    {
        m_page->finish();
        m_zip.endEntry();
        m_zip.finish();
    }

private:
    // A title of blanks or tags alone is listed under the page's own word for an untitled test.
    OutputPass titlePass()
    {
        if (!m_facts.tabTitleBlank) {
            return {&*m_title, true};
        }
        m_zip.write((m_facts.cyrillic ? ModernPhrases::russian() : ModernPhrases::english()).untitled);
        return nextPass();
    }

    ZipWriter m_zip;
    std::unique_ptr<Output> m_page;
    FactsReader m_reader;
    FileFacts m_facts;
    std::optional<ManifestTitle> m_title;
    int m_passes = 0;
};

} // namespace

std::unique_ptr<Output> scormPackage(TextFile& file, const OutputSource& source)
{
    return std::make_unique<ScormPackage>(file, source);
}

} // namespace orbelin
