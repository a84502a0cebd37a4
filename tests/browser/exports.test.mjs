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

// Each question file (a file of examples/ or text written here) and the questions it holds.
const cases = [
  { name: 'capitals', file: 'examples/capitals.txt', title: 'Capitals', questions: capitals },
  { name: 'russian-cp1251', file: 'examples/russian-cp1251.txt', title: 'Столицы и реки', questions: russian('x') },
  { name: 'russian-utf8', file: 'examples/russian-utf8.txt', title: 'Столицы и реки', questions: russian('×') },
  {
    name: 'special-characters',
    text: 'Ratios: 1/2 {a}\r\n?a = b ~ c # d {e} f: g \\ h\r\n+x=1\r\ny~2\r\n#3 {4}: \\5\r\n\r\n=0: again\r\n',
    title: 'Ratios: 1//2 {a}', // a slash of the title's own is doubled in a category path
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
];

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-exports-'));

function questionFile(c) {
  const file = path.join(scratch, `${c.name}.txt`);
  if (c.file) fs.copyFileSync(path.join(repo, c.file), file);
  else fs.writeFileSync(file, c.text);
  return file;
}

function convert(format, file) {
  const run = spawnSync(converter, ['--to', format, file], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  return run.stdout.trim();
}

// What gift-pegjs read, in the cases' own form.
function readBack(items) {
  const category = items.filter((item) => item.type === 'Category').map((item) => item.title);
  const questions = items
    .filter((item) => item.type !== 'Category')
    .map((item) => {
      assert.ok(item.type === 'MC' || item.type === 'Description', `a ${item.type} question`);
      assert.equal(item.stem.format, 'html');
      return {
        stem: item.stem.text,
        choices: item.type === 'MC' ? item.choices.map((choice) => [choice.text.text, choice.isCorrect]) : null,
      };
    });
  return { category, questions };
}

for (const c of cases) {
  test(`GIFT of ${c.name} reads back as its questions`, () => {
    const exported = convert('gift', questionFile(c));
    assert.equal(path.basename(exported), `${c.name}.gift.txt`);
    const text = fs.readFileSync(exported);
    assert.equal(new TextDecoder('utf-8', { fatal: true }).decode(text).length > 0, true);
    assert.deepEqual(readBack(gift.parse(text.toString('utf8'))), { category: [c.title], questions: c.questions });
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
  const category = value('/quiz/question[@type="category"]/category/text').replace('$course$/top/', '');
  const questions = [];
  for (let q = 1; q <= count('/quiz/question[@type!="category"]'); q++) {
    const at = `/quiz/question[@type!="category"][${q}]`;
    const type = value(`${at}/@type`);
    assert.ok(type === 'multichoice' || type === 'description', `a ${type} question`);
    assert.equal(value(`${at}/questiontext/@format`), 'html');
    let choices = null;
    if (type === 'multichoice') {
      assert.equal(value(`${at}/single`), 'true');
      choices = [];
      for (let a = 1; a <= count(`${at}/answer`); a++) {
        const fraction = value(`${at}/answer[${a}]/@fraction`);
        assert.ok(fraction === '100' || fraction === '0', `fraction ${fraction}`);
        choices.push([value(`${at}/answer[${a}]/text`), fraction === '100']);
      }
    }
    questions.push({ stem: value(`${at}/questiontext/text`), choices });
  }
  return { category: category ? [category] : [], questions };
}

for (const c of cases) {
  test(`Moodle XML of ${c.name} is well formed and reads back as its questions`, () => {
    const exported = convert('moodle', questionFile(c));
    assert.equal(path.basename(exported), `${c.name}.moodle.xml`);
    xmllint('--noout', exported);
    assert.deepEqual(readMoodle(exported), { category: [c.title], questions: c.questions });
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
    assert.ok(kind === 'multiple_choice_question' || kind === 'text_only_question', kind);
    const stem = value(`${at}/${el('presentation')}/${el('material')}/${el('mattext')}`);
    let choices = null;
    if (kind === 'multiple_choice_question') {
      const lid = `${at}/${el('presentation')}/${el('response_lid')}`;
      assert.equal(value(`${lid}/@rcardinality`), 'Single');
      const correct = new Set();
      const conditions = `${at}/${el('resprocessing')}/${el('respcondition')}//${el('varequal')}`;
      for (let v = 1; v <= count(conditions); v++) correct.add(value(`(${conditions})[${v}]`));
      choices = [];
      const labels = `${lid}/${el('render_choice')}/${el('response_label')}`;
      for (let a = 1; a <= count(labels); a++) {
        choices.push([value(`${labels}[${a}]/${el('material')}/${el('mattext')}`), correct.has(value(`${labels}[${a}]/@ident`))]);
      }
    }
    questions.push({ stem, choices });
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
    // The assessment's title is no category path: a slash stays single.
    assert.deepEqual(readQti(assessment), { title: c.title.replaceAll('//', '/'), questions: c.questions });
  });
}
