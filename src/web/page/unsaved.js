// ---- Work not saved: Open of another DLL, closing or reloading the tab ask
// first, as the window asks, while the table changed since the last Save or
// Open, or the pane holds a unit built or typed and not saved.

const unsaved = {
  unit: false,
  any() { return this.unit || !changes.isClean(); },
  saved() {
    this.unit = false;
    changes.setClean();
  },
  // Asks before a command loses unsaved work: true when there is none, or the
  // user saved it or let it go; false for Cancel (Esc too).
  async mayLose(question) {
    if (!this.any())
      return true;
    const answer = await askAboutUnsavedWork(question);
    if (answer === 'save') {
      // A table changed since the last Build is saved as the unit it builds now.
      if ($('file-save').disabled)
        await buildUnit();
      await saveUnit();
      return !this.any();
    }
    return answer === 'discard';
  },
  init() {
    // The browser words the question itself; it asks only after the user
    // has interacted with the page.
    window.addEventListener('beforeunload', event => {
      if (!this.any())
        return;
      event.preventDefault();
      event.returnValue = '';
    });
  },
};

// The question with its three answers: 'save', 'discard' or 'cancel'.
function askAboutUnsavedWork(question) {
  const box = $('unsaved-box');
  $('unsaved-text').textContent = question;
  box.returnValue = 'cancel';
  return new Promise(resolve => {
    box.addEventListener('close', () => {
      resolve(box.returnValue || 'cancel');
      grid.focus();
    }, { once: true });
    box.showModal();
  });
}
