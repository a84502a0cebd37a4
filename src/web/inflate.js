// The page carries its WebAssembly gzip-compressed. orbelinInflate(bytes) gives it back, as a
// promise of the bytes: through the browser's DecompressionStream where there is one, else through
// the small inflater below (Safari before 16.4, Firefox before 113), written from the formats'
// definitions (RFC 1951, RFC 1952). It is slower than the browser's, but runs once per opening.
var orbelinInflate = (function () {
  'use strict';

  // Length codes 257..285 and distance codes 0..29: their base values and extra bits.
  var lengthBase = [3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31, 35, 43, 51, 59, 67, 83, 99, 115,
                    131, 163, 195, 227, 258];
  var lengthExtra = [0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0];
  var distanceBase = [1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193, 257, 385, 513, 769, 1025, 1537,
                      2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577];
  var distanceExtra = [0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12,
                       13, 13];
  // The order in which a dynamic block gives the code lengths of its code-length code.
  var lengthOrder = [16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15];

  function fail(what) {
    throw new Error('The page\'s module is damaged: ' + what);
  }

  // A canonical Huffman code from its symbols' code lengths: how many codes of each length, and
  // the symbols in code order.
  function huffman(lengths, from, n) {
    var count = new Uint16Array(16);
    var offset = new Uint16Array(16);
    var symbol = new Uint16Array(n);
    for (var i = 0; i < n; i++) count[lengths[from + i]]++;
    count[0] = 0;
    for (i = 1; i < 16; i++) offset[i] = offset[i - 1] + count[i - 1];
    for (i = 0; i < n; i++) if (lengths[from + i]) symbol[offset[lengths[from + i]]++] = i;
    return { count: count, symbol: symbol };
  }

  function fixedCodes() {
    var lengths = new Uint8Array(288 + 30);
    for (var i = 0; i < 288; i++) lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    for (i = 288; i < 318; i++) lengths[i] = 5;
    return { literal: huffman(lengths, 0, 288), distance: huffman(lengths, 288, 30) };
  }

  // Raw deflate data from input[at] on, into `size` bytes.
  function inflateRaw(input, at, size) {
    var out = new Uint8Array(size);
    var put = 0;
    var pos = at;
    var buffer = 0;
    var held = 0; // bits in `buffer`, always fewer than 8 between reads

    function bits(n) {
      while (held < n) {
        if (pos >= input.length) fail('it ends early');
        buffer |= input[pos++] << held;
        held += 8;
      }
      var value = buffer & ((1 << n) - 1);
      buffer >>>= n;
      held -= n;
      return value;
    }
    function decode(code) {
      var value = 0;
      var first = 0;
      var index = 0;
      for (var length = 1; length < 16; length++) {
        value |= bits(1);
        var count = code.count[length];
        if (value - count < first) return code.symbol[index + (value - first)];
        index += count;
        first = (first + count) << 1;
        value <<= 1;
      }
      return fail('a code is unknown');
    }
    function symbols(literal, distance) {
      for (;;) {
        var symbol = decode(literal);
        if (symbol < 256) {
          if (put >= size) fail('it is longer than said');
          out[put++] = symbol;
        } else if (symbol === 256) {
          return;
        } else {
          symbol -= 257;
          if (symbol >= 29) fail('a length is unknown');
          var length = lengthBase[symbol] + bits(lengthExtra[symbol]);
          var d = decode(distance);
          if (d >= 30) fail('a distance is unknown');
          var back = distanceBase[d] + bits(distanceExtra[d]);
          if (back > put || put + length > size) fail('a copy goes outside it');
          for (; length > 0; length--, put++) out[put] = out[put - back];
        }
      }
    }
    function dynamicBlock() {
      var literals = bits(5) + 257;
      var distances = bits(5) + 1;
      var lengthCodes = bits(4) + 4;
      var lengths = new Uint8Array(19);
      for (var i = 0; i < lengthCodes; i++) lengths[lengthOrder[i]] = bits(3);
      var lengthCode = huffman(lengths, 0, 19);
      lengths = new Uint8Array(literals + distances);
      for (i = 0; i < lengths.length;) {
        var symbol = decode(lengthCode);
        if (symbol < 16) {
          lengths[i++] = symbol;
          continue;
        }
        var value = 0;
        var repeat;
        if (symbol === 16) {
          if (i === 0) fail('a length repeats nothing');
          value = lengths[i - 1];
          repeat = 3 + bits(2);
        } else {
          repeat = symbol === 17 ? 3 + bits(3) : 11 + bits(7);
        }
        if (i + repeat > lengths.length) fail('lengths run over');
        while (repeat-- > 0) lengths[i++] = value;
      }
      symbols(huffman(lengths, 0, literals), huffman(lengths, literals, distances));
    }

    var fixed = null;
    var last;
    do {
      last = bits(1);
      var type = bits(2);
      if (type === 0) {
        buffer = 0; // a stored block starts on a byte
        held = 0;
        if (pos + 4 > input.length) fail('it ends early');
        var length = input[pos] | (input[pos + 1] << 8);
        pos += 4;
        if (pos + length > input.length || put + length > size) fail('a stored block runs over');
        out.set(input.subarray(pos, pos + length), put);
        put += length;
        pos += length;
      } else if (type === 1) {
        fixed = fixed || fixedCodes();
        symbols(fixed.literal, fixed.distance);
      } else if (type === 2) {
        dynamicBlock();
      } else {
        fail('a block is of no known type');
      }
    } while (!last);
    if (put !== size) fail('it is shorter than said');
    return out;
  }

  // A gzip member: its header skipped, its data inflated to the size its trailer gives.
  function gunzip(input) {
    if (input.length < 18 || input[0] !== 0x1f || input[1] !== 0x8b || input[2] !== 8) fail('it is not gzip');
    var flags = input[3];
    var at = 10;
    if (flags & 4) at += 2 + (input[at] | (input[at + 1] << 8));
    if (flags & 8) while (input[at++] !== 0 && at < input.length);
    if (flags & 16) while (input[at++] !== 0 && at < input.length);
    if (flags & 2) at += 2;
    var end = input.length;
    var size = (input[end - 4] | (input[end - 3] << 8) | (input[end - 2] << 16) | (input[end - 1] << 24)) >>> 0;
    return inflateRaw(input, at, size);
  }

  function inflate(bytes) {
    if (typeof DecompressionStream === 'function') {
      var stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
      return new Response(stream).arrayBuffer().then(function (buffer) { return new Uint8Array(buffer); });
    }
    return Promise.resolve(bytes).then(gunzip);
  }
  inflate.gunzip = gunzip; // for the tests, which compare it with zlib
  return inflate;
})();
