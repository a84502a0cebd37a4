// The teacher's explanations ("!" lines) on the modern page, used as a pupil would, in Debian's
// Chromium and Firefox ESR: hidden until the question is scored, then the question's and, for a choice,
// those of the answers the pupil chose and of the right ones; hidden again for another attempt, kept
// over a reload, on the printed result sheet and not on the blank worksheet.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';

import { HtmlValidate } from 'html-validate';
import { browserlessCases, cleanScratch, convert, converter, engines, openFresh, repo, scratch } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const example = path.join(repo, 'examples', 'explanations.txt');
const modern = ['--page', 'modern'];

before(() => cleanScratch());

for (const engine of engines) {
  describe(`explanations in ${engine.name}`, { skip: !fs.existsSync(engine.path) && `${engine.path} missing` }, () => {
    let browser;
    const name = (kind) => `explanations-${kind}-${engine.key}.txt`;
    before(async () => {
      browser = await engine.launch();
    });
    after(async () => {
      await browser?.close();
    });

    const open = (pagePath) => openFresh(browser, pagePath);
    const own = (page, part) => page.locator(`[data-orbelin=${part}]`);
    const question = (page, n) => page.locator('[data-orbelin-q]').nth(n);
    // Each question's explanations that show, by the answer they explain ("0": the question's).
    const shown = (page) =>
      page.locator('[data-orbelin-q]').evaluateAll((all) =>
        all.map((q) =>
          [...q.querySelectorAll('[data-orbelin-x]')]
            .filter((x) => x.checkVisibility())
            .map((x) => x.getAttribute('data-orbelin-x'))
            .join(' '),
        ),
      );
    const nothing = ['', '', '', ''];

    test('a scored question shows its explanation and those of the answers chosen or right', async () => {
      const { page, errors, close } = await open(convert(example, name('scored'), modern));
      assert.deepEqual(await shown(page), nothing, 'before scoring');
      await question(page, 0).getByText('Лион', { exact: true }).click();
      await question(page, 1).getByRole('checkbox').nth(0).check(); // Волга, right
      await question(page, 1).getByRole('checkbox').nth(1).check(); // Днепр, wrong
      await question(page, 2).getByRole('textbox').fill('roma');
      await question(page, 3).getByRole('textbox').fill('3,2');
      assert.deepEqual(await shown(page), nothing, 'answered, not scored');
      await own(page, 'check').click();
      assert.equal(await own(page, 'score').textContent(), '1 из 4 (25 %)');
      // Lyon chosen and Paris right; the Volga and the Dnieper ticked; typed and number: the question's.
      assert.deepEqual(await shown(page), ['1 2 0', '1 2', '0', '0']);
      assert.match(await question(page, 0).locator('[data-orbelin-x="1"]').textContent(), /Лион — крупнейший город/);
      // The group is described by its verdict, then by the explanations shown.
      const described = await question(page, 0).getAttribute('aria-describedby');
      assert.equal(described.split(' ').length, 4);
      assert.match(await own(page, 'live').textContent(), /Под вопросами показаны пояснения\.$/);

      await page.reload();
      assert.deepEqual(await shown(page), ['1 2 0', '1 2', '0', '0'], 'a reload keeps the scored sheet');

      await page.emulateMedia({ media: 'print' });
      assert.deepEqual(await shown(page), ['1 2 0', '1 2', '0', '0'], 'the printed result sheet');
      await page.emulateMedia({ media: 'screen' });

      await own(page, 'again').click();
      assert.deepEqual(await shown(page), nothing, 'another attempt');
      await question(page, 0).getByText('Париж', { exact: true }).click();
      await own(page, 'check').click();
      assert.deepEqual((await shown(page))[0], '2 0', 'the right answer chosen: its own and the question\'s');
      assert.deepEqual(errors, []);
      await close();
    });

    test("the teacher's marking of the code counts no explanation as an answer", async () => {
      const pagePath = convert(example, name('marked'), modern);
      const { page, errors, close } = await open(pagePath);
      await own(page, 'pupil').fill('Анна');
      await question(page, 0).getByText('Париж', { exact: true }).click();
      await question(page, 1).getByRole('checkbox').nth(0).check();
      await question(page, 1).getByRole('checkbox').nth(2).check();
      await question(page, 2).getByRole('textbox').fill('Рим');
      await question(page, 3).getByRole('textbox').fill('3,15');
      await own(page, 'check').click();
      assert.equal(await own(page, 'score').textContent(), '4 из 4 (100 %)');
      const codes = path.join(scratch, `codes-${engine.key}.txt`);
      fs.writeFileSync(codes, `Анна: ${await own(page, 'code').textContent()}\n`);
      const run = spawnSync(converter, ['--results', pagePath.replace(/htm$/, 'txt'), codes], {
        encoding: 'utf8',
        env: { ...process.env, LANG: 'ru_RU.UTF-8', LC_ALL: '', LANGUAGE: '' },
      });
      assert.equal(run.status, 0, run.stderr);
      assert.match(run.stdout, /Анна\s+4\s+4\s+100\s+1/);
      assert.deepEqual(errors, []);
      await close();
    });

    test('the blank worksheet prints no explanation', async () => {
      const { page, close } = await open(convert(example, name('worksheet'), modern));
      await page.emulateMedia({ media: 'print' });
      assert.deepEqual(await shown(page), nothing);
      await close();
    });

    test('shuffled answers keep each explanation under its own answer', async () => {
      const { page, errors, close } = await open(convert(example, name('shuffled'), [...modern, '--shuffle']));
      const pairs = await question(page, 0).evaluate((q) =>
        [...q.querySelectorAll('[data-orbelin-x]:not([data-orbelin-x="0"])')].map((x) => [
          x.getAttribute('data-orbelin-x'),
          x.previousElementSibling.querySelector('input').value,
        ]),
      );
      assert.equal(pairs.length, 2);
      for (const [x, row] of pairs) assert.equal(x, row, 'an explanation right under its answer');
      assert.deepEqual(errors, []);
      await close();
    });

    test('axe-core finds no violation once the explanations show', async () => {
      const { page, close } = await open(convert(example, name('axe'), modern));
      await question(page, 0).getByText('Лион', { exact: true }).click();
      await own(page, 'check').click();
      await own(page, 'check').click();
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async () => {
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
      assert.deepEqual(violations, []);
      await close();
    });
  });
}

test('html-validate finds no error on a page with explanations', { skip: !browserlessCases }, async () => {
  const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });
  const report = await validator.validateFile(convert(example, 'explanations-validated.txt', modern));
  const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
  assert.deepEqual(errors, []);
});
