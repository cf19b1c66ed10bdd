'use strict';
// The page around the program: it shows the frames the program sends, queues
// keys for its waits, plays its tones, offers its reports and shows its end.
// The program calls the methods of rlcalcPage (console/web/page_devices.cpp).

const rlcalcPage = (() => {
  const $ = (id) => document.getElementById(id);
  const display = $('display');
  const frame = $('frame');
  const screen = $('screen');
  const typing = $('typing');
  const ending = $('ending');
  const muteSwitch = $('mute');

  // --- Screen -------------------------------------------------------------
  const kRows = 25;
  const cursor = document.createElement('div');
  cursor.id = 'cursor';
  cursor.className = 'hidden';
  cursor.setAttribute('aria-hidden', 'true');
  let width = 0;
  let rows = [];
  let shown = new Uint32Array(0);
  let colours = [];
  let frameCount = 0;
  let firstFrameAt = 0;
  let frameShownAt = 0;
  let frameWaiters = [];

  function build(newWidth) {
    width = newWidth;
    screen.replaceChildren(cursor);
    rows = [];
    for (let r = 0; r < kRows; ++r) {
      const row = document.createElement('div');
      row.className = 'row';
      screen.appendChild(row);
      rows.push(row);
    }
    shown = new Uint32Array(width * kRows).fill(0xffffffff);
    fit();
  }

  // A 4:3 screen as large as the window allows. Cells are whole pixels, so
  // that glyphs meet on pixel edges; the shape is then 4:3 within half a pixel
  // per cell.
  function fit() {
    if (!width) return;
    const availableWidth = display.clientWidth - 8;
    const availableHeight = display.clientHeight - 8;
    let rowHeight = Math.max(4, Math.floor(Math.min(availableHeight, (availableWidth * 3) / 4) / kRows));
    let cellWidth = Math.round((rowHeight * kRows * 4) / 3 / width);
    while (rowHeight > 4 && width * cellWidth > availableWidth) {
      --rowHeight;
      cellWidth = Math.round((rowHeight * kRows * 4) / 3 / width);
    }
    screen.style.fontSize = `${rowHeight}px`;
    screen.style.width = `${(width * rowHeight) / 2}px`;
    screen.style.transform = `scaleX(${cellWidth / (rowHeight / 2)})`;
    frame.style.width = `${width * cellWidth}px`;
    frame.style.height = `${kRows * rowHeight}px`;
  }
  new ResizeObserver(fit).observe(display);

  function classOf(attribute) {
    const blink = attribute & 0x80 ? ' k' : '';
    return `f${attribute & 15} b${(attribute >> 4) & 7}${blink}`;
  }

  function drawRow(r, cells) {
    const row = rows[r];
    row.replaceChildren();
    let start = 0;
    while (start < width) {
      const attribute = cells[start] & 0xff;
      let text = '';
      let end = start;
      for (; end < width && (cells[end] & 0xff) === attribute; ++end) text += String.fromCodePoint(cells[end] >>> 8);
      const span = document.createElement('span');
      span.className = classOf(attribute);
      span.textContent = text;
      row.appendChild(span);
      start = end;
    }
  }

  // cells: per cell the glyph's code point << 8 | the attribute byte.
  function show(cells, newWidth, row, column, cursorShape, border) {
    if (newWidth !== width) build(newWidth);
    for (let r = 0; r < kRows; ++r) {
      const from = r * width;
      const line = cells.subarray(from, from + width);
      let same = true;
      for (let c = 0; c < width && same; ++c) same = line[c] === shown[from + c];
      if (same) continue;
      shown.set(line, from);
      drawRow(r, line);
    }
    display.style.background = colours[border];
    cursor.className = ['hidden', 'underline', 'block'][cursorShape];
    cursor.style.left = `${(column - 1) / 2}em`;
    cursor.style.top = `${row - 1}em`;
    cursor.style.color = colours[cells[(row - 1) * width + column - 1] & 15];
    screen.dataset.cursorRow = row;
    screen.dataset.cursorColumn = column;
    screen.dataset.cursorShape = cursor.className;
    frameShownAt = performance.now();
    if (!frameCount) firstFrameAt = frameShownAt;
    ++frameCount;
    const waiters = frameWaiters;
    frameWaiters = [];
    for (const resolve of waiters) resolve(frameCount);
  }

  // rgb: the 16 colours of the screen as 0xRRGGBB.
  function palette(rgb) {
    colours = Array.from(rgb, (c) => `#${c.toString(16).padStart(6, '0').toUpperCase()}`);
    colours.forEach((colour, i) => document.documentElement.style.setProperty(`--c${i}`, colour));
  }

  // --- Keys -----------------------------------------------------------------
  const kCtrl = 1, kAlt = 2, kShift = 4;
  let queue = [];
  let keyWaiter = null;
  let running = true;

  function pushKey(key, modifiers) {
    startAudio();
    if (!running) return;
    const event = { key, modifiers };
    if (keyWaiter) {
      const resolve = keyWaiter;
      keyWaiter = null;
      resolve(event);
    } else {
      queue.push(event);
    }
  }

  function nextKey() {
    if (queue.length) return Promise.resolve(queue.shift());
    return new Promise((resolve) => { keyWaiter = resolve; });
  }

  // Keys of a composition (dead keys, input methods, touch keyboards) are left
  // to the browser; what they compose arrives as text input.
  const kComposing = new Set(['Dead', 'Process', 'Unidentified']);

  function selectionInScreen() {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed && screen.contains(selection.anchorNode);
  }

  document.addEventListener('keydown', (e) => {
    if (!running || e.metaKey || e.isComposing || kComposing.has(e.key)) return;
    if (e.target instanceof HTMLButtonElement && (e.key === 'Enter' || e.key === ' ')) return;
    // Ctrl-C copies what is selected on the screen; otherwise it is a break.
    if (e.ctrlKey && e.key === 'c' && selectionInScreen()) return;
    const modifiers = (e.ctrlKey ? kCtrl : 0) | (e.altKey ? kAlt : 0) | (e.shiftKey ? kShift : 0);
    pushKey(e.key, modifiers);
    // F-keys are refused by the program and keep their meaning in the browser.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });

  typing.addEventListener('input', (e) => {
    if (e.inputType === 'deleteContentBackward') pushKey('Backspace', 0);
    else if (e.inputType === 'insertLineBreak') pushKey('Enter', 0);
    else if (e.data) for (const c of e.data) pushKey(c === '\n' ? 'Enter' : c, 0);
    typing.value = '';
  });

  // Tapping the screen opens the system keyboard, unless text is being selected.
  screen.addEventListener('click', () => {
    if (!selectionInScreen()) typing.focus({ preventScroll: true });
  });

  for (const button of document.querySelectorAll('#keys button')) {
    button.addEventListener('mousedown', (e) => e.preventDefault());  // keeps the focus where it is
    button.addEventListener('click', () => pushKey(button.dataset.key, 'ctrl' in button.dataset ? kCtrl : 0));
  }

  // --- Sound ----------------------------------------------------------------
  const kQuietKey = 'rlcalc.quiet';
  let audio = null;
  let queueEnd = 0;
  let voices = [];
  const sounds = [];  // every tone the program asked for, for tests

  function stored(name) {
    try { return localStorage.getItem(name); } catch { return null; }
  }
  muteSwitch.checked = stored(kQuietKey) === '1';
  muteSwitch.addEventListener('change', () => {
    try { localStorage.setItem(kQuietKey, muteSwitch.checked ? '1' : '0'); } catch { /* not kept */ }
    if (muteSwitch.checked) stopSound();
  });

  // Browsers allow sound only after a gesture: the first key or tap.
  function startAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    audio = new AudioContext();
  }
  document.addEventListener('pointerdown', startAudio);

  function tone(hertz, milliseconds) {
    sounds.push({ hertz, milliseconds });
    if (!audio || muteSwitch.checked) return;
    const start = Math.max(audio.currentTime, queueEnd);
    queueEnd = start + milliseconds / 1000;
    const oscillator = new OscillatorNode(audio, { type: 'square', frequency: hertz });
    const gain = new GainNode(audio, { gain: 0.08 });
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start(start);
    oscillator.stop(queueEnd);
    voices.push(oscillator);
    oscillator.onended = () => { voices = voices.filter((v) => v !== oscillator); };
  }

  function stopSound() {
    for (const voice of voices) voice.stop();
    voices = [];
    queueEnd = 0;
  }

  // --- Reports --------------------------------------------------------------
  const reports = [];

  function report(bytes) {
    const number = reports.length + 1;
    reports.push(bytes);
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = `rlcalc-report-${number}.txt`;
    link.textContent = 'Download';
    const print = document.createElement('button');
    print.type = 'button';
    print.textContent = 'Print';
    print.addEventListener('click', () => printReport(bytes));
    item.append(`Report ${number}`, link, print);
    $('report-list').appendChild(item);
    $('reports').hidden = false;
  }

  function printReport(bytes) {
    const text = new TextDecoder('latin1').decode(bytes).replace(/\r\n/g, '\n');
    document.querySelector('#print-view pre').textContent = text;
    window.print();
  }

  // --- Ends -----------------------------------------------------------------
  // The program says how it ended: the end's name, its words and its status.
  function endRun(kind, words, status) {
    running = false;
    queue = [];
    stopSound();
    $('ending-text').textContent = `${words} (exit status ${status}).`;
    ending.dataset.kind = kind;
    ending.dataset.status = status;
    ending.hidden = false;
    $('run-again').focus();
    return new Promise((resolve) => {
      $('run-again').onclick = () => {
        ending.hidden = true;
        running = true;
        $('run-again').blur();
        resolve();
      };
    });
  }

  // Should the program itself fail, the page says so rather than stand still.
  function failed(message) {
    running = false;
    $('ending-text').textContent = `The program stopped: ${String(message).replace(/\.$/, '')}. Reload the page to start again.`;
    $('run-again').hidden = true;
    ending.hidden = false;
  }
  window.addEventListener('error', (e) => failed(e.message));
  window.addEventListener('unhandledrejection', (e) => failed(String(e.reason)));

  // 80 columns, or 40 when the window is too narrow for 80 legible ones.
  function columns() {
    return window.innerWidth < 560 ? 40 : 80;
  }

  function nextFrame() {
    return new Promise((resolve) => frameWaiters.push(resolve));
  }

  return {
    show, palette, nextKey, tone, report, endRun, columns,
    // For tests and measurements.
    sounds, reports, nextFrame, frames: () => frameCount,
    timing: () => ({ firstFrameAt, frameShownAt }),
    state: () => (!running ? 'ended' : keyWaiter && !queue.length ? 'waiting' : 'busy'),
  };
})();
window.rlcalcPage = rlcalcPage;
