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
    this.edited = false;
    this.lineStarts = [0];
    let longest = 0;
    for (let at = unit.indexOf(CR); at >= 0; at = unit.indexOf(CR, at + 1)) {
      if (unit[at + 1] === LF) {
        longest = Math.max(longest, at - this.lineStarts[this.lineStarts.length - 1]);
        this.lineStarts.push(at + 2);
      }
    }
    const long = this.lineStarts.length >= LONG_UNIT_LINES;
    $('source').hidden = long;
    $('source-view').hidden = !long;
    $('source').value = long ? '' : latin1Text(unit);
    $('source').scrollTop = 0;
    if (long) {
      $('source-lines').style.height = this.lineStarts.length * LINE_HEIGHT + 'px';
      $('source-lines').style.width = longest + 2 + 'ch';
      $('source-view').scrollTop = 0;
      this.draw();
    }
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
