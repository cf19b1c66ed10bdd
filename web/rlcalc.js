'use strict';
// The page around the program: it shows the frames the program sends, queues
// keys for its waits, plays its tones, offers its reports and shows its end.
// The program calls the methods of rlcalcPage (consoles/web/page_devices.cpp).

const rlcalcPage = (() => {
  const $ = (id) => document.getElementById(id);
  const display = $('display');
  const frame = $('frame');
  const screen = $('screen');
  const cursor = $('cursor');
  const composition = $('composition');
  const typing = $('typing');
  const ending = $('ending');
  const muteSwitch = $('mute');
  const keyButtons = [...document.querySelectorAll('#keys button')];

  // What the program hands over at the start of each run (page_setup).
  let setupDone = null;
  const setupReady = new Promise((resolve) => { setupDone = resolve; });
  let modifierBits = { ctrl: 0, alt: 0, shift: 0 };
  let mostQueuedToneMs = 0;
  function setup(given) {
    modifierBits = given.modifiers;
    mostQueuedToneMs = given.mostQueuedToneMs;
    setupDone();
  }

  // --- Screen -------------------------------------------------------------
  const kRows = 25;
  // Rows of at least this many CSS pixels are legible; a window too small for
  // the whole screen at that size shows the part around the cursor.
  const kLegibleRow = 14;
  let width = 0;
  let rows = [];
  let shown = new Uint32Array(0);
  let colours = [];
  let at = { row: 1, column: 1 };
  // Per row, the columns of its line before it goes on in the next row, or 0.
  let continued = new Uint8Array(kRows);
  let frameCount = 0;
  let firstFrameAt = 0;
  let frameShownAt = 0;
  let frameWaiters = [];

  function build(newWidth) {
    width = newWidth;
    rows = [];
    screen.replaceChildren();
    for (let r = 0; r < kRows; ++r) {
      const row = document.createElement('div');
      row.className = 'row';
      screen.appendChild(row);
      rows.push(row);
    }
    shown = new Uint32Array(width * kRows).fill(0xffffffff);
    // Sized by the frame that shows them, before it is drawn.
    layout = null;
  }

  // The cell's width in device pixels (its height is twice that) for a
  // room of `room` device pixels per cell: the largest whole multiple of the
  // font's 8 pixels that fits, so that every font pixel is a square of whole
  // device pixels, when it is legible and gives at least 80 % of the room's
  // size; else the room itself, or the legible size when the room is less.
  function cellPixels(room, ratio) {
    const legible = Math.ceil((kLegibleRow / 2) * ratio);
    const multiple = Math.floor(room / 8) * 8;
    if (room >= legible) return multiple >= legible && multiple >= 0.8 * room ? multiple : room;
    const next = Math.ceil(legible / 8) * 8;
    return next <= legible * 1.3 ? next : legible;
  }

  // The screen keeps its size and place while the window keeps its own and
  // the screen still fits: the strip below changes as the run goes on. The
  // first fit waits for the end of the page's script, which gives the strip
  // its controls for the window.
  let layout = null;
  let pageReady = false;
  function fit() {
    if (!width) return;
    const ratio = window.devicePixelRatio || 1;
    const windowSize = [innerWidth, innerHeight, ratio, width].join();
    if (layout?.windowSize === windowSize && layout.bottom <= display.clientHeight && layout.right <= display.clientWidth) return;
    const roomWidth = display.clientWidth - 8;
    const roomHeight = display.clientHeight - 8;
    const room = Math.floor(Math.min((roomWidth * ratio) / width, (roomHeight * ratio) / kRows / 2));
    const cell = cellPixels(room, ratio) / ratio;
    const visibleRows = Math.max(1, Math.min(kRows, Math.floor(roomHeight / (2 * cell))));
    const visibleColumns = Math.max(1, Math.min(width, Math.floor(roomWidth / cell)));
    const onPixels = (css) => Math.round(css * ratio) / ratio;
    const left = onPixels((display.clientWidth - visibleColumns * cell) / 2);
    const top = onPixels((display.clientHeight - visibleRows * 2 * cell) / 2);
    layout = {
      cell, visibleRows, visibleColumns, windowSize, left, top,
      right: left + visibleColumns * cell, bottom: top + visibleRows * 2 * cell,
    };
    frame.style.fontSize = screen.style.fontSize = `${2 * cell}px`;
    frame.style.width = `${visibleColumns * cell}px`;
    frame.style.height = `${visibleRows * 2 * cell}px`;
    frame.style.left = `${left}px`;
    frame.style.top = `${top}px`;
    // A screen in part can be scrolled from the keyboard once focused.
    frame.tabIndex = visibleRows < kRows || visibleColumns < width ? 0 : -1;
    follow(true);
  }
  new ResizeObserver(fit).observe(display);

  // The part of the screen in view, as the rows and columns before it. The
  // user may scroll it anywhere (wheel, touch, keys on the focused frame);
  // when the cursor leaves it, it moves by as few rows and columns as bring
  // the cursor back, as the terminal edition does in a small terminal.
  let view = { row: 0, column: 0 };
  frame.addEventListener('scroll', () => {
    if (!layout) return;
    view = { row: Math.round(frame.scrollTop / (2 * layout.cell)), column: Math.round(frame.scrollLeft / layout.cell) };
    placeTyping();
  }, { passive: true });

  function follow(moved = false) {
    if (!layout) return;
    cursor.style.left = `${(at.column - 1) / 2}em`;
    cursor.style.top = `${at.row - 1}em`;
    reveal(at.row - 1, at.row - 1, at.column - 1, at.column - 1, moved);
  }

  // Moves the view by as few rows and columns as bring the cells from
  // (top, left) to (bottom, right), 0-based, into it; the top left ones
  // when they do not all fit.
  function reveal(top, bottom, left, right, moved = false) {
    const row = Math.max(0, Math.min(Math.max(view.row, bottom + 1 - layout.visibleRows), top));
    const column = Math.max(0, Math.min(Math.max(view.column, right + 1 - layout.visibleColumns), left));
    if (moved || row !== view.row || column !== view.column) {
      view = { row, column };
      frame.scrollTo(column * layout.cell, row * 2 * layout.cell);
    }
    placeTyping();
  }

  // The typing area stands on the cursor's cell, where input methods open
  // their candidate windows. The display starts at the page's top left.
  function placeTyping() {
    if (!layout) return;
    const { cell } = layout;
    typing.style.left = `${layout.left + (at.column - 1 - view.column) * cell}px`;
    typing.style.top = `${layout.top + (at.row - 1 - view.row) * 2 * cell}px`;
    typing.style.width = `${cell}px`;
    typing.style.height = `${2 * cell}px`;
  }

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

  // Rows of a fractional number of device pixels leave seams between them,
  // which show the frame's own colour: the screen's usual background. It
  // reaches a pixel past the frame, whose edges need not fall on device
  // pixels either.
  const backgroundCounts = new Uint16Array(8);
  function mostUsedBackground(cells) {
    backgroundCounts.fill(0);
    for (const cell of cells) ++backgroundCounts[(cell >> 4) & 7];
    return backgroundCounts.indexOf(Math.max(...backgroundCounts));
  }

  // cells: per cell the glyph's code point << 8 | the attribute byte;
  // cursorShape: "hidden", "underline" or "block".
  function show(cells, newWidth, row, column, cursorShape, border, rowsContinued) {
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
    continued = rowsContinued;
    display.style.background = colours[border];
    frame.style.setProperty('--field', colours[mostUsedBackground(cells)]);
    at = { row, column };
    cursor.className = cursorShape;
    cursor.style.color = composition.style.color = colours[cells[(row - 1) * width + column - 1] & 15];
    screen.dataset.cursorRow = row;
    screen.dataset.cursorColumn = column;
    screen.dataset.cursorShape = cursorShape;
    // The frame is on the page: the browser lays it out and draws it next,
    // at the size fit() gives it now if the rows are new.
    frameShownAt = performance.now();
    if (!layout && pageReady) fit();
    follow();
    if (!frameCount) {
      firstFrameAt = frameShownAt;
      requestAnimationFrame(() => {
        takeKeys();
        quiet();
      });
    }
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

  const rowText = (r) => rows[r].textContent.replace(/\s+$/, '');

  // Copied rows end at their last character.
  document.addEventListener('copy', (e) => {
    if (!selectionInScreen()) return;
    const text = document.getSelection().toString().split('\n').map((line) => line.replace(/\s+$/, '')).join('\n');
    e.clipboardData.setData('text/plain', text);
    e.preventDefault();
  });

  // The program's first frame, made with the page (its glyphs, and its
  // attributes as runs of attribute and count): drawn at once, while the
  // program is made ready, which then draws the same. Keys typed meanwhile
  // wait for it.
  const kFirstFrames = /*@FIRST_FRAMES@*/{};
  (function showFirstFrame() {
    const first = kFirstFrames[columns()];
    if (!first) return;
    const cells = new Uint32Array(first.glyphs.length);
    for (let i = 0, cell = 0; i < first.attributes.length; i += 2) {
      for (const end = cell + first.attributes[i + 1]; cell < end; ++cell) cells[cell] = first.glyphs.charCodeAt(cell) << 8 | first.attributes[i];
    }
    palette(first.palette);
    show(cells, first.width, first.row, first.column, first.cursor, first.border, Uint8Array.from(first.continued));
  })();

  // --- Screen reader --------------------------------------------------------
  // The log receives each line as it is completed, each question as it is
  // asked and each answer once it is entered; the typing area holds the row
  // being typed, so that the answer can be read. A line is what the program
  // printed as one: a row, or rows it wrapped or broke where an item did not
  // fit. Lines of a box are said without the box, and only when they hold
  // words. Between two
  // waits the screen may have scrolled: the rows said before are found again
  // by the shift that keeps them in place. The log keeps its latest entries.
  const log = $('log');
  const kLogEntries = 100;
  // At the last wait: the rows, where the question started (0-based) and
  // what of it stood in that row, and the question.
  let said = null;  // { rows, row, head, question }

  function say(text) {
    const line = document.createElement('p');
    line.textContent = text;
    log.appendChild(line);
    if (log.childElementCount > kLogEntries) log.firstElementChild.remove();
  }

  const kBoxEdges = /^[\s|+=\u2500-\u259f]+|[\s|+=\u2500-\u259f]+$/g;
  const words = (text) => (/[\p{L}\p{N}]/u.test(text) ? text.replace(kBoxEdges, '') : '');

  // The text of rows from to before `to`, each up to where its line goes on.
  function joined(from, to) {
    let text = '';
    for (let r = from; r < to; ++r) text += rows[r].textContent.slice(0, continued[r] || width);
    return text;
  }

  // The line that starts in row r, and the row it ends in.
  function lineFrom(now, r, last = kRows - 1) {
    let end = r;
    while (continued[end] && end < last) ++end;
    return { text: joined(r, end) + now[end], end };
  }

  function shiftSince(now) {
    for (let k = 0; k <= said.row; ++k) {
      let kept = now[said.row - k].startsWith(said.head);
      for (let r = k; r < said.row && kept; ++r) kept = said.rows[r] === now[r - k];
      if (kept) return k;
    }
    return null;
  }

  function announce(asking) {
    if (!rows.length) return;
    const now = rows.map((_, r) => rowText(r));
    const row = at.row - 1;
    let r = 0;
    const k = said ? shiftSince(now) : null;
    if (k !== null) {
      const answered = lineFrom(now, said.row - k, row);
      if (answered.end >= row) {  // the answer is still being typed
        said = { ...said, rows: now, row: said.row - k };
        return;
      }
      const answer = answered.text.slice(said.question.length).trim();
      if (answer) say(answer);
      r = answered.end + 1;
    }
    // Complete lines up to the cursor's; the one the cursor is in may have
    // started in a row before.
    for (let line = lineFrom(now, r, row); line.end < row && r < row; line = lineFrom(now, r, row)) {
      const text = words(line.text);
      if (text) say(text);
      r = line.end + 1;
    }
    const start = Math.min(r, row);
    const question = (joined(start, row) + rows[row].textContent.slice(0, at.column - 1)).replace(/\s+$/, '');
    if (asking && question) say(question);
    said = { rows: now, row: start, head: (start < row ? now[start] : question), question };
  }

  // The row being typed, with the caret at the cursor. Left alone while a
  // composition is under way, and while text on the screen is selected,
  // which the caret would take away.
  let composing = false;
  let mirrored = '';
  function mirror() {
    if (composing || !rows.length || selectionInScreen()) return;
    mirrored = rowText(at.row - 1);
    typing.value = mirrored;
    const caret = Math.min(mirrored.length, at.column - 1);
    typing.setSelectionRange(caret, caret);
  }

  // --- Keys -----------------------------------------------------------------
  let queue = [];
  let keyWaiter = null;
  let running = true;

  // held: which of ctrl, alt and shift were down; the program's bits for
  // them are known once it has started.
  function pushKey(key, held = {}) {
    startAudio();
    if (!running) return;
    const event = { key, held };
    if (keyWaiter) {
      const resolve = keyWaiter;
      keyWaiter = null;
      resolve(event);
    } else {
      queue.push(event);
    }
  }

  async function nextKey() {
    await setupReady;
    // Keys typed ahead (a paste) are answered before the screen is read.
    if (!queue.length) announce(true);
    let event = queue.shift();
    if (!event) {
      mirror();
      event = await new Promise((resolve) => { keyWaiter = resolve; });
    }
    const modifiers = Object.entries(event.held).reduce((bits, [name, down]) => bits | (down ? modifierBits[name] : 0), 0);
    return { key: event.key, modifiers };
  }

  function pushText(text) {
    for (const c of text.replace(/\r\n?/g, '\n')) pushKey(c === '\n' ? 'Enter' : c === '\t' ? 'Tab' : c);
  }

  // Keys of a composition (dead keys, input methods, touch keyboards) are left
  // to the browser; what they compose arrives as text input.
  const kComposing = new Set(['Dead', 'Process', 'Unidentified']);

  function selectionInScreen() {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed && screen.contains(selection.anchorNode);
  }

  // The page's own controls take the keys while one has the focus, and so
  // does the screen's frame, whose keys scroll it.
  const onControl = (target) => target instanceof Element && target !== typing &&
    target.closest('button, a, input, dialog, #frame');

  // The controls that Shift-Tab reaches from the screen, in order.
  const controls = () => [...document.querySelectorAll('#panel button, #panel a, #panel input')]
    .filter((c) => !c.disabled && c.tabIndex >= 0 && c.getClientRects().length);

  // After a control has done its work, the keys go to the program again; the
  // typing area takes them back only if it had them (on a touch screen it
  // brings up the system keyboard).
  let returnToTyping = false;
  typing.addEventListener('blur', (e) => { returnToTyping = Boolean(onControl(e.relatedTarget)); });
  // Deferred until the key or click that used the control is over, which
  // would otherwise reach the typing area too. After the end the focus
  // stays on the control.
  function toScreen() {
    setTimeout(() => {
      if (!running) return;
      if (returnToTyping) typing.focus({ preventScroll: true });
      else document.activeElement?.blur();
    }, 0);
  }

  document.addEventListener('keydown', (e) => {
    // While a dialog is open, wherever the focus is, no key reaches the
    // program, and Esc closes the dialog.
    const dialog = document.querySelector('dialog[open]');
    if (dialog) {
      if (e.key === 'Escape') {
        e.preventDefault();
        dialog.close();
      }
      return;
    }
    if (onControl(e.target)) {
      if (e.key === 'Escape') {
        e.preventDefault();
        toScreen();
      }
      return;
    }
    if (!running || e.metaKey || e.isComposing || kComposing.has(e.key)) return;
    if (e.key === 'Tab' && e.shiftKey && !e.ctrlKey && !e.altKey) {
      e.preventDefault();
      controls().at(-1)?.focus();
      return;
    }
    // Shift-Insert pastes into the typing area (see the paste handler).
    if (e.key === 'Insert' && e.shiftKey && !e.ctrlKey && !e.altKey) {
      typing.focus({ preventScroll: true });
      return;
    }
    // Ctrl-C copies what is selected on the screen; otherwise it is a break.
    if (e.ctrlKey && e.key === 'c' && selectionInScreen()) return;
    pushKey(e.key, { ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey });
    // F-keys are refused by the program and keep their meaning in the browser.
    if (!/^F\d+$/.test(e.key)) e.preventDefault();
  });

  // Text typed without key events (touch keyboards, input methods) is what
  // changed in the typing area: the committed text, once, and a Backspace
  // for each character taken away before the caret.
  // What is being composed shows at the cursor, where it will be typed.
  // It wraps at the screen's edge, as typed text does, and is brought into view.
  typing.addEventListener('compositionstart', () => {
    composing = true;
    follow(true);
  });
  // The columns in view are its rows: the first from the cursor on.
  typing.addEventListener('compositionupdate', (e) => {
    const text = document.createElement('span');
    text.textContent = e.data;
    composition.replaceChildren(text);
    composition.hidden = !e.data;
    if (!layout || !e.data) return;
    const { visibleColumns } = layout;
    const indent = at.column - 1 - view.column;
    Object.assign(composition.style, {
      left: `${view.column / 2}em`, top: `${at.row - 1}em`, width: `${visibleColumns / 2}em`, textIndent: `${indent / 2}em`,
    });
    const rowsTaken = Math.ceil((indent + e.data.length) / visibleColumns);
    reveal(at.row - 1, at.row - 2 + rowsTaken, view.column, view.column + visibleColumns - 1);
  });
  typing.addEventListener('compositionend', () => {
    composing = false;
    composition.hidden = true;
    typed();
  });
  // Backspace with nothing before the caret changes nothing in the area.
  typing.addEventListener('beforeinput', (e) => {
    if (e.inputType === 'deleteContentBackward' && typing.selectionEnd === 0) {
      e.preventDefault();
      pushKey('Backspace');
    }
  });
  typing.addEventListener('input', (e) => {
    if (composing || e.isComposing) return;
    if (e.inputType === 'insertLineBreak') {
      typing.value = mirrored;
      pushKey('Enter');
      return;
    }
    typed();
  });
  function typed() {
    const before = mirrored, after = typing.value;
    let same = 0;
    while (same < before.length && same < after.length && before[same] === after[same]) ++same;
    let end = 0;
    while (end < before.length - same && end < after.length - same &&
           before[before.length - 1 - end] === after[after.length - 1 - end]) ++end;
    for (let i = same; i < before.length - end; ++i) pushKey('Backspace');
    pushText(after.slice(same, after.length - end));
    typing.value = mirrored = after;
  }

  // The page's paste: Shift-Insert or the context menu's Paste on the screen.
  document.addEventListener('paste', (e) => {
    if (onControl(e.target) || document.querySelector('dialog[open]')) return;
    e.preventDefault();
    pushText(e.clipboardData?.getData('text/plain') ?? '');
  });
  // A right click on the screen opens the typing area's menu, which offers
  // Paste, unless it is on a selection, which the screen's menu copies.
  screen.addEventListener('mousedown', (e) => {
    if (e.button !== 2 || selectionInScreen()) return;
    Object.assign(typing.style, { left: `${e.clientX - 8}px`, top: `${e.clientY - 8}px`, width: '16px', height: '16px' });
    typing.focus({ preventScroll: true });
    setTimeout(placeTyping, 0);
  });

  // Tapping the screen opens the system keyboard, unless text is being
  // selected; in a frame of another page, a click is what gives it the keys.
  display.addEventListener('click', () => {
    if (running && !selectionInScreen()) typing.focus({ preventScroll: true });
  });

  // The on-screen keys: one stop for Tab, the arrows move along the row. A
  // key held down with a pointer repeats as a keyboard's does; one used from
  // the keyboard (Enter, Space) presses once.
  const kRepeatDelayMs = 500;
  const kRepeatEveryMs = 33;
  let repeating = 0;
  const stopRepeat = () => clearTimeout(repeating);
  keyButtons.forEach((button, i) => {
    button.tabIndex = i ? -1 : 0;
    const press = () => pushKey(button.dataset.key, { ctrl: 'ctrl' in button.dataset });
    button.addEventListener('mousedown', (e) => e.preventDefault());  // keeps the focus where it is
    button.addEventListener('pointerdown', (e) => {
      if (e.button !== 0) return;
      stopRepeat();
      press();
      const again = () => {
        press();
        repeating = setTimeout(again, kRepeatEveryMs);
      };
      repeating = setTimeout(again, kRepeatDelayMs);
    });
    for (const end of ['pointerup', 'pointerleave', 'pointercancel']) button.addEventListener(end, stopRepeat);
    button.addEventListener('contextmenu', (e) => e.preventDefault());
    button.addEventListener('click', (e) => {
      if (e.detail) return;  // pressed by the pointer
      press();
      if (document.activeElement === button) toScreen();
    });
    button.addEventListener('keydown', (e) => {
      const step = { ArrowRight: 1, ArrowLeft: -1 }[e.key];
      if (!step) return;
      e.preventDefault();
      const next = keyButtons[(i + step + keyButtons.length) % keyButtons.length];
      button.tabIndex = -1;
      next.tabIndex = 0;
      next.focus();
    });
  });

  // Any other control gives the keys back once clicked.
  $('panel').addEventListener('click', (e) => {
    const control = e.target.closest('a, #reports button, .switch');
    if (control) toScreen();
  });

  // The keys fold away in a low window, and on request. The window's height
  // is asked of a media query, which needs no layout. A phone's keyboard,
  // open while the typing area has the focus, makes the window lower than
  // it was at the same width: that is no low window, and the keys stay, for
  // this is when they are wanted.
  const keysSwitch = $('keys-switch');
  const kLowWindow = 560;
  const tallWindow = matchMedia(`(min-height: ${kLowWindow}px)`);
  const kKeyboardAtLeast = 120;  // CSS pixels a system keyboard takes
  // The highest the window was at its width, noted from the time the typing
  // area takes the focus (a window's size, read, needs a layout: not before
  // the first frame).
  let tallest = null;
  function noteHeight() {
    const height = window.visualViewport ? visualViewport.height * visualViewport.scale : innerHeight;
    if (!tallest || innerWidth !== tallest.width) tallest = { width: innerWidth, height };
    tallest.height = Math.max(tallest.height, height);
    return height;
  }
  typing.addEventListener('focus', noteHeight);
  function keyboardOpen() {
    if (document.activeElement !== typing || !matchMedia('(pointer: coarse)').matches) return false;
    return noteHeight() <= tallest.height - kKeyboardAtLeast;
  }
  let keysWanted = null;  // null: as the window's height allows
  // Once the run has ended, its keys, all disabled, fold away.
  function placeKeys() {
    const roomy = tallWindow.matches || (keyboardOpen() && tallest.height >= kLowWindow);
    const open = running && (keysWanted ?? roomy);
    keysSwitch.hidden = !running;
    $('keys').hidden = !open;
    keysSwitch.setAttribute('aria-expanded', String(open));
  }
  // Folded or unfolded on request, the keys give their room to the screen
  // or take it back.
  keysSwitch.addEventListener('click', () => {
    keysWanted = $('keys').hidden;
    placeKeys();
    if (layout) layout.windowSize = null;
    toScreen();
  });
  tallWindow.addEventListener('change', placeKeys);
  (window.visualViewport ?? window).addEventListener('resize', placeKeys);
  placeKeys();

  // --- Sound ----------------------------------------------------------------
  const kQuietKey = 'rlcalc.quiet';
  let audio = null;
  let queueEnd = 0;  // on the page's clock, in ms
  let voices = [];
  const sounds = [];  // every tone the program asked for, for tests
  let mostQueued = 0;  // the most sound that was ever waiting, in ms, for tests

  function stored(name) {
    try { return localStorage.getItem(name); } catch { return null; }
  }
  // Read once it is needed, or after the first frame: the first use of the
  // page's storage can take milliseconds.
  let quietKnown = false;
  function quiet() {
    if (!quietKnown) muteSwitch.checked = stored(kQuietKey) === '1';
    quietKnown = true;
    return muteSwitch.checked;
  }
  muteSwitch.addEventListener('change', () => {
    quietKnown = true;
    try { localStorage.setItem(kQuietKey, muteSwitch.checked ? '1' : '0'); } catch { /* not kept */ }
    if (muteSwitch.checked) stopSound();
  });

  // Browsers allow sound only after a gesture: the first key or tap.
  function startAudio() {
    if (audio || typeof AudioContext === 'undefined') return;
    audio = new AudioContext();
  }
  document.addEventListener('pointerdown', startAudio);

  // tones: hertz and milliseconds of each tone in turn. A sound that would
  // leave more than the most queued sound waiting is dropped whole.
  function sound(tones) {
    const parts = [];
    for (let i = 0; i + 1 < tones.length; i += 2) parts.push({ hertz: tones[i], milliseconds: tones[i + 1] });
    sounds.push(...parts);
    if (quiet()) return;
    const now = performance.now();
    const start = Math.max(now, queueEnd);
    const length = parts.reduce((sum, part) => sum + part.milliseconds, 0);
    if (start + length - now > mostQueuedToneMs) return;
    queueEnd = start + length;
    mostQueued = Math.max(mostQueued, queueEnd - now);
    if (!audio) return;
    let at = audio.currentTime + (start - now) / 1000;
    for (const { hertz, milliseconds } of parts) {
      const oscillator = new OscillatorNode(audio, { type: 'square', frequency: hertz });
      const gain = new GainNode(audio, { gain: 0.08 });
      oscillator.connect(gain).connect(audio.destination);
      oscillator.start(at);
      at += milliseconds / 1000;
      oscillator.stop(at);
      voices.push(oscillator);
      oscillator.onended = () => { voices = voices.filter((v) => v !== oscillator); };
    }
  }

  function stopSound() {
    for (const voice of voices) voice.stop();
    voices = [];
    queueEnd = 0;
  }

  // --- Reports and printing ---------------------------------------------------
  const reports = [];
  const printView = document.querySelector('#print-view pre');
  let printing = null;  // the report that Print asked for

  function report(bytes) {
    const number = reports.length + 1;
    reports.push(bytes);
    const item = document.createElement('li');
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = `rlcalc-report-${number}.txt`;
    link.textContent = 'Download';
    link.setAttribute('aria-label', `Download report ${number}`);
    const print = document.createElement('button');
    print.type = 'button';
    print.textContent = 'Print';
    print.setAttribute('aria-label', `Print report ${number}`);
    print.addEventListener('click', () => {
      printing = bytes;
      fillPrintView();
      window.print();
      printing = null;
    });
    item.append(`Report ${number}`, link, print);
    $('report-list').appendChild(item);
    $('reports').hidden = false;
    foldReports();
  }

  // The latest report is always in view whole: earlier ones that do not fit
  // beside it fold behind a button that shows them all, and the list then
  // scrolls, to its end.
  const reportsBox = $('reports');
  const earlier = $('reports-earlier');
  let allReports = false;
  function foldReports() {
    const items = [...$('report-list').children];
    let folded = 0;
    for (const item of items) item.hidden = false;
    earlier.hidden = true;
    if (!allReports) {
      while (reportsBox.scrollWidth > reportsBox.clientWidth && folded < items.length - 1) {
        items[folded++].hidden = true;
        earlier.hidden = false;
        earlier.textContent = `${folded} earlier`;
      }
    }
    earlier.setAttribute('aria-label', `Show ${folded} earlier reports`);
    reportsBox.scrollLeft = reportsBox.scrollWidth;
  }
  earlier.addEventListener('click', () => {
    allReports = true;
    foldReports();
  });
  // The list has no scroll bar: a wheel turns it too.
  reportsBox.addEventListener('wheel', (e) => {
    if (e.deltaX || !e.deltaY || reportsBox.scrollWidth <= reportsBox.clientWidth) return;
    reportsBox.scrollLeft += e.deltaY;
    e.preventDefault();
  }, { passive: false });
  // Folded again when the room of their row changes.
  const refoldReports = () => {
    if (reports.length) foldReports();
  };
  window.addEventListener('resize', refoldReports);

  // Printing, from Print or from the browser, prints a report: the one asked
  // for, else the latest; the screen when there is none, a line for each
  // line the program wrote, however many rows it took.
  const reportText = (bytes) => new TextDecoder('latin1').decode(bytes).replace(/\r\n/g, '\n');
  function screenLines() {
    const now = rows.map((_, r) => rowText(r));
    const lines = [];
    for (let r = 0; r < rows.length; ++r) {
      const { text, end } = lineFrom(now, r);
      lines.push(text.replace(/\s+$/, ''));
      r = end;
    }
    return lines;
  }
  function fillPrintView() {
    const bytes = printing ?? reports.at(-1);
    const lines = bytes ? reportText(bytes).split('\n') : screenLines();
    printView.textContent = lines.join('\n');
    printView.style.width = `${Math.max(bytes ? 80 : width, ...lines.map((line) => line.length)) / 2}em`;
  }
  window.addEventListener('beforeprint', fillPrintView);

  // --- Ends -----------------------------------------------------------------
  // After the end only what can be seen takes the focus: the typing area,
  // out of sight, waits for the next run.
  function setRunning(on) {
    running = on;
    stopRepeat();
    typing.tabIndex = on ? 0 : -1;
    placeKeys();
    for (const button of keyButtons) button.disabled = !on;
  }

  // The program says how it ended: the end's name, its words and its status.
  function endRun(kind, words, status) {
    setRunning(false);
    queue = [];
    stopSound();
    announce(false);
    const text = `${words} (exit status ${status}).`;
    say(text);
    $('ending-text').textContent = text;
    ending.dataset.kind = kind;
    ending.dataset.status = status;
    ending.hidden = false;
    refoldReports();
    $('run-again').focus();
    return new Promise((resolve) => {
      $('run-again').onclick = () => {
        ending.hidden = true;
        said = null;
        setRunning(true);
        toScreen();
        resolve();
      };
    });
  }

  // Should the program itself fail, the page says so rather than stand still.
  function failed(message) {
    setRunning(false);
    $('ending-text').textContent = `The program stopped: ${String(message).replace(/\.$/, '')}. Reload the page to start again.`;
    $('run-again').hidden = true;
    ending.hidden = false;
  }
  window.addEventListener('error', (e) => failed(e.message));
  window.addEventListener('unhandledrejection', (e) => failed(String(e.reason)));

  // 80 columns when they fit at a legible size, else 40. The screen spans
  // the window, whose width a media query gives without a layout. And 40
  // in a window at most 4/5 as wide as high (a tablet held upright): the
  // room left above the strip is about as high as wide, where 80 columns
  // are held to the width and 40 have cells half as large again or more.
  function columns() {
    const ratio = window.devicePixelRatio || 1;
    const legibleCell = Math.ceil((kLegibleRow / 2) * ratio) / ratio;
    if (!matchMedia(`(min-width: ${80 * legibleCell + 8}px)`).matches) return 40;
    return matchMedia('(max-aspect-ratio: 4/5)').matches ? 40 : 80;
  }

  function nextFrame() {
    return new Promise((resolve) => frameWaiters.push(resolve));
  }

  // --- The other dialogs of the page ------------------------------------------
  const about = $('about');
  $('about-open').addEventListener('click', () => about.showModal());
  about.addEventListener('close', toScreen);

  // Served over HTTP(S), the page installs as an app and works offline; the
  // manifest and the service worker are files beside it.
  const kUpdateEveryMs = 30 * 60 * 1000;
  const kInstallWaitMs = 10000;
  if (/^https?:$/.test(location.protocol) && 'serviceWorker' in navigator) {
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'rlcalc.webmanifest';
    document.head.appendChild(manifest);
    // The browser checks the worker's file past its HTTP cache, but asks the
    // server whether the file changed since the date of the copy it has: a
    // build rolled back has older dates, and would be "not modified". So the
    // page first fetches the file afresh, which leaves it, and its date, in
    // the HTTP cache for the check. It looks for a new build at each visit,
    // when the tab is shown again, and now and then while it stays open.
    const registered = navigator.serviceWorker.register('rlcalc-sw.js', { updateViaCache: 'none' });
    registered.catch(() => { /* the page works without */ });
    const lookForUpdate = () => fetch('rlcalc-sw.js', { cache: 'reload' })
      .then(() => registered).then((registration) => registration.update()).catch(() => { /* offline */ });
    lookForUpdate();
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'visible') lookForUpdate();
    });
    setInterval(lookForUpdate, kUpdateEveryMs);
    // A new build's worker takes over the page at once, but the page shown
    // is the build before: say so, and reload only when the user asks, which
    // may be in the middle of a run. A build newer still may have come
    // meanwhile: it is installed first, so that one reload shows the newest.
    // The first worker of a first visit takes over the page too: that is no
    // new build.
    let updating = Boolean(navigator.serviceWorker.controller);
    navigator.serviceWorker.addEventListener('controllerchange', () => {
      if (!updating) {
        updating = true;
        return;
      }
      $('update').firstElementChild.hidden = false;
      refoldReports();
    });
    $('update-reload').addEventListener('click', async () => {
      await lookForUpdate();
      const registration = await registered.catch(() => null);
      if (registration?.installing || registration?.waiting) {
        await new Promise((done) => {
          navigator.serviceWorker.addEventListener('controllerchange', done, { once: true });
          setTimeout(done, kInstallWaitMs);
        });
      }
      location.reload();
    });
  }

  // The screen has the keys from its first frame on (the focus waits for the
  // layout of that frame), but on a touch screen, which brings up its
  // keyboard when the screen is tapped, and in a frame of another page,
  // whose own fields keep the keys until the screen is clicked.
  function takeKeys() {
    if (window.top !== window.self) return;
    if (!matchMedia('(hover: none) and (pointer: coarse)').matches) typing.focus({ preventScroll: true });
  }


  // The screen's size, for the first frame or for the program's: before the
  // browser draws either.
  pageReady = true;
  if (width) fit();

  return {
    setup, show, palette, nextKey, sound, report, endRun, columns,
    // For tests and measurements.
    sounds, reports, nextFrame, frames: () => frameCount, mostQueuedMs: () => mostQueued,
    timing: () => ({ firstFrameAt, frameShownAt }),
    state: () => (!running ? 'ended' : keyWaiter && !queue.length ? 'waiting' : 'busy'),
  };
})();
window.rlcalcPage = rlcalcPage;
