// Times orbelin.html in Debian's Chromium and prints the figures beside their targets:
//   - the page's size, against its budget (the one figure that fails the run: exit status 1);
//   - the first conversion after opening, with the CPU slowed down 4 times (target: 1 s);
//   - a 1 MiB question file checked and converted in the page, against orbelin-convert doing the
//     same (--check, then the page) on the same bytes (target: within 3 times the converter's).
//
//   node bench/web-bench.mjs [WEB_BUILD [CONVERTER [RUNS]]]
// defaults: build-web, build-tests/src/app/orbelin-convert, 5 runs (best of them is compared).
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(path.join(repo, 'tests', 'browser', 'package.json'));
const { chromium } = require('playwright-core');

const webBuild = path.resolve(process.argv[2] ?? path.join(repo, 'build-web'));
const converter = path.resolve(process.argv[3] ?? path.join(repo, 'build-tests', 'src', 'app', 'orbelin-convert'));
const runs = Number(process.argv[4] ?? 5);
const page = path.join(webBuild, 'orbelin.html');
// The page's budget: the module (about 780 KiB of WebAssembly, carried gzip-compressed in about 290 KiB,
// a third more as base64), its loader and the shell; about half of it is used.
const budget = 1024 * 1024;

const size = fs.statSync(page).size;
console.log(`orbelin.html: ${size} bytes (${(size / 1024).toFixed(0)} KiB), budget ${budget / 1024} KiB`);

// A 1 MiB question file: questions of four answers, one right, a block each.
const lines = ['Bench'];
for (let q = 1; lines.join('\r\n').length < 1024 * 1024; q++) {
  lines.push(`?Question ${q}`, 'Answer one', '+Answer two', 'Answer three', 'Answer four', '');
}
const bytes = Buffer.from(lines.join('\r\n') + '\r\n');
const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'orbelin-web-bench-'));
const file = path.join(dir, 'bench.txt');
fs.writeFileSync(file, bytes);

const seconds = (start) => Number(process.hrtime.bigint() - start) / 1e9;
const native = [];
for (let i = 0; i < runs; i++) {
  const start = process.hrtime.bigint();
  spawnSync(converter, ['--check', file], { stdio: 'ignore' });
  spawnSync(converter, [file], { stdio: 'ignore' });
  native.push(seconds(start));
}

const browser = await chromium.launch({ executablePath: process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium', args: ['--no-sandbox'] });
const first = [];
const web = [];
for (let i = 0; i < runs; i++) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  const cdp = await context.newCDPSession(tab);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  await tab.goto(pathToFileURL(page).href);
  await tab.waitForFunction(() => document.body.dataset.firstReadyMs);
  first.push(Number(await tab.evaluate(() => document.body.dataset.firstReadyMs)) / 1000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await tab.setInputFiles('#openInput', { name: 'bench.txt', mimeType: 'text/plain', buffer: bytes });
  await tab.waitForFunction(() => Number(document.body.dataset.loads || 0) >= 1);
  // The preview's own conversion of the new text first, so that the button does only its own work.
  await tab.waitForFunction(() => Number(document.body.dataset.updates) >= 2 && document.body.dataset.state === 'ready');
  // The page button's own work, timed inside the page: the check and the page, as natively.
  web.push(await tab.evaluate(() => {
    const start = performance.now();
    document.querySelector('[data-output=page]').click();
    return (performance.now() - start) / 1000;
  }));
  await context.close();
}
await browser.close();
fs.rmSync(dir, { recursive: true, force: true });

const best = (list) => Math.min(...list);
const range = (list) => `${best(list).toFixed(3)} to ${Math.max(...list).toFixed(3)} s`;
console.log(`first conversion after opening, CPU slowed 4x: best ${best(first).toFixed(3)} s (${range(first)}), target 1 s`);
console.log(`1 MiB question file, check and page: orbelin-convert best ${best(native).toFixed(3)} s (${range(native)})`);
console.log(`                                     orbelin.html best ${best(web).toFixed(3)} s (${range(web)}), ` +
            `${(best(web) / best(native)).toFixed(2)} x the converter's, target 3 x`);
if (size > budget) {
  console.log(`orbelin.html is over its budget by ${size - budget} bytes`);
  process.exit(1);
}
