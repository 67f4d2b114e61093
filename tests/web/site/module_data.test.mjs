// The module's data taken out for the page to bring (app/web/module_data.mjs): on small modules
// written out here, what is taken, what is left a valid module, the page's literal giving back
// every byte, and the modules it refuses. Run by scripts/test-web.sh (node --test, no packages).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { dataLiteral, takeData } from '../../../app/web/module_data.mjs';

const HEADER = [0x00, 0x61, 0x73, 0x6d, 0x01, 0x00, 0x00, 0x00];
const MEMORY = [0x05, 0x03, 0x01, 0x00, 0x01];  // one memory of one page
const section = (id, body) => [id, body.length, ...body];  // bodies under 128 bytes
const active = (offset, bytes) => [0x00, 0x41, offset, 0x0b, bytes.length, ...bytes];  // offsets under 64
const custom = section(0, [5, ...Buffer.from('build'), 0x78]);

test('the data segments come out as one run from the lowest, and the rest is a valid module', () => {
  const tricky = [0x00, 0x31, 0x3c, 0x22, 0x5c, 0x0a, 0x0d, 0x00, 0x7f, 0xff];
  const module = Buffer.from([...HEADER, ...MEMORY,
    ...section(11, [2, ...active(20, tricky), ...active(16, [0x61, 0x62])]), ...custom]);
  const { module: left, data } = takeData(module);
  assert.deepEqual([...left], [...HEADER, ...MEMORY, ...custom]);
  assert.ok(WebAssembly.validate(left));
  assert.equal(data.at, 16);
  assert.deepEqual([...data.bytes], [0x61, 0x62, 0, 0, ...tricky]);
});

test('the literal gives back every byte value and has no "<" to end its script', () => {
  const every = Buffer.from([...Array(256).keys(), 0, 0x30, 0, 0x39, 0]);
  const literal = dataLiteral({ at: 1024, bytes: every });
  assert.ok(!literal.includes('<'));
  const back = Function(`'use strict'; return ${literal};`)();
  assert.equal(back.at, 1024);
  assert.deepEqual([...back.bytes].map((c) => c.charCodeAt(0)), [...every]);
  assert.equal(dataLiteral(null), 'null');
});

test('a module without data is left as it is', () => {
  const module = Buffer.from([...HEADER, ...MEMORY, ...custom]);
  const { module: left, data } = takeData(module);
  assert.equal(left, module);
  assert.equal(data, null);
});

test('what it cannot move is refused with the reason', () => {
  const cases = [
    // module, message
    [[1, 2, 3], /not a WebAssembly module/],
    [[...HEADER, ...MEMORY, ...section(12, [1]), ...section(11, [1, ...active(0, [1])])], /data count section/],
    [[...HEADER, ...MEMORY, ...section(11, [1, 0x01, 1, 0x61])], /kind 1/],
    [[...HEADER, ...MEMORY, ...section(11, [1, 0x00, 0x23, 0x00, 0x0b, 1, 0x61])], /offset is not a constant/],
    [[...HEADER, ...MEMORY, ...section(11, [1, ...active(0, [1, 2, 3])]).slice(0, -2)], /past the end/],
  ];
  for (const [bytes, message] of cases) assert.throws(() => takeData(Buffer.from(bytes)), message);
});
