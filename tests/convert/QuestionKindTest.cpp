// Which kind a question takes on the modern page, its number answers, and how typed answers fold.
#include "convert/read/QuestionKind.h"

#include "TestSupport.h"
#include "convert/read/Sections.h"

#include <gtest/gtest.h>

using namespace orbelin;
using namespace orbelin::test;

namespace {

std::vector<QuestionShape> shapesOf(const std::string& question)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), question);
    // Read as a writer's pass reads them, one question ahead: each shape taken once complete.
    QuestionShapesAhead ahead;
    QuestionPass pass(dir.path("q.txt"), FileSystem::system());
    pass.add(ahead);
    pass.readTitle();
    std::vector<QuestionShape> shapes;
    for (bool more = true; more;) {
        more = pass.readNextLine();
        while (shapes.size() < ahead.complete()) {
            shapes.push_back(ahead.shape(shapes.size()));
        }
    }
    pass.close();
    return shapes;
}

std::vector<QuestionKind> kindsOf(const std::string& question)
{
    const std::vector<QuestionShape> shapes{shapesOf(question)};
    std::vector<QuestionKind> kinds;
    for (const QuestionShape& shape : shapes) {
        kinds.push_back(shape.kind());
    }
    return kinds;
}

using K = QuestionKind;

struct KindCase
{
    const char* note;
    std::string file;
    std::vector<QuestionKind> kinds; // question 0 (answers above the first question) first
};

const KindCase KindCases[] = {
    {"radio buttons as always", "T\r\n?Q\r\nA1\r\n+A2\r\n", {K::Choice, K::Choice}},
    {"every answer marked, one question mark", "T\r\n?Q\r\n+A1\r\n+A2\r\n", {K::Choice, K::Choice}},
    {"two question marks: all that apply", "T\r\n??Q\r\n+A1\r\nA2\r\n+A3\r\n", {K::Choice, K::AllThatApply}},
    {"all that apply without a correct answer", "T\r\n??Q\r\nA1\r\nA2\r\n", {K::Choice, K::AllThatApply}},
    {"all that apply with its one answer", "T\r\n??Q\r\n+A1\r\n", {K::Choice, K::AllThatApply}},
    {"a lone question mark line is no question", "T\r\n?\r\n+Paris\r\n", {K::Typed}},
    {"one answer, marked: typed", "T\r\n?Q\r\n+Париж|Paris\r\n", {K::Choice, K::Typed}},
    {"one answer, not marked: a choice without a key", "T\r\n?Q\r\nParis\r\n", {K::Choice, K::Choice}},
    {"a one-character line is no answer", "T\r\n?Q\r\n+Paris\r\nB\r\n", {K::Choice, K::Typed}},
    {"one answer that is a number", "T\r\n?Q\r\n+42\r\n", {K::Choice, K::Number}},
    {"a number with a tolerance", "T\r\n?Q\r\n+3,14 \xC2\xB1 0,01\r\n", {K::Choice, K::Number}},
    {"a number with +-", "T\r\n?Q\r\n+3.14 +- 0.01\r\n", {K::Choice, K::Number}},
    {"a range", "T\r\n?Q\r\n+1820..1825\r\n", {K::Choice, K::Number}},
    {"two answers that are numbers", "T\r\n?Q\r\n+42\r\n41\r\n", {K::Choice, K::Choice}},
    {"answers above the first question", "T\r\n+Paris\r\n?Q\r\n+11\r\n22\r\n", {K::Typed, K::Choice}},
    {"a typed answer per question", "T\r\n?A\r\n+x1\r\n\r\n?B\r\n+7\r\n", {K::Choice, K::Typed, K::Number}},
    {"an explanation is no answer",
     "T\r\n?A\r\n+Paris\r\n!Why\r\n?B\r\n+7\r\n!Because\r\n",
     {K::Choice, K::Typed, K::Number}},
    {"nor under all that apply", "T\r\n??A\r\n+x1\r\n!Why\r\n", {K::Choice, K::AllThatApply}},
};

// A typed answer's variants as the pupil would have to type them: what the tags leave.
TEST(TypedAnswer, AVariantOfTagsAloneCannotBeTyped)
{
    const std::vector<QuestionShape> shapes =
        shapesOf("T\r\n?Q\r\n+<img src=\"a.png\" alt=\"\">\r\n?R\r\n+a|<b> </b>\r\n?S\r\n+a < b|<i>x</i>\r\n");
    ASSERT_EQ(shapes.size(), 4u);
    EXPECT_FALSE(shapes[1].anyVariant) << "a picture alone";
    EXPECT_TRUE(shapes[2].emptyVariant) << "tags and a blank";
    EXPECT_TRUE(shapes[3].anyVariant);
    EXPECT_FALSE(shapes[3].emptyVariant) << "a \"<\" that starts no tag, and a tag around text";
}

class Kinds : public testing::TestWithParam<KindCase>
{
};

TEST_P(Kinds, ShapeOfTheLinesDecidesTheKind)
{
    EXPECT_EQ(kindsOf(GetParam().file), GetParam().kinds) << GetParam().note;
}

INSTANTIATE_TEST_SUITE_P(Table, Kinds, testing::ValuesIn(KindCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct NumberCase
{
    std::string text;
    std::optional<std::pair<std::string, std::string>> accepted; // low, high
};

const NumberCase NumberCases[] = {
    {"42", {{"42", "42"}}},
    {" -3,5 ", {{"-3.5", "-3.5"}}},
    {"3,14 \xC2\xB1 0,01", {{"3.13", "3.15"}}},
    {"3,14\xB1"
     "0,01",
     {{"3.13", "3.15"}}}, // Windows-1251
    {"3.14 +- 0.01", {{"3.13", "3.15"}}},
    {"0 +- 0,5", {{"-0.5", "0.5"}}},
    {"1820..1825", {{"1820", "1825"}}},
    {"1,5 .. 2,25", {{"1.5", "2.25"}}},
    {"-10..-5", {{"-10", "-5"}}},
    {"1825..1820", {{"1820", "1825"}}}, // backwards, read as bands are
    {"999999999,999999999", {{"999999999.999999999", "999999999.999999999"}}},
    {"0,000000001", {{"0.000000001", "0.000000001"}}},
    {"1000000000", std::nullopt}, // ten digits
    {"0,0000000001", std::nullopt},
    {"3,14 ± -1", std::nullopt},
    {"3,", std::nullopt},
    {",5", std::nullopt},
    {"1 820", {{"1820", "1820"}}}, // digit groups
    {"-1\xC2\xA0"
     "000..1 000",
     {{"-1000", "1000"}}}, // a no-break space between them
    {"\xE2\x88\x92"
     "5",
     {{"-5", "-5"}}}, // the Unicode minus
    {"\x96"
     "5",
     {{"-5", "-5"}}}, // Windows-1251's en dash
    {"1 82", std::nullopt},
    {"42 km", std::nullopt},
    {"1820..", std::nullopt},
    {"x", std::nullopt},
    {"", std::nullopt},
};

class Numbers : public testing::TestWithParam<NumberCase>
{
};

TEST_P(Numbers, NumberAnswerReadsExactly)
{
    const std::optional<NumberAnswer> answer = readNumberAnswer(GetParam().text);
    ASSERT_EQ(answer.has_value(), GetParam().accepted.has_value()) << GetParam().text;
    if (answer) {
        EXPECT_EQ(decimalText(answer->low), GetParam().accepted->first);
        EXPECT_EQ(decimalText(answer->high), GetParam().accepted->second);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Numbers, testing::ValuesIn(NumberCases),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(NumberAnswer, BackwardsRangeIsNotedForTheChecker)
{
    EXPECT_TRUE(readNumberAnswer("1825..1820")->backwards);
    EXPECT_FALSE(readNumberAnswer("1820..1825")->backwards);
    EXPECT_TRUE(readNumberAnswer("5 +- 0")->exact());
}

TEST(TypedAnswer, VariantsFoldAsThePageFoldsThePupilsAnswer)
{
    EXPECT_EQ(foldedVariants("  Париж |Paris| ПАРИЖ  "), (std::vector<std::string>{"париж", "paris", "париж"}));
    EXPECT_EQ(foldedVariants("Ёлка \t Зелёная"), (std::vector<std::string>{"елка зеленая"}));
    EXPECT_EQ(foldedVariants("ÉCOLE|ΣΟΦΙΑ|ЇЖАК"), (std::vector<std::string>{"école", "σοφια", "їжак"}));
    EXPECT_EQ(foldedVariants("a||b"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(foldedVariants("\xC2\xA0x\xC2\xA0\xC2\xA0y"), (std::vector<std::string>{"x y"}));
    EXPECT_EQ(foldedVariants("×ß"), (std::vector<std::string>{"×ß"})) << "no case of their own";
}

// The exports hand each platform the teacher's own letters, only the blanks put right.
TEST(TypedAnswer, BlanksOnlyKeepsTheTeachersLetters)
{
    EXPECT_EQ(foldedVariants("  Ёлка \t Зелёная |PARIS|", Folding::BlanksOnly),
              (std::vector<std::string>{"Ёлка Зелёная", "PARIS", ""}));
}

TEST(NumberAnswer, ToleranceFormIsKeptApartFromARange)
{
    EXPECT_TRUE(readNumberAnswer("3,14 ± 0,01")->tolerance);
    EXPECT_FALSE(readNumberAnswer("3.13..3.15")->tolerance);
    EXPECT_FALSE(readNumberAnswer("42")->tolerance);
}

} // namespace

namespace {

// Each question's section as "-" (none), "g" (a group) or "pN" (a pool of N), question 0 first; each
// section's questions as "first+count"; and the shapes' answer counts, which the marks leave alone.
struct SectionsSeen
{
    std::string questions;
    std::string sections;
    std::string answers;
};

SectionsSeen sectionsOf(const std::string& question)
{
    TempDir dir;
    writeBytes(dir.path("q.txt"), question);
    SectionList sections;
    QuestionPass pass(dir.path("q.txt"), FileSystem::system());
    pass.add(sections);
    pass.run();
    pass.close();
    SectionsSeen seen;
    const SectionMap& map = sections.map();
    for (std::uint64_t q = 0; q <= map.questions; ++q) {
        const Section* s = map.sectionOf(q);
        seen.questions += !s ? "-" : s->kind == SectionKind::Group ? "g" : "p" + std::to_string(s->draw);
        seen.questions += ' ';
    }
    for (const Section& s : map.sections) {
        seen.sections += std::to_string(s.first) + "+" + std::to_string(s.count) + ":" + s.text + " ";
    }
    for (const QuestionShape& shape : shapesOf(question)) {
        seen.answers += std::to_string(shape.tally.answers) + "/" + std::to_string(shape.tally.correct) + " ";
    }
    return seen;
}

} // namespace

TEST(Sections, StarLinesPlaceEveryQuestionInOneGroupOrPoolOrNone)
{
    const struct
    {
        const char* name;
        std::string question;
        SectionsSeen seen;
    } cases[] = {
        {"no star lines", "T\n?A\n+aa\nbb\n\n?B\n+cc\n", {"- - - ", "", "0/0 2/1 1/1 "}},
        {"a pool to the end",
         "T\n?A\n+aa\nbb\n\n*2 Cities\n?B\n+bb\ncc\n?C\n+cc\ndd\n?D\n+dd\nee\n",
         {"- - p2 p2 p2 ", "2+3:Cities ", "0/0 2/1 2/1 2/1 2/1 "}},
        {"a group closed by stars, a pool by the bands",
         "T\n*Text 1\n?Passage\n?A\n+aa\nbb\n**\n?B\n+bb\ncc\n*1\n?C\n+cc\ndd\n?D\n+dd\nee\n=0-1: x\n",
         {"- g g - p1 p1 ", "1+2:Text 1 4+2: ", "0/0 0/0 2/1 2/1 2/1 2/1 "}},
        {"a star line closes the open section and opens the next; blanks around the stars",
         "T\n*A\n?A\n+aa\n*3\n?B\n+bb\n?C\n+cc\n* * \n?D\n+dd\n",
         {"- g p3 p3 - ", "1+1:A 2+2: ", "0/0 1/1 1/1 1/1 1/1 "}},
        {"a section with no questions, and one after the last question",
         "T\n*2\n*Tail\n?A\n+aa\n*5\n",
         {"- g ", "0+0: 1+1:Tail 0+0: ", "0/0 1/1 "}},
        {"a star line above the first question places none of its answers",
         "T\n*2\n+aa\nbb\n?A\n+aa\n",
         {"- p2 ", "1+1: ", "2/1 1/1 "}},
        {"a line of one star is a separator; digits after text make a group",
         "T\n*\n?A\n+aa\n*Part 2\n?B\n+bb\n",
         {"- - g ", "2+1:Part 2 ", "0/0 1/1 1/1 "}},
        {"a pool's number too long for a count",
         "T\n*12345678901 x\n?A\n+aa\n",
         {"- p123456789 ", "1+1:x ", "0/0 1/1 "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SectionsSeen seen = sectionsOf(c.question);
        EXPECT_EQ(seen.questions, c.seen.questions);
        EXPECT_EQ(seen.sections, c.seen.sections);
        EXPECT_EQ(seen.answers, c.seen.answers);
    }
}
