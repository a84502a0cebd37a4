/*
 * Supplies the browser page's captions and messages in Russian or English as a flat list of key
 * and text pairs. Two constant tables hold the wording that belongs to the page alone, and
 * shellWords joins the chosen one to captions taken from the window's Words. orbelin_words in
 * WebMain.cpp writes the list out as one JSON object, in the order given here. A new text for the
 * page alone therefore needs a field, a value in both tables and a pair in the list; without the
 * pair it never reaches the script.
 */
#include "WebWords.h"

#include "commands/Words.h"

namespace orbelin::web {

namespace {

// What only the browser page shows.
struct BrowserWords
{
    std::string_view pageTitle;
    std::string_view sample;
    std::string_view saveFile;
    std::string_view download;
    std::string_view picturesButton;
    std::string_view pictureFolderButton;
    std::string_view dropHint;
    std::string_view findings;
    std::string_view noFindings;
    std::string_view previewFrame;
    std::string_view editorLabel;
    // Reads the same as download in both languages but has its own key, so the heading can be
    // reworded without touching the other caption.
    std::string_view exportsHeading;
    std::string_view classicPage;
    std::string_view resultsHeading;
    std::string_view markCodes;
    // Holds one {} that is still in place when the text leaves here; neither shellWords nor the
    // JSON writing fills it.
    std::string_view picturesHeld;
    std::string_view forgetPictures;
    // Takes two values in a fixed order, first the limit in megabytes, then the pictures
    // concerned. A translation has to keep that order, because a bare {} carries no name or
    // number.
    std::string_view picturesOverBound;
    // Has a single {}, for the pictures, and no size, unlike picturesOverBound.
    std::string_view picturesStorageFull;
    std::string_view fileName;
    std::string_view language;
};

// Designated initialisers must follow the order of the fields in BrowserWords. A field left out
// still compiles and becomes an empty view, so the page would get an empty text for its key.
constexpr BrowserWords russian{
    .pageTitle = "Orbelin: тест из текста",
    .sample = "Образец",
    .saveFile = "Сохранить",
    .download = "Скачать",
    .picturesButton = "Рисунки…",
    .pictureFolderButton = "Папка с рисунками…",
    .dropHint = "Перетащите сюда файл с вопросами, рисунки или папку с ними.",
    .findings = "Замечания",
    .noFindings = "Замечаний нет.",
    .previewFrame = "Страница теста",
    .editorLabel = "Файл с вопросами",
    .exportsHeading = "Скачать",
    .classicPage = "Страница теста (.htm)",
    .resultsHeading = "Результаты класса",
    .markCodes = "Подсчитать",
    .picturesHeld = "Рисунки рядом с файлом: {}",
    .forgetPictures = "Убрать рисунки",
    .picturesOverBound = "Эти рисунки есть сейчас, но не сохранятся до следующего открытия: вместе рисунки заняли бы "
                         "больше {} МБ (уберите рисунки, чтобы освободить место): {}",
    .picturesStorageFull = "Хранилище браузера заполнено или закрыто для этой страницы: эти рисунки есть сейчас, "
                           "но пропадут после перезагрузки: {}",
    .fileName = "Имя файла",
    .language = "Язык",
};

// The placeholders match the Russian table's in number and order. With 20 and a.png,
// picturesOverBound would end "would pass 20 MB (remove pictures to make room): a.png".
constexpr BrowserWords english{
    .pageTitle = "Orbelin: a test from plain text",
    .sample = "Sample",
    .saveFile = "Save",
    .download = "Download",
    .picturesButton = "Pictures…",
    .pictureFolderButton = "Picture folder…",
    .dropHint = "Drop a question file, pictures or a folder of them here.",
    .findings = "Findings",
    .noFindings = "Nothing to fix.",
    .previewFrame = "The test page",
    .editorLabel = "Question file",
    .exportsHeading = "Download",
    .classicPage = "Test page (.htm)",
    .resultsHeading = "Class results",
    .markCodes = "Mark",
    .picturesHeld = "Pictures beside the file: {}",
    .forgetPictures = "Remove pictures",
    .picturesOverBound = "These pictures are here now but not kept for the next opening, as all the pictures together "
                         "would pass {} MB (remove pictures to make room): {}",
    .picturesStorageFull = "The browser's storage is full or closed to this page: these pictures are here now but a "
                           "reload loses them: {}",
    .fileName = "File name",
    .language = "Language",
};

} // namespace

// Builds a new vector on each call, but the pairs hold views, not copies. Those from the browser
// tables point at string literals and stay valid after the return. The keys are plain strings that
// the page's script looks up, so renaming one here means renaming it there too. Nothing checks for
// duplicates: a repeated key would appear twice in the JSON.
std::vector<std::pair<std::string_view, std::string_view>> shellWords(Language language)
{
    const Words& w = wordsFor(language);
    // Any language other than Russian gets the English table, so a language added later would show
    // English here until it has a table and a case of its own.
    const BrowserWords& b = language == Language::Russian ? russian : english;
    return {
        // The window's controls and notices, as the window words them.
        {"open", w.openButton},
        {"preview", w.previewButton},
        {"help", w.helpButton},
        {"licence", w.licenceButton},
        {"modernPage", w.modernPageItem},
        {"shuffle", w.shuffleItem},
        {"shuffleQuestions", w.shuffleQuestionsItem},
        {"gift", w.giftExportItem},
        {"moodle", w.moodleExportItem},
        {"qti", w.qtiExportItem},
        {"scorm", w.scormExportItem},
        {"codesFile", w.codesFile},
        {"pasteCodesPrompt", w.pasteCodesPrompt},
        // The browser page's own.
        {"pageTitle", b.pageTitle},
        {"sample", b.sample},
        {"saveFile", b.saveFile},
        {"download", b.download},
        {"picturesButton", b.picturesButton},
        {"pictureFolderButton", b.pictureFolderButton},
        {"dropHint", b.dropHint},
        {"findings", b.findings},
        {"noFindings", b.noFindings},
        {"previewFrame", b.previewFrame},
        {"editorLabel", b.editorLabel},
        {"exportsHeading", b.exportsHeading},
        {"classicPage", b.classicPage},
        {"resultsHeading", b.resultsHeading},
        {"markCodes", b.markCodes},
        {"picturesHeld", b.picturesHeld},
        {"forgetPictures", b.forgetPictures},
        {"picturesOverBound", b.picturesOverBound},
        {"picturesStorageFull", b.picturesStorageFull},
        {"fileName", b.fileName},
        {"language", b.language},
    };
}

} // namespace orbelin::web
