#include "commands/CodeRefusal.h"

#include "commands/Words.h"

namespace orbelin {

namespace {

std::string what(const Words& words, const ShapeChange& change)
{
    const std::string question = std::to_string(change.question);
    switch (change.kind) {
    case ShapeChange::Kind::Added:
        return fill(words.shapeQuestionAdded, {question});
    case ShapeChange::Kind::Removed:
        return fill(words.shapeQuestionRemoved, {question});
    case ShapeChange::Kind::Answers:
        return fill(words.shapeAnswers, {question, std::to_string(change.before), std::to_string(change.now)});
    case ShapeChange::Kind::OtherKind:
        return fill(words.shapeOtherKind, {question});
    case ShapeChange::Kind::Moved:
        return fill(words.shapeQuestionMoved, {question, std::to_string(change.before)});
    case ShapeChange::Kind::Unknown:
        break;
    }
    return std::string(words.shapeUnknown);
}

} // namespace

std::string shapeChangeText(const Words& words, const ShapeChange& change)
{
    return fill(words.codeShapeChanged, {what(words, change)});
}

} // namespace orbelin
