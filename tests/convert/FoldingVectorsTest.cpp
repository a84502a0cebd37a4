// The folding of typed answers, the reading of numbers and the page's hash on the vectors the page
// script's tests read too (tests/vectors/folding.json), so both sides keep one definition.

#include "convert/read/QuestionKind.h"
#include "convert/text/PageHash.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orbelin {
namespace {

// The file is parsed on the first call and kept for the tests that follow. A file that is absent
// or is not JSON makes parse() throw, which fails the calling test.
const nlohmann::json& vectors()
{
    static const nlohmann::json read = [] {
        std::ifstream file(ORBELIN_VECTORS_FILE);
        return nlohmann::json::parse(file);
    }();
    return read;
}

TEST(FoldingVectors, TeachersLineAndPupilsAnswerFoldAlike)
{
    // Without this an empty table would pass, as the loop would never run.
    ASSERT_FALSE(vectors()["typed"].empty());
    for (const auto& row : vectors()["typed"]) {
        const std::string line = row[0], typed = row[1], folded = row[2];
        const std::vector<std::string> variants = foldedVariants(line);
        // One teacher's line may hold several variants, and it is enough that one of them folds to
        // the expected text.
        EXPECT_NE(std::find(variants.begin(), variants.end(), folded), variants.end()) << "+" << line;
        EXPECT_EQ(foldedAnswer(typed), folded) << typed;
    }
}

TEST(FoldingVectors, NumbersReadAsThePageWritesThem)
{
    for (const auto& row : vectors()["numbers"]) {
        const std::string text = row[0];
        const std::optional<NumberAnswer> number = readNumberAnswer(text);
        // A null marks text that is not one exact number: no reading at all passes, and so does a
        // range.
        if (row[1].is_null()) {
            EXPECT_FALSE(number && number->exact()) << text;
            continue;
        }
        ASSERT_TRUE(number && number->exact()) << text;
        EXPECT_EQ(decimalText(number->low), row[1].get<std::string>()) << text;
    }
}

TEST(FoldingVectors, HashIsTakenOverUtf8Bytes)
{
    for (const auto& row : vectors()["hashes"]) {
        // Eight digits and the closing NUL; %08x keeps leading zeros, so 0xab gives "000000ab".
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(pageHash(row[0].get<std::string>())));
        EXPECT_EQ(hex, row[1].get<std::string>()) << row[0];
    }
}

} // namespace
} // namespace orbelin
