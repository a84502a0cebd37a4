#pragma once

// One test in each form of line end a teacher's editor saves, the outputs every route writes of it,
// and a pupil's code from its modern page: the table that the command line, the window of plain
// data and both real windows are held to. Apart from TestSupport.h, which the Qt tests cannot take.

#include "convert/Conversion.h"

#include <map>
#include <string>
#include <vector>

namespace orbelin::test {

struct LineEndForm
{
    std::string name;
    std::string bytes;
};

// The same test, of every kind of question, with its lines ending in CR LF, in LF, in CR, and in all
// three in turn.
const std::vector<LineEndForm>& lineEndForms();
const LineEndForm& lineEndForm(const std::string& name);

struct RouteOutput
{
    std::string name;
    OutputFormat style;
};

// Every output a route writes of a question file: both pages and each export.
const std::vector<RouteOutput>& routeOutputs();

// The bytes of what each output wrote of a question file, by output.
using OutputBytes = std::map<std::string, std::string>;

// What `output` wrote beside `questionFile`; "<missing>" when it wrote nothing.
std::string writtenBytes(const std::string& questionFile, const RouteOutput& output);

// Every output orbelin-convert writes of `questionFile`, run in this process.
OutputBytes commandLineOutputs(const std::string& questionFile);

// The class's table that orbelin-convert --results writes of these codes, run in this process.
std::string commandLineResults(const std::string& questionFile, const std::string& codes);

// The class's table written beside `questionFile`; "<missing>" when there is none.
std::string writtenResults(const std::string& questionFile);

// Empty when the two are the same bytes; else where they first differ, with a little of each there.
std::string firstDifference(const std::string& bytes, const std::string& expected);

// A pupil's line of codes, "Name: CODE", as the modern page `modernPage` gives it to a pupil who
// answered every question of the test right.
std::string rightAnswersCodeLine(const std::string& modernPage, const std::string& pupil);

// The row of the class's table for that pupil: the code accepted and every question right.
std::string rightAnswersRow(const std::string& pupil);

} // namespace orbelin::test
