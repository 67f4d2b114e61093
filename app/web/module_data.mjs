// Takes a WebAssembly module's data (its strings and tables: the active data segments) out of
// it, for the page to bring instead. On a slow line the page arrives while the module's request
// is still on its way, so bytes moved from the module to the page are bytes the first frame no
// longer waits for. The page puts them into memory before anything in the module runs
// (backends/web/page.js). Only what emscripten writes is taken: active segments of memory 0 at
// constant offsets, and no data count section (which bulk-memory code would refer to).

// A module's sections, each as [id, start, end, body]: where in `bytes` the section starts and
// ends, and where its contents start.
function sections(bytes) {
  if (bytes.length < 8 || bytes.readUInt32LE(0) !== 0x6d736100 || bytes.readUInt32LE(4) !== 1) {
    throw new Error('not a WebAssembly module (version 1)');
  }
  const out = [];
  let at = 8;
  while (at < bytes.length) {
    const start = at;
    const id = bytes[at++];
    const [size, next] = uleb(bytes, at);
    at = next + size;
    if (at > bytes.length) throw new Error(`section ${id} runs past the end of the module`);
    out.push([id, start, at, next]);
  }
  return out;
}

function uleb(bytes, at) {
  let value = 0;
  let shift = 0;
  for (;;) {
    if (at >= bytes.length || shift > 28) throw new Error('a bad number in the module');
    const b = bytes[at++];
    value += (b & 0x7f) * 2 ** shift;
    shift += 7;
    if (!(b & 0x80)) return [value, at];
  }
}

function sleb32(bytes, at) {
  let value = 0;
  let shift = 0;
  let b;
  do {
    if (at >= bytes.length || shift > 28) throw new Error('a bad number in the module');
    b = bytes[at++];
    value |= (b & 0x7f) << shift;
    shift += 7;
  } while (b & 0x80);
  if (shift < 32 && (b & 0x40)) value |= -1 << shift;
  return [value, at];
}

const DATA = 11;
const DATA_COUNT = 12;

// { module, data }: the module without its data section, and the data as one run of bytes
// (`at`: where in memory it starts; the gaps between segments are zeros, as memory starts), or
// null when the module has none.
export function takeData(bytes) {
  const all = sections(bytes);
  if (all.some(([id]) => id === DATA_COUNT)) {
    throw new Error('the module has a data count section (bulk memory); its data cannot move to the page');
  }
  const data = all.find(([id]) => id === DATA);
  if (!data) return { module: bytes, data: null };
  const segments = [];
  let [count, at] = uleb(bytes, data[3]);
  for (; count > 0; count--) {
    let kind;
    [kind, at] = uleb(bytes, at);
    if (kind !== 0) throw new Error(`a data segment of kind ${kind} (passive, or of another memory) cannot move to the page`);
    if (bytes[at++] !== 0x41) throw new Error('a data segment whose offset is not a constant cannot move to the page');
    let offset;
    [offset, at] = sleb32(bytes, at);
    if (bytes[at++] !== 0x0b) throw new Error('a data segment whose offset is not a constant cannot move to the page');
    if (offset < 0) throw new Error(`a data segment at offset ${offset}`);
    let length;
    [length, at] = uleb(bytes, at);
    if (at + length > data[2]) throw new Error('a data segment runs past its section');
    segments.push([offset, bytes.subarray(at, at + length)]);
    at += length;
  }
  if (at !== data[2]) throw new Error('the data section has bytes after its segments');
  const module = Buffer.concat([bytes.subarray(0, data[1]), bytes.subarray(data[2])]);
  if (!segments.length) return { module, data: null };
  const from = Math.min(...segments.map(([o]) => o));
  const to = Math.max(...segments.map(([o, s]) => o + s.length));
  const run = Buffer.alloc(to - from);
  for (const [offset, segment] of segments) segment.copy(run, offset - from);
  return { module, data: { at: from, bytes: run } };
}

// The data as a script expression, { at, bytes } with the bytes as a string of character codes
// 0-255: text stays text, which the page's compression takes as well as the module's did. Safe
// inside a <script> element (no "<" at all).
export function dataLiteral(data) {
  if (!data) return 'null';
  let text = '';
  for (let i = 0; i < data.bytes.length; i++) {
    const c = data.bytes[i];
    if (c === 0x5c) text += '\\\\';
    else if (c === 0x22) text += '\\"';
    else if (c === 0x0a) text += '\\n';
    // "\0" only where no digit follows: "\01" would be an octal escape.
    else if (c === 0 && !(data.bytes[i + 1] >= 0x30 && data.bytes[i + 1] <= 0x39)) text += '\\0';
    else if (c >= 0x20 && c < 0x7f && c !== 0x3c) text += String.fromCharCode(c);
    else text += '\\x' + c.toString(16).padStart(2, '0');
  }
  return `{"at": ${data.at}, "bytes": "${text}"}`;
}
