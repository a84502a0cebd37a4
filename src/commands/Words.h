#pragma once

#include "convert/Language.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace orbelin {

// Every word the windows and the command line show, one table per language (Words.cpp): adding a
// language is adding a table. Texts are UTF-8; "\n" breaks a line (the notices turn it into CR LF)
// and each "{}" takes the next value given to fill(), in order. The pages' words are the pages' own
// (PagePhrases, ModernPhrases), the checker's findings the checker's.
struct Words
{
    // The window's controls; the layout table (FormLayout.h) says which caption goes where.
    std::string_view programName; // Label1
    std::string_view sourceLabel; // Label2
    std::string_view resultLabel; // Label3
    std::string_view createButton;
    std::string_view openButton;
    std::string_view previewButton;
    std::string_view closeButton;
    std::string_view helpButton;    // its "&" marks the access letter
    std::string_view licenceButton; // likewise
    // The context menu of the create button.
    std::string_view modernPageItem;
    std::string_view shuffleItem; // for the modern page only
    std::string_view shuffleQuestionsItem;
    std::string_view giftExportItem;
    std::string_view moodleExportItem;
    std::string_view qtiExportItem;
    std::string_view scormExportItem;
    std::string_view languageMenu;
    std::string_view systemLanguageItem;
    std::string_view languageChosenNotice; // after a choice in that menu, in the chosen language
    // The source pane's context menu: the editing items (the Win32 window's own menu; Qt's menu
    // speaks Qt's translations), then the picture item.
    std::string_view undoItem;
    std::string_view cutItem;
    std::string_view copyItem;
    std::string_view pasteItem;
    std::string_view deleteItem;
    std::string_view selectAllItem;
    std::string_view insertPictureItem;
    // The file choosers' lists.
    std::string_view textFiles;
    std::string_view pictures;
    std::string_view allFiles;

    // The buttons of the question box.
    std::string_view save;
    std::string_view dontSave;
    std::string_view cancel;
    std::string_view replace;
    std::string_view keep;
    std::string_view reload;
    std::string_view overwrite;
    std::string_view copy;
    std::string_view saveAs;     // another place, after a failed save or for a file gone elsewhere
    std::string_view saveAsUtf8; // a file a page cannot be made from, saved again in UTF-8

    // The notice box and the question box.
    std::string_view cancelNotice;
    std::string_view previewNotice; // {} the browser's command line
    std::string_view noPageNotice;
    std::string_view pageBeginningNotice;  // {} the page's size in bytes, {} the page
    std::string_view browserFailureNotice; // {} the page
    std::string_view helpNotice;           // {} a sample file, {} the contact line
    std::string_view contactLine;          // {} the maker's name, {} e-mail
    std::string_view licenceNotice;        // {} version, {} project page, {} name, {} e-mail
    std::string_view checkHeading;
    std::string_view checkLine; // {} line, {} what kind, {} the finding
    std::string_view errorKind;
    std::string_view warningKind;
    std::string_view checkMore; // {} how many more
    std::string_view unsavedNoFile;
    std::string_view unsavedFile;    // {} the file's name
    std::string_view readOnlyNotice; // {} the file's name, {} why, {} what to do
    std::string_view readOnlyNul;
    std::string_view readOnlyUtf16;
    std::string_view readOnlyNulFix;
    std::string_view readOnlyUtf16Fix;
    std::string_view readOnlyError; // {} the file's name
    // A document of a word processor or a PDF, opened read-only: readOnlyNotice with documentWhy
    // ({} what it is) and the fix for its kind.
    std::string_view documentWhy;
    std::string_view documentFix;
    std::string_view pdfFix;
    std::string_view wordDocument;
    std::string_view oldWordDocument;
    std::string_view odtDocument;
    std::string_view rtfDocument;
    std::string_view pdfDocument;
    std::string_view htmlNotice;     // {} the file's name
    std::string_view codePageNotice; // {} the file's name, {} its encoding
    std::string_view toUtf8Question; // {} the file's name, {} its encoding
    std::string_view toUtf8ResultsQuestion;
    std::string_view goneQuestion;     // {} the file's name
    std::string_view saveElsewhere;    // after a failed save, above saveAs
    std::string_view changedElsewhere; // {} the file's name
    std::string_view reloadedNotice;   // {} the file's name
    std::string_view replaceTestTxt;
    std::string_view exportWritten;      // {} the export
    std::string_view exportCheckHeading; // before what the platform will not get
    std::string_view savePictureFirst;
    std::string_view notAPicture;     // {} the file's name
    std::string_view pictureTooLarge; // {} the file's name
    std::string_view pictureActive;   // {} the file's name: an SVG with a script or outside links
    std::string_view copyPicture;     // {} the picture, {} the copy's name

    // The error box, beyond the platform's own messages (PlatformWords).
    std::string_view unencodable;       // {} encoding, {} character, {} the file
    std::string_view unencodableFile;   // {} the file's name
    std::string_view unencodableNoFile; // no file chosen yet
    std::string_view unknownError;
    // A file error in the window: after the platform's message, the file and what to do.
    std::string_view fileErrorFile; // {} the path, {} what happened and what to do
    std::string_view helpFolderGone;
    std::string_view helpNotFound;
    std::string_view helpNotAFile;
    std::string_view helpAccessDeniedWrite;
    std::string_view helpAccessDeniedRead;
    std::string_view helpHeld;
    std::string_view helpPageIsQuestionFile;
    std::string_view helpDiskFull;
    std::string_view helpInvalidName;
    std::string_view helpResources;
    std::string_view helpChangedWhileRead;
    std::string_view helpOther; // {} the code

    // Why a file operation failed, by its code (fileError). Empty: the platform's message
    // (textFileMessage) says it.
    std::string_view notAFile;
    std::string_view fileNotFound;
    std::string_view pathNotFound;
    std::string_view tooManyOpenFiles;
    std::string_view accessDenied;
    std::string_view notEnoughMemory;
    std::string_view sharingViolation;
    std::string_view invalidName;
    std::string_view diskFull;
    std::string_view changedWhileRead;
    std::string_view exportChangedWhileRead;
    std::string_view isAFolder;
    std::string_view utf16Text;
    std::string_view ioError; // {} the code

    // The command line (orbelin-convert).
    std::string_view usage;
    std::string_view tryHelp;
    std::string_view unknownOption;    // {} the option
    std::string_view unknownPageStyle; // {} the style
    std::string_view unknownExport;    // {} the format
    std::string_view exportNeeded;     // after a bare --to
    std::string_view pageStyleNeeded;  // after a bare --page
    std::string_view shuffleNeedsModern;
    std::string_view shuffleQuestionsNeedsModern;
    std::string_view noQuestionFile;
    std::string_view resultsArguments; // --results with other than its two files
    std::string_view outputLost;
    std::string_view folderWithoutTxt;
    std::string_view summary;         // {} files, questions, answers, errors, warnings, notes
    std::string_view filesNotRead;    // {} how many
    std::string_view pagesNotWritten; // {} how many
    std::string_view checkShowsTheRest;
    std::string_view unshown;           // {} warnings, {} notes
    std::string_view unshownErrors;     // {} errors, {} warnings, {} notes
    std::string_view unshownErrorsOnly; // {} errors, after the errors a conversion lists
    std::string_view pageTaken;         // {} the page, {} the file that gave it
    std::string_view strictNoPage;
    std::string_view strictNoExport;

    // orbelin-convert --results: the codes file's lines, {} the line's problem.
    std::string_view codesNoCode;
    std::string_view codesNoName;
    std::string_view codesSameName; // {} the earlier line
    std::string_view codeUnreadable;
    std::string_view codeAnotherTest;
    std::string_view codeMistyped;
    std::string_view codesNotText;
    std::string_view codeShapeChanged; // {} what changed, one of the five below or shapeUnknown
    std::string_view shapeUnknown;
    std::string_view shapeQuestionAdded;   // {} the question
    std::string_view shapeQuestionRemoved; // {} the page's question
    std::string_view shapeAnswers;         // {} the question, {} answers on the page, {} now
    std::string_view shapeOtherKind;       // {} the question
    std::string_view shapeQuestionMoved;   // {} the question, {} its number on the page
    std::string_view codesFileTooBig;
    std::string_view codesRefused; // {} how many
    std::string_view codesFolder;
    std::string_view codesAreResults;  // the codes file is the table or the report the run writes
    std::string_view codesFileEmpty;   // {} the codes file: not one line with a name and a code
    std::string_view noCodeAccepted;   // {} the codes file, or pastedCodes
    std::string_view codesAdded;       // {} new, {} replaced, {} kept already, {} the class, {} the kept file
    std::string_view keptCodesRefused; // {} the kept file, {} how many of its codes the question file refuses
    std::string_view codesWithNewKey;  // {} how many of the class's codes were made before the key changed
    // The class table and the questions' lines.
    std::string_view resultsName;
    std::string_view resultsHeading; // the columns after the name
    std::string_view resultsOutOf;   // the total's column, as the heading names it
    std::string_view questionUnscored;
    std::string_view questionRight;     // {} right, {} pupils, {} percent
    std::string_view commonWrongAnswer; // {} the answer, {} how many gave it
    std::string_view answersLeftOut;    // {} the right answers a wrong combination leaves unticked

    // The class's results from the window: the item after the exports, the question where the codes
    // come from (its answers are codesFile and pasteCodes), the text box, the notices. The lines of
    // the codes say what --results says of them (codesNoCode and the rest above).
    std::string_view classResultsItem;
    std::string_view codesQuestion;
    std::string_view codesFile;
    std::string_view pasteCodes;
    std::string_view pasteCodesPrompt;
    std::string_view resultsNoFile;
    std::string_view noCodes;
    std::string_view codesTooLarge; // {} the codes file, or pastedCodes
    std::string_view pastedCodes;
    std::string_view resultsWritten;  // {} the table, {} the report
    std::string_view codesAccepted;   // {} how many
    std::string_view codesToLookAt;   // before the lines that gave no result or a name again
    std::string_view codesFileLine;   // {} the codes file's name, {} line, {} what became of it
    std::string_view pastedCodesLine; // {} line, {} what became of it
    std::string_view moreCodesLines;  // {} how many more

    // The menu bar (MenuBar.h): its menus and the items that are not the create button's; "&" marks
    // the access letter, none of them the buttons' letters.
    std::string_view fileMenu;
    std::string_view openItem;
    std::string_view saveItem;
    std::string_view saveAsItem;
    std::string_view recentMenu;
    std::string_view noRecentFiles;
    std::string_view exitItem;
    std::string_view testMenu;
    std::string_view makeTestItem;
    std::string_view previewItem;
    std::string_view checkItem;
    std::string_view exportMenu;
    std::string_view classMenu;
    std::string_view helpMenu;
    std::string_view helpItem;
    std::string_view licenceItem;
    std::string_view checkFoundHeading; // "Проверить": before the findings
    std::string_view checkClean;        // "Проверить": nothing found
    std::string_view untitled;          // the window's title before the text has a file
    std::string_view recentFileGone;    // {} the file: left out of the list
    // The help notice after its first part: every kind of question, the empty line, pictures, the
    // two page styles. {} an example that shows every kind.
    std::string_view helpMore;
    std::string_view helpExample; // {} the example's file
    // The paste box's question before Esc throws pasted text away.
    std::string_view dropPastedText;
    std::string_view dropText; // its button
    std::string_view keepText; // likewise
};

// The platform's own messages, which the error box shows as the platform words them whatever the
// interface's language.
namespace platform {
inline constexpr std::string_view CannotOpenFile = "Cannot open file ";     // the path follows
inline constexpr std::string_view CannotCreateFile = "Cannot create file "; // the path follows
inline constexpr std::string_view StreamReadError = "Stream read error";
inline constexpr std::string_view StreamWriteError = "Stream write error";
inline constexpr std::string_view MemoCapacity = "Text exceeds memo capacity";
} // namespace platform

const Words& wordsFor(Language language);

// The interface's words. Russian until chooseLanguage says otherwise: each window chooses once at
// start, the command line passes its language to wordsFor.
const Words& words();
Language interfaceLanguage();
void chooseLanguage(Language language);

// Each "{}" of `text` replaced by the next of `values`; a "{}" left without one stays as it is.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values);

// Why a file operation failed, in these words: for a code without words of its own, the platform's
// message.
std::string fileError(const Words& words, int code);

// The language a code names: "ru" or "en" (a region may follow: "en_GB", "ru-RU"); nothing for
// any other.
std::optional<Language> languageNamed(std::string_view code);
// The code of a language, as languageNamed reads it.
std::string_view languageCode(Language language);
// The language's own name, for the menu that chooses it.
std::string_view languageName(Language language);
inline constexpr Language Languages[] = {Language::Russian, Language::English};

} // namespace orbelin
