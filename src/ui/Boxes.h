#pragma once

#include "commands/Toolkit.h"

#include <QString>
#include <initializer_list>
#include <optional>

class QFontMetrics;

namespace orbelin {

// The error box's text: the message with the period rule of the commands (Notices.h).
QString withPeriod(const QString& message);

// The notice box's text as drawn: tabs expanded to every eighth column, and lines wider than
// maxWidth wrapped at word boundaries (a word wider than that on its own stays whole).
QString noticeLayoutText(const QString& text, const QFontMetrics& metrics, int maxWidth);

// The notice box: captioned with the application title, no icon, one "OK" that Enter and Esc press
// too, centred on the screen. Returns when the user has closed it.
void ShowMessage(const QString& text);

// The error box: stop icon, the application title, the message as given, one OK.
void showErrorBox(const QString& message);

// The question box: question icon, the application title, the text, one button per answer in the
// order given. Enter gives `defaultAnswer`; Esc and the frame's close give Cancel where it is
// offered, `defaultAnswer` otherwise. Returns when the user has answered.
Answer askQuestion(const QString& text, std::initializer_list<Answer> answers, Answer defaultAnswer);

// The text box: the prompt above a box for a text of several lines (a tab stays in it, as pasted
// from a spreadsheet), with OK and Cancel; Esc cancels, once a question has made sure when the box
// holds text. The text as pasted, with "\n" line breaks, or nothing when cancelled.
std::optional<QString> askForText(const QString& prompt);

// For tests: the next question box is not shown and gives `answer` instead. Called again, the box
// after it gives that answer, and so on. pendingAnswers() counts the answers no box has taken yet,
// so a test also sees that a box did not ask; clearNextAnswers() drops them.
void setNextAnswer(Answer answer);
qsizetype pendingAnswers();
void clearNextAnswers();

} // namespace orbelin
