// The modern page for screen readers, keyboards and touch screens, in Debian's Chromium and Firefox
// ESR: axe-core with every one of its rules in every state of a turn, the live region there before
// anything is announced, the locked ticks' contrast, and no hover look on a touch screen.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';

import { cleanScratch, convert, engines, repo } from './support.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const example = path.join(repo, 'examples', 'question-kinds.txt');

// WCAG's contrast ratio of two "rgb(r, g, b)" colours.
function contrast(a, b) {
  const luminance = (colour) => {
    const [r, g, bl] = colour.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((v) => {
      const c = v / 255;
      return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * bl;
  };
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
}

before(() => cleanScratch());

for (const engine of engines) {
  describe(`accessibility in ${engine.name}`, { skip: !fs.existsSync(engine.path) && `${engine.path} missing` }, () => {
    let browser;
    let pagePath;
    before(async () => {
      browser = await engine.launch();
      pagePath = convert(example, `access-${engine.name.replace(/\W/g, '')}.txt`, ['--page', 'modern']);
    });
    after(async () => {
      await browser?.close();
    });

    async function open(options = {}) {
      const context = await browser.newContext(options);
      context.setDefaultTimeout(15000);
      const page = await context.newPage();
      page.on('dialog', (dialog) => dialog.accept());
      await page.goto(pathToFileURL(pagePath).href);
      await page.addScriptTag({ content: axeSource });
      return { page, close: () => context.close() };
    }
    const own = (page, name) => page.locator(`[data-orbelin=${name}]`);
    const question = (page, n) => page.locator('[data-orbelin-q]').nth(n);
    // Every rule axe-core has, experimental and best practice included.
    const audit = (page) =>
      page.evaluate(async () => {
        const rules = window.axe.getRules().map((rule) => rule.ruleId);
        const result = await window.axe.run(document, { runOnly: { type: 'rule', values: rules } });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      });

    for (const scheme of ['light', 'dark']) {
      test(`axe with every rule finds nothing in any state of a turn (${scheme})`, async () => {
        const { page, close } = await open({ colorScheme: scheme });
        assert.deepEqual(await audit(page), [], 'blank');
        await question(page, 0).getByText('Москва', { exact: true }).click();
        assert.deepEqual(await audit(page), [], 'answering');
        await own(page, 'check').click();
        assert.deepEqual(await audit(page), [], 'unanswered questions pointed out');
        await own(page, 'check').click();
        assert.deepEqual(await audit(page), [], 'scored');
        await own(page, 'again').click();
        assert.deepEqual(await audit(page), [], 'trying again');
        await close();
      });
    }

    test('the live region is there before anything is announced, and announces the note and the score', async () => {
      const { page, close } = await open();
      const live = own(page, 'live');
      assert.equal(await live.getAttribute('role'), 'status');
      assert.equal(await live.textContent(), '');
      assert.notEqual(await live.evaluate((e) => getComputedStyle(e).display), 'none');
      await own(page, 'check').click();
      assert.match(await live.textContent(), /^Нет ответа на вопросы: 1, 2, 3, 4, 5, 6\./);
      await own(page, 'check').click();
      assert.equal(await live.textContent(), 'Результат: 0 из 6 (0 %), попытка 1');
      await close();
    });

    test('a locked tick keeps at least 3:1 against the page', async () => {
      for (const scheme of ['light', 'dark']) {
        const { page, close } = await open({ colorScheme: scheme });
        await question(page, 0).getByText('Москва', { exact: true }).click();
        await question(page, 1).getByRole('checkbox').nth(0).check();
        await own(page, 'check').click();
        await own(page, 'check').click();
        const colours = await page.evaluate(() => {
          const background = getComputedStyle(document.body).backgroundColor;
          return [...document.querySelectorAll('input:checked:disabled')].map((input) => [
            getComputedStyle(input).backgroundColor,
            background,
          ]);
        });
        assert.equal(colours.length, 2, scheme);
        for (const [tick, background] of colours) assert.ok(contrast(tick, background) >= 3, `${scheme}: ${tick} on ${background}`);
        await close();
      }
    });

    test('on a touch screen an answer row under the finger does not look chosen', { skip: engine.key !== 'chromium' && 'touch emulation is Chromium\'s' }, async () => {
      const { page, close } = await open({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 844 } });
      const row = question(page, 0).locator('label.a').nth(1);
      await row.hover();
      const look = await row.evaluate((r) => [getComputedStyle(r).backgroundColor, getComputedStyle(r).boxShadow]);
      assert.deepEqual(look, ['rgba(0, 0, 0, 0)', 'none']);
      await close();
    });
  });
}
