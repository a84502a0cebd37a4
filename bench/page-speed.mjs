#!/usr/bin/env node
// How fast a pupil's page starts and shows its score, the modern page against the classic one: a
// generated test of 200 questions of four answers converted to both, each opened from disk in
// Debian's Chromium at a phone's size with the CPU slowed 4 times (DevTools' throttling), RUNS times.
// "Ready" is from the navigation's start until the page's script has run (the modern page shows its
// buttons, the classic page's load event); "score" from the press of the score button, scrolled to
// as a pupil's finger finds it, until the score is on the screen (the next frame after it is set).
// Prints the medians and their ratio.
// "Keystroke", on a modern page of 200 questions of which every fourth takes a typed answer, is from
// a key's press in the field of question 100 until the next frame after the page has taken it: the
// median over ten keys, beside the same in a page of that one question (a frame and the browser's
// own work on the key, which no page's script can go below). Then the same in Firefox ESR (playwright-core's "moz-firefox" channel, when
// it is installed), whose CPU cannot be slowed from outside: its figures are the machine's own speed.
//   bench/page-speed.mjs BUILD_DIR [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'browser', 'package.json'));
const { chromium, firefox } = require('playwright-core');

const build = process.argv[2] ?? path.join(here, '..', 'build-tests');
const runs = Number(process.argv[3] ?? 7);
const converter = path.join(build, 'src', 'app', 'orbelin-convert');
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-page-speed-'));

const lines = ['Скорость'];
for (let q = 1; q <= 200; q++) {
  lines.push(`?Вопрос ${q}: какой ответ верный?`, `Ответ ${q}.1`, `+Ответ ${q}.2`, `Ответ ${q}.3`, `Ответ ${q}.4`, '');
}
lines.push('=0-100: повторите', '=101-200: хорошо');
const typing = ['Скорость'];
for (let q = 1; q <= 200; q++) {
  if (q % 4 === 0) typing.push(`?Вопрос ${q}: напишите ответ`, `+Ответ ${q}`, '');
  else typing.push(`?Вопрос ${q}: какой ответ верный?`, `Ответ ${q}.1`, `+Ответ ${q}.2`, `Ответ ${q}.3`, `Ответ ${q}.4`, '');
}
typing.push('=0-100: повторите', '=101-200: хорошо');
const texts = { classic: lines, modern: lines, typing, alone: ['Скорость', '?Вопрос 100: напишите ответ', '+Ответ 100', ''] };
for (const name of Object.keys(texts)) {
  fs.writeFileSync(path.join(folder, `${name}.txt`), texts[name].join('\r\n') + '\r\n');
  const args = name === 'classic' ? [] : ['--page', 'modern'];
  const run = spawnSync(converter, [...args, path.join(folder, `${name}.txt`)], { encoding: 'utf8' });
  if (run.status !== 0) throw new Error(run.stderr);
}

const firefoxPath = process.env.ORBELIN_FIREFOX ?? '/usr/bin/firefox-esr';
const engines = [
  {
    name: 'Chromium',
    throttled: true,
    launch: () => chromium.launch({ executablePath: process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] }),
  },
  ...(fs.existsSync(firefoxPath)
    ? [{ name: 'Firefox ESR', throttled: false, launch: () => firefox.launch({ channel: 'moz-firefox', executablePath: firefoxPath, headless: true }) }]
    : []),
];
let browser;
let engine;

// A phone-sized page, its CPU slowed 4 times where the browser allows it.
async function phonePage() {
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
  const page = await context.newPage();
  if (engine.throttled) {
    const session = await context.newCDPSession(page);
    await session.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  }
  return { context, page };
}

// The score button pressed where a pupil presses it: scrolled to, on the screen, a frame drawn.
async function pressInView(page, selector) {
  await page.evaluate((s) => new Promise((resolve) => {
    document.querySelector(s).scrollIntoView({ block: 'center' });
    requestAnimationFrame(() => setTimeout(resolve));
  }), selector);
  return page.evaluate((s) => new Promise((resolve) => {
    const start = performance.now();
    document.querySelector(s).click();
    requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - start)));
  }), selector);
}

async function measure(name) {
  const { context, page } = await phonePage();
  page.on('dialog', (dialog) => dialog.accept());
  const url = pathToFileURL(path.join(folder, `${name}.htm`)).href;
  await page.goto(url, { waitUntil: 'load' });
  let ready;
  let score;
  if (name === 'modern') {
    await page.waitForSelector('[data-orbelin=actions]:not([hidden])', { state: 'attached' });
    ready = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    for (let q = 0; q < 200; q++) {
      await page.evaluate((n) => { document.querySelectorAll('[data-orbelin-q]')[n].querySelectorAll('input')[1].checked = true; }, q);
    }
    score = await pressInView(page, '[data-orbelin=check]');
  } else {
    ready = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventEnd);
    await page.evaluate(() => { for (const form of document.forms) for (const input of form.elements) if (input.type === 'radio' && input.value === '2') input.checked = true; });
    score = await pressInView(page, 'input[name=check]');
  }
  await context.close();
  return { ready, score };
}

async function keystrokes(name) {
  const { context, page } = await phonePage();
  await page.goto(pathToFileURL(path.join(folder, `${name}.htm`)).href, { waitUntil: 'load' });
  await page.waitForSelector('[data-orbelin=actions]:not([hidden])', { state: 'attached' });
  const field = page.locator(`[data-orbelin-q="${name === 'typing' ? 100 : 1}"] input[type=text]`);
  await field.focus();
  // Listened to after the page's own listeners: the frame after the key includes the page's work.
  await field.evaluate((input) => {
    window.keyTimes = [];
    input.addEventListener('keydown', () => {
      const start = performance.now();
      requestAnimationFrame(() => setTimeout(() => window.keyTimes.push(performance.now() - start)));
    });
  });
  const keys = 'answer 100';
  for (let i = 0; i < keys.length; i++) {
    await page.keyboard.press(keys[i] === ' ' ? 'Space' : keys[i]);
    await page.waitForFunction((n) => window.keyTimes.length === n, i + 1);
  }
  const times = await page.evaluate(() => window.keyTimes);
  await context.close();
  return times;
}

const median = (values) => values.slice().sort((a, b) => a - b)[Math.floor(values.length / 2)];
for (engine of engines) {
  browser = await engine.launch();
  const figures = { classic: { ready: [], score: [] }, modern: { ready: [], score: [] } };
  for (let i = 0; i < runs; i++) {
    for (const name of ['classic', 'modern']) {
      const { ready, score } = await measure(name);
      figures[name].ready.push(ready);
      figures[name].score.push(score);
    }
  }
  const keyTimes = [];
  const aloneTimes = [];
  for (let i = 0; i < runs; i++) {
    keyTimes.push(median(await keystrokes('typing')));
    aloneTimes.push(median(await keystrokes('alone')));
  }
  await browser.close();
  const c = { ready: median(figures.classic.ready), score: median(figures.classic.score) };
  const m = { ready: median(figures.modern.ready), score: median(figures.modern.score) };
  console.log(`${engine.name}, 200 questions, ${engine.throttled ? 'CPU x4' : 'CPU as it is'}, median of ${runs}:`);
  console.log(`  ready: classic ${c.ready.toFixed(0)} ms, modern ${m.ready.toFixed(0)} ms (${(m.ready / c.ready).toFixed(2)} x, target 1.2 x)`);
  console.log(`  score: classic ${c.score.toFixed(0)} ms, modern ${m.score.toFixed(0)} ms (${(m.score / c.score).toFixed(2)} x, target 1.2 x)`);
  console.log(`  keystroke: in one of 200 questions ${median(keyTimes).toFixed(1)} ms, in a page of that question alone ${median(aloneTimes).toFixed(1)} ms`);
}
fs.rmSync(folder, { recursive: true, force: true });
