// The result codes the page script makes (tests/vectors/codes.json, made by pure.js in
// tests/browser/pure.test.mjs): each reads back here with the answers the pupil gave, and is the very
// code the converter writes for them, so the page and --results keep one layout.

#include "convert/read/QuestionKind.h"
#include "convert/results/ResultCode.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>

namespace orbelin {
namespace {

using Kind = AnswerSlot::Kind;

// Replays a JSON file of result codes against the C++ reader and writer. vectors() parses the file
// once, on first use, and codeTest and slots turn its plain values into the types the library
// takes. For each case the code is read back, expectCarried compares every answer with what the
// pupil gave, and the result is written out again and must equal the original code.
const nlohmann::json& vectors()
{
    static const nlohmann::json read = [] {
        std::ifstream file(ORBELIN_CODE_VECTORS_FILE);
        return nlohmann::json::parse(file);
    }();
    return read;
}

CodeTest codeTest(const nlohmann::json& prints)
{
    // The first three values form a nested group of their own and the key stands apart, so the
    // order here must follow the members of CodeTest.
    return {{prints["shape"], prints["sketch"], prints["worded"]}, prints["key"]};
}

std::vector<AnswerSlot> slots(const nlohmann::json& rows)
{
    const std::map<std::string, Kind> kinds = {{"none", Kind::None},
                                               {"choice", Kind::Choice},
                                               {"all", Kind::AllThatApply},
                                               {"typed", Kind::Typed},
                                               {"number", Kind::Number}};
    std::vector<AnswerSlot> out;
    for (const auto& row : rows) {
        // The third column is optional and counts as 0 when absent. An unknown kind word makes
        // at() throw, so a new kind cannot slip through unnoticed.
        out.push_back({kinds.at(row[0].get<std::string>()), row[1].get<std::uint64_t>(),
                       row.size() > 2 ? row[2].get<std::uint32_t>() : 0u});
    }
    return out;
}

// What the code carries of the answer the pupil gave.
void expectCarried(const AnswerSlot& slot, const nlohmann::json& given, const CodedAnswer& read)
{
    switch (slot.kind) {
    case Kind::None:
        EXPECT_EQ(read, CodedAnswer{});
        break;
    case Kind::Choice:
        // A choice left open is null in the file and 0 in the code, so real choices count from 1.
        EXPECT_EQ(read.choice, given.is_null() ? 0 : given.get<std::uint64_t>());
        break;
    case Kind::AllThatApply:
        EXPECT_EQ(read.ticks, given.get<std::vector<bool>>());
        break;
    case Kind::Typed: {
        EXPECT_EQ(read.given, !given.is_null());
        if (given.is_null()) {
            break;
        }
        // A typed answer is a pair: the text as given, and whether the page took it as right.
        const bool right = given[1];
        EXPECT_EQ(read.typedRight, right);
        const std::string folded = foldedAnswer(given[0].get<std::string>());
        // The code may carry only the beginning of the folded answer, so this asks for a prefix,
        // not equality.
        EXPECT_EQ(folded.compare(0, read.typed.size(), read.typed), 0) << read.typed << " of " << folded;
        // Only a wrong answer is flagged as cut. A right one may also carry less than its full
        // text, and the flag must then stay off.
        EXPECT_EQ(read.typedCut, !right && read.typed != folded);
        break;
    }
    case Kind::Number: {
        const std::optional<NumberAnswer> number =
            given.is_null() ? std::nullopt : readNumberAnswer(given.get<std::string>());
        // Only a single exact number travels. A range, or text that is no number, is carried as
        // empty.
        EXPECT_EQ(read.typed, number && number->exact() ? decimalText(number->low) : "");
        break;
    }
    }
}

TEST(ResultCodeVectors, PagesCodesReadBackAndAreWrittenAlike)
{
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(vectors()["tests"].empty());
    for (const auto& set : vectors()["tests"]) {
        const CodeTest test = codeTest(set["test"]);
        const std::vector<AnswerSlot> answerSlots = slots(set["slots"]);
        for (const auto& c : set["cases"]) {
            SCOPED_TRACE(c["about"].get<std::string>());
            const std::string code = c["code"], pupil = c["pupil"];
            // A name that leaves nothing to key on cannot have a code, so the expected code is
            // empty and there is nothing to read back.
            if (pupilKey(pupil).empty()) {
                EXPECT_EQ(code, ""); // the check value needs a name
                continue;
            }
            const ReadCode read = readResultCode(code, test, pupil, answerSlots);
            ASSERT_EQ(read.problem, CodeProblem::None) << code;
            EXPECT_FALSE(read.keyChanged);
            EXPECT_EQ(read.result.attempt, c["attempt"].get<std::uint64_t>());
            ASSERT_EQ(read.result.answers.size(), answerSlots.size());
            // Cases without this entry expect an empty list, not a list of false values.
            const std::vector<bool> drawn =
                c.contains("drawn") ? c["drawn"].get<std::vector<bool>>() : std::vector<bool>{};
            EXPECT_EQ(read.result.drawn, drawn);
            for (std::size_t i = 0; i < answerSlots.size(); ++i) {
                SCOPED_TRACE("question " + std::to_string(i));
                if (!read.result.asked(i)) {
                    EXPECT_EQ(read.result.answers[i], CodedAnswer{}) << "not drawn: nothing carried";
                    continue;
                }
                expectCarried(answerSlots[i], c["answers"][i], read.result.answers[i]);
            }
            // Written from the result just read, so any field lost or altered in reading would
            // show up as a different code.
            EXPECT_EQ(resultCode(test, pupil, answerSlots, read.result), code);
        }
    }
}

} // namespace
} // namespace orbelin
