// ---- Find: a bar under the table. Typing goes to the first name holding the
// text (case ignored), Enter or F3 to the next, Shift+Enter or Shift+F3 to the
// one before, going round at the ends; Esc closes the bar. The core searches.

const findBar = {
  init() {
    this.bar = $('find-bar');
    this.text = $('find-text');
    this.text.addEventListener('input', () => this.findFrom(1, true));
    this.text.addEventListener('beforeinput', event => {
      if (event.data && !hasSingleByteForm(event.data))
        event.preventDefault();
    });
    this.text.addEventListener('keydown', event => {
      if (event.key === 'Enter') {
        event.preventDefault();
        this.step(!event.shiftKey);
      } else if (event.key === 'Escape') {
        event.preventDefault();
        this.close();
      }
    });
    $('find-next').addEventListener('click', () => this.step(true));
    $('find-close').addEventListener('click', () => this.close());
  },

  // There is nothing to find before the table is shown.
  open() {
    if ($('main-panel').hidden)
      return;
    grid.closeEditor();
    this.bar.hidden = false;
    this.text.focus();
    this.text.select();
  },

  close() {
    this.bar.hidden = true;
    $('find-outcome').textContent = '';
    grid.focus();
  },

  step(forward) {
    this.findFrom(grid.current + (forward ? 1 : -1), forward);
  },

  findFrom(row, forward) {
    const text = this.text.value;
    const found = text && !$('main-panel').hidden ? core.findName(text, row, forward) : 0;
    const wentRound = found > 0 && (forward ? found < row : found > row);
    $('find-outcome').textContent = !text ? '' : found === 0 ? 'No match'
      : !wentRound ? '' : forward ? 'Went on from the top' : 'Went on from the bottom';
    if (found > 0)
      grid.select(found);
  },
};
