// Moodle's rules for reading a GIFT file and Moodle XML, as we read them in its question/format/gift,
// question/format/xml and question/format.php (importprocess, grades matched in "error" mode), written
// anew here so that the exports are held to them: what Moodle would refuse throws, and with its
// default "stop on error" one refused question means an import of nothing.
import assert from 'node:assert/strict';

// The grades Moodle takes, as fractions of the point, and each of them negative.
const grades = [1, 0.9, 0.8333333, 0.8, 0.75, 0.7, 0.6666667, 0.6, 0.5, 0.4, 0.3333333, 0.3, 0.25, 0.2, 0.1666667, 0.1428571, 0.125, 0.1111111, 0.1, 0.05, 0];

export function assertGrade(fraction) {
  assert.ok(grades.some((g) => Math.abs(Math.abs(fraction) - g) < 0.00001), `Moodle takes no grade ${fraction}`);
}

// PHP's empty() of a string: "" and "0".
const phpEmpty = (s) => s === '' || s === '0';
// PHP's trim(): blanks, line ends, NUL and vertical tab.
const phpTrim = (s) => s.replace(/^[ \t\n\r\0\x0B]+|[ \t\n\r\0\x0B]+$/g, '');

// Escaped markup characters stand in as placeholders while the question is taken apart: Moodle's own,
// so that a text holding one is read as Moodle reads it.
const held = { ':': '&&058;', '#': '&&035;', '=': '&&061;', '{': '&&123;', '}': '&&125;', '~': '&&126;', n: '&&010' };
const backslash = '&&092;';
function hold(text) {
  let out = text.replaceAll('\\\\', backslash);
  for (const [c, stand] of Object.entries(held)) out = out.replaceAll(`\\${c}`, stand);
  return out.replaceAll(backslash, '\\');
}
function release(text) {
  let out = text;
  for (const [c, stand] of Object.entries(held)) out = out.replaceAll(stand, c === 'n' ? '\n' : c);
  return out;
}

// A leading "[html]", "[plain]", "[markdown]" or "[moodle]" names the text's format and is no text.
function withFormat(text, format) {
  const known = { html: 'html', plain: 'plain', markdown: 'markdown', moodle: 'moodle' };
  let result = { text, format };
  if (text.startsWith('[')) {
    const end = text.indexOf(']');
    const name = known[text.slice(1, end)];
    if (name) result = { text: text.slice(end + 1), format: name };
  }
  return { text: phpTrim(release(result.text)), format: result.format };
}

const weight = /^%-*([0-9]{1,2})\.?([0-9]*)%/;
// "%50%text": the weight, and the text after it.
function weighed(answer, otherwise) {
  if (!weight.test(answer)) return [otherwise, answer];
  const rest = answer.slice(1);
  const end = rest.indexOf('%');
  return [Number(rest.slice(0, end)) / 100, rest.slice(end + 1)];
}
// Its feedback after "#" is left out.
const withoutFeedback = (answer, format) => withFormat(phpTrim(answer.split('#')[0]), format);
// The answer's feedback: what follows its first "#" (when the answer does not begin with one), in the
// question's format unless it names its own; null for none.
function feedbackOf(answer, format) {
  const at = answer.indexOf('#');
  return at > 0 ? withFormat(phpTrim(answer.slice(at + 1)), format) : null;
}

// The block's text after "$CATEGORY:" is its path, held but never released: "\\\\" is a backslash there,
// "\\:" and the like stay Moodle's stand-ins.
function readBlock(lines) {
  const text = phpTrim(lines.map((line) => (phpTrim(line).startsWith('//') ? ' ' : phpTrim(line))).join('\n'));
  if (text === '') return null;
  let rest = hold(text);
  if (/^\$CATEGORY:/.test(rest)) return { type: 'category', category: phpTrim(rest.slice(10)) };
  assert.ok(!rest.startsWith('::'), 'no question names are written');
  const start = rest.indexOf('{');
  const end = rest.indexOf('}');
  assert.equal(start === -1, end === -1, `Moodle refuses unmatched braces: ${text}`);
  if (start === -1) return { type: 'description', stem: withFormat(rest, 'moodle') };
  let answers = phpTrim(rest.slice(start + 1, end));
  const stemText = rest.endsWith('}') ? rest.slice(0, start) + rest.slice(end + 1) : rest.slice(0, start) + '_____' + rest.slice(end + 1);
  // The general feedback follows the last "####", in the question's format unless it names its own.
  const general = answers.lastIndexOf('####');
  const feedbackText = general === -1 ? null : answers.slice(general + 4);
  if (general !== -1) answers = phpTrim(answers.slice(0, general));
  const stem = withFormat(stemText, 'moodle');
  const generalfeedback = feedbackText === null ? null : withFormat(feedbackText, stem.format);
  const question = readAnswers(stem, answers, text);
  return generalfeedback ? { ...question, generalfeedback } : question;
}

function readAnswers(stem, answers, text) {
  if (answers === '') return { type: 'essay', stem };
  if (answers[0] === '#') return numerical(stem, answers.slice(1), text);
  if (answers.includes('~')) return multichoice(stem, answers, text);
  assert.ok(!(answers.includes('=') && answers.includes('->')), `Moodle reads a matching question and refuses it: ${text}`);
  assert.ok(!['T', 'TRUE', 'F', 'FALSE'].includes(answers), 'no true-false question is written');
  return shortanswer(stem, answers, text);
}

function split(answers, on) {
  const parts = answers.split(on);
  parts[0] = phpTrim(parts[0]);
  if (phpEmpty(parts[0])) parts.shift();
  return parts;
}

function multichoice(stem, answers, text) {
  const single = answers.includes('=');
  const parts = split(answers.replaceAll('=', '~='), '~');
  assert.ok(parts.length >= 2, `Moodle takes no choice of fewer than two answers: ${text}`);
  const choices = parts.map((part) => {
    let answer = phpTrim(part);
    let fraction = 0;
    if (answer[0] === '=') [fraction, answer] = [1, answer.slice(1)];
    else [fraction, answer] = weighed(answer, 0);
    return { ...withoutFeedback(answer, stem.format), fraction, feedback: feedbackOf(answer, stem.format) };
  });
  const kept = choices.filter((choice) => phpTrim(choice.text) !== '');
  assert.ok(kept.length >= 2, `Moodle saves no choice of fewer than two answers: ${text}`);
  return { type: 'multichoice', single, stem, choices: kept };
}

function shortanswer(stem, answers, text) {
  const parts = split(answers, '=');
  assert.ok(parts.length >= 1, `Moodle takes no typed answer without answers: ${text}`);
  const variants = parts.map((part) => {
    const [fraction, answer] = weighed(phpTrim(part), 1);
    return { text: withoutFeedback(answer, stem.format).text, fraction };
  });
  return { type: 'shortanswer', stem, variants };
}

function numerical(stem, answers, text) {
  assert.equal(answers.indexOf('~'), -1);
  const parts = split(answers, '=');
  assert.ok(parts.length > 0, `Moodle finds no number answer and refuses the question: ${text}`);
  const numbers = parts.map((part) => {
    const [fraction, rest] = weighed(phpTrim(part), 1);
    const answer = withoutFeedback(rest, stem.format).text;
    let middle;
    let tolerance;
    if (answer.indexOf('..') > 0) {
      const [min, max] = answer.split('..').map(phpTrim).map(Number);
      [middle, tolerance] = [(max + min) / 2, (max - min) / 2];
    } else if (answer.indexOf(':') > 0) {
      [middle, tolerance] = answer.split(':').map(phpTrim).map(Number);
    } else {
      [middle, tolerance] = [Number(phpTrim(answer)), 0];
    }
    assert.ok(Number.isFinite(tolerance) && Number.isFinite(middle), `Moodle reads no number in ${answer}`);
    return { middle, tolerance, fraction };
  });
  return { type: 'numerical', stem, numbers };
}

// The questions Moodle makes of a GIFT file: blocks between lines of blanks (or of "0", which PHP's
// empty() takes for nothing), every grade one of Moodle's.
export function readGiftAsMoodle(text) {
  const questions = [];
  let block = [];
  const lines = text.replace(/^\uFEFF/, '').split('\n');
  for (const line of [...lines, '']) {
    if (phpEmpty(phpTrim(line))) {
      if (block.length) {
        const question = readBlock(block);
        if (question) questions.push(question);
      }
      block = [];
    } else {
      block.push(line);
    }
  }
  for (const q of questions) {
    for (const part of [...(q.choices ?? []), ...(q.variants ?? []), ...(q.numbers ?? [])]) assertGrade(part.fraction);
    if (q.type === 'shortanswer') {
      assert.ok(q.variants.some((v) => v.text !== '' && v.fraction === 1), 'Moodle needs a typed answer worth the point');
    }
  }
  return questions;
}

// The names of the categories a path makes, below the course's top one, as question/format.php reads
// them: split at each lone "/" ("//" is a slash of a name's own), each name trimmed. A first name
// "$course$" and the like names the context, and Moodle puts a "top" of its own first unless the path
// begins with "top" and holds two more names; it skips a "top" it then does not find. No names left:
// the questions go into the category chosen on the import page, and the test's title is lost.
export function categoryNames(path) {
  const names = path.split(/(?<!\/)\/(?!\/)/).map((name) => phpTrim(name.replaceAll('//', '/')));
  if (/^\$[a-z]+\$$/.test(names[0])) names.shift();
  if (names.length && (names[0] !== 'top' || names.length < 3)) names.unshift('top');
  const below = names.slice(1).filter((name) => name !== 'top');
  assert.ok(below.length > 0, `Moodle makes no category of "${path}"`);
  return below;
}

// A typed answer Moodle stores, as what a pupil must type: "*" is any text, "\*" the star itself.
export function typedAnswerAsTyped(stored) {
  assert.ok(!/(?<!\\)\*/.test(stored), `"${stored}" holds a wildcard`);
  return stored.replaceAll('\\*', '*');
}

// Moodle XML's text elements as Moodle's own export writes them: CDATA, the one form whose blanks
// between entities and tags Moodle's reader keeps.
export function assertTextsAreCdata(xml) {
  for (const [, inner] of xml.matchAll(/<text>([\s\S]*?)<\/text>/g)) {
    if (/^Вопрос \d+$|^Question \d+$/.test(inner) || /^[-0-9.]+$/.test(inner)) continue; // names and numbers
    assert.match(inner, /^<!\[CDATA\[[\s\S]*\]\]>$/, `a text outside CDATA: ${inner}`);
  }
}
