// The unit pane. A unit is edited in a text area, as in the window, up to
// LONG_UNIT_LINES lines; a longer one (a loader unit of 65,535 routines has
// 720,000 lines) would take a text area many seconds to lay out, so it is
// shown read-only, drawn like the table: only the lines in view, each
// decoded when it comes into view. Save writes the unit's bytes as Build made
// them while the pane is not edited: a text area shows every CR LF, lone CR
// and lone LF as one line break.
const LONG_UNIT_LINES = 20000;
const LINE_HEIGHT = 16;
const CR = 13;
const LF = 10;

const pane = {
  built: new Uint8Array(0),
  edited: false,
  lineStarts: [0],

  show(unit) {
    this.built = unit;
    this.lineStarts = [0];
    let longest = 0;
    for (let at = unit.indexOf(CR); at >= 0; at = unit.indexOf(CR, at + 1)) {
      if (unit[at + 1] === LF) {
        longest = Math.max(longest, at - this.lineStarts[this.lineStarts.length - 1]);
        this.lineStarts.push(at + 2);
      }
    }
    const long = this.lineStarts.length >= LONG_UNIT_LINES;
    const typed = this.edited && !long && !$('source').hidden && $('source').offsetParent !== null;
    $('source').hidden = long;
    $('source-view').hidden = !long;
    if (typed)
      this.replaceTyped(latin1Text(unit));
    else
      $('source').value = long ? '' : latin1Text(unit);
    this.edited = false;
    $('source').scrollTop = 0;
    if (long) {
      $('source-lines').style.height = this.lineStarts.length * LINE_HEIGHT + 'px';
      $('source-lines').style.width = longest + 2 + 'ch';
      $('source-view').scrollTop = 0;
      this.draw();
    }
  },

  // Text the user typed goes as one step of the text area's own undo, which
  // Ctrl+Z in the pane brings back.
  replaceTyped(text) {
    const source = $('source');
    source.focus({ preventScroll: true });
    source.select();
    if (!document.execCommand('insertText', false, text))
      source.value = text;
    source.setSelectionRange(0, 0);
  },

  // The lines in view, with a few beyond.
  draw() {
    const view = $('source-view');
    const first = Math.min(this.lineStarts.length - 1, Math.max(0, Math.floor(view.scrollTop / LINE_HEIGHT) - EXTRA_ROWS));
    const last = Math.min(this.lineStarts.length, Math.ceil((view.scrollTop + view.clientHeight) / LINE_HEIGHT) + EXTRA_ROWS);
    const end = last < this.lineStarts.length ? this.lineStarts[last] : this.built.length;
    const text = $('source-text');
    text.style.top = first * LINE_HEIGHT + 'px';
    text.textContent = latin1Text(this.built.subarray(this.lineStarts[first], end)).replace(/\r\n/g, '\n');
  },

  bytes() {
    return this.edited ? encodeLatin1($('source').value.replace(/\n/g, '\r\n')) : this.built;
  },
};

// The pane and the splitter above it, shown after a Build and hidden by Open.
function showSourcePanel(shown) {
  $('source-panel').hidden = !shown;
  $('splitter').hidden = !shown;
}

// The splitter sizes the unit pane against the table, by the pointer or by
// the arrow keys; the table keeps at least a few rows.
const splitter = {
  init() {
    const handle = $('splitter');
    handle.addEventListener('pointerdown', event => {
      if (event.button !== 0)
        return;
      event.preventDefault();
      handle.setPointerCapture(event.pointerId);
      const [startY, startHeight] = [event.clientY, $('source-panel').offsetHeight];
      const move = moved => this.resize(startHeight + startY - moved.clientY);
      handle.addEventListener('pointermove', move);
      handle.addEventListener('pointerup', () => handle.removeEventListener('pointermove', move), { once: true });
    });
    handle.addEventListener('keydown', event => {
      const steps = { ArrowUp: 1, ArrowDown: -1, PageUp: 5, PageDown: -5 };
      if (!(event.key in steps))
        return;
      event.preventDefault();
      this.resize($('source-panel').offsetHeight + steps[event.key] * ROW_HEIGHT);
    });
  },

  resize(height) {
    const room = $('main-panel').clientHeight - 6 * ROW_HEIGHT;
    $('source-panel').style.height = Math.round(Math.max(60, Math.min(height, room))) + 'px';
  },
};
