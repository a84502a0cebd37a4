#include "Boxes.h"

#include "Application.h"
#include "commands/Notices.h"
#include "commands/Words.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace orbelin {

QString withPeriod(const QString& message)
{
    return QString::fromStdString(orbelin::withPeriod(message.toStdString()));
}

namespace {

QString expandTabs(const QString& line)
{
    QString out;
    for (QChar c : line) {
        if (c == '\t')
            out += QString(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

QStringList wrapLine(const QString& line, const QFontMetrics& metrics, int maxWidth)
{
    if (metrics.horizontalAdvance(line) <= maxWidth)
        return {line};
    QStringList lines;
    QString current;
    // Words keep the blanks that follow them, so a wrapped line reads as the user wrote it.
    static const QRegularExpression word("\\S*\\s*");
    auto it = word.globalMatch(line);
    while (it.hasNext()) {
        const QString piece = it.next().captured();
        if (piece.isEmpty())
            break;
        if (!current.isEmpty() && metrics.horizontalAdvance(current + piece.trimmed()) > maxWidth) {
            lines << current;
            current.clear();
        }
        current += piece;
    }
    if (!current.isEmpty() || lines.isEmpty())
        lines << current;
    return lines;
}

QWidget* boxParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

class NoticeBox : public QDialog
{
public:
    explicit NoticeBox(const QString& text)
        : QDialog(boxParent(),
                  Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    {
        setWindowTitle(QGuiApplication::applicationDisplayName());
        setWindowModality(Qt::ApplicationModal);
        auto* label = new QLabel(this);
        label->setObjectName("text");
        label->setTextFormat(Qt::PlainText);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        QScreen* screen = QGuiApplication::primaryScreen();
        label->setText(noticeLayoutText(text, label->fontMetrics(), screen->geometry().width() / 2));
        setProperty("message", text); // as given, before wrapping
        auto* ok = new QPushButton("OK", this);
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* layout = new QVBoxLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->setContentsMargins(16, 16, 16, 12);
        layout->setSpacing(14);
        layout->addWidget(label);
        layout->addWidget(ok, 0, Qt::AlignHCenter);
        ok->setMinimumWidth(75);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        move(screen.topLeft() + centredTopLeft(screen.size(), frameGeometry().size()));
    }
};

} // namespace

QString noticeLayoutText(const QString& text, const QFontMetrics& metrics, int maxWidth)
{
    static const QRegularExpression lineBreak("\r\n|\r|\n");
    QStringList lines;
    for (const QString& line : text.split(lineBreak))
        lines << wrapLine(expandTabs(line), metrics, maxWidth);
    return lines.join('\n');
}

void ShowMessage(const QString& text)
{
    NoticeBox box(text);
    box.exec();
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message, QMessageBox::Ok,
                    boxParent());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

namespace {

// Esc, Cancel or the frame's close over pasted text ask first: a class's codes are not pasted twice lightly.
class PasteBox : public QDialog
{
public:
    using QDialog::QDialog;
    QPlainTextEdit* text = nullptr;

    void reject() override
    {
        if (text->toPlainText().trimmed().isEmpty() ||
            askQuestion(QString::fromUtf8(words().dropPastedText), {Answer::DropText, Answer::KeepText},
                        Answer::KeepText) == Answer::DropText)
            QDialog::reject();
    }
};

} // namespace

std::optional<QString> askForText(const QString& prompt)
{
    PasteBox box(boxParent());
    box.setWindowTitle(QGuiApplication::applicationDisplayName());
    box.setWindowModality(Qt::ApplicationModal);
    auto* label = new QLabel(prompt, &box);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    auto* text = new QPlainTextEdit(&box);
    box.text = text;
    text->setTabChangesFocus(false);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    label->setBuddy(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
    buttons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8(answerCaption(Answer::Cancel)));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
    auto* layout = new QVBoxLayout(&box);
    layout->addWidget(label);
    layout->addWidget(text);
    layout->addWidget(buttons);
    box.resize(box.fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60, box.fontMetrics().height() * 20);
    text->setFocus();
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;
    // Raw text keeps no-break spaces and line separators, which toPlainText would turn into blanks
    // and line breaks: a pupil's name must reach the marking as it was pasted.
    QString raw = text->document()->toRawText();
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return raw;
}

namespace {

QList<Answer> nextAnswers;

} // namespace

Answer askQuestion(const QString& text, std::initializer_list<Answer> answers, Answer defaultAnswer)
{
    if (!nextAnswers.isEmpty())
        return nextAnswers.takeFirst();
    QMessageBox box(QMessageBox::Question, QGuiApplication::applicationDisplayName(), text, QMessageBox::NoButton,
                    boxParent());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QList<std::pair<QAbstractButton*, Answer>> buttons;
    const bool cancels = std::find(answers.begin(), answers.end(), Answer::Cancel) != answers.end();
    const Answer onEscape = cancels ? Answer::Cancel : defaultAnswer;
    for (Answer answer : answers) {
        QPushButton* button = box.addButton(QString::fromUtf8(answerCaption(answer)), QMessageBox::ActionRole);
        buttons.append({button, answer});
        if (answer == defaultAnswer)
            box.setDefaultButton(button);
        if (answer == onEscape)
            box.setEscapeButton(button);
    }
    box.exec();
    for (const auto& [button, answer] : buttons) {
        if (box.clickedButton() == button)
            return answer;
    }
    return onEscape;
}

void setNextAnswer(Answer answer)
{
    nextAnswers.append(answer);
}

qsizetype pendingAnswers()
{
    return nextAnswers.size();
}

void clearNextAnswers()
{
    nextAnswers.clear();
}

} // namespace orbelin
