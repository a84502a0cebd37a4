// The exports for learning platforms, read back by the field's own tools: gift-pegjs parses every
// GIFT file; xmllint checks every Moodle XML file, and the manifest and assessment of every QTI
// package (which unzip tests), are well formed and reads their structure with XPath, to the
// questions, answers and correct flags of the question file each came from. Run directly with node
// (exit 77, skipped, without tests/browser/node_modules, xmllint or unzip).
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { assertGrade, assertTextsAreCdata, categoryNames, readGiftAsMoodle, typedAnswerAsTyped } from './moodle-rules.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '..', '..');
const converter = process.env.ORBELIN_CONVERT ?? path.join(repo, 'build-tests', 'src', 'app', 'orbelin-convert');
const require = createRequire(import.meta.url);
let gift;
try {
  gift = require('gift-pegjs');
} catch {
  console.log('export tests skipped: tests/browser/node_modules missing; run scripts/install-deps --test');
  process.exit(77);
}
for (const tool of ['xmllint', 'unzip']) {
  if (spawnSync(tool, ['-h']).error) {
    console.log(`export tests skipped: ${tool} missing; run scripts/install-deps --test`);
    process.exit(77);
  }
}

const capitals = [
  { stem: 'Capital of France', choices: [['Lyon', false], ['Paris', true], ['Nice', false]] },
  { stem: 'Capital of Italy', choices: [['Rome', true], ['Milan', false]] },
];
const russian = (times) => [
  { stem: 'Столица России', choices: [['Санкт-Петербург', false], ['Москва', true], ['Казань', false]] },
  { stem: 'Самая длинная река Европы', choices: [['Дунай', false], ['Волга', true], ['Днепр', false]] },
  { stem: `Сколько будет 7 ${times} 8?`, choices: [['54', false], ['56', true], ['58', false]] },
];

// A question's text with a picture beside the question file: each format shows it its own way.
const mapPicture = {
  gift: 'Pi a map is', // GIFT carries no files: the alt text stands in its place
  moodle: 'Pi <img src="@@PLUGINFILE@@/map.png" alt="a map"> is',
  qti: 'Pi <img src="pictures/map.png" alt="a map"> is',
};

// Each question file (a file of examples/ or text written here) and the questions it holds: a choice
// question is its stem and choices; other kinds say their kind and what they accept.
const cases = [
  { name: 'capitals', file: 'examples/capitals.txt', title: 'Capitals', questions: capitals },
  { name: 'russian-cp1251', file: 'examples/russian-cp1251.txt', title: 'Столицы и реки', questions: russian('x') },
  { name: 'russian-utf8', file: 'examples/russian-utf8.txt', title: 'Столицы и реки', questions: russian('×') },
  {
    name: 'special-characters',
    text: 'Ratios: 1/2 {a}\r\n?a = b ~ c # d {e} f: g \\ h\r\n+x=1\r\ny~2\r\n#3 {4}: \\5\r\n\r\n=0: again\r\n',
    title: 'Ratios: 1/2 {a}',
    questions: [{ stem: 'a = b ~ c # d {e} f: g \\ h', choices: [['x=1', true], ['y~2', false], ['#3 {4}: \\5', false]] }],
  },
  {
    name: 'html',
    text: '<b>Chemistry</b>\n?Water is H<sub>2</sub>O &amp; <i>ice</i> too\n+<b>yes</b>\n<span class="x">no</span>\n',
    title: 'Chemistry', // a category's name is plain text
    questions: [
      { stem: 'Water is H<sub>2</sub>O &amp; <i>ice</i> too', choices: [['<b>yes</b>', true], ['<span class="x">no</span>', false]] },
    ],
  },
  {
    name: 'several-and-a-text-without-answers',
    text: 'Mixed\n?One\n+a1\nb1\n\n?Read this first\n\n?Two\nc2\n+d2\ne2\n',
    title: 'Mixed',
    questions: [
      { stem: 'One', choices: [['a1', true], ['b1', false]] },
      { stem: 'Read this first', choices: null },
      { stem: 'Two', choices: [['c2', false], ['d2', true], ['e2', false]] },
    ],
  },
  {
    name: 'every-kind',
    text:
      'Every kind: ~ = # {a} & more\r\n' +
      '?Pick one {x}: a ~ b\r\n+Paris & co\r\nLyon <i>x</i>\r\n\r\n' +
      '??Which are even # ~?\r\n+22\r\n+44\r\n33\r\n\r\n' +
      '?Type the capital\r\n+Москва |  moscow  | a = b ~ {c}: #1 & <2\r\n\r\n' +
      '?Formula\r\n+H<sub>2</sub>O | Tom &amp; Jerry | &laquo;x&raquo;\r\n\r\n' +
      '?Pi <img src="map.png" alt="a map"> is\r\n+3,14 ± 0,01\r\n\r\n' +
      '?Year\r\n+1813..1811\r\n\r\n' +
      '?Answer\r\n+-42\r\n\r\n' +
      '?Blank\r\n+ | \r\n\r\n=0-3: more\r\n',
    pictures: ['map.png'],
    title: 'Every kind: ~ = # {a} & more',
    questions: [
      { stem: 'Pick one {x}: a ~ b', choices: [['Paris & co', true], ['Lyon <i>x</i>', false]] },
      { stem: 'Which are even # ~?', kind: 'all', choices: [['22', true], ['44', true], ['33', false]] },
      { stem: 'Type the capital', kind: 'typed', variants: ['Москва', 'moscow', 'a = b ~ {c}: #1 & <2'] },
      // As the pupil reads them: the tags left out, the references decoded.
      { stem: 'Formula', kind: 'typed', variants: ['H2O', 'Tom & Jerry', '«x»'] },
      { stem: mapPicture, kind: 'number', low: 3.13, high: 3.15 },
      { stem: 'Year', kind: 'number', low: 1811, high: 1813 },
      { stem: 'Answer', kind: 'number', low: -42, high: -42 },
      { stem: 'Blank', choices: null }, // a typed answer nobody can type: a text to read
    ],
  },
];

// What each platform's importer would refuse, and the text it would read otherwise, one question each:
// every one must come through, in the form the platform takes.
const eleven = [...'abcdefghijk'].map((c) => [`${c}1`, true]);
cases.push({
  name: 'platform-faults',
  text:
    'Особые случаи\r\n' +
    '?Ноль\r\n+0\r\n\r\n' +
    '?Реакция\r\n+2H2 + O2 -> 2H2O\r\n\r\n' +
    '?Две стрелки\r\n+a->b|c\r\n\r\n' +
    '?[html]Выбор\r\n+верно\r\n%100% неверно\r\n[plain]текст\r\n//не комментарий\r\n\r\n' +
    '?Проценты\r\n+%20%|двадцать процентов\r\n\r\n' +
    '?Звезда\r\n+2*3|[markdown]x|a\\*b\r\n\r\n' +
    '?Все верны\r\n+c\r\n+a->b\r\n\r\n' + // gift-pegjs, unlike Moodle, reads "=a->b" as a pair first
    '?Один ответ\r\nтолько\r\n\r\n' +
    '??Одиннадцать\r\n' + eleven.map(([t]) => `+${t}\r\n`).join('') + 'нет\r\n\r\n' +
    '?//$CATEGORY: не категория ]]> амперсанд & меньше <b>жирный</b> ответ \uFFFF\r\n+Ромео & Джульетта\r\n\r\n' +
    '?Минус ноль\r\n+-0,5..0\r\n\r\n' +
    '?a &&058; b\r\n+x&&035;y\r\nzz\r\n',
  title: 'Особые случаи',
  questions: [
    { stem: 'Ноль', kind: 'number', low: 0, high: 0 },
    { stem: 'Реакция', kind: 'typed', variants: ['2H2 + O2 -> 2H2O'] },
    // Beside another variant, "->" would make Moodle read a matching question: GIFT leaves it out.
    { stem: 'Две стрелки', kind: 'typed', variants: { gift: ['c'], moodle: ['a->b', 'c'], qti: ['a->b', 'c'] } },
    { stem: '[html]Выбор', choices: [['верно', true], ['%100% неверно', false], ['[plain]текст', false], ['//не комментарий', false]] },
    { stem: 'Проценты', kind: 'typed', variants: ['%20%', 'двадцать процентов'] },
    { stem: 'Звезда', kind: 'typed', variants: ['2*3', '[markdown]x', 'a\\*b'] },
    { stem: 'Все верны', choices: [['c', true], ['a->b', true]] },
    // Moodle refuses a choice of one answer and shares a point among ten at most: left out of both.
    { stem: 'Один ответ', choices: [['только', false]], only: ['qti'] },
    { stem: 'Одиннадцать', kind: 'all', choices: [...eleven, ['нет', false]], only: ['qti'] },
    { stem: '//$CATEGORY: не категория ]]> амперсанд & меньше <b>жирный</b> ответ \uFFFD', kind: 'typed', variants: ['Ромео & Джульетта'] },
    { stem: 'Минус ноль', kind: 'number', low: -0.5, high: 0 },
    // Moodle's GIFT reader stands "&&058;" in for ":" while it reads: GIFT writes "&&amp;", which shows the same.
    {
      stem: { gift: 'a &&amp;058; b', moodle: 'a &&058; b', qti: 'a &&058; b' },
      choices: { gift: [['x&&amp;035;y', true], ['zz', false]], moodle: [['x&&035;y', true], ['zz', false]], qti: [['x&&035;y', true], ['zz', false]] },
    },
  ],
});

// Pictures whose names a platform would read otherwise: the package names them in ASCII, each unique
// whatever its capitals (Canvas reads a manifest's "%D0" as a Latin-1 letter); Moodle XML keeps the
// teacher's names. The title after a picture has no blank before it.
cases.push({
  name: 'picture-names',
  text:
    '<img src="map.png" alt=""> География Европы\r\n' +
    '?Где <img src="карта.png" alt="к"> и <img src="Map.png" alt="М"> и <img src="map.png" alt="м">?\r\n+здесь\r\nтам\r\n',
  pictures: [
    { from: 'map.png', name: 'карта.png', moodle: 'карта.png', qti: 'picture.png' },
    { from: 'map.png', name: 'Map.png', moodle: 'Map.png', qti: 'Map.png' },
    { from: 'map.png', name: 'map.png', moodle: '2-map.png', qti: '2-map.png' },
  ],
  title: 'География Европы',
  questions: [
    {
      stem: {
        gift: 'Где к и М и м?',
        moodle: 'Где <img src="@@PLUGINFILE@@/%d0%ba%d0%b0%d1%80%d1%82%d0%b0.png" alt="к"> и <img src="@@PLUGINFILE@@/Map.png" alt="М"> и <img src="@@PLUGINFILE@@/2-map.png" alt="м">?',
        qti: 'Где <img src="pictures/picture.png" alt="к"> и <img src="pictures/Map.png" alt="М"> и <img src="pictures/2-map.png" alt="м">?',
      },
      choices: [['здесь', true], ['там', false]],
    },
  ],
});
// Titles Moodle's GIFT reader would take otherwise in its "$CATEGORY:" line, which it reads with its
// escapes and never back: a backslash before "n" or ":", two of them, and a slash, which would begin a
// category below. Its stand-in for a backslash cannot come through as it is. A typed variant holding one
// of its stand-ins is left out of GIFT; a question left without a variant is a text to read there.
cases.push({
  name: 'category-and-stand-ins',
  text: 'C:\\new\\ \\: a\\\\b / c // d &&058; e\r\n?Тип\r\n+x&&058;y|z\r\n\r\n?Один\r\n+a&&092;b\r\n\r\n?Ещё\r\n+p->q|r&&010\r\n',
  title: 'C:\\new\\ \\: a\\\\b / c // d &&058; e',
  questions: [
    { stem: 'Тип', kind: 'typed', variants: { gift: ['z'], moodle: ['x&&058;y', 'z'], qti: ['x&&058;y', 'z'] } },
    { stem: 'Один', choices: null, only: ['gift'] },
    { stem: 'Один', kind: 'typed', variants: ['a&&092;b'], only: ['moodle', 'qti'] },
    { stem: 'Ещё', kind: 'typed', variants: { gift: ['p->q'], moodle: ['p->q', 'r&&010'], qti: ['p->q', 'r&&010'] } },
  ],
});
cases.push({
  name: 'backslash-stand-in-title',
  text: 'A &&&092; b\r\n?Q\r\n+yes\r\nno\r\n',
  title: { gift: 'A &092; b', moodle: 'A &&&092; b', qti: 'A &&&092; b' },
  questions: [{ stem: 'Q', choices: [['yes', true], ['no', false]] }],
});
const titleFor = (c, format) => (typeof c.title === 'string' ? c.title : c.title[format]);

const pictures = (c) => (c.pictures ?? []).map((p) => (typeof p === 'string' ? { from: p, name: p, moodle: p, qti: p } : p));

// The questions a format should read back: a picture's text as that format shows it, the questions
// the format carries, their variants as that format keeps them.
function expected(c, format) {
  const own = (value) => (value === undefined || typeof value === 'string' || Array.isArray(value) ? value : value[format]);
  return c.questions
    .filter((q) => !q.only || q.only.includes(format))
    .map(({ only, ...q }) => {
      const mine = { ...q, stem: own(q.stem) };
      if (q.variants) mine.variants = own(q.variants);
      if (q.choices) mine.choices = own(q.choices);
      return mine;
    });
}

// A number in the form the cases write it, free of binary fractions' dust (3.14 - 0.01).
const exact = (n) => Number(n.toFixed(9));

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-exports-'));

function questionFile(c) {
  const file = path.join(scratch, `${c.name}.txt`);
  if (c.file) fs.copyFileSync(path.join(repo, c.file), file);
  else fs.writeFileSync(file, c.text);
  for (const { from, name } of pictures(c)) fs.copyFileSync(path.join(here, 'fixtures', 'pictures', from), path.join(scratch, name));
  return file;
}

function convert(format, file) {
  const run = spawnSync(converter, ['--to', format, file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim();
}

// The answers of a question with "??" from their percentages: the right ones share the point, a wrong
// one takes it all away, so that only all the right answers and none of the others earn the whole
// point.
function allThatApply(weighted) {
  const shares = weighted.filter(([, weight]) => weight > 0).map(([, weight]) => weight);
  assert.ok(Math.abs(shares.reduce((a, b) => a + b, 0) - 100) < 0.001, `shares ${shares}`);
  for (const [, weight] of weighted) assert.ok(weight > 0 || weight === -100, `weight ${weight}`);
  return weighted.map(([text, weight]) => [text, weight > 0]);
}

// What gift-pegjs read, in the cases' own form.
function readBack(items) {
  const category = items.filter((item) => item.type === 'Category').map((item) => oneCategory(readGiftAsMoodle(`$CATEGORY: ${item.title}`)[0].category));
  const questions = items
    .filter((item) => item.type !== 'Category')
    .map((item) => {
      assert.equal(item.stem.format, 'html');
      const stem = item.stem.text;
      switch (item.type) {
        case 'Description':
          return { stem, choices: null };
        case 'Short':
          assert.ok(item.choices.every((choice) => choice.isCorrect));
          return { stem, kind: 'typed', variants: item.choices.map((choice) => typedAnswerAsTyped(choice.text.text)) };
        case 'Numerical': {
          const n = item.choices;
          if (n.type === 'simple') return { stem, kind: 'number', low: n.number, high: n.number };
          if (n.type === 'range') return { stem, kind: 'number', low: exact(n.number - n.range), high: exact(n.number + n.range) };
          assert.equal(n.type, 'high-low');
          return { stem, kind: 'number', low: n.numberLow, high: n.numberHigh };
        }
        case 'MC':
          // Every answer right: "=" for the first, "~%100%" for the others, to stay a choice.
          if (item.choices.every((choice) => choice.isCorrect || choice.weight === 100)) return { stem, choices: item.choices.map((choice) => [choice.text.text, true]) };
          // A weight of 0 only guards a wrong answer's own "%" (a question with "??" gives shares and -100).
          if (item.choices.some((choice) => choice.weight !== null && choice.weight !== 0)) return { stem, kind: 'all', choices: allThatApply(item.choices.map((choice) => [choice.text.text, choice.weight])) };
          return { stem, choices: item.choices.map((choice) => [choice.text.text, choice.isCorrect || choice.weight === 100]) };
        default:
          assert.fail(`a ${item.type} question`);
      }
    });
  return { category, questions };
}

for (const c of cases) {
  test(`GIFT of ${c.name} reads back as its questions`, () => {
    const exported = convert('gift', questionFile(c));
    assert.equal(path.basename(exported), `${c.name}.gift.txt`);
    const text = fs.readFileSync(exported);
    assert.equal(new TextDecoder('utf-8', { fatal: true }).decode(text).length > 0, true);
    assert.deepEqual(readBack(gift.parse(text.toString('utf8'))), { category: [titleFor(c, 'gift')], questions: expected(c, 'gift') });
  });
}

// The one category a path names, below the course's top one.
function oneCategory(path) {
  const names = categoryNames(path);
  assert.equal(names.length, 1, `one category in ${path}`);
  return names[0];
}

// What Moodle's own GIFT rules make of the file, in the cases' own form.
function readAsMoodle(text) {
  const read = readGiftAsMoodle(text);
  const category = read.filter((q) => q.type === 'category').map((q) => oneCategory(q.category));
  const questions = read
    .filter((q) => q.type !== 'category')
    .map((q) => {
      const stem = q.stem.text;
      assert.equal(q.stem.format, 'html');
      switch (q.type) {
        case 'description':
          return { stem, choices: null };
        case 'shortanswer':
          return { stem, kind: 'typed', variants: q.variants.map((v) => typedAnswerAsTyped(v.text)) };
        case 'numerical': {
          const [{ middle, tolerance }] = q.numbers;
          return { stem, kind: 'number', low: exact(middle - tolerance), high: exact(middle + tolerance) };
        }
        case 'multichoice':
          for (const choice of q.choices) assert.equal(choice.format, 'html');
          if (!q.single) return { stem, kind: 'all', choices: allThatApply(q.choices.map((choice) => [choice.text, choice.fraction * 100])) };
          return { stem, choices: q.choices.map((choice) => [choice.text, choice.fraction === 1]) };
        default:
          assert.fail(`a ${q.type} question`);
      }
    });
  return { category, questions };
}

for (const c of cases) {
  test(`GIFT of ${c.name} is read by Moodle's rules as its questions`, () => {
    const text = fs.readFileSync(convert('gift', questionFile(c)), 'utf8');
    assert.deepEqual(readAsMoodle(text), { category: [titleFor(c, 'gift')], questions: expected(c, 'gift') });
  });
}

function xmllint(...args) {
  const run = spawnSync('xmllint', args, { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout;
}

// An XPath reader of one XML file; xmllint ends what it prints with a line end of its own.
function reader(file) {
  const value = (expression) => xmllint('--xpath', `string(${expression})`, file).replace(/\n$/, '');
  return { value, count: (expression) => Number(value(`count(${expression})`)) };
}

// What xmllint reads of a Moodle XML file, in the cases' own form.
function readMoodle(file) {
  const { value, count } = reader(file);
  const path = value('/quiz/question[@type="category"]/category/text');
  const questions = [];
  for (let q = 1; q <= count('/quiz/question[@type!="category"]'); q++) {
    const at = `/quiz/question[@type!="category"][${q}]`;
    const type = value(`${at}/@type`);
    assert.equal(value(`${at}/questiontext/@format`), 'html');
    const stem = value(`${at}/questiontext/text`);
    const answers = [];
    for (let a = 1; a <= count(`${at}/answer`); a++) {
      answers.push({ text: value(`${at}/answer[${a}]/text`), fraction: Number(value(`${at}/answer[${a}]/@fraction`)), tolerance: Number(value(`${at}/answer[${a}]/tolerance`)) });
    }
    for (const { fraction } of answers) assertGrade(fraction / 100);
    if (type === 'description') {
      questions.push({ stem, choices: null });
    } else if (type === 'shortanswer') {
      assert.ok(answers.every((answer) => answer.fraction === 100));
      questions.push({ stem, kind: 'typed', variants: answers.map((answer) => typedAnswerAsTyped(answer.text)) });
    } else if (type === 'numerical') {
      assert.equal(answers.length, 1);
      const [{ text, tolerance }] = answers;
      questions.push({ stem, kind: 'number', low: exact(Number(text) - tolerance), high: exact(Number(text) + tolerance) });
    } else if (type === 'multichoice' && value(`${at}/single`) === 'false') {
      questions.push({ stem, kind: 'all', choices: allThatApply(answers.map((answer) => [answer.text, answer.fraction])) });
    } else {
      assert.equal(type, 'multichoice');
      assert.equal(value(`${at}/single`), 'true');
      for (const { fraction } of answers) assert.ok(fraction === 100 || fraction === 0, `fraction ${fraction}`);
      questions.push({ stem, choices: answers.map((answer) => [answer.text, answer.fraction === 100]) });
    }
  }
  return { category: path ? [oneCategory(path)] : [], questions };
}

for (const c of cases) {
  test(`Moodle XML of ${c.name} is well formed and reads back as its questions`, () => {
    const exported = convert('moodle', questionFile(c));
    assert.equal(path.basename(exported), `${c.name}.moodle.xml`);
    xmllint('--noout', exported);
    assertTextsAreCdata(fs.readFileSync(exported, 'utf8'));
    assert.deepEqual(readMoodle(exported), { category: [titleFor(c, 'moodle')], questions: expected(c, 'moodle') });
    // Each picture inside the file, beside the text that shows it.
    for (const { name, moodle: picture } of pictures(c)) {
      const embedded = reader(exported).value(`//questiontext/file[@name="${picture}"][@encoding="base64"]`);
      assert.deepEqual(Buffer.from(embedded, 'base64'), fs.readFileSync(path.join(scratch, name)));
    }
  });
}

function unzip(...args) {
  const run = spawnSync('unzip', args, { encoding: 'buffer' });
  assert.equal(run.status, 0, run.stderr.toString());
  return run.stdout;
}

// What xmllint reads of a QTI assessment (its elements in QTI's namespace), in the cases' own form.
function readQti(file) {
  const { value, count } = reader(file);
  const el = (name) => `*[local-name()="${name}"]`;
  const items = `/${el('questestinterop')}/${el('assessment')}/${el('section')}/${el('item')}`;
  const questions = [];
  for (let q = 1; q <= count(items); q++) {
    const at = `${items}[${q}]`;
    const kind = value(`${at}//${el('qtimetadatafield')}[${el('fieldlabel')}="question_type"]/${el('fieldentry')}`);
    const stem = value(`${at}/${el('presentation')}/${el('material')}/${el('mattext')}`);
    const condition = `${at}/${el('resprocessing')}/${el('respcondition')}/${el('conditionvar')}`;
    const values = (test) => {
      const found = [];
      for (let v = 1; v <= count(`${condition}//${test}`); v++) found.push(value(`(${condition}//${test})[${v}]`));
      return found;
    };
    // The right answers are chosen, and for all that apply, each other one is not.
    const choicesOf = (cardinality, join) => {
      const lid = `${at}/${el('presentation')}/${el('response_lid')}`;
      assert.equal(value(`${lid}/@rcardinality`), cardinality);
      const correct = new Set(values(`${el('varequal')}[not(ancestor::${el('not')})]`));
      const wrong = new Set(values(`${el('not')}/${el('varequal')}`));
      const choices = [];
      const labels = `${lid}/${el('render_choice')}/${el('response_label')}`;
      for (let a = 1; a <= count(labels); a++) {
        const ident = value(`${labels}[${a}]/@ident`);
        if (join) assert.ok(correct.has(ident) !== wrong.has(ident), `answer ${ident} is either chosen or not`);
        choices.push([value(`${labels}[${a}]/${el('material')}/${el('mattext')}`), correct.has(ident)]);
      }
      if (join && choices.length > 1) assert.equal(count(`${condition}/${el(join)}`), 1);
      return choices;
    };
    switch (kind) {
      case 'text_only_question':
        questions.push({ stem, choices: null });
        break;
      case 'multiple_choice_question':
        questions.push({ stem, choices: choicesOf('Single') });
        break;
      case 'multiple_answers_question':
        questions.push({ stem, kind: 'all', choices: choicesOf('Multiple', 'and') });
        break;
      case 'short_answer_question':
        assert.equal(count(`${at}/${el('presentation')}/${el('response_str')}/${el('render_fib')}`), 1);
        questions.push({ stem, kind: 'typed', variants: values(el('varequal')) });
        break;
      case 'numerical_question': {
        assert.equal(count(`${at}/${el('presentation')}/${el('response_num')}/${el('render_fib')}`), 1);
        const [equal] = values(el('varequal')).map(Number);
        const [low, high] = [values(el('vargte')), values(el('varlte'))].map((found) => Number(found[0] ?? equal));
        questions.push({ stem, kind: 'number', low, high });
        break;
      }
      default:
        assert.fail(kind);
    }
  }
  return { title: value(`/${el('questestinterop')}/${el('assessment')}/@title`), questions };
}

for (const c of cases) {
  test(`QTI package of ${c.name} unzips, is well formed and reads back as its questions`, () => {
    const exported = convert('qti', questionFile(c));
    assert.equal(path.basename(exported), `${c.name}.qti.zip`);
    unzip('-tq', exported);
    const folder = fs.mkdtempSync(path.join(scratch, `${c.name}-qti-`));
    unzip('-q', exported, '-d', folder);
    const manifest = path.join(folder, 'imsmanifest.xml');
    xmllint('--noout', manifest);
    const resource = reader(manifest).value('//*[local-name()="resource"][@type="imsqti_xmlv1p2"]/@href');
    const assessment = path.join(folder, resource);
    xmllint('--noout', assessment);
    assert.deepEqual(readQti(assessment), { title: titleFor(c, 'qti'), questions: expected(c, 'qti') });
    // Each picture in the package, named by the manifest.
    for (const { name, qti: picture } of pictures(c)) {
      assert.deepEqual(fs.readFileSync(path.join(folder, 'pictures', picture)), fs.readFileSync(path.join(scratch, name)));
      assert.equal(reader(manifest).count(`//*[local-name()="resource"]/*[local-name()="file"][@href="pictures/${picture}"]`), 1);
    }
  });
}

// The teacher's explanations as each platform keeps them: per question its general feedback, and the
// feedback of each answer of a choice (null for none). The sample, then the marks GIFT escapes, two
// paragraphs, and an explanation of blanks alone, which is none.
const explained = [
  {
    name: 'explanations-sample',
    file: 'examples/explanations.txt',
    questions: [
      { general: 'Столица Франции — Париж с конца X века.', answers: ['Лион — крупнейший город юго-востока Франции, но не столица.', 'Верно: здесь правительство и парламент.', null] },
      { general: null, answers: ['Волга — самая длинная река Европы.', 'Днепр впадает в Чёрное море.', null, null] },
      { general: 'Рим — столица Италии с 1871 года.', answers: null },
      { general: 'Пи = 3,14159…, с точностью до сотых — 3,14.', answers: null },
    ],
  },
  {
    name: 'explanations-marks',
    text: 'Marks\r\n!Above the first question\r\n?Which {one}?\r\n+a: b\r\n!Why #1 = ~2 {x}: \\ y\r\n!and a second paragraph\r\nc d\r\n!   \r\n\r\n!General &amp; <b>bold</b>\r\n?Two\r\n+x\r\n!####\r\n',
    questions: [
      { general: 'Above the first question', answers: null, text: true },
      { general: 'General &amp; <b>bold</b>', answers: ['Why #1 = ~2 {x}: \\ y<br>and a second paragraph', null] },
      { general: '####', answers: null },
    ],
  },
];

// What gift-pegjs reads of each question's explanations.
function giftFeedback(items) {
  return items
    .filter((item) => item.type !== 'Category' && item.type !== 'Description')
    .map((item) => ({
      general: item.globalFeedback?.text ?? null,
      answers: item.type === 'MC' ? item.choices.map((choice) => choice.feedback?.text ?? null) : null,
    }));
}

// What Moodle's GIFT rules read of them.
function moodleGiftFeedback(text) {
  return readGiftAsMoodle(text)
    .filter((q) => q.type !== 'category' && q.type !== 'description')
    .map((q) => {
      if (q.generalfeedback) assert.equal(q.generalfeedback.format, 'html');
      return {
        general: q.generalfeedback?.text ?? null,
        answers: q.type === 'multichoice' ? q.choices.map((choice) => choice.feedback?.text ?? null) : null,
      };
    });
}

// What xmllint reads of Moodle XML's general feedback and each answer's feedback.
function moodleXmlFeedback(file) {
  const { value, count } = reader(file);
  const questions = '/quiz/question[@type!="category" and @type!="description"]';
  const found = [];
  for (let q = 1; q <= count(questions); q++) {
    const at = `(${questions})[${q}]`;
    const text = (path) => (count(path) ? value(path) : null);
    const multichoice = value(`${at}/@type`) === 'multichoice';
    const answers = [];
    for (let a = 1; multichoice && a <= count(`${at}/answer`); a++) {
      if (count(`${at}/answer[${a}]/feedback`)) assert.equal(value(`${at}/answer[${a}]/feedback/@format`), 'html');
      answers.push(text(`${at}/answer[${a}]/feedback/text`));
    }
    found.push({ general: text(`${at}/generalfeedback/text`), answers: multichoice ? answers : null });
  }
  return found;
}

// What xmllint reads of QTI's item feedback, each shown by the condition Canvas reads: the general one
// whatever the answer (<other/>), an answer's when that answer is chosen.
function qtiFeedback(file) {
  const { value, count } = reader(file);
  const el = (name) => `*[local-name()="${name}"]`;
  const items = `//${el('item')}[not(.//${el('fieldentry')}="text_only_question")]`;
  const found = [];
  for (let q = 1; q <= count(items); q++) {
    const at = `(${items})[${q}]`;
    const shownBy = (ident) => `${at}/${el('resprocessing')}/${el('respcondition')}[${el('displayfeedback')}/@linkrefid="${ident}"]`;
    const feedback = (ident) => (count(`${at}/${el('itemfeedback')}[@ident="${ident}"]`) ? value(`${at}/${el('itemfeedback')}[@ident="${ident}"]//${el('mattext')}`) : null);
    const general = feedback('general_fb');
    if (general !== null) assert.equal(count(`${shownBy('general_fb')}/${el('conditionvar')}/${el('other')}`), 1);
    const labels = count(`${at}//${el('response_label')}[@ident!="answer1"]`);
    const answers = [];
    for (let a = 1; a <= labels; a++) {
      const text = feedback(`${a}_fb`);
      if (text !== null) {
        assert.equal(value(`${shownBy(`${a}_fb`)}/@continue`), 'Yes');
        assert.equal(value(`${shownBy(`${a}_fb`)}/${el('conditionvar')}/${el('varequal')}`), String(a));
      }
      answers.push(text);
    }
    found.push({ general, answers: labels > 0 ? answers : null });
  }
  return found;
}

for (const c of explained) {
  const wanted = c.questions.filter((q) => !q.text);
  test(`the explanations of ${c.name} reach GIFT, Moodle XML and QTI as their feedback`, () => {
    const file = questionFile(c);
    const giftText = fs.readFileSync(convert('gift', file), 'utf8');
    assert.deepEqual(giftFeedback(gift.parse(giftText)), wanted, 'gift-pegjs');
    assert.deepEqual(moodleGiftFeedback(giftText), wanted, "Moodle's GIFT rules");
    assert.deepEqual(moodleXmlFeedback(convert('moodle', file)), wanted, 'Moodle XML');
    const qti = path.join(scratch, `${c.name}-qti`);
    fs.rmSync(qti, { recursive: true, force: true });
    unzip('-q', convert('qti', file), '-d', qti);
    assert.deepEqual(qtiFeedback(path.join(qti, 'assessment.xml')), wanted, 'QTI');
  });
}

// A pool: its questions in a category of its own below the test's, named for the pool, so the
// teacher adds "random questions" from it (GIFT and Moodle XML); in QTI a section that picks its
// number, as Canvas makes a question group of it. The questions after it are the test's again.
const poolFile = [
  'Pools',
  '?Intro',
  '+Yes',
  'No',
  '',
  '*2 Cities / towns',
  '?France',
  '+Paris',
  'Lyon',
  '',
  '?Italy',
  '+Rome',
  'Milan',
  '',
  '?Spain',
  '+Madrid',
  'Seville',
  '**',
  '?Last',
  '+Right',
  'Wrong',
  '',
].join('\r\n');
const poolCategories = [['Pools'], ['Pools', 'Pool 1 (2 of 3): Cities / towns'], ['Pools']];
const poolStems = ['Intro', 'France', 'Italy', 'Spain', 'Last'];

test('a pool becomes a category of its own in GIFT, read by gift-pegjs and by Moodle\'s rules', () => {
  const file = path.join(scratch, 'pools.txt');
  fs.writeFileSync(file, poolFile);
  const text = fs.readFileSync(convert('gift', file), 'utf8');
  const items = gift.parse(text);
  assert.deepEqual(items.filter((i) => i.type === 'Category').map((i) => categoryNames(i.title)), poolCategories);
  const read = readGiftAsMoodle(text);
  const where = [];
  let category = null;
  for (const q of read) {
    if (q.type === 'category') category = categoryNames(q.category);
    else where.push([q.stem.text, category.join('/')]);
  }
  assert.deepEqual(where, poolStems.map((stem) => [stem, ['France', 'Italy', 'Spain'].includes(stem) ? poolCategories[1].join('/') : 'Pools']));
});

test('a pool becomes a category in Moodle XML and a picking section in QTI', () => {
  const file = path.join(scratch, 'pools.txt');
  fs.writeFileSync(file, poolFile);
  const moodle = reader(convert('moodle', file));
  assert.equal(moodle.count('/quiz/question[@type="category"]'), 3);
  for (const [i, names] of poolCategories.entries()) {
    assert.deepEqual(categoryNames(moodle.value(`/quiz/question[@type="category"][${i + 1}]/category/text`)), names);
  }
  assert.equal(moodle.value('/quiz/question[@type="category"][2]/following-sibling::question[1]/questiontext/text'), 'France');
  assert.equal(moodle.count('/quiz/question[@type="category"][2]/following-sibling::question[@type="multichoice"]'), 4);

  const folder = path.join(scratch, 'pools-qti');
  fs.rmSync(folder, { recursive: true, force: true });
  unzip('-q', convert('qti', file), '-d', folder);
  const qti = reader(path.join(folder, 'assessment.xml'));
  const pool = '//*[local-name()="section"][@ident!="root_section"]';
  assert.equal(qti.count(pool), 1);
  assert.equal(qti.value(`${pool}/@title`), 'Pool 1 (2 of 3): Cities / towns');
  assert.equal(qti.value(`${pool}/*[local-name()="selection_ordering"]/*[local-name()="selection"]/*[local-name()="selection_number"]`), '2');
  assert.equal(qti.count(`${pool}/*[local-name()="item"]`), 3);
  assert.equal(qti.count('//*[local-name()="section"][@ident="root_section"]/*[local-name()="item"]'), 2);
});
