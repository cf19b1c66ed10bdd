// What the page shows: colours and layout in a screenshot's pixels, the
// cursor after each prompt, 40 columns in a narrow window, and Run again.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cursor, ending, open, screenRows, settle, startBrowser, typeLines } from './browser.mjs';

const shared = startBrowser();

// The screenshot's pixels as RGB hex strings, read back in the page.
async function pixels(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const rgba = context.getImageData(0, 0, image.width, image.height).data;
    const frame = document.getElementById('frame').getBoundingClientRect();
    const width = document.querySelector('#screen > .row').textContent.length;
    return {
      width: image.width,
      cell: { left: frame.left, top: frame.top, width: frame.width / width, height: frame.height / 25 },
      hex: Array.from({ length: image.width * image.height }, (_, i) =>
        ((rgba[4 * i] << 16) | (rgba[4 * i + 1] << 8) | rgba[4 * i + 2]).toString(16).padStart(6, '0').toUpperCase()),
    };
  }, png);
}

// The colours inside screen cell (row, column), counted from 1.
function cellColours(shot, row, column) {
  const { left, top, width, height } = shot.cell;
  const colours = new Set();
  for (let y = Math.ceil(top + (row - 1) * height); y < Math.floor(top + row * height); ++y)
    for (let x = Math.ceil(left + (column - 1) * width); x < Math.floor(left + column * width); ++x)
      colours.add(shot.hex[y * shot.width + x]);
  return colours;
}

test('the start screen is white on blue in a red border, the title box at column 18', async () => {
  const page = await open(shared.browser, shared.server.url);
  const shot = await pixels(page);
  assert.equal(shot.hex[5 * shot.width + 5], 'AA0000');  // the page around the screen
  assert.deepEqual(cellColours(shot, 2, 2), new Set(['0000AA']));
  // The box's top row "+===...+" starts in column 18: column 17 is blank.
  const rows = await screenRows(page);
  assert.equal(rows[3].indexOf('+'), 17);
  assert.deepEqual(cellColours(shot, 4, 17), new Set(['0000AA']));
  assert.ok(cellColours(shot, 4, 18).has('FFFFFF'));
  // Box glyphs and text are drawn in bright white, and nothing else is.
  const title = new Set([...Array(47).keys()].flatMap((c) => [...cellColours(shot, 4, 18 + c)]));
  assert.ok(title.has('FFFFFF') && title.has('0000AA'));
  await page.close();
});

test('block glyphs join without gaps, across cells and rows', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['']);
  // 100 full blocks from column 23: they fill the rest of the row and wrap.
  await page.evaluate(() => {
    for (let i = 0; i < 100; ++i) document.dispatchEvent(new KeyboardEvent('keydown', { key: '\u2588' }));
  });
  await settle(page);
  const { row } = await cursor(page);
  const shot = await pixels(page);
  const { left, top, width, height } = shot.cell;
  const seen = new Set();
  for (let y = Math.ceil(top + (row - 2) * height); y < Math.floor(top + row * height); ++y)
    for (let x = Math.ceil(left + 22 * width); x < Math.floor(left + 42 * width); ++x) seen.add(shot.hex[y * shot.width + x]);
  assert.deepEqual(seen, new Set(['FFFFFF']));
  await page.close();
});

test('the cursor stands just after each prompt, an underline', async () => {
  const page = await open(shared.browser, shared.server.url);
  const prompts = ['PRESS ANY KEY TO CONTINUE? ', 'ENTER AC RMS VOLTAGE? ', 'ENTER AC RMS CURRENT? ',
    'ENTER OPERATING FREQUENCY IN HERTZ? ', 'ENTER DESIRED POWER FACTOR (<=1)? '];
  const answers = ['', '120', '10', '60'];
  for (const [i, prompt] of prompts.entries()) {
    const at = await cursor(page);
    const rows = await screenRows(page);
    assert.equal(`${rows[at.row - 1]} `, prompt);
    assert.equal(at.column, prompt.length + 1);
    assert.equal(at.shape, 'underline');
    // The cursor's box covers that cell.
    const box = await page.$eval('#cursor', (c) => c.getBoundingClientRect().toJSON());
    const frame = await page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
    assert.ok(Math.abs(box.left - (frame.left + (frame.width / 80) * prompt.length)) < 1.5);
    if (i < answers.length) await typeLines(page, [answers[i]]);
  }
  await page.close();
});

test('a narrow window starts with 40 columns', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 400, height: 760, isMobile: true, hasTouch: true });
  const widths = await page.$$eval('#screen > .row', (rows) => rows.map((row) => row.textContent.length));
  assert.deepEqual(widths, Array(25).fill(40));
  const frame = await page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
  assert.ok(frame.width <= 400);
  // The 47-character title rows do not fit after the tab: each starts a row
  // and wraps onto the next.
  const rows = await screenRows(page);
  assert.ok(rows.includes(`+${'='.repeat(39)}`) && rows.includes('======+'));
  assert.ok(rows.includes('PRESS ANY KEY TO CONTINUE?'));
  await page.close();
});

test('Run again starts a fresh run without reloading', async () => {
  const page = await open(shared.browser, shared.server.url);
  const start = await screenRows(page);
  await typeLines(page, ['', '120', '10', '60', '.8', 'N', 'N']);
  assert.equal((await ending(page)).status, 0);
  await page.evaluate(() => { window.notReloaded = true; });
  await page.click('#run-again');
  await settle(page);
  assert.equal(await ending(page), null);
  assert.deepEqual(await screenRows(page), start);
  assert.equal(await page.evaluate(() => window.notReloaded), true);
  // And the new run takes keys as the first did.
  await typeLines(page, ['', '230']);
  assert.ok((await screenRows(page)).includes('ENTER AC RMS VOLTAGE? 230'));
  await page.close();
});

test('the mute switch is remembered between visits', async () => {
  const page = await open(shared.browser, shared.server.url);
  assert.equal(await page.$eval('#mute', (m) => m.checked), false);
  await page.click('#mute');
  await page.reload();
  await settle(page);
  assert.equal(await page.$eval('#mute', (m) => m.checked), true);
  await page.click('#mute');
  await page.close();
});

// Device pixels of a screen column that show the border's red, whole or
// blended into the blue between two rows.
async function redInColumn(page, column) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data, column) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.width / innerWidth;
    const frame = document.getElementById('frame').getBoundingClientRect();
    const cell = document.querySelector('#screen > .row').getBoundingClientRect().height / 2;
    const x = Math.round((frame.left + (column - 0.5) * cell) * scale);
    const top = Math.ceil(frame.top * scale), bottom = Math.floor(frame.bottom * scale);
    const rgba = context.getImageData(x, top, 1, bottom - top).data;
    let red = 0;
    for (let i = 0; i < rgba.length; i += 4) if (rgba[i] > 16 && rgba[i + 1] < 16) ++red;
    return red;
  }, png, column);
}

test('the screen is one field at fractional device scales, before and after a report', async () => {
  const phone = { isMobile: true, hasTouch: true };
  for (const viewport of [{ width: 412, height: 915, deviceScaleFactor: 2.625, ...phone },
    { width: 1024, height: 576, deviceScaleFactor: 1.25 }, { width: 360, height: 640, deviceScaleFactor: 3, ...phone }]) {
    const name = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    assert.equal(await redInColumn(page, 2), 0, `${name}: the first screen`);
    await typeLines(page, ['', '120', '10', '60', '.8', 'Y']);
    assert.equal(await redInColumn(page, 2), 0, `${name}: with a report`);
    await page.close();
  }
});

// Where a text of the screen is, and whether it is all inside the frame.
const textInView = (page, text) => page.evaluate((text) => {
  const row = [...document.querySelectorAll('#screen > .row')].find((r) => r.textContent.includes(text));
  const range = document.createRange();
  const node = [...row.querySelectorAll('span')].find((span) => span.textContent.includes(text)).firstChild;
  const start = node.textContent.indexOf(text);
  range.setStart(node, start);
  range.setEnd(node, start + text.length);
  const box = range.getBoundingClientRect();
  const frame = document.getElementById('frame').getBoundingClientRect();
  return box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5 && box.left >= frame.left - 0.5 && box.right <= frame.right + 0.5;
}, text);

// Waits until a scroll of the frame, which may be animated, is over.
const scrolled = (page) => page.evaluate(() => new Promise((done) => {
  const frame = document.getElementById('frame');
  let last = null, same = 0;
  (function look() {
    const now = `${frame.scrollLeft},${frame.scrollTop}`;
    same = now === last ? same + 1 : 0;
    last = now;
    if (same >= 3) done();
    else requestAnimationFrame(look);
  })();
}));

// Turns the wheel over the screen a notch at a time until the text is in view.
async function wheelTo(page, text, deltaX, deltaY) {
  const frame = await page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
  await page.mouse.move(frame.left + frame.width / 2, frame.top + frame.height / 2);
  for (let notch = 0; notch < 40 && !(await textInView(page, text)); ++notch) {
    await page.mouse.wheel({ deltaX, deltaY });
    await scrolled(page);
  }
  return textInView(page, text);
}

// 400 % zoom of a 1280 x 720 window is 320 x 180 CSS pixels.
test('at 400 % zoom the rows that scrolled away scroll back into view, and the page reflows', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 320, height: 180 });
  await typeLines(page, ['', '120', '10', '60', '.8']);
  assert.equal(await textInView(page, 'THE REQUIRED RESISTOR'), false);
  assert.equal(await wheelTo(page, 'THE REQUIRED RESISTOR', 0, -20), true);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), 'no page wider than the window');
  // The frame scrolls from the keyboard too, once focused; Esc goes back to
  // the screen, and a key brings the cursor back into view.
  await wheelTo(page, 'PRINTOUT (Y OR N)?', 0, 20);
  await page.focus('#frame');
  for (let i = 0; i < 25 && !(await textInView(page, 'THE REQUIRED RESISTOR')); ++i) {
    await page.keyboard.press('ArrowUp');
    await scrolled(page);
  }
  assert.equal(await textInView(page, 'THE REQUIRED RESISTOR'), true);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => document.activeElement.id === 'typing');
  await page.keyboard.type('N');
  await settle(page);
  assert.equal(await textInView(page, 'PRINTOUT (Y OR N)? N'), true);
  await page.close();
});

test('a phone turned upright keeps 80 columns, and the columns out of view pan into it', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 667, height: 375, isMobile: true, hasTouch: true });
  await typeLines(page, ['', '120', '10', '60', '.8']);
  await page.setViewport({ width: 375, height: 667, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => document.getElementById('frame').getBoundingClientRect().right <= innerWidth);
  assert.equal(await textInView(page, '960  WATTS'), false);
  assert.equal(await wheelTo(page, '960  WATTS', 20, 0), true);
  await page.close();
});

// The colours of a box of the page in a screenshot, in CSS pixels.
async function coloursIn(page, box) {
  const shot = await pixels(page);
  const colours = new Set();
  for (let y = Math.ceil(box.top); y < Math.floor(box.bottom); ++y)
    for (let x = Math.ceil(box.left); x < Math.floor(box.right); ++x) colours.add(shot.hex[y * shot.width + x]);
  return colours;
}

test('under reduced motion the cursor is steady; in high contrast it and the keys stay visible', async () => {
  const page = await open(shared.browser, shared.server.url);
  const session = await page.createCDPSession();
  await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  assert.equal(await page.$eval('#cursor', (c) => getComputedStyle(c).animationName), 'none');

  await session.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  await page.addStyleTag({ content: '#cursor { animation: none !important; }' });
  const { cursor: at, right } = await page.evaluate(() => {
    const box = document.getElementById('cursor').getBoundingClientRect();
    return { cursor: box.toJSON(), right: { left: box.right + 20, right: box.right + 30, top: box.top, bottom: box.bottom } };
  });
  const background = await coloursIn(page, right);
  assert.equal(background.size, 1);
  const shown = await coloursIn(page, at);
  assert.ok([...shown].some((colour) => !background.has(colour)), `the cursor shows ${[...shown]} on ${[...background]}`);
  for (const style of await page.$$eval('#keys button, #bar button', (buttons) => buttons.map((b) => getComputedStyle(b).borderTopStyle)))
    assert.equal(style, 'solid');
  await page.close();
});

// Every state of the screen the browser could draw, from the rows' first
// appearance to the first question, has the rows' final size and the
// program's first screen: each change of the screen is looked at in the
// microtask after it, before any frame.
test('the first frame is drawn at its final size, and is the program\'s', async () => {
  for (const viewport of [{ width: 1100, height: 800 }, { width: 412, height: 915, isMobile: true, hasTouch: true }]) {
    const page = await shared.browser.newPage();
    await page.setViewport(viewport);
    await page.evaluateOnNewDocument(() => {
      window.rowHeights = [];
      window.screens = [];
      new MutationObserver(() => {
        const row = document.querySelector('#screen > .row');
        if (!row) return;
        window.rowHeights.push(row.getBoundingClientRect().height);
        window.screens.push([...document.querySelectorAll('#screen > .row')].map((r) => r.textContent).join('\n'));
      }).observe(document, { childList: true, subtree: true, characterData: true });
    });
    await page.goto(shared.server.url);
    await settle(page);
    const heights = await page.evaluate(() => window.rowHeights);
    const final = await page.$eval('#screen > .row', (row) => row.getBoundingClientRect().height);
    assert.ok(heights.length > 0);
    assert.deepEqual([...new Set(heights)], [final], `${viewport.width}x${viewport.height}`);
    // Drawn whole at once, as the program then shows it.
    const screens = await page.evaluate(() => window.screens.filter((text) => text.trim()));
    const now = (await screenRows(page)).join('\n');
    assert.equal(new Set(screens).size, 1);
    assert.equal(screens[0].split('\n').map((row) => row.replace(/[ \u00a0]+$/, '')).join('\n'), now);
    assert.match(now, /PRESS ANY KEY TO CONTINUE\?/);
    await page.close();
  }
});
