// The browser page's own inflater (src/web/inflate.js), for browsers without DecompressionStream:
// what zlib's gzip writes, every kind of block, must come back byte for byte, and a damaged module
// must fail rather than give other bytes. Node alone, no browser.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import vm from 'node:vm';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const context = vm.createContext({ Uint8Array, Uint16Array, Error, Promise });
vm.runInContext(fs.readFileSync(path.join(root, 'src', 'web', 'inflate.js'), 'utf8') + '\nthis.inflate = orbelinInflate;', context);
const gunzip = (bytes) => Buffer.from(context.inflate.gunzip(new Uint8Array(bytes)));

// The same bytes at every run: text-like runs, repeats near and far, and noise.
function sample(size) {
  let seed = 37;
  const bytes = Buffer.alloc(size);
  const words = ['orbelin', '?Question', '+Answer', '\r\n', '<img src="a.png">', '\0\0\0\0'];
  for (let at = 0; at < size;) {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    const pick = seed % 10;
    if (pick < 6) at += bytes.write(words[pick], at, 'latin1');
    else if (pick < 8 && at > 40000) at += bytes.copy(bytes, at, at - 33000 + (seed % 700), at - 32000 + (seed % 700));
    else bytes[at++] = seed >> 16;
  }
  return bytes;
}

test('what zlib deflates comes back whole: stored, fixed and dynamic blocks, empty and long input', () => {
  const data = sample(300000);
  const cases = [
    ['empty', Buffer.alloc(0), {}],
    ['one byte', Buffer.from('x'), {}],
    ['stored blocks', data, { level: 0 }],
    ['fixed codes', data, { strategy: zlib.constants.Z_FIXED }],
    ['dynamic codes, as the page is built', data, { level: 9, memLevel: 9 }],
    ['long runs', Buffer.alloc(100000, 'ab'), { level: 9 }],
    ['noise', Buffer.from(Array.from({ length: 5000 }, (_, i) => (i * 7919) % 251)), { level: 6 }],
  ];
  for (const [what, bytes, options] of cases) {
    assert.ok(gunzip(zlib.gzipSync(bytes, options)).equals(bytes), what);
  }
});

test('a damaged module fails instead of giving other bytes', () => {
  const packed = zlib.gzipSync(sample(20000), { level: 9 });
  const cut = packed.subarray(0, packed.length - 100);
  const longer = Buffer.from(packed);
  longer.writeUInt32LE(20001, longer.length - 4); // the trailer says a size the data does not have
  const flipped = Buffer.from(packed);
  flipped[10] |= 0x06; // the first block's type: 3, which none has
  for (const [what, bytes] of [['not gzip', Buffer.from('plain text, not gzip at all')], ['cut short', cut],
                               ['wrong size', longer], ['unknown block', flipped]]) {
    assert.throws(() => gunzip(bytes), /module is damaged/, what);
  }
});
