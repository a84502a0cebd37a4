#include "commands/Words.h"

#include "convert/files/TextFileError.h"

namespace orbelin {

namespace {

// orbelin-convert --help
constexpr std::string_view Usage =
    R"(Usage: orbelin-convert [--strict] [--shuffle] [--shuffle-questions] [--page classic|modern | --to gift|moodle|qti|scorm] FILE...
       orbelin-convert --check [--page classic|modern | --to gift|moodle|qti|scorm] FILE...
       orbelin-convert --results QUIZ CODES

Turns each question file into a test page: an HTML file beside it whose name is the
question file's with its last three characters replaced by "htm" (quiz.txt gives quiz.htm;
a name of one or two characters gets ".htm": ab gives ab.htm).
Prints the path of each page written. A file that fails is reported on stderr as
PATH: message, naming the file that failed, and the others are still converted; the
exit status is 1 if any file failed. A page is written beside its name and takes its
place only when complete, so a failure leaves the previous page as it was. Two files
of one run that would give the same page are refused after the first, and so is a file
saved in UTF-16 ("Unicode"): save it as UTF-8 or ANSI to make a page of it.

A folder given as FILE stands for the *.txt files in it and in its subfolders; a summary
line then ends the run (on stderr). A folder or file of it that cannot be read makes
the exit status 2.

Each file is checked before it is converted. Errors (a page that never shows a score, or
counts another answer than the one marked) are printed on stderr as FILE:LINE: error: ...,
and the page is still written.

Messages are in Russian under a Russian locale, in English otherwise.

Options:
  --check     check the files and write no page: print every error, warning and note
              as FILE:LINE: error|warning|note: ..., then a summary line. Exit status
              0 when no file has errors, 1 when one has, 2 when a file cannot be read
  --strict    a file with errors gets no page and counts as failed
  --page STYLE
              classic (the default): the page as it has always been, in the question
              file's own encoding; modern: a UTF-8 page for phones and screen readers
              that counts the answers marked "+" under each question, shows which
              answers were right, and keeps the answers when the page is reopened.
              The errors of the classic page's answer numbering (a missing empty line
              between questions, say) do not concern a modern page and are not shown
              for one, with --check too
  --shuffle   with --page modern: each time the page is opened, the answers of every
              question come in a new order (kept for the pupil's turn, over a reload);
              with --to moodle, qti or scorm: the platform shuffles them (GIFT has no
              place for the choice)
  --shuffle-questions
              with --page modern or --to scorm: each pupil gets the questions in an
              order of their own (kept over a reload); the questions under a line
              "*text" stay together and in order up to the next line starting "*"
              (a reading passage and its questions); the numbers follow the order
              the pupil sees, and the printed sheet gives each question's number
              in the file
  --to FORMAT write an export for a learning platform instead of a page, beside the
              question file under its name with the last extension replaced:
              gift: quiz.gift.txt, UTF-8 text for Moodle's question bank import;
              moodle: quiz.moodle.xml, Moodle XML for the same import;
              qti: quiz.qti.zip, an IMS QTI 1.2 package for Canvas's course import;
              scorm: quiz.scorm.zip, the modern page as a SCORM 1.2 package that
              reports its score to the platform (and still works opened from disk).
              The first three have no score bands: the checker says so at the first
              one, and --strict then writes nothing. The SCORM page shows its bands
              itself
  --results QUIZ CODES
              mark the class's result codes: CODES holds a line "Name: CODE" (or
              Name, a tab, CODE) for each pupil, as copied from the modern page of
              QUIZ after scoring. Prints each pupil's score, attempt and score band,
              then each question's share of right answers and its most common wrong
              answer, and writes QUIZ-results.csv (for a spreadsheet program) and
              QUIZ-results.htm (a report with a bar per question) beside QUIZ.
              Every code accepted is kept in QUIZ-codes.txt, which later runs add
              to (a pupil's later code replaces the earlier one), so the table and
              the report hold the whole class. A run that accepts no code writes
              nothing. A line that gives no result is reported as CODES:LINE:
              message, and the exit status is then 1, as when no code is accepted
              or a results file cannot be written; 2 when CODES or QUIZ cannot be
              read, or CODES is one of the results files
  --help      show this text
  --version   show the version

Exit status 3: the output could not be written (a closed pipe, a full disk).
)";

// The window's first language: every text as it has always read.
constexpr Words Russian{
    .programName = "Orbelin",
    .sourceLabel = "Исходный текстовый файл с вопросами:",
    .resultLabel = "Полученный HTML тест на Java Script:",
    .createButton = "Создать тест",
    .openButton = "Открыть",
    .previewButton = "Просмотр",
    .closeButton = "Закрыть",
    .helpButton = "&Справка",
    .licenceButton = "&Лицензия",
    .modernPageItem = "Современная страница",
    .shuffleItem = "Перемешивать ответы",
    .shuffleQuestionsItem = "Перемешивать вопросы",
    .giftExportItem = "Экспорт для Moodle (GIFT)…",
    .moodleExportItem = "Экспорт для Moodle (XML)…",
    .qtiExportItem = "Экспорт QTI (Canvas, Brightspace, Blackboard)…",
    .scormExportItem = "Экспорт SCORM…",
    .languageMenu = "Язык окна",
    .systemLanguageItem = "Как в системе",
    .languageChosenNotice = "Окно заговорит по-русски при следующем запуске.",
    .undoItem = "Отменить",
    .cutItem = "Вырезать",
    .copyItem = "Копировать",
    .pasteItem = "Вставить",
    .deleteItem = "Удалить",
    .selectAllItem = "Выделить всё",
    .insertPictureItem = "Вставить рисунок…",
    .textFiles = "Текстовые файлы",
    .pictures = "Рисунки",
    .allFiles = "Все файлы",

    .save = "Сохранить",
    .dontSave = "Не сохранять",
    .cancel = "Отмена",
    .replace = "Заменить",
    .keep = "Не заменять",
    .reload = "Загрузить заново",
    .overwrite = "Записать поверх",
    .copy = "Скопировать",
    .saveAs = "Сохранить как…",
    .saveAsUtf8 = "Сохранить в UTF-8",

    .cancelNotice = "Текстовый файл с вопросами не найден.\n"
                    "Создаем файл test.txt, откройте его, пожалуйста!\n"
                    "И потом редактируйте уже его.",
    .previewNotice = "Просмотр Internet Explorer\n{}",
    .noPageNotice = "Тест ещё не создан, смотреть пока нечего.\n"
                    "Сначала нажмите кнопку \"Создать тест\".",
    .pageBeginningNotice = "[Здесь только начало страницы. Она записана целиком, {} байт, в файл {}]",
    .browserFailureNotice = "Да у Вас батенька, Интернет Explorer найти на компе низя:-(\n"
                            "Выйдите из программы и откройте Проводником файл {}",
    .helpNotice = "Преобразование текстового файла\n"
                  "в тест в формате HTML\n"
                  "Формат исходного текста:\n"
                  "\n"
                  "Название теста\n"
                  "?Вопрос 1\n"
                  "Ответ 1\n"
                  "+Ответ 2 (верный)\n"
                  "Ответ 3\n"
                  "и т.д.\n"
                  "=Баллы 1 Вывод 1\n"
                  "\n"
                  "Пример см. в файле {}\n"
                  "{}",
    .contactLine = "Автор: {}, e-mail: {}",
    .licenceNotice = "Orbelin {} распространяется бесплатно.\n"
                     "Это свободная программа под лицензией MIT.\n"
                     "Если программа помогла Вам в работе, Вы можете\n"
                     "поддержать её развитие добровольным взносом.\n"
                     "Как это сделать, рассказано на странице проекта:\n"
                     "{}\n"
                     "\n"
                     "Автор: {}\n"
                     "E-mail: {}\n"
                     "Спасибо!",
    .checkHeading = "Тест создан, но в нём есть что исправить:",
    .checkLine = "Строка {}, {}: {}",
    .errorKind = "ошибка",
    .warningKind = "предупреждение",
    .checkMore = "И ещё {}.",
    .unsavedNoFile = "Текст вопросов изменён и не сохранён. Сохранить его в файл?",
    .unsavedFile = "Текст вопросов изменён и не сохранён.\n"
                   "Сохранить изменения в файле {}?",
    .readOnlyNotice = "Файл {} открыт только для чтения: {}\n"
                      "Кнопка «Создать тест» не перезапишет этот файл, чтобы ничего из него не пропало.\n"
                      "{}",
    .readOnlyNul = "в нём есть байт NUL (0x00), на нём окно обрывает текст.",
    .readOnlyUtf16 = "файл сохранён в UTF-16 («Юникод»), но часть его байтов не складывается в текст.",
    .readOnlyNulFix = "Удалите эти байты (в окне они показаны знаком ␀) в другом редакторе; окно загрузит файл заново.",
    .readOnlyUtf16Fix =
        "Сохраните файл в UTF-8 или в ANSI (Windows-1251) в другом редакторе; окно загрузит его заново.",
    .readOnlyError = "Файл {} открыт только для чтения: окно показывает его не целиком, и он не перезаписан.",
    .documentWhy = "это {}, а не простой текст.",
    .documentFix = "Откройте его в его программе и сохраните как простой текст: «Сохранить как», тип файла «Обычный "
                   "текст (.txt)». Потом откройте этот файл .txt здесь кнопкой «Открыть».",
    .pdfFix = "Откройте его в программе для PDF, скопируйте текст вопросов в этот пустой лист или в Блокнот и "
              "сохраните как простой текст (.txt).",
    .wordDocument = "документ Word (.docx)",
    .oldWordDocument = "документ Word (.doc)",
    .odtDocument = "документ OpenDocument (.odt)",
    .rtfDocument = "документ RTF",
    .pdfDocument = "файл PDF",
    .htmlNotice = "Файл {} — веб-страница (HTML), а не файл вопросов.\n"
                  "Откройте файл вопросов (.txt), из которого она сделана: страницу теста Orbelin запишет рядом с "
                  "ним сам. Если здесь текст для теста, сохраните его как простой текст (.txt).",
    .codePageNotice = "Файл {} записан в кодировке {}. Окно показывает его в ней и сохранит в ней же.\n"
                      "Страницу теста из такого файла не сделать: «Создать тест» предложит сохранить его в UTF-8.",
    .toUtf8Question = "Файл {} сохранён в кодировке {}, а страница теста делается только из файлов в UTF-8 или в "
                      "Windows-1251.\n"
                      "Сохранить файл в UTF-8 и создать страницу? Текст не изменится.",
    .toUtf8ResultsQuestion = "Файл {} сохранён в кодировке {}, а коды учеников проверяются только по файлам в UTF-8 "
                             "или в Windows-1251, из которых делаются страницы.\n"
                             "Сохранить файл в UTF-8 и подсчитать результаты? Текст не изменится.",
    .goneQuestion = "Файла {} больше нет там, откуда он открыт: его переименовали, перенесли или удалили.\n"
                    "Выберите, куда сохранить текст из окна.",
    .saveElsewhere = "Сохранить текст в другом месте?",
    .changedElsewhere = "Файл {} изменён другой программой.\n"
                        "Загрузить его заново (текст в окне заменится текстом из файла) или записать поверх текст "
                        "из окна?",
    .reloadedNotice = "Файл {} изменён другой программой и загружен в окно заново.",
    .replaceTestTxt = "В папке уже есть файл test.txt с другим текстом.\n"
                      "Заменить его текстом из окна?",
    .exportWritten = "Экспорт записан в файл\n{}",
    .exportCheckHeading = "Проверьте перед загрузкой на платформу:",
    .savePictureFirst = "Сначала сохраните тест: путь к рисунку пишется от папки файла теста, а у нового теста её ещё "
                        "нет.\n"
                        "Нажмите кнопку \"Создать тест\", выберите, куда сохранить, и вставьте рисунок снова.",
    .notAPicture = "Файл {} не рисунок PNG, JPEG, GIF, WebP или SVG.\n"
                   "Сохраните его в одном из этих форматов и вставьте снова.",
    .pictureTooLarge = "Файл {} больше 2 МиБ: такой рисунок в страницу не попадёт.\n"
                       "Уменьшите его в графическом редакторе и вставьте снова.",
    .pictureActive = "В рисунке SVG {} есть сценарий или ссылка на другие файлы: ни страница, ни экспорт его не "
                     "возьмут.\n"
                     "Сохраните его без них (или как PNG) и вставьте снова.",
    .copyPicture = "Рисунок {} лежит не в папке теста, и страница его не возьмёт.\n"
                   "Скопировать его в папку теста как {}?",

    .unencodable = "В кодировке {} нет символа {}, {} не записан",
    .unencodableFile = "файл {}",
    .unencodableNoFile = "файл",
    .unknownError = "Неизвестная ошибка.",
    .fileErrorFile = "Файл {}: {}",
    .helpFolderGone = "папки, в которой он должен лежать, нет: её переименовали, перенесли или удалили. Сохраните "
                      "текст в другом месте.",
    .helpNotFound = "такого файла нет. Проверьте имя и папку в окне «Открыть».",
    .helpNotAFile = "это не обычный файл, а канал, устройство или папка. Выберите текстовый файл с вопросами.",
    .helpAccessDeniedWrite = "в него нельзя писать: файл только для чтения, это папка, или у вас нет прав на эту "
                             "папку. Снимите с файла «Только чтение» (Свойства файла) или сохраните текст в другом "
                             "месте, например в папке «Документы».",
    .helpAccessDeniedRead = "его нельзя прочитать: у вас нет прав на него. Скопируйте файл в свою папку (например, "
                            "«Документы») и откройте копию.",
    .helpHeld = "его держит открытым другая программа. Закройте файл в ней (или саму программу) и повторите.",
    .helpPageIsQuestionFile = "страница теста записывается в файл с тем же именем, а он открыт здесь как файл "
                              "вопросов. Откройте вместо страницы (.htm) файл вопросов (.txt), из которого она "
                              "сделана.",
    .helpDiskFull = "на диске не хватает места. Освободите место или сохраните текст на другом диске или флешке.",
    .helpInvalidName = "Windows не допускает такого имени: точка или пробел в конце имени или знак \\ / : * ? \" < "
                       "> |. Выберите другое имя.",
    .helpResources = "компьютеру не хватает памяти или открыто слишком много файлов. Закройте другие программы и "
                     "повторите.",
    .helpChangedWhileRead = "другая программа меняла его, пока его читали. Дождитесь, пока она закончит, и повторите.",
    .helpOther = "ошибка ввода-вывода {}. Проверьте диск или флешку и повторите; если не выйдет, сохраните текст в "
                 "другом месте.",

    .notAFile = "это не обычный файл, а канал, устройство или сокет",
    .fileNotFound = "файл не найден",
    .pathNotFound = "неверное имя файла или папки",
    .tooManyOpenFiles = "открыто слишком много файлов",
    .accessDenied = "нет доступа к файлу",
    .notEnoughMemory = "не хватает памяти",
    .sharingViolation = "файл открыт другой программой или это сам файл вопросов",
    .invalidName = "Windows не допускает такого имени: точка или пробел в конце имени или запрещённый знак",
    .diskFull = "диск заполнен или файл превысил допустимый размер",
    .changedWhileRead = "Файл изменился, пока его читали; страница не заменена",
    .exportChangedWhileRead = "Файл изменился, пока его читали; экспорт не заменён",
    .isAFolder = "это папка, а не файл",
    .utf16Text = "файл сохранён в UTF-16 («Юникод»), из него страницы не сделать; сохраните его в UTF-8 или в ANSI "
                 "(Windows-1251)",
    .ioError = "ошибка ввода-вывода {}",

    .usage = Usage, // the reference stays in English, as the manual page is
    .tryHelp = "Справка: orbelin-convert --help\n",
    .unknownOption = "неизвестный параметр {}\n",
    .unknownPageStyle = "неизвестный вид страницы {} (classic или modern)\n",
    .unknownExport = "неизвестный формат экспорта {} (gift, moodle, qti, scorm)\n",
    .exportNeeded = "после --to нужен формат экспорта: gift, moodle, qti или scorm\n",
    .pageStyleNeeded = "после --page нужен вид страницы: classic или modern\n",
    .shuffleNeedsModern = "--shuffle перемешивает ответы на современной странице и в экспорте Moodle XML, QTI и "
                          "SCORM: добавьте --page modern или --to moodle, qti или scorm\n",
    .shuffleQuestionsNeedsModern = "--shuffle-questions перемешивает вопросы на современной странице и в пакете "
                                   "SCORM: добавьте --page modern или --to scorm\n",
    .noQuestionFile = "не указан файл вопросов\n",
    .resultsArguments = "после --results нужны файл вопросов и файл кодов, и ничего больше\n",
    .outputLost = "не удалось вывести результат; работа прервана\n",
    .folderWithoutTxt = ": в папке нет файлов .txt",
    .summary = "Итого: файлов {}, вопросов {}, ответов {}, ошибок {}, предупреждений {}, заметок {}",
    .filesNotRead = ", не прочитано файлов {}",
    .pagesNotWritten = ", не записано страниц {}",
    .checkShowsTheRest = "; предупреждения и заметки покажет orbelin-convert --check",
    .unshown = ": не показано предупреждений: {}, заметок: {} (все ошибки показаны)",
    .unshownErrors = ": не показано ошибок: {}, предупреждений: {}, заметок: {} (показаны первые по строкам)",
    .unshownErrorsOnly = ": не показано ошибок: {} (показаны первые по строкам)",
    .pageTaken = "страница {} уже записана из файла {}",
    .strictNoPage = "страница не записана: в файле есть ошибки (--strict)",
    .strictNoExport = "экспорт не записан: в нём пропало бы то, что названо выше (--strict)",

    .codesNoCode = "нет кода после имени (пишите: Имя: КОД)",
    .codesNoName = "нет имени перед кодом",
    .codesSameName = "это имя уже было в строке {}; засчитан код этой строки",
    .codeUnreadable = "это не код результата: в нём есть лишние знаки, или он не полный",
    .codeAnotherTest = "код от другого теста",
    .codeMistyped = "код не подходит к имени: ошибка в знаке, или это код другого ученика",
    .codesNotText = "в строке байт, который не входит в текст UTF-8: строка испорчена по дороге, "
                    "попросите ученика прислать её ещё раз",
    .codeShapeChanged = "код этого теста, но вопросы с тех пор изменились ({}): проверяйте его с файлом вопросов, "
                        "из которого сделаны страницы",
    .shapeUnknown = "добавлены, удалены или переставлены вопросы или ответы",
    .shapeQuestionAdded = "вопрос {} новый",
    .shapeQuestionRemoved = "вопрос {} страницы удалён",
    .shapeAnswers = "у вопроса {} на странице было ответов: {}, теперь {}",
    .shapeOtherKind = "вопрос {} теперь другого вида",
    .shapeQuestionMoved = "вопрос {} был на странице вопросом {}",
    .codesFileTooBig = "это не файл кодов: больше 64 МиБ",
    .codesRefused = "кодов не принято: {}",
    .codesFolder = "это папка, а не файл кодов",
    .codesAreResults = "это файл результатов, который записывает этот запуск; коды учеников дайте в другом файле",
    .codesFileEmpty = "{}: кодов нет: ни одной строки «Имя: КОД»; файлы результатов не изменены",
    .noCodeAccepted = "{}: ни один код не принят; файлы результатов не изменены",
    .codesAdded = "Добавлено в класс: новых учеников {}, заменено кодов {}, уже были {}; в классе учеников: {}, "
                  "их коды хранятся в {}",
    .keptCodesRefused = "{}: кодов класса, которые этот файл вопросов больше не принимает: {} (они хранятся дальше)",
    .codesWithNewKey = "Кодов, сделанных с другим ключом (правильными были другие ответы): {}; они оценены по ключу, "
                       "который сейчас в файле вопросов",
    .resultsName = "Имя",
    .resultsHeading = "Баллы  Из    %  Попытка  Оценка",
    .resultsOutOf = "Из",
    .questionUnscored = "не оценивается",
    .questionRight = "верно {} из {} ({} %)",
    .commonWrongAnswer = "; частый неверный ответ: {} ({})",
    .answersLeftOut = "не отмечены: {}",

    .classResultsItem = "Результаты класса…",
    .codesQuestion = "Откуда взять коды результатов учеников?\n\n"
                     "Файл: по строке на ученика, «Имя: КОД» (или имя и код через табуляцию).\n"
                     "Вставить: скопируйте такие строки из чата, письма или таблицы.",
    .codesFile = "Файл с кодами…",
    .pasteCodes = "Вставить коды…",
    .pasteCodesPrompt = "Вставьте коды учеников, по строке на ученика: «Имя: КОД».",
    .resultsNoFile = "Сначала откройте файл вопросов, из которого сделаны страницы учеников (кнопка «Открыть»), "
                     "затем выберите «Результаты класса…».",
    .noCodes = "Кодов нет: ни одной строки «Имя: КОД». Файлы результатов не записаны.",
    .codesTooLarge = "{}: это не файл кодов: больше 64 МиБ. Файлы результатов не записаны.",
    .pastedCodes = "Вставленные коды",
    .resultsWritten = "Результаты класса записаны в файлы\n{}\n{}",
    .codesAccepted = "Принято кодов: {}.",
    .codesToLookAt = "Проверьте эти строки:",
    .codesFileLine = "{}:{}: {}",
    .pastedCodesLine = "строка {}: {}",
    .moreCodesLines = "… и ещё строк: {}",

    .fileMenu = "&Файл",
    .openItem = "&Открыть…",
    .saveItem = "&Сохранить",
    .saveAsItem = "Сохранить &как…",
    .recentMenu = "&Последние файлы",
    .noRecentFiles = "(пока нет)",
    .exitItem = "&Выход",
    .testMenu = "&Тест",
    .makeTestItem = "&Создать тест",
    .previewItem = "&Просмотр",
    .checkItem = "Про&верить",
    .exportMenu = "&Экспорт",
    .classMenu = "&Класс",
    .helpMenu = "&Помощь",
    .helpItem = "&Справка",
    .licenceItem = "&Лицензия",
    .checkFoundHeading = "В тесте есть что исправить:",
    .checkClean = "Тест проверен: исправлять нечего.",
    .untitled = "новый тест",
    .recentFileGone = "Файла {} больше нет, он убран из списка последних файлов.",
    .helpMore = "Пустая строка ставится после ответов каждого вопроса:\n"
                "ответы считаются от неё.\n"
                "\n"
                "Виды вопросов (для всех, кроме первого, нужна\n"
                "современная страница):\n"
                "- один ответ: ?Вопрос, ответы, верный с +\n"
                "- несколько верных: ??Какие реки впадают в Каспий?\n"
                "  +Волга  Днепр  +Урал  (каждый ответ на своей строке)\n"
                "- ответ вводится: ?Столица Франции  +Париж|Paris\n"
                "  (один ответ с +, варианты через |)\n"
                "- число: ?Число пи  +3,14 ± 0,01, или диапазон: +1682..1725\n"
                "- пояснение, видное после подсчёта баллов: строка с !\n"
                "  под вопросом; сразу под ответом — пояснение этого ответа\n"
                "\n"
                "Рисунок: <img src=\"map.png\" alt=\"Карта\"> в строке вопроса\n"
                "или ответа; файл рядом с файлом вопросов (правый щелчок\n"
                "в верхнем поле: «Вставить рисунок…»).\n"
                "\n"
                "Группы и пулы (современная страница), строкой перед вопросами:\n"
                "- *Текст 1 — вопросы ниже идут вместе и по порядку, когда\n"
                "  вопросы перемешаны (меню «Тест» → «Перемешивать вопросы»)\n"
                "- *5 — пул: каждый ученик получит 5 вопросов из тех, что ниже\n"
                "- ** — конец группы или пула; следующая строка «*» тоже её\n"
                "  заканчивает, как и оценки\n"
                "\n"
                "Два вида страницы: классическая (как всегда) и современная\n"
                "(для телефонов, все виды вопросов, рисунки внутри).\n"
                "Выбор: меню «Тест» → «Современная страница»\n"
                "(или правый щелчок по кнопке \"Создать тест\").\n"
                "Меню «Тест» → «Проверить» показывает, что исправить.\n"
                "\n"
                "{}",
    .helpExample = "Пример со всеми видами вопросов: {}",
    .dropPastedText = "Выбросить вставленный текст?",
    .dropText = "Выбросить",
    .keepText = "Вернуться к тексту",
};

constexpr Words English{
    .programName = "Orbelin",
    .sourceLabel = "Question file (plain text):",
    .resultLabel = "Test page (HTML with JavaScript):",
    .createButton = "Make test",
    .openButton = "Open",
    .previewButton = "Preview",
    .closeButton = "Close",
    .helpButton = "&Help",
    .licenceButton = "&Licence",
    .modernPageItem = "Modern page",
    .shuffleItem = "Shuffle answers",
    .shuffleQuestionsItem = "Shuffle questions",
    .giftExportItem = "Export for Moodle (GIFT)…",
    .moodleExportItem = "Export for Moodle (XML)…",
    .qtiExportItem = "Export as QTI (Canvas, Brightspace, Blackboard)…",
    .scormExportItem = "Export as SCORM…",
    .languageMenu = "Window language",
    .systemLanguageItem = "As the system's",
    .languageChosenNotice = "The window will speak English from its next start.",
    .undoItem = "Undo",
    .cutItem = "Cut",
    .copyItem = "Copy",
    .pasteItem = "Paste",
    .deleteItem = "Delete",
    .selectAllItem = "Select All",
    .insertPictureItem = "Insert Picture…",
    .textFiles = "Text files",
    .pictures = "Pictures",
    .allFiles = "All files",

    .save = "Save",
    .dontSave = "Don't save",
    .cancel = "Cancel",
    .replace = "Replace",
    .keep = "Keep it",
    .reload = "Reload",
    .overwrite = "Overwrite",
    .copy = "Copy",
    .saveAs = "Save As…",
    .saveAsUtf8 = "Save as UTF-8",

    .cancelNotice = "No question file was chosen.\n"
                    "The text is saved as test.txt: please open that file\n"
                    "and go on editing it there.",
    .previewNotice = "Preview in Internet Explorer\n{}",
    .noPageNotice = "There is no test page yet, so there is nothing to preview.\n"
                    "Press \"Make test\" first.",
    .pageBeginningNotice = "[This is only the beginning of the page. The whole page, {} bytes, is written to {}]",
    .browserFailureNotice = "Sorry, Internet Explorer could not be found on this computer :-(\n"
                            "Close the program and open {} from File Explorer.",
    .helpNotice = "Turns a plain text file\n"
                  "into a test in HTML\n"
                  "Layout of the question file:\n"
                  "\n"
                  "Test title\n"
                  "?Question 1\n"
                  "Answer 1\n"
                  "+Answer 2 (correct)\n"
                  "Answer 3\n"
                  "and so on\n"
                  "=Score 1 Verdict 1\n"
                  "\n"
                  "See the sample in {}\n"
                  "{}",
    .contactLine = "Author: {}, e-mail: {}",
    .licenceNotice = "Orbelin {} is free of charge.\n"
                     "It is free software under the MIT licence.\n"
                     "If the program has helped you in your work, you can\n"
                     "support it with a voluntary contribution.\n"
                     "The project page tells you how:\n"
                     "{}\n"
                     "\n"
                     "Author: {}\n"
                     "E-mail: {}\n"
                     "Thank you!",
    .checkHeading = "The test is made, but there is something to fix:",
    .checkLine = "Line {}, {}: {}",
    .errorKind = "error",
    .warningKind = "warning",
    .checkMore = "And {} more.",
    .unsavedNoFile = "The questions have been changed and not saved. Save them to a file?",
    .unsavedFile = "The questions have been changed and not saved.\n"
                   "Save the changes to {}?",
    .readOnlyNotice = "{} is open read-only: {}\n"
                      "\"Make test\" will not overwrite this file, so that nothing in it is lost.\n"
                      "{}",
    .readOnlyNul = "it holds a NUL byte (0x00), where the window cuts the text off.",
    .readOnlyUtf16 = "it is saved in UTF-16 (\"Unicode\"), but some of its bytes make no text.",
    .readOnlyNulFix = "Remove those bytes (the window shows them as ␀) in another editor; the window will then load "
                      "the file again.",
    .readOnlyUtf16Fix = "Save the file in UTF-8 or ANSI (Windows-1251) in another editor; the window will then load "
                        "it again.",
    .readOnlyError = "{} is open read-only: the window does not show all of it, so it was not overwritten.",
    .documentWhy = "it is {}, not plain text.",
    .documentFix = "Open it in its own program and save it as plain text: \"Save As\", file type \"Plain Text "
                   "(.txt)\". Then open that .txt file here with \"Open\".",
    .pdfFix = "Open it in a PDF viewer, copy the questions' text into this empty sheet or into Notepad, and save it "
              "as plain text (.txt).",
    .wordDocument = "a Word document (.docx)",
    .oldWordDocument = "a Word document (.doc)",
    .odtDocument = "an OpenDocument text (.odt)",
    .rtfDocument = "an RTF document",
    .pdfDocument = "a PDF file",
    .htmlNotice = "{} is a web page (HTML), not a question file.\n"
                  "Open the question file (.txt) it was made from: Orbelin writes the test page beside it itself. If "
                  "this is the text for a test, save it as plain text (.txt).",
    .codePageNotice = "{} is written in the encoding {}. The window shows it in that encoding and saves it so.\n"
                      "No test page can be made from such a file: \"Make test\" will offer to save it as UTF-8.",
    .toUtf8Question = "{} is saved in the encoding {}, but test pages are made from files in UTF-8 or "
                      "Windows-1251 only.\n"
                      "Save the file as UTF-8 and make the page? The text stays as it is.",
    .toUtf8ResultsQuestion = "{} is saved in the encoding {}, but the pupils' codes are marked only against files in "
                             "UTF-8 or Windows-1251, from which pages are made.\n"
                             "Save the file as UTF-8 and mark the codes? The text stays as it is.",
    .goneQuestion = "{} is no longer where it was opened from: it was renamed, moved or deleted.\n"
                    "Choose where to save the text in the window.",
    .saveElsewhere = "Save the text somewhere else?",
    .changedElsewhere = "{} has been changed by another program.\n"
                        "Load it again (the text in the window is replaced by the file's) or overwrite it with the "
                        "text in the window?",
    .reloadedNotice = "{} was changed by another program and has been loaded into the window again.",
    .replaceTestTxt = "The folder already holds a test.txt with another text.\n"
                      "Replace it with the text in the window?",
    .exportWritten = "The export is written to\n{}",
    .exportCheckHeading = "Check this before you upload it to the platform:",
    .savePictureFirst = "Save the test first: a picture's path starts from the test file's folder, and a new test has "
                        "none yet.\n"
                        "Press \"Make test\", choose where to save it, and insert the picture again.",
    .notAPicture = "{} is not a PNG, JPEG, GIF, WebP or SVG picture.\n"
                   "Save it in one of those formats and insert it again.",
    .pictureTooLarge = "{} is over 2 MiB: a picture that large does not go into the page.\n"
                       "Make it smaller in a picture editor and insert it again.",
    .pictureActive = "The SVG picture {} holds a script or a link to other files: no page or export takes it.\n"
                     "Save it without them (or as PNG) and insert it again.",
    .copyPicture = "The picture {} is not in the test's folder, so the page will not find it.\n"
                   "Copy it into the test's folder as {}?",

    .unencodable = "The encoding {} has no character {}, so {} was not written",
    .unencodableFile = "the file {}",
    .unencodableNoFile = "the file",
    .unknownError = "Unknown error.",
    .fileErrorFile = "The file {}: {}",
    .helpFolderGone = "the folder it belongs in is gone: it was renamed, moved or deleted. Save the text somewhere "
                      "else.",
    .helpNotFound = "there is no such file. Check the name and the folder in the Open dialog.",
    .helpNotAFile = "it is no regular file but a pipe, a device or a folder. Choose a text file with questions.",
    .helpAccessDeniedWrite = "it cannot be written: the file is read-only, it is a folder, or you may not write in "
                             "its folder. Clear the file's \"Read-only\" box (its Properties) or save the text "
                             "somewhere else, in Documents for example.",
    .helpAccessDeniedRead = "it cannot be read: you have no rights to it. Copy the file into a folder of yours "
                            "(Documents, for example) and open the copy.",
    .helpHeld = "another program holds it open. Close the file there (or that program) and try again.",
    .helpPageIsQuestionFile = "the test page is written to a file of the same name, which is open here as the "
                              "question file. Open the question file (.txt) the page (.htm) was made from instead.",
    .helpDiskFull = "the disk is full. Make room, or save the text on another disk or a USB stick.",
    .helpInvalidName = "Windows allows no such name: a dot or blank at the end of a name, or one of \\ / : * ? \" < "
                       "> |. Choose another name.",
    .helpResources = "the computer is short of memory or has too many files open. Close other programs and try "
                     "again.",
    .helpChangedWhileRead = "another program changed it while it was read. Wait until that program is done and try "
                            "again.",
    .helpOther = "I/O error {}. Check the disk or USB stick and try again; if that fails, save the text somewhere "
                 "else.",

    .notAFile = "not a regular file but a FIFO, device or socket",
    .fileNotFound = "",
    .pathNotFound = "",
    .tooManyOpenFiles = "",
    .accessDenied = "",
    .notEnoughMemory = "Not enough memory",
    .sharingViolation = "the file is open in another program, or is the question file itself (I/O error 32)",
    .invalidName = "Windows allows no such name: a dot or blank at the end of a name, or a character it forbids "
                   "(I/O error 123)",
    .diskFull = "the disk is full or the file is over its size limit (I/O error 112)",
    .changedWhileRead = "",
    .exportChangedWhileRead = "File changed while it was read; the export was not replaced",
    .isAFolder = "this is a folder, not a file",
    .utf16Text = "the file is saved in UTF-16 (\"Unicode\"), which gives no page; save it as UTF-8 or in ANSI "
                 "(Windows-1251)",
    .ioError = "",

    .usage = Usage,
    .tryHelp = "Try 'orbelin-convert --help'.\n",
    .unknownOption = "unknown option {}\n",
    .unknownPageStyle = "unknown page style {} (classic or modern)\n",
    .unknownExport = "unknown export format {} (gift, moodle, qti, scorm)\n",
    .exportNeeded = "--to needs an export format: gift, moodle, qti or scorm\n",
    .pageStyleNeeded = "--page needs a style: classic or modern\n",
    .shuffleNeedsModern = "--shuffle shuffles the answers on the modern page and in the Moodle XML, QTI and SCORM "
                          "exports: add --page modern or --to moodle, qti or scorm\n",
    .shuffleQuestionsNeedsModern = "--shuffle-questions shuffles the questions on the modern page and in the SCORM "
                                   "package: add --page modern or --to scorm\n",
    .noQuestionFile = "no question file given\n",
    .resultsArguments = "--results takes a question file and a codes file, and nothing else\n",
    .outputLost = "cannot write the output; stopped\n",
    .folderWithoutTxt = ": the folder holds no .txt files",
    .summary = "Total: files {}, questions {}, answers {}, errors {}, warnings {}, notes {}",
    .filesNotRead = ", files not read {}",
    .pagesNotWritten = ", pages not written {}",
    .checkShowsTheRest = "; orbelin-convert --check shows the warnings and notes",
    .unshown = ": warnings not shown: {}, notes not shown: {} (every error is shown)",
    .unshownErrors = ": errors not shown: {}, warnings not shown: {}, notes not shown: {} (the first ones are)",
    .unshownErrorsOnly = ": errors not shown: {} (the first ones are)",
    .pageTaken = "its page {} is already written from {}",
    .strictNoPage = "no page written: the file has errors (--strict)",
    .strictNoExport = "no export written: it would lose what is named above (--strict)",

    .codesNoCode = "no code after the name (write: Name: CODE)",
    .codesNoName = "no name before the code",
    .codesSameName = "the name came before, on line {}; the code of this line counts",
    .codeUnreadable = "not a result code: it holds characters no code has, or is cut short",
    .codeAnotherTest = "the code is from another test",
    .codeMistyped = "the code does not fit the name: a character is mistyped, or it is another pupil's code",
    .codesNotText = "a byte of this line is no UTF-8 text: the line was damaged on the way, ask the pupil to "
                    "send it again",
    .codeShapeChanged = "the code is this test's, but its questions have changed since ({}): mark it with the question "
                        "file the pages were made from",
    .shapeUnknown = "questions or answers were added, removed or moved",
    .shapeQuestionAdded = "question {} is new",
    .shapeQuestionRemoved = "the page's question {} was removed",
    .shapeAnswers = "question {} had {} answers on the page, {} now",
    .shapeOtherKind = "question {} is of another kind now",
    .shapeQuestionMoved = "question {} was question {} on the page",
    .codesFileTooBig = "not a codes file: over 64 MiB",
    .codesRefused = "codes not accepted: {}",
    .codesFolder = "a folder, not a codes file",
    .codesAreResults = "this is a results file this run writes; give the pupils' codes in another file",
    .codesFileEmpty = "{}: no codes: not one line \"Name: CODE\"; the results files were left as they were",
    .noCodeAccepted = "{}: no code was accepted; the results files were left as they were",
    .codesAdded = "Added to the class: {} new pupils, {} codes replaced, {} kept already; the class has {} pupils, "
                  "their codes kept in {}",
    .keptCodesRefused = "{}: codes of the class this question file no longer takes: {} (they are still kept)",
    .codesWithNewKey = "Codes made with another key (other answers were right): {}; they are marked with the key "
                       "the question file holds now",
    .resultsName = "Name",
    .resultsHeading = "Score  Out of  %  Attempt  Band",
    .resultsOutOf = "Out of",
    .questionUnscored = "not scored",
    .questionRight = "right {} of {} ({} %)",
    .commonWrongAnswer = "; most common wrong answer: {} ({})",
    .answersLeftOut = "left unticked: {}",

    .classResultsItem = "Class results…",
    .codesQuestion = "Where do the pupils' result codes come from?\n\n"
                     "File: one pupil a line, \"Name: CODE\" (or the name and the code with a tab between).\n"
                     "Paste: copy such lines from a chat, an e-mail or a spreadsheet.",
    .codesFile = "Codes file…",
    .pasteCodes = "Paste codes…",
    .pasteCodesPrompt = "Paste the pupils' codes, one pupil a line: \"Name: CODE\".",
    .resultsNoFile = "First open the question file the pupils' pages were made from (the Open button), then "
                     "choose \"Class results…\".",
    .noCodes = "No codes: not one line \"Name: CODE\". No results were written.",
    .codesTooLarge = "{}: not a codes file: over 64 MiB. No results were written.",
    .pastedCodes = "The pasted codes",
    .resultsWritten = "The class's results were written to\n{}\n{}",
    .codesAccepted = "Codes accepted: {}.",
    .codesToLookAt = "Look at these lines:",
    .codesFileLine = "{}:{}: {}",
    .pastedCodesLine = "line {}: {}",
    .moreCodesLines = "… and {} more lines",

    .fileMenu = "&File",
    .openItem = "&Open…",
    .saveItem = "&Save",
    .saveAsItem = "Save &As…",
    .recentMenu = "&Recent Files",
    .noRecentFiles = "(none yet)",
    .exitItem = "E&xit",
    .testMenu = "&Test",
    .makeTestItem = "&Make Test",
    .previewItem = "&Preview",
    .checkItem = "&Check",
    .exportMenu = "&Export",
    .classMenu = "Cl&ass",
    .helpMenu = "Hel&p",
    .helpItem = "&Help",
    .licenceItem = "&Licence",
    .checkFoundHeading = "Something in the test needs fixing:",
    .checkClean = "The test is checked: nothing to fix.",
    .untitled = "new test",
    .recentFileGone = "{} is gone; it has been taken off the recent files.",
    .helpMore = "Leave an empty line after the answers of each question:\n"
                "answers are counted from it.\n"
                "\n"
                "Kinds of question (all but the first need\n"
                "the modern page):\n"
                "- one answer: ?Question, the answers, the right one with +\n"
                "- several right: ??Which rivers flow into the Caspian?\n"
                "  +Volga  Dnieper  +Ural  (each answer on its own line)\n"
                "- typed answer: ?Capital of Russia  +Moscow|Moskva\n"
                "  (one answer with +, variants between |)\n"
                "- number: ?Pi to two places  +3.14 ± 0.01, or a range: +1682..1725\n"
                "- explanation shown once scored: a line with ! under\n"
                "  the question; right under an answer, it explains that answer\n"
                "\n"
                "Picture: <img src=\"map.png\" alt=\"Map\"> in a question\n"
                "or answer line; the file beside the question file (right-click\n"
                "the upper pane: \"Insert Picture…\").\n"
                "\n"
                "Groups and pools (modern page), a line before the questions:\n"
                "- *Text 1: the questions below stay together and in order\n"
                "  when the questions are shuffled (menu \"Test\" → \"Shuffle questions\")\n"
                "- *5: a pool: each pupil gets 5 of the questions below it\n"
                "- **: the group or pool ends; so it does at the next \"*\" line\n"
                "  and at the score bands\n"
                "\n"
                "Two page styles: classic (as always) and modern\n"
                "(for phones, every kind of question, pictures inside).\n"
                "To choose: menu \"Test\" → \"Modern page\"\n"
                "(or right-click the \"Make test\" button).\n"
                "Menu \"Test\" → \"Check\" shows what to fix.\n"
                "\n"
                "{}",
    .helpExample = "An example of every kind: {}",
    .dropPastedText = "Throw the pasted text away?",
    .dropText = "Throw away",
    .keepText = "Back to the text",
};

Language chosen = Language::Russian;

} // namespace

const Words& wordsFor(Language language)
{
    return language == Language::Russian ? Russian : English;
}

const Words& words()
{
    return wordsFor(chosen);
}

Language interfaceLanguage()
{
    return chosen;
}

void chooseLanguage(Language language)
{
    chosen = language;
}

std::string fill(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string filled;
    const std::string_view* value = values.begin();
    for (std::size_t at = 0;;) {
        const std::size_t hole = text.find("{}", at);
        if (hole == std::string_view::npos || value == values.end()) {
            return filled.append(text.substr(at));
        }
        filled.append(text.substr(at, hole - at)).append(*value++);
        at = hole + 2;
    }
}

std::string fileError(const Words& words, int code)
{
    std::string_view text;
    switch (code) {
    case oscode::NotAFile:
        text = words.notAFile;
        break;
    case oscode::FileNotFound:
        text = words.fileNotFound;
        break;
    case oscode::PathNotFound:
        text = words.pathNotFound;
        break;
    case oscode::TooManyOpenFiles:
        text = words.tooManyOpenFiles;
        break;
    case oscode::AccessDenied:
        text = words.accessDenied;
        break;
    case oscode::NotEnoughMemory:
        text = words.notEnoughMemory;
        break;
    case oscode::SharingViolation:
        text = words.sharingViolation;
        break;
    case oscode::InvalidName:
        text = words.invalidName;
        break;
    case oscode::DiskFull:
        text = words.diskFull;
        break;
    case oscode::ChangedWhileRead:
        text = words.changedWhileRead;
        break;
    case oscode::Utf16Text:
        text = words.utf16Text;
        break;
    case oscode::ExportChangedWhileRead:
        text = words.exportChangedWhileRead;
        break;
    case oscode::IsAFolder:
        text = words.isAFolder;
        break;
    default:
        return words.ioError.empty() ? textFileMessage(code) : fill(words.ioError, {std::to_string(code)});
    }
    return text.empty() ? textFileMessage(code) : std::string(text);
}

std::optional<Language> languageNamed(std::string_view code)
{
    for (const Language language : Languages) {
        const std::string_view own = languageCode(language);
        if (code.starts_with(own) && (code.size() == own.size() || code[own.size()] == '_' || code[own.size()] == '-' ||
                                      code[own.size()] == '.')) {
            return language;
        }
    }
    return std::nullopt;
}

std::string_view languageCode(Language language)
{
    return language == Language::Russian ? "ru" : "en";
}

std::string_view languageName(Language language)
{
    return language == Language::Russian ? "Русский" : "English";
}

} // namespace orbelin
