// Groups, pools and shuffled questions on the modern page, as pupils use it, in Chromium and Firefox
// ESR: a group stays together and in order, the numbers follow the order shown, each pupil gets N of
// a pool's questions (kept over a reload, drawn anew for the next pupil), the score is out of the
// questions drawn, and the teacher's --results marks the code as the page scored it.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';

import { cleanScratch, convertText, converter, engines, openFresh, scratch } from './support.mjs';

// 1 alone; 2 (a passage without answers), 3 and 4 a group; 5 to 8 a pool of 2; 9 alone.
const quiz = [
  'Sections',
  '?Intro',
  '+Yes',
  'No',
  '',
  '*Text 1',
  '?Read this passage.',
  '?Passage one',
  '+A1',
  'B1',
  '',
  '?Passage two',
  '+A2',
  'B2',
  '',
  '*2 Capitals',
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
  '',
  '?Germany',
  '+Berlin',
  'Bonn',
  '',
  '**',
  '?Last',
  '+Right',
  'Wrong',
  '',
  '=0-3: low',
  '=4-6: high',
  '',
].join('\r\n');
const pool = ['5', '6', '7', '8'];

// Math.random made repeatable, so each run draws and orders the same way.
function seeded(seed) {
  let state = seed >>> 0;
  Math.random = () => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

// What the page shows: each question's number in the file and the number it shows, in the order on
// the screen, for the questions not hidden.
function shownQuestions(page) {
  return page.locator('[data-orbelin-q]').evaluateAll((all) =>
    all
      .filter((q) => !q.hidden)
      .map((q) => ({ file: q.getAttribute('data-orbelin-q'), shown: q.querySelector('.n').textContent })),
  );
}

function marked(quizFile, name, code) {
  const codes = path.join(scratch, 'codes.txt');
  fs.writeFileSync(codes, `${name}: ${code}\n`);
  const run = spawnSync(converter, ['--results', quizFile, codes], {
    encoding: 'utf8',
    env: { ...process.env, LANG: 'C.UTF-8', LC_ALL: '', LANGUAGE: '' },
  });
  assert.equal(run.status, 0, run.stderr);
  return fs.readFileSync(quizFile.replace(/\.txt$/, '-results.csv'), 'utf8');
}

for (const engine of engines) {
  describe(`groups and pools in ${engine.name}`, { skip: !fs.existsSync(engine.path) && `${engine.path} missing` }, () => {
    let browser;
    let pagePath;
    const quizFile = path.join(scratch, `sections-${engine.key}.txt`);
    before(async () => {
      cleanScratch();
      pagePath = convertText(path.basename(quizFile), quiz, ['--page', 'modern', '--shuffle-questions']);
      browser = await engine.launch();
    });
    after(async () => {
      await browser?.close();
    });

    const open = (seed) => openFresh(browser, pagePath, { init: seeded, initArg: seed });

    test('the order keeps the group, the numbers follow it, and a reload keeps order and draw', async () => {
      const { page, errors, close } = await open(7);
      const first = await shownQuestions(page);
      assert.equal(first.length, 7, 'two of the pool hidden');
      assert.deepEqual(first.map((q) => q.shown), ['1.', '2.', '3.', '4.', '5.', '6.', '7.']);
      const files = first.map((q) => q.file);
      const passage = files.indexOf('2');
      assert.deepEqual(files.slice(passage, passage + 3), ['2', '3', '4'], 'the group stays together, in order');
      assert.equal(files.filter((f) => pool.includes(f)).length, 2);
      assert.notDeepEqual(files, ['1', '2', '3', '4', ...files.filter((f) => pool.includes(f)), '9'], 'reordered');
      assert.equal(await page.locator('[data-orbelin=progress]').textContent(), '0 of 6 answered');
      await page.reload();
      assert.deepEqual(await shownQuestions(page), first);
      // On paper, a question shown under another number also gives its number in the file.
      await page.emulateMedia({ media: 'print' });
      const moved = first.find((q) => q.shown !== `${q.file}.`);
      const inFile = page.locator(`[data-orbelin-q="${moved.file}"] .fn`);
      assert.equal(await inFile.textContent(), ` (in the file ${moved.file})`);
      // Firefox through WebDriver BiDi takes no print media: there the screen's half is checked.
      if (await page.evaluate(() => matchMedia('print').matches)) assert.ok(await inFile.isVisible());
      await page.emulateMedia({ media: 'screen' });
      assert.ok(!(await inFile.isVisible()));
      assert.deepEqual(errors, []);
      await close();
    });

    test('the score is out of the drawn questions and --results marks the code alike', async () => {
      const { page, errors, close } = await open(11);
      const asked = (await shownQuestions(page)).map((q) => q.file);
      const drawn = asked.filter((f) => pool.includes(f));
      await page.locator('[data-orbelin=pupil]').fill('Ann');
      // Every question right but the first drawn one of the pool.
      const answers = { 1: 'Yes', 3: 'A1', 4: 'A2', 5: 'Paris', 6: 'Rome', 7: 'Madrid', 8: 'Berlin', 9: 'Right' };
      const wrong = { 5: 'Lyon', 6: 'Milan', 7: 'Seville', 8: 'Bonn' };
      for (const f of asked.filter((n) => answers[n])) {
        const text = f === drawn[0] ? wrong[f] : answers[f];
        await page.locator(`[data-orbelin-q="${f}"]`).getByText(text, { exact: true }).click();
      }
      await page.locator('[data-orbelin=check]').click();
      assert.equal(await page.locator('[data-orbelin=score]').textContent(), '5 of 6 (83 %)');
      assert.ok(await page.locator('[data-orbelin=bands] li').nth(1).getAttribute('aria-current'));
      const code = await page.locator('[data-orbelin=code]').textContent();
      await page.reload();
      assert.equal(await page.locator('[data-orbelin=score]').textContent(), '5 of 6 (83 %)', 'kept over a reload');
      assert.equal(await page.locator('[data-orbelin=code]').textContent(), code);
      assert.match(marked(quizFile, 'Ann', code), /"Ann",5,6,83,"high",1/);
      // The next pupil gets a draw of their own.
      const draws = new Set([drawn.slice().sort().join(' ')]);
      for (let i = 0; i < 4; i++) {
        await page.locator('[data-orbelin=next]').click();
        draws.add((await shownQuestions(page)).map((q) => q.file).filter((f) => pool.includes(f)).sort().join(' '));
      }
      assert.ok(draws.size > 1, [...draws].join(' / '));
      assert.deepEqual(errors, []);
      await close();
    });
  });
}
