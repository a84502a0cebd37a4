// The modern page's pictures, shuffled answers and answered count, used as a pupil would, in
// Debian's Chromium and, when it is installed, Debian's Firefox ESR.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { HtmlValidate } from 'html-validate';

import { browserlessCases, cleanScratch, convertText, engines, here, scratch } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const modern = ['--page', 'modern'];

// The pictures fixture with its pictures, converted where it lies in a copy of its folder.
function picturesPage() {
  const folder = path.join(scratch, 'pictures');
  if (!fs.existsSync(folder)) {
    fs.cpSync(path.join(here, 'fixtures', 'pictures'), folder, { recursive: true });
  }
  return convertText(path.join('pictures', 'pictures.txt'), fs.readFileSync(path.join(folder, 'pictures.txt')), modern);
}

// Six questions of four answers, the right one ("right N") in another place in each.
const shuffledSource = [
  'Order',
  ...Array.from({ length: 6 }, (_, q) => [
    `?Question ${q + 1}`,
    ...Array.from({ length: 4 }, (_, a) => (a === q % 4 ? `+right ${q + 1}` : `wrong ${q + 1}.${a + 1}`)),
    '',
  ]).flat(),
  '=0-5: again',
  '=6: all right',
].join('\r\n');
// Question q's answers (0 is the first), sorted.
const answersOf = (q) =>
  Array.from({ length: 4 }, (_, a) => (a === q % 4 ? `right ${q + 1}` : `wrong ${q + 1}.${a + 1}`)).sort();
const shuffledPage = () => convertText('shuffled.txt', shuffledSource + '\r\n', [...modern, '--shuffle']);

const validator = new HtmlValidate({ extends: ['html-validate:recommended'] });

before(() => cleanScratch());

for (const engine of engines) {
  const missing = !fs.existsSync(engine.path);
  describe(`pictures, shuffled answers and the count in ${engine.name}`, { skip: missing && `${engine.path} missing` }, () => {
    let browser;
    before(async () => {
      browser = await engine.launch();
    });
    after(async () => {
      await browser?.close();
    });

    // A page in a fresh context (its own storage), with every request it makes and its script errors.
    async function open(pagePath, context) {
      const own = !context;
      context ??= await browser.newContext();
      context.setDefaultTimeout(15000);
      const page = await context.newPage();
      const requests = [];
      const errors = [];
      page.on('request', (request) => requests.push(request.url()));
      page.on('pageerror', (error) => errors.push(error.message));
      await page.goto(pathToFileURL(pagePath).href);
      return { page, requests, errors, close: () => (own ? context.close() : page.close()) };
    }
    const own = (page, name) => page.locator(`[data-orbelin=${name}]`);
    const audit = (page) =>
      page.evaluate(async () => {
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'];
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags } });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });
    // Each question's answers as the page shows them, top to bottom.
    const order = (page) =>
      page.locator('[data-orbelin-q]').evaluateAll((all) =>
        all.map((set) => [...set.querySelectorAll('label')].map((label) => label.textContent.trim())),
      );
    const answer = (page, text) =>
      page.locator('label', { hasText: new RegExp(`^\\s*${text.replace('.', '\\.')}\\s*$`) }).locator('input').check();

    test('pictures come inside the page: no request but the page itself, alt text for the missing one', async () => {
      const pagePath = picturesPage();
      const { page, requests, errors, close } = await open(pagePath);
      // Every picture decoded, or refused, is an event of its own: nothing is waited for by time.
      const pictures = await page.evaluate(() =>
        Promise.all(
          [...document.images].map((image) =>
            image.decode().then(
              () => ({ src: image.src.slice(0, 22), width: image.naturalWidth }),
              () => ({ src: image.src, width: 0 }),
            ),
          ),
        ),
      );
      assert.deepEqual(pictures, [
        { src: 'data:image/png;base64,', width: 40 },
        { src: 'data:image/svg+xml;bas', width: 30 },
        { src: 'data:image/png;base64,', width: 40 },
        { src: 'data:image/png;base64,', width: 40 },
      ]);
      assert.match(await page.locator('[data-orbelin-q]').nth(1).textContent(), /A missing picture/);
      // Asked both ways: Firefox over WebDriver BiDi reports no request for a file: page at all.
      assert.deepEqual(requests.filter((url) => url !== pathToFileURL(pagePath).href), []);
      assert.deepEqual(await page.evaluate(() => performance.getEntriesByType('resource').map((r) => r.name)), []);
      assert.deepEqual(errors, []);
      await page.addScriptTag({ content: axeSource });
      assert.deepEqual(await audit(page), []);
      await close();
    });

    test('shuffled answers score right over many loads, each load in its own order', async () => {
      const pagePath = shuffledPage();
      const orders = new Set();
      for (let load = 0; load < 8; ++load) {
        const { page, errors, close } = await open(pagePath);
        const shown = await order(page);
        orders.add(JSON.stringify(shown));
        shown.forEach((answers, q) => assert.deepEqual([...answers].sort(), answersOf(q), `question ${q + 1}`));
        // All right but the last question, whose first shown answer is taken when it is wrong.
        for (let q = 1; q <= 5; ++q) await answer(page, `right ${q}`);
        const last = shown[5].find((text) => text !== 'right 6');
        await answer(page, last);
        await own(page, 'check').click();
        assert.equal(await own(page, 'score').textContent(), '5 of 6 (83 %)');
        const verdicts = await page.locator('[data-orbelin-k]').evaluateAll((all) => all.map((v) => v.className));
        assert.deepEqual(verdicts, [...Array(5).fill('v right'), 'v wrong']);
        assert.deepEqual(errors, []);
        await close();
      }
      assert.ok(orders.size > 1, 'every load showed the same order');
    });

    test('a reload keeps the pupil\'s order and answers; the next pupil gets a new order', async () => {
      const pagePath = shuffledPage();
      const context = await browser.newContext();
      const first = await open(pagePath, context);
      const shown = await order(first.page);
      await answer(first.page, 'right 1');
      await answer(first.page, 'right 4');
      await first.page.reload();
      assert.deepEqual(await order(first.page), shown);
      const checked = await first.page.locator('label:has(input:checked)').allTextContents();
      assert.deepEqual(checked.map((t) => t.trim()), ['right 1', 'right 4']);
      // A new order for the next pupil: some of several turns differ.
      first.page.on('dialog', (dialog) => dialog.accept());
      const turns = new Set([JSON.stringify(shown)]);
      for (let turn = 0; turn < 5; ++turn) {
        await own(first.page, 'next').click();
        turns.add(JSON.stringify(await order(first.page)));
      }
      assert.ok(turns.size > 1);
      assert.deepEqual(await first.page.locator('input:checked').count(), 0);
      await context.close();
    });

    test('the answered count stays in view and leads to the first question without an answer', async () => {
      const pagePath = shuffledPage();
      const { page, errors, close } = await open(pagePath);
      await page.setViewportSize({ width: 390, height: 500 });
      const counter = own(page, 'progress');
      assert.equal(await counter.textContent(), '0 of 6 answered');
      await answer(page, 'right 1');
      await answer(page, 'right 3');
      assert.equal(await counter.textContent(), '2 of 6 answered');
      // At the foot of the page it is still in view, at the top, above the answers.
      await own(page, 'check').scrollIntoViewIfNeeded();
      const box = await counter.boundingBox();
      assert.ok(box.y >= 0 && box.y + box.height <= 500, JSON.stringify(box));
      await counter.click();
      const focused = () => page.evaluate(() => document.activeElement.closest('[data-orbelin-q]')?.getAttribute('data-orbelin-q'));
      assert.equal(await focused(), '2');
      // The question it leads to is not covered by the count.
      const question = await page.locator('[data-orbelin-q="2"]').boundingBox();
      const bar = await counter.boundingBox();
      assert.ok(question.y >= bar.y + bar.height, `${JSON.stringify(question)} under ${JSON.stringify(bar)}`);
      await answer(page, 'right 2');
      await counter.click();
      assert.equal(await focused(), '4');
      // Audited as opened: scrolled, the count stands over the answers passing under it.
      await page.evaluate(() => window.scrollTo(0, 0));
      await page.addScriptTag({ content: axeSource });
      assert.deepEqual(await audit(page), []);
      assert.deepEqual(errors, []);
      await close();
    });

    test('the count speaks the page\'s language', async () => {
      const pagePath = convertText('russian-count.txt', 'Столицы\r\n?Франция\r\n+Париж\r\nЛион\r\n\r\n?Италия\r\n+Рим\r\nМилан\r\n', modern);
      const { page, close } = await open(pagePath);
      assert.equal(await own(page, 'progress').textContent(), 'Отвечено 0 из 2');
      await close();
    });
  });
}

describe('html-validate with its recommended rules', { skip: !browserlessCases }, () => {
  test('the pictures page and a shuffled page have no error', async () => {
    for (const pagePath of [picturesPage(), shuffledPage()]) {
      const report = await validator.validateFile(pagePath);
      const errors = report.results.flatMap((r) => r.messages.map((m) => `${m.line}:${m.column} ${m.ruleId}: ${m.message}`));
      assert.deepEqual(errors, [], pagePath);
    }
  });
});
