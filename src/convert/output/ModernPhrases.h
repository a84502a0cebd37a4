#pragma once

#include <string_view>

namespace orbelin {

// The modern page's own words, in UTF-8: Russian for tests written in Cyrillic, English otherwise.
struct ModernPhrases
{
    std::string_view lang;      // the page's `lang`
    std::string_view untitled;  // the heading of a test whose title line is empty
    std::string_view pupil;     // the name field's label
    std::string_view date;      // before the date on paper
    std::string_view noscript;  // when the browser runs no script
    std::string_view check;     // the scoring button
    std::string_view reset;     // the button that clears the answers
    std::string_view tryAgain;  // the button that unlocks the scored answers for another attempt
    std::string_view nextPupil; // the button that clears the name, the answers and the attempts
    std::string_view result;    // before the score
    std::string_view bands;     // above the score bands
    std::string_view credit;    // before the program's name in the footer

    // The labels of the fields that typed answers and numbers go into.
    std::string_view typedAnswer;
    std::string_view numberAnswer;

    // Before a teacher's explanation, shown once the question is scored.
    std::string_view explanation;
    // Added to the score's announcement when explanations show.
    std::string_view explained;

    // Handed to the page's script, which words its messages with them.
    std::string_view of; // "2 of 3"
    std::string_view right;
    std::string_view wrong;
    std::string_view unanswered; // one question without an answer
    std::string_view unscored;   // a question without a correct answer
    std::string_view missing;    // before the numbers of the unanswered questions
    std::string_view again;      // after them
    std::string_view confirmReset;
    std::string_view confirmNextPupil;
    std::string_view attempt;      // "attempt 2", beside the score
    std::string_view firstAttempt; // before the first attempt's score, once there are more
    std::string_view yourBand;
    std::string_view answered; // "3 of 40 answered": %1 the answered questions, %2 all of them
    // The result code a pupil hands in to the teacher.
    std::string_view code;
    std::string_view copy;
    std::string_view copied;
    std::string_view codeNeedsName; // in the code's place while the name is empty
    // On paper beside a question's number when the page showed it under another: its number in the file.
    std::string_view inFile;
    // A pool's category or section in the exports: "Pool 1 (2 of 4)".
    std::string_view pool;

    static const ModernPhrases& russian();
    static const ModernPhrases& english();
};

} // namespace orbelin
