#pragma once

#include "convert/Language.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace orbelin {

// The words of "Результаты класса…", one table per language (ResultsWords.cpp). Texts are UTF-8;
// "\n" breaks a line (the notice turns it into CR LF) and each "{}" takes the next value given to
// fillWords(), in order.
struct ResultsWords
{
    std::string_view resultsItem; // in the context menu of the create button
    // The question box that asks where the codes come from, and its two answers beside Cancel.
    std::string_view codesQuestion;
    std::string_view codesFileAnswer;
    std::string_view pasteCodesAnswer;
    std::string_view pasteCodesPrompt; // above the box the codes are pasted into
    std::string_view noFileNotice;
    std::string_view noCodesNotice;
    std::string_view codesTooLarge; // {} the codes file, or pastedCodes
    std::string_view pastedCodes;   // what the pasted codes are called where a file would be named
    std::string_view writtenNotice; // {} the table, {} the report
    std::string_view acceptedCodes; // {} how many
    std::string_view linesHeading;  // before the lines that gave no result or a name again
    std::string_view fileLine;      // {} the codes file's name, {} line, {} message
    std::string_view pastedLine;    // {} line, {} message
    std::string_view moreLines;     // {} how many more
    // Why a line gave no result, or what happened to it; as orbelin-convert --results says it.
    std::string_view noCode;
    std::string_view noName;
    std::string_view sameNameAgain; // {} the earlier line
    std::string_view unreadableCode;
    std::string_view anotherTest;
    std::string_view mistypedCode;
};

const ResultsWords& resultsWords(Language language);

// Each "{}" of `text` replaced by the next of `values`, each "\n" by CR LF; a "{}" left without one
// stays as it is.
std::string fillWords(std::string_view text, std::initializer_list<std::string_view> values);

} // namespace orbelin
