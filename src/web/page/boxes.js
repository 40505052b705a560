// ---- The message boxes: one at a time, each waits for its OK.

const boxes = [];

function showBox(caption, text) {
  return new Promise(resolve => {
    boxes.push({ caption, text, resolve });
    if (boxes.length === 1)
      showNextBox();
  });
}

function showNextBox() {
  const box = boxes[0];
  $('message-caption').textContent = box.caption;
  $('message-text').textContent = box.text;
  $('message-box').showModal();
}

function boxClosed() {
  boxes.shift().resolve();
  if (boxes.length > 0)
    showNextBox();
  else
    grid.focus();
}

const showError = text => showBox('Vintrel', text);
const showNotice = text => showBox('Vintrel', text);

// Runs a command and shows its failure in the error box, with the full stop
// the core's messages leave to the front end.
async function runCommand(command) {
  grid.closeEditor();
  try {
    await command();
  } catch (failure) {
    await showError(String(failure.message || failure) + '.');
  }
}
