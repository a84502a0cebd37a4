// Every case of pages.cases: a question file in, the exact page out.
#include "TestSupport.h"
#include "convert/Conversion.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>

using namespace orbelin;
using namespace orbelin::test;

namespace {

struct PageCase
{
    std::string name;
    std::string input;
    std::string expected;
};

std::string toWindows1251(const std::string& utf8)
{
    return recode(utf8, "UTF-8", "CP1251");
}

std::string lines(std::initializer_list<const char*> list)
{
    std::string out;
    for (const char* line : list) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// The page's fixed runs of lines, written out here independently of the program.
const std::map<std::string, std::string>& fixedRuns()
{
    static const std::map<std::string, std::string> runs = [] {
        const std::string tail8 = lines({
            "</strong></p>",
            "</div><hr>",
            "<table>",
            "<tr>",
            "<td colspan=\"3\"><div align=\"center\"><p><strong><br><hr>Нажми на кнопку &nbsp; для завершения "
            "теста:</strong></td></div>",
            "</tr>",
            "<tr align=\"center\">",
            "<td><strong><input name=\"check\" onclick=\"dataBase(this.form)\" type=\"button\"",
            "value=\" Подсчитать баллы \"></strong></td>",
            "<td><strong><textarea cols=\"5\" name=\"display\" rows=\"1\" wrap=\"VIRTUAL\"></textarea></strong></td>",
            "<td><strong><input type=\"reset\" value=\" Сбросить ответы \"></strong></td>",
            "</tr>",
            "</table>",
            "</form></center>",
            "<p align=center><strong>Подведем итоги. Если Вы набрали:<br>",
            "<ul>",
        });
        const std::string end8 = lines({
            "<br>",
            "</strong></p>",
            "<hr align=\"center\">",
            "<center>",
            "<small>Тест создан программой Orbelin &copy; <a href=\"https://orbelin.example.org/\">Orbelin "
            "Project</a>. Пишите: <a href=\"mailto:orbelin@example.org\">e-mail</a></small>",
            "</BODY>",
            "</HTML>",
        });
        return std::map<std::string, std::string>{
            {"@BEGIN", lines({"<HTML>", "<HEAD>"})},
            {"@SCRIPT", lines({"<script language=\"JavaScript\">", "<!-- Hide JavaScript from Java-Impaired Browsers",
                               "function dataBase(test) {", "     var counter=0;"})},
            {"@FORM", lines({"     document.test.display.value = counter;", "}", "// End Hiding Script -->",
                             "</script>", "</HEAD>", "<BODY bgcolor=gray>", "<center>",
                             "<form action=\"remove_it?subject=Answer on test questions\" method=\"post\" "
                             "name=\"test\">",
                             "<!--ENCTYPE=\"text/plain\"-->"})},
            {"@TAIL8", tail8},
            {"@END8", end8},
            {"@TAIL", toWindows1251(tail8)},
            {"@END", toWindows1251(end8)},
        };
    }();
    return runs;
}

std::vector<PageCase> loadCases()
{
    std::ifstream in(ORBELIN_CASES_FILE, std::ios::binary);
    std::vector<PageCase> cases;
    std::string line;
    bool inPage = false;
    while (std::getline(in, line)) {
        if (line.rfind("=== ", 0) == 0) {
            PageCase c;
            c.name = line.substr(4);
            cases.push_back(c);
            inPage = false;
        } else if (cases.empty() || (line.empty() && inPage)) {
            continue; // the header, and the blank lines between cases
        } else if (line == "---") {
            inPage = true;
        } else if (inPage) {
            const auto run = fixedRuns().find(line);
            cases.back().expected += run != fixedRuns().end() ? run->second : unescape(line) + "\r\n";
        } else if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\\$") == 0) {
            cases.back().input += unescape(line.substr(0, line.size() - 2));
        } else {
            cases.back().input += unescape(line) + "\r\n";
        }
    }
    return cases;
}

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.name;
}

class PageCases : public testing::TestWithParam<PageCase>
{
};

std::string convert(const PageCase& c, FileSystem* fs)
{
    TempDir dir;
    const std::string question = dir.path("quiz.txt");
    writeBytes(question, c.input);
    const std::string page = convertQuestionFile(question, {.fileSystem = fs});
    EXPECT_EQ(page, dir.path("quiz.htm"));
    EXPECT_EQ(readBytes(question), c.input) << "the question file must not change";
    return readBytes(page);
}

TEST_P(PageCases, GivesExactlyThePage)
{
    EXPECT_EQ(visible(convert(GetParam(), nullptr)), visible(GetParam().expected));
}

TEST_P(PageCases, GivesTheSamePageWhenReadsTrickleInByteByByte)
{
    FaultyFileSystem trickle;
    trickle.maxRead = 1;
    EXPECT_EQ(visible(convert(GetParam(), &trickle)), visible(GetParam().expected));
    EXPECT_EQ(trickle.openHandles(), 0);
}

std::string caseName(const testing::TestParamInfo<PageCase>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char c : info.param.name.substr(0, 40)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, PageCases, testing::ValuesIn(loadCases()), caseName);

TEST(PageCasesFile, HoldsTheCapitalsPageOf53Lines)
{
    const auto cases = loadCases();
    ASSERT_GE(cases.size(), 4u);
    const auto count = [](const std::string& s) { return std::count(s.begin(), s.end(), '\n'); };
    EXPECT_EQ(count(cases[0].expected), 53);
    EXPECT_EQ(count(cases[3].expected), 42);
}

} // namespace
