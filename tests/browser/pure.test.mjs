// The page script's pure rules (src/convert/output/modern/pure.js) on the test vectors the C++ tests
// read too: typed answers folded, typed numbers read, the hash. Node alone, no browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.join(here, '..', '..');
const vectors = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'vectors', 'folding.json'), 'utf8'));
const pure = vm.createContext({});
vm.runInContext(fs.readFileSync(path.join(root, 'src', 'convert', 'output', 'modern', 'pure.js'), 'utf8'), pure);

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
