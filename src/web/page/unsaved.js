// ---- Work not saved: closing or reloading the tab asks first, as the window
// asks on close, while the table changed since the last Save or Open, or the
// pane holds a unit built or typed and not saved.

const unsaved = {
  unit: false,
  any() { return this.unit || !changes.isClean(); },
  saved() {
    this.unit = false;
    changes.setClean();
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
