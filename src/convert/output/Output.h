#pragma once

#include "convert/files/FileSystem.h"
#include "convert/read/QuestionPass.h"

#include <string>

namespace orbelin {

// One reading pass an output asks for.
struct OutputPass
{
    LineConsumer* consumer = nullptr; // none: the output has read enough
    bool titleOnly = false;           // the pass reads the title line and stops
    // Sees a pass of its own over the file, kept one question in front of `consumer`'s: before a line
    // of question N reaches `consumer`, this one has seen question N's last line.
    LineConsumer* ahead = nullptr;
    LineConsumer* alongside = nullptr; // a second reader of the same pass, if any
};

// Where the question file comes from, and how the page is asked for, for outputs that need more
// than the lines: the modern page reads the pictures beside the question file.
struct OutputSource
{
    FileSystem& fs;
    const std::string& questionFile;
    bool shuffle = false;          // the modern page's answers in a new order each time it is opened
    bool shuffleQuestions = false; // and its questions, groups kept together
};

// What a conversion writes: the classic page, the modern page, and any later output, each one file
// in output/. An output only writes: the driver (convert/Conversion.h) opens the files, runs the
// passes it asks for and hands it their events. The page it writes to comes with its constructor.
class Output
{
public:
    virtual ~Output() = default;
    // Writes what comes before the next pass and asks for it; called once before the first pass,
    // after each pass, and once more, when it asks for none.
    virtual OutputPass nextPass() = 0;
    // Writes the rest, after the last pass.
    virtual void finish() = 0;
    // Whether what it wrote takes the file's name, once finished: an output that found nothing to
    // write (a class's results without one code accepted) leaves the old file as it was.
    virtual bool keepsFile() const { return true; }
};

} // namespace orbelin
