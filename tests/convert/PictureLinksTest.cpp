// Pictures reach a page or an export only from inside the question file's folder, whatever links
// lead there, and only SVG pictures that neither run a script nor fetch anything.
#include "CommandRun.h"
#include "TestSupport.h"
#include "convert/check/Checker.h"
#include "convert/output/PictureData.h"
#include "convert/read/Pictures.h"
#include "convert/read/SvgContent.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;
namespace fs = std::filesystem;

namespace {

// The eight-byte PNG signature. The tests append a plain word to it, so a file starts like a PNG
// and its contents can still be told apart.
const std::string Png = "\x89PNG\r\n\x1A\n";

// Puts the picture on the third line of the file, which is the line number the findings are
// checked against.
std::string quizWith(const std::string& src)
{
    return "Quiz\r\n?Q1\r\n+<img src=\"" + src + "\" alt=\"x\">\r\nNo\r\n\r\n=0-1: x\r\n";
}

// test/ holds the question file; secret/ beside it is what no link may carry out.
struct LinkedFolders
{
    TempDir dir;
    // Lays out the folders and links only; each test writes the question file itself before using
    // it. A relative link target is resolved from the folder that holds the link, so "../secret"
    // in test/ means the sibling folder wherever the temporary folder lies.
    LinkedFolders()
    {
        fs::create_directories(dir.root() / "test" / "pics");
        fs::create_directories(dir.root() / "secret");
        writeBytes(dir.path("secret/secret.png"), Png + "SECRET");
        writeBytes(dir.path("test/pics/map.png"), Png + "INSIDE");
        fs::create_symlink("../secret/secret.png", dir.root() / "test" / "out.png");
        fs::create_symlink("../secret", dir.root() / "test" / "out-folder");
        fs::create_symlink("pics/map.png", dir.root() / "test" / "in.png");
        fs::create_symlink(dir.root() / "test" / "pics", dir.root() / "test" / "in-folder");
        // Reached as out-folder/back.png: the path leaves test/ through one link and comes back
        // through this one, ending at pics/map.png.
        fs::create_symlink("../test/pics/map.png", dir.root() / "secret" / "back.png");
        // The target need not exist when a link is made, so the two links can point at each other
        // and never reach a file.
        fs::create_symlink("loop-b.png", dir.root() / "test" / "loop-a.png");
        fs::create_symlink("loop-a.png", dir.root() / "test" / "loop-b.png");
    }
    std::string quiz() const { return dir.path("test/quiz.txt"); }
};

// What counts is where the file finally lies, not the route: a path that goes out and returns is
// taken, while a plain-looking name that ends in secret/ is refused.
TEST(PictureLinks, OnlyPicturesReallyInsideTheFolderAreTaken)
{
    LinkedFolders folders;
    const struct
    {
        const char* src;
        // A part of the English message, so the wording around it may change without breaking the
        // row.
        const char* finding; // empty: taken
    } cases[] = {
        {"pics/map.png", ""},
        {"in.png", ""},            // a file link that stays inside
        {"in-folder/map.png", ""}, // a folder link, by its absolute path, that stays inside
        {"out.png", "leads through a link out of the question file's folder"},
        {"out-folder/secret.png", "leads through a link out of the question file's folder"},
        {"out-folder/back.png", ""}, // out and back in: the file itself lies inside
        {"loop-a.png", "leads round a loop of symbolic links"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.src);
        writeBytes(folders.quiz(), quizWith(c.src));
        const CheckReport report = Checker(FileSystem::system(), Language::English).check(folders.quiz());
        if (*c.finding == '\0') {
            // The streamed text is evaluated only when the expectation fails, so front() is never
            // called on an empty list.
            EXPECT_TRUE(report.findings.empty()) << report.findings.front().message;
            continue;
        }
        // Must be an ASSERT because findings[0] is read next. It ends the whole test, not just
        // this row; SCOPED_TRACE names the picture at fault.
        ASSERT_EQ(report.findings.size(), 1u);
        EXPECT_EQ(report.findings[0].line, 3u) << "the line that names the link";
        EXPECT_EQ(report.findings[0].severity, Severity::Error);
        EXPECT_NE(report.findings[0].message.find(c.finding), std::string::npos) << report.findings[0].message;
    }
    // The same refusal in Russian, to show that the message follows the checker's language.
    writeBytes(folders.quiz(), quizWith("out.png"));
    const CheckReport russian = Checker(FileSystem::system(), Language::Russian).check(folders.quiz());
    ASSERT_EQ(russian.findings.size(), 1u);
    EXPECT_NE(russian.findings[0].message.find("ведёт по ссылке за пределы папки"), std::string::npos);
}

std::string base64(const std::string& bytes)
{
    std::string out;
    appendBase64(bytes, out);
    return out;
}

// The gradient is used through url(#g) and href="#g", both pointing inside the picture itself. The
// xmlns address is only a namespace name and is not fetched.
const std::string InertSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><defs><linearGradient id=\"g\"/></defs>"
                             "<rect fill=\"url(#g)\" width=\"9\" height=\"9\"/><use href=\"#g\"/></svg>";
// Its only active part is the onload handler on the root element; the shapes alone would be
// harmless.
const std::string ActiveSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\" onload=\"alert(1)\"><rect/></svg>";

// No output carries a picture from outside the folder, nor an active SVG; each shows the alt text.
TEST(PictureLinks, NoOutputCarriesWhatTheCheckerRefuses)
{
    LinkedFolders folders;
    writeBytes(folders.dir.path("test/fine.svg"), InertSvg);
    writeBytes(folders.dir.path("test/active.svg"), ActiveSvg);
    writeBytes(folders.quiz(), "Quiz\r\n?Q1 <img src=\"out.png\" alt=\"o\"> <img src=\"active.svg\" alt=\"a\">\r\n"
                               "+<img src=\"fine.svg\" alt=\"f\">\r\nNo\r\n\r\n=0-1: x\r\n");
    // Encodes the whole file, signature included. Base64 works in groups of three bytes, so the
    // encoding of "SECRET" alone would depend on its offset; the full 14 bytes always give the
    // same 20 characters.
    const std::string secret = base64(Png + "SECRET");
    const std::string active = base64(ActiveSvg);

    // ASSERT, so that the file read next is one this run has really written.
    ASSERT_EQ(runConvertInProcess({"--page", "modern", folders.quiz()}).status, 0);
    const std::string page = readBytes(folders.dir.path("test/quiz.htm"));
    EXPECT_NE(page.find(base64(InertSvg)), std::string::npos) << "an inert SVG is carried";
    EXPECT_EQ(page.find(secret), std::string::npos);
    EXPECT_EQ(page.find(active), std::string::npos);

    ASSERT_EQ(runConvertInProcess({"--to", "moodle", folders.quiz()}).status, 0);
    const std::string moodle = readBytes(folders.dir.path("test/quiz.moodle.xml"));
    EXPECT_NE(moodle.find("<file name=\"fine.svg\""), std::string::npos) << moodle;
    EXPECT_EQ(moodle.find("<file name=\"out.png\""), std::string::npos);
    EXPECT_EQ(moodle.find("<file name=\"active.svg\""), std::string::npos);
    EXPECT_EQ(moodle.find(secret), std::string::npos);

    ASSERT_EQ(runConvertInProcess({"--to", "qti", folders.quiz()}).status, 0);
    const std::string qti = readBytes(folders.dir.path("test/quiz.qti.zip"));
    // Entry names in a ZIP archive are stored uncompressed in its headers, so a plain search of
    // the bytes finds them.
    EXPECT_NE(qti.find("pictures/fine.svg"), std::string::npos);
    EXPECT_EQ(qti.find("pictures/out.png"), std::string::npos);
    EXPECT_EQ(qti.find("pictures/active.svg"), std::string::npos);

    ASSERT_EQ(runConvertInProcess({"--to", "scorm", folders.quiz()}).status, 0);
    const std::string scorm = readBytes(folders.dir.path("test/quiz.scorm.zip"));
    EXPECT_EQ(scorm.find(secret), std::string::npos);
    EXPECT_EQ(scorm.find(active), std::string::npos);

    const CommandOutcome check = runConvertInProcess({"--check", "--to", "qti", folders.quiz()}, Language::English);
    // The check reports the refused pictures on standard output and ends with 1, although the
    // conversions above succeeded with the same quiz.
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find(":2: error: picture \"out.png\" leads through a link"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find(":2: error: picture \"active.svg\" is an SVG picture with a script"), std::string::npos);
}

// Covers elements, attributes, links and styles, and also the disguises: upper case, a namespace
// prefix and escaped characters must not hide anything. What can't be read with certainty, such as
// an entity declaration, a UTF-16 label or a tag cut short, counts as not inert.
TEST(SvgContent, RefusesScriptsAndOutsideReferencesWhereverTheyStand)
{
    // Some rows need decoding to see the point. "jav&#x09;ascript:" holds a tab that URL parsing
    // drops, "&#106;" and "&#58;" are "j" and ":", and the CSS escape \75 is "u", so "\75rl(x)"
    // reads as url(x). The CDATA row is mere text to an XML parser but markup to a reader that
    // ends the section at the first ">".
    const struct
    {
        const char* svg;
        // True only where links stay within the picture, as "#top" and url('#g') do; a data:
        // address is refused like an outside one.
        bool inert;
    } cases[] = {
        {"<svg><rect style=\"fill:url('#g')\"/><a href=\"#top\"><text>&lt;b&gt;</text></a></svg>", true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- a map --><svg><style>rect{fill:red}</style></svg>", true},
        {"<svg><script>alert(1)</script></svg>", false},
        {"<svg><svg:SCRIPT xlink:href=\"x.js\"/></svg>", false},
        {"<svg><rect onclick=\"x()\"/></svg>", false},
        {"<svg><rect ONMOUSEOVER='x()'/></svg>", false},
        {"<svg><a href=\"jav&#x09;ascript:alert(1)\">x</a></svg>", false},
        {"<svg><a href=\"&#106;avascript&#58;alert(1)\">x</a></svg>", false},
        {"<svg><image href=\"https://example.org/track.png\"/></svg>", false},
        {"<svg><use xlink:href=\"other.svg#icon\"/></svg>", false},
        {"<svg><image href=\"data:image/svg+xml;base64,PHN2Zy8+\"/></svg>", false},
        {"<svg><foreignObject><div>x</div></foreignObject></svg>", false},
        {"<svg><set attributeName=\"href\" to=\"#x\"/></svg>", false},
        {"<svg><rect fill=\"url(https://example.org/x)\"/></svg>", false},
        {"<svg><style>@import 'x.css';</style></svg>", false},
        {"<svg><style>rect{background:\\75rl(x)}</style></svg>", false},
        {"<?xml-stylesheet href=\"x.css\"?><svg/>", false},
        {"<!DOCTYPE svg [<!ENTITY x \"y\">]><svg>&x;</svg>", false},
        {"<svg><![CDATA[ > <img src=x onerror=alert(1)> ]]></svg>", false},
        {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><svg/>", false},
        {"<svg><rect width=\"9\"", false}, // cut off inside a tag
    };
    for (const auto& c : cases) {
        // Prints the picture's source on failure, since the rows have no names.
        EXPECT_EQ(svgIsInert(c.svg), c.inert) << c.svg;
    }
}

} // namespace
