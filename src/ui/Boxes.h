#pragma once

#include <QString>

class QFontMetrics;

namespace orbelin {

// The error box's text: a period is added when the message is not empty and its last character
// comes after "." in code order, so "... quiz.txt" gets one and "Cannot create file " does not.
QString withPeriod(const QString& message);

// The notice box's text as drawn: tabs expanded to every eighth column, and lines wider than
// maxWidth wrapped at word boundaries (a word wider than that on its own stays whole).
QString noticeLayoutText(const QString& text, const QFontMetrics& metrics, int maxWidth);

// The notice box: captioned with the application title, no icon, one "OK" that Enter and Esc press
// too, centred on the screen. Returns when the user has closed it.
void ShowMessage(const QString& text);

// The error box: stop icon, the application title, the message with the period rule, one OK.
void showErrorBox(const QString& message);

} // namespace orbelin
