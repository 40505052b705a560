// The core's bindings: the entry points of src/web/page_exports.cpp and the
// texts across the boundary. The page's scripts run after emscripten's own,
// in the same scope, so the entry points are the functions named _vintrel_*;
// the build joins them in the order src/web/CMakeLists.txt lists them.
'use strict';

const KIND_COLUMN = 0;
const PARMS_COLUMN = 3;

function $(id) { return document.getElementById(id); }

// ---- Texts across the boundary: cells are one byte a character (Latin-1),
// file names UTF-8.

function decodeLatin1(pointer, size) {
  return latin1Text(HEAPU8.subarray(pointer, pointer + size));
}

function latin1Text(bytes) {
  let text = '';
  const chunk = 8192;
  for (let at = 0; at < bytes.length; at += chunk)
    text += String.fromCharCode.apply(null, bytes.subarray(at, at + chunk));
  return text;
}

function encodeLatin1(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i)
    bytes[i] = text.charCodeAt(i);
  return bytes;
}

function hasSingleByteForm(text) {
  return !/[^\u0000-\u00ff]/.test(text);
}

// Runs `call` with a size_t slot for the answer's length; decodes the answer.
function answerText(call, decode) {
  const slot = _malloc(4);
  try {
    const pointer = call(slot);
    const size = HEAPU32[slot >> 2];
    return decode === 'utf8' ? new TextDecoder().decode(HEAPU8.subarray(pointer, pointer + size))
                            : decodeLatin1(pointer, size);
  } finally {
    _free(slot);
  }
}

// Copies bytes into the module's memory for the length of `use`.
function withBytes(bytes, use) {
  const pointer = _malloc(Math.max(bytes.length, 1));
  HEAPU8.set(bytes, pointer);
  try {
    return use(pointer, bytes.length);
  } finally {
    _free(pointer);
  }
}

function withUtf8(text, use) {
  return withBytes(new TextEncoder().encode(text + '\0'), use);
}

const core = {
  rows: () => _vintrel_rows(),
  cell: (col, row) => answerText(slot => _vintrel_cell(col, row, slot)),
  setCell: (col, row, text) => withBytes(encodeLatin1(text), (p, n) => _vintrel_set_cell(col, row, p, n)),
  setKind: (row, kind) => withBytes(encodeLatin1(kind), (p, n) => _vintrel_set_kind(row, p, n)),
  caption: () => answerText(slot => _vintrel_caption(slot), 'utf8'),
  // Each machine's export of a row's name, with both machines open; else ''.
  machineExports: row => answerText(slot => _vintrel_machine_exports(row, slot)),
  unitName: () => answerText(slot => _vintrel_unit_name(slot), 'utf8'),
  // The unit's bytes, copied out of the module's memory.
  unit() {
    const slot = _malloc(4);
    try {
      const pointer = _vintrel_unit(slot);
      return HEAPU8.slice(pointer, pointer + HEAPU32[slot >> 2]);
    } finally {
      _free(slot);
    }
  },
  // A column's texts of rows 1 on, in one call across the boundary.
  column(col) {
    const slot = _malloc(8);
    try {
      const pointer = _vintrel_column(col, slot, slot + 4);
      const text = decodeLatin1(pointer, HEAPU32[slot >> 2]);
      const ends = HEAPU32[(slot + 4) >> 2] >> 2;
      const texts = new Array(_vintrel_rows());
      let start = 0;
      for (let i = 0; i < texts.length; ++i) {
        const end = HEAPU32[ends + i];
        texts[i] = text.slice(start, end);
        start = end;
      }
      return texts;
    } finally {
      _free(slot);
    }
  },
  failure: () => answerText(slot => _vintrel_failure(slot)),
  notices() {
    const texts = [];
    for (let i = 0; i < _vintrel_notice_count(); ++i)
      texts.push(answerText(slot => _vintrel_notice(i, slot)));
    return texts;
  },
  // Each command returns true, or throws the core's message.
  check(ok) {
    if (!ok)
      throw new Error(core.failure());
    return true;
  },
  open: (name, bytes) => withUtf8(name, n => withBytes(bytes, (p, size) => core.check(_vintrel_open(n, p, size)))),
  openOther: (name, bytes) =>
    withUtf8(name, n => withBytes(bytes, (p, size) => core.check(_vintrel_open_other(n, p, size)))),
  read: (name, bytes) => withUtf8(name, n => withBytes(bytes, (p, size) => core.check(_vintrel_read(n, p, size)))),
  // The first row from `from` on, going round, whose name holds the text; 0 for none.
  findName: (text, from, forward) =>
    withBytes(encodeLatin1(text), (p, n) => Math.max(0, _vintrel_find_name(p, n, from, forward ? 1 : 0))),
  // The files a binding file names go in first, then the file itself.
  openBinding(file, named) {
    // Not destructured: emscripten's JS optimizer drops a pattern in a for-of.
    for (const given of named)
      withUtf8(given.name, n => withBytes(given.bytes, (p, size) => _vintrel_binding_file(n, p, size)));
    return withUtf8(file.name, n => withBytes(file.bytes, (p, size) => core.check(_vintrel_open_binding(n, p, size))));
  },
  // The opened binding file's options, or null without one.
  bindingOptions() {
    const bits = _vintrel_binding_options();
    return bits < 0 ? null : { external: !!(bits & 1), index: !!(bits & 2), stdcall: !!(bits & 4), fpc: !!(bits & 8) };
  },
  bindingText(name, options) {
    withUtf8(name, n => core.check(_vintrel_save_binding(n, options.external, options.index, options.stdcall,
                                                         options.fpc)));
    return answerText(slot => _vintrel_binding_text(slot), 'utf8');
  },
  build: options => core.check(_vintrel_build(options.external, options.index, options.stdcall, options.fpc)),
};
