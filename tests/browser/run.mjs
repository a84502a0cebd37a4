// Runs the browser cases with node's test runner, or skips them (exit 77) when Chromium or the
// npm packages are not installed: scripts/install-deps --test installs both. Debian's Firefox ESR
// is optional: the modern page's cases run in it too when it is there.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const chromium = process.env.ORBELIN_CHROMIUM ?? '/usr/bin/chromium';
const missing = [
  [chromium, 'Chromium'],
  [path.join(here, 'node_modules', 'playwright-core'), 'tests/browser/node_modules'],
].filter(([file]) => !fs.existsSync(file));

if (missing.length > 0) {
  for (const [file, what] of missing) {
    console.log(`browser tests skipped: ${what} missing (${file}); run scripts/install-deps --test`);
  }
  process.exit(77);
}

// The files named on the command line (every file when none is named), one after the other, each in
// a runner of its own. CTest runs each file as a test of its own with a scratch folder of its own,
// so they run beside each other and beside the other suites.
const everyFile = ['pages.test.mjs', 'modern.test.mjs', 'kinds.test.mjs', 'explanations.test.mjs', 'pictures-order.test.mjs', 'access.test.mjs', 'results.test.mjs', 'differential.test.mjs', 'web.test.mjs'];
const files = process.argv.length > 2 ? process.argv.slice(2) : everyFile;
let status = 0;
for (const name of files) {
  const run = spawnSync(process.execPath, ['--test', '--test-reporter=tap', path.join(here, name)], {
    cwd: here,
    stdio: 'inherit',
  });
  status = status || (run.status ?? 1);
}
process.exit(status);
