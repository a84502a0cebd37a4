#pragma once

#include "convert/Language.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QApplication;

namespace orbelin {

// The program's title, worked out from the executable's path: the name without its folder,
// cut at its first period, every character after the first in lower case.
// "/opt/ORBELIN.EXE" gives "Orbelin", "quiz.tool.exe" gives "quiz".
QString applicationTitle(const QString& executablePath);

// The language of the user's interface: the first of the system's languages the window speaks,
// English when it speaks none of them.
Language systemWindowLanguage();

// Chooses the language the window speaks (WindowSettings.h) and takes "--lang ru|en" out of
// `arguments`. Call before setupApplication, which loads Qt's own translations for it.
void chooseWindowLanguage(QStringList& arguments);

// Sets the application up as the window program runs it: its title (the application name, which is
// also its display name and the caption of every box), its icon, its style and its window font.
void setupApplication(QApplication& app);

// The window font's families, best first: the classic one where installed, else a sans font
// with Cyrillic letters.
QFont uiFont(int pixelHeight);

// Where a window of the given outer size goes on a screen of the given size: centred, each
// coordinate truncated towards zero, never negative.
QPoint centredTopLeft(QSize screen, QSize outer);

// The main window's first outer frame: `outer` centred on the screen as above, made smaller where
// the screen's available area (the screen without its panels) is smaller, and moved into that
// area. A high scale factor on a small screen leaves less room than the window is made for.
QRect firstPlace(QRect screen, QRect available, QSize outer);

// The state the main window starts in: maximised or minimised when the process was started with
// that show command (Windows); normal otherwise.
Qt::WindowStates startWindowState();

// Ends the main window's session on SIGTERM, SIGHUP and SIGINT the way closing the window does, so
// that a logout or shutdown ends the program with exit status 0. Call before the window exists.
// A session manager's logout counts the same.
void closeMainWindowOnTermination();

// True once the program is being ended from outside (a signal above, a logout): the window then
// closes without asking about unsaved edits, as nobody may be there to answer.
bool endingFromOutside();

} // namespace orbelin
