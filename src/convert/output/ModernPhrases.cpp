/*
 * Supplies the page's fixed wording as two ready tables, one in Russian and one in English, with
 * the same fields filled in both. A caller picks a language by calling one of the two functions
 * and reads the fields from the constant table it gets back. The functions share no state and can
 * be called in any order.
 */
#include "convert/output/ModernPhrases.h"

namespace orbelin {

// The `again` text quotes the label in `check` word for word, so the two must be changed together,
// here and in the English table.
const ModernPhrases& ModernPhrases::russian()
{
    // Built on the first call and reused afterwards. The initializers must keep the order of the
    // struct's declaration, and a field left out would still be legal but become an empty text.
    static const ModernPhrases phrases{
        .lang = "ru",
        .untitled = "Тест",
        .pupil = "Фамилия и имя",
        .date = "Дата:",
        .noscript = "Чтобы отвечать и подсчитать баллы, включите в браузере JavaScript.",
        .check = "Подсчитать баллы",
        .reset = "Сбросить ответы",
        .tryAgain = "Ещё раз",
        .nextPupil = "Новый ученик",
        .result = "Результат:",
        .bands = "Подведем итоги. Если Вы набрали:",
        .credit = "Тест создан программой",
        .typedAnswer = "Ваш ответ",
        .numberAnswer = "Ваш ответ (число)",
        .explanation = "Пояснение:",
        .explained = "Под вопросами показаны пояснения.",
        .of = "из",
        .right = "Верно",
        .wrong = "Неверно",
        .unanswered = "Нет ответа",
        .unscored = "Не оценивается: у вопроса нет правильного ответа",
        .missing = "Нет ответа на вопросы:",
        .again = "Ответьте на них или нажмите «Подсчитать баллы» ещё раз.",
        .confirmReset = "Сбросить все ответы?",
        .confirmNextPupil = "Начать тест для нового ученика? Имя и ответы будут удалены; попытки каждого имени на этом "
                            "компьютере сохранятся.",
        .attempt = "попытка",
        .firstAttempt = "первая попытка:",
        .yourBand = "ваш результат",
        .answered = "Отвечено %1 из %2",
        .code = "Код результата:",
        .copy = "Копировать",
        .copied = "Имя и код скопированы: отправьте их учителю.",
        .codeNeedsName = "введите имя, чтобы получить код",
        .inFile = "в файле",
        .pool = "Пул",
    };
    // The reference outlives the call because the table is static, and its views point at string
    // literals, so nothing is copied or freed.
    return phrases;
}

// The numbered marks let a language place the counts in its own word order: with 3 and 40,
// `answered` reads "3 of 40 answered" here and "Отвечено 3 из 40" in Russian.
const ModernPhrases& ModernPhrases::english()
{
    // A separate object from the Russian table despite the same local name. A new field needs its
    // text in both.
    static const ModernPhrases phrases{
        .lang = "en",
        .untitled = "Test",
        .pupil = "Name",
        .date = "Date:",
        .noscript = "To answer and see your score, turn on JavaScript in your browser.",
        .check = "Show my score",
        .reset = "Clear answers",
        .tryAgain = "Try again",
        .nextPupil = "Next pupil",
        .result = "Score:",
        .bands = "Results. If you scored:",
        .credit = "Test made with",
        .typedAnswer = "Your answer",
        .numberAnswer = "Your answer (a number)",
        .explanation = "Explanation:",
        .explained = "Explanations are shown under the questions.",
        .of = "of",
        .right = "Right",
        .wrong = "Wrong",
        .unanswered = "No answer",
        .unscored = "Not scored: this question has no correct answer",
        .missing = "No answer yet to questions:",
        .again = "Answer them, or press “Show my score” again.",
        .confirmReset = "Clear all answers?",
        .confirmNextPupil =
            "Start the test for the next pupil? The name and the answers will be cleared; each name's attempts on this "
            "computer are kept.",
        .attempt = "attempt",
        .firstAttempt = "first attempt:",
        .yourBand = "your result",
        .answered = "%1 of %2 answered",
        .code = "Result code:",
        .copy = "Copy",
        .copied = "Your name and code are copied: send them to your teacher.",
        .codeNeedsName = "type your name to get your code",
        .inFile = "in the file",
        .pool = "Pool",
    };
    return phrases;
}

} // namespace orbelin
