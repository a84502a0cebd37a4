// Which explanation each "!" line gives, through the one reader that every output follows.
#include "convert/read/Explanations.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

// Each explanation line as "LINE:QUESTION/ANSWER", then "+" when it goes on from the line above and
// "_" when it shows nothing; the shapes come from a first pass, as the outputs have them.
class Places : public LineConsumer
{
public:
    explicit Places(const std::vector<QuestionShape>& shapes) : m_shapes(shapes) {}
    void line(const QuestionLine& line) override
    {
        m_reader.line(line);
        m_line = line.lineNumber;
        m_question = line.question;
    }
    void text(std::string_view piece) override { m_shown += m_reader.text(piece); }
    void lineEnd(const LineFacts&) override
    {
        if (m_reader.explains()) {
            m_reader.lineEnd();
            const ExplanationPlace place = m_reader.place(m_shapes.at(m_question));
            m_found += (m_found.empty() ? "" : " ") + std::to_string(m_line) + ":" + std::to_string(place.question) +
                       "/" + std::to_string(place.answer) + (m_reader.continues() ? "+" : "") +
                       (m_reader.blank() ? "_" : "");
            m_texts += "[" + m_shown + "]";
        }
        m_shown.clear();
    }
    std::string m_found;
    std::string m_texts; // what each explanation line shows

private:
    const std::vector<QuestionShape>& m_shapes;
    ExplanationReader m_reader;
    std::uint64_t m_line = 0;
    std::uint64_t m_question = 0;
    std::string m_shown;
};

std::pair<std::string, std::string> placesOf(const std::string& file)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), file);
    // Every question's shape, complete, as the writers have it when they come to its lines.
    std::vector<QuestionShape> shapes;
    {
        QuestionShapesAhead ahead;
        QuestionPass pass(dir.path("q.txt"), FileSystem::system());
        pass.add(ahead);
        pass.readTitle();
        for (bool more = true; more;) {
            more = pass.readNextLine();
            while (shapes.size() < ahead.complete()) {
                shapes.push_back(ahead.shape(shapes.size()));
            }
        }
        pass.close();
    }
    Places places(shapes);
    QuestionPass pass(dir.path("q.txt"), FileSystem::system());
    pass.add(places);
    pass.run();
    pass.close();
    return {places.m_found, places.m_texts};
}

struct PlaceCase
{
    const char* note;
    std::string file;
    std::string places;
};

const PlaceCase PlaceCases[] = {
    {"under a choice answer: that answer's", "T\r\n?Q\r\nLyon\r\n!Not it\r\n+Paris\r\n", "4:1/1"},
    {"under the question line: the question's", "T\r\n?Q\r\n!Why\r\nLyon\r\n+Paris\r\n", "3:1/0"},
    {"paragraphs go on under the same answer", "T\r\n?Q\r\nA1\r\n+A2\r\n!One\r\n!Two\r\nA3\r\n", "5:1/2 6:1/2+"},
    {"after an empty line: the question's", "T\r\n?Q\r\nA1\r\n+A2\r\n\r\n!All\r\n", "6:1/0"},
    {"all that apply: per answer", "T\r\n??Q\r\n+A1\r\n!Yes\r\nA2\r\n+A3\r\n!Also\r\n", "4:1/1 7:1/3"},
    {"under a typed answer: the question's", "T\r\n?Q\r\n+Paris|Париж\r\n!Capital\r\n", "4:1/0"},
    {"under a number answer: the question's", "T\r\n?Q\r\n+3,14 +- 0,01\r\n!Pi\r\n", "4:1/0"},
    {"the explanation is no answer: still typed", "T\r\n?Q\r\n+Paris\r\n!One\r\n!Two\r\n", "4:1/0 5:1/0+"},
    {"answers count without explanation lines", "T\r\n?Q\r\n!Q\r\nA1\r\n!a\r\n+A2\r\n!b\r\n", "3:1/0 5:1/1 7:1/2"},
    {"above the first question: question 0's", "T\r\n!Intro\r\n?Q\r\nA\r\n+B\r\n", "2:0/0"},
    {"under answers above the first question", "T\r\nA0\r\n!a\r\n+B0\r\n?Q\r\n", "3:0/1"},
    {"under a score line: the question's", "T\r\n?Q\r\nA1\r\n+A2\r\n=0: x\r\n!After\r\n", "6:1/0"},
    {"blanks only show nothing", "T\r\n?Q\r\nA1\r\n+A2\r\n! \t\r\n", "5:1/2_"},
    {"a lone ! is an empty line", "T\r\n?Q\r\nA1\r\n!\r\n!x\r\n+A2\r\n", "5:1/0"},
    {"a blank before ! makes an answer", "T\r\n?Q\r\n !x\r\n+A2\r\n", ""},
    {"a new question starts afresh", "T\r\n?Q\r\nA1\r\n+A2\r\n?R\r\n!r\r\n+x1\r\nx2\r\n", "6:2/0"},
};

class Explanations : public testing::TestWithParam<PlaceCase>
{
};

TEST_P(Explanations, EachLineExplainsTheQuestionOrTheAnswerAboveIt)
{
    EXPECT_EQ(placesOf(GetParam().file).first, GetParam().places) << GetParam().note;
}

INSTANTIATE_TEST_SUITE_P(Table, Explanations, testing::ValuesIn(PlaceCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Explanation, ShowsItsLineWithoutTheMark)
{
    EXPECT_EQ(placesOf("T\r\n?Q\r\n+A\r\n!!Twice <b>b</b>\r\nB1\r\n").second, "[!Twice <b>b</b>]");
}

} // namespace
