// The page script's pure rules (src/convert/output/modern/pure.js) on the test vectors the C++ tests
// read too: typed answers folded, typed numbers read, the hash, the result code. Node alone, no browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const vectors = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'vectors', 'folding.json'), 'utf8'));
const codeVectors = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'vectors', 'codes.json'), 'utf8'));
// The module as the page has it: one script, which leaves `pure` and nothing else behind.
const context = vm.createContext({});
vm.runInContext(fs.readFileSync(path.join(root, 'src', 'convert', 'output', 'modern', 'pure.js'), 'utf8'), context);
const { pure } = context;

test('the module leaves one name behind', () => {
  assert.deepEqual(Object.keys(context), ['pure']);
});

test('a typed answer folds as orbelin-convert folds the teacher\'s line', () => {
  for (const [line, typed, folded] of vectors.typed) {
    assert.equal(pure.fold(typed), folded, `${JSON.stringify(typed)} for +${line}`);
  }
});

test('a typed number reads as the page writes numbers', () => {
  for (const [typed, number] of vectors.numbers) {
    assert.equal(pure.decimal(typed), number, JSON.stringify(typed));
  }
});

test('the hash is taken over UTF-8 bytes', () => {
  for (const [text, value] of vectors.hashes) {
    assert.equal(pure.hash(text), value, JSON.stringify(text));
  }
  // A name typed with a lone surrogate has no UTF-8: it is hashed as U+FFFD rather than failing.
  assert.equal(pure.hash('Ann \ud800'), pure.hash('Ann \ufffd'));
  assert.equal(pure.hash('\ud83d\ude00'), pure.hash('😀'));
});

// The page's C and K for a test's prints, as the converter writes them into the page.
function pagePrints({ shape, sketch, key }) {
  const bits = (value, count) => (value >>> 0).toString(2).padStart(32, '0').slice(32 - count);
  return { C: bits(shape, 6) + bits(sketch, 16) + bits(key, 4), K: (shape >>> 0).toString(16).padStart(8, '0') };
}

// One answer per question with something to answer, as the page hands them to the code.
function pageAnswers(slots, given, drawn) {
  return slots.flatMap(([kind, count], i) => {
    const a = given[i];
    if (kind === 'none' || (drawn && !drawn[i])) return [];
    if (kind === 'choice') return [{ kind, count, chosen: a ?? 0 }];
    if (kind === 'all') return [{ kind, ticks: a }];
    if (kind === 'typed') return [{ kind, given: a ? a[0] : '', right: a ? a[1] : false }];
    return [{ kind, given: a ?? '' }];
  });
}

// Which questions each pool gave, pool by pool, a bit for each of its questions (a slot's third field).
function drawnBits(slots, drawn) {
  let bits = '';
  const pools = Math.max(0, ...slots.map((slot) => slot[2] ?? 0));
  for (let pool = 1; pool <= pools; pool++) slots.forEach((slot, i) => { if (slot[2] === pool) bits += drawn[i] ? '1' : '0'; });
  return bits;
}

test('a result code is the one orbelin-convert reads back', () => {
  for (const { test: prints, slots, cases } of codeVectors.tests) {
    const { C, K } = pagePrints(prints);
    for (const c of cases) {
      assert.equal(pure.resultCode(C, K, c.pupil, c.attempt, pageAnswers(slots, c.answers, c.drawn), drawnBits(slots, c.drawn)), c.code, c.about);
    }
  }
});

test('the day is written as the browser writes it in the page\'s languages', () => {
  for (const day of [new Date(2027, 0, 5), new Date(2026, 11, 31), new Date(2030, 9, 10)]) {
    for (const lang of ['ru', 'en']) assert.equal(pure.dateText(day, lang), day.toLocaleDateString(lang), `${day} ${lang}`);
  }
});

test('numbers compare digit by digit, as a tolerance or a range needs', () => {
  const rows = [
    ['3.15', '3.14', 1], ['3.14', '3.15', -1], ['3.14', '3.140', 0], ['-5', '-4', -1], ['-4', '-5', 1],
    ['-0.5', '0', -1], ['10', '9.99', 1], ['100', '99', 1], ['0.1', '0.09', 1], ['1820', '1820', 0],
  ];
  for (const [a, b, sign] of rows) assert.equal(Math.sign(pure.compare(a, b)), sign, `${a} against ${b}`);
});
