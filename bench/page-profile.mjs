#!/usr/bin/env node
// Where a modern page's time goes, by Chromium's own profiler: opens PAGE (a modern page written by
// orbelin-convert) at a phone's size with the CPU slowed 4 times, and over one moment (its start, the
// press of the score button with every question answered, or ten keys typed into question 100's
// field) prints the browser's own totals (script, style, layout; CDP Performance.getMetrics) and the
// script's functions by their own time (CDP Profiler), and leaves the profile as PAGE.MOMENT.cpuprofile
// for Chromium's DevTools (Performance, "Load profile").
//   bench/page-profile.mjs PAGE.htm [start|score|key]
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.join(here, '..', 'tests', 'browser', 'package.json'));
const { chromium } = require('playwright-core');

const [file, moment = 'start'] = process.argv.slice(2);
if (!file || !['start', 'score', 'key'].includes(moment)) {
  console.error('usage: bench/page-profile.mjs PAGE.htm [start|score|key]');
  process.exit(2);
}
const browser = await chromium.launch({
  executablePath: process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu'],
});
const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 2 });
const page = await context.newPage();
const cdp = await context.newCDPSession(page);
await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
await cdp.send('Performance.enable');
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', { interval: 100 });
const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
const nextFrame = () => page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve))));

let before = {};
if (moment === 'start') await cdp.send('Profiler.start');
await page.goto(pathToFileURL(path.resolve(file)).href, { waitUntil: 'load' });
if (moment === 'score') {
  await page.evaluate(() => {
    for (const q of document.querySelectorAll('[data-orbelin-q]')) q.querySelectorAll('input')[1]?.click();
    document.querySelector('[data-orbelin=check]').scrollIntoView({ block: 'center' });
  });
  await nextFrame();
  before = await metrics();
  await cdp.send('Profiler.start');
  await page.evaluate(() => document.querySelector('[data-orbelin=check]').click());
  await nextFrame();
}
if (moment === 'key') {
  await page.locator('[data-orbelin-q="100"] input[type=text]').focus();
  await nextFrame();
  before = await metrics();
  await cdp.send('Profiler.start');
  for (const key of 'answer 100') {
    await page.keyboard.press(key === ' ' ? 'Space' : key);
    await nextFrame();
  }
}
const after = await metrics();
const { profile } = await cdp.send('Profiler.stop');
await browser.close();

for (const name of ['TaskDuration', 'ScriptDuration', 'RecalcStyleDuration', 'LayoutDuration']) {
  console.log(`${name.replace('Duration', '')}: ${((after[name] - (before[name] ?? 0)) * 1000).toFixed(1)} ms`);
}
console.log(`style recalculations ${after.RecalcStyleCount - (before.RecalcStyleCount ?? 0)}, layouts ${after.LayoutCount - (before.LayoutCount ?? 0)}`);
const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
const own = new Map();
profile.samples.forEach((id, i) => {
  const { functionName, lineNumber } = nodes.get(id).callFrame;
  const name = `${functionName || '(anonymous)'} (line ${lineNumber + 1})`;
  own.set(name, (own.get(name) ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000);
});
console.log('own time:');
for (const [name, ms] of [...own].sort((a, b) => b[1] - a[1]).slice(0, 15)) console.log(`  ${ms.toFixed(1)} ms ${name}`);
const saved = `${file}.${moment}.cpuprofile`;
fs.writeFileSync(saved, JSON.stringify(profile));
console.log(`profile: ${saved}`);
