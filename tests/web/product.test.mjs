// The page around the program as a product: touch keyboards that compose,
// the focus, screen readers, small and low windows, printing, pasting,
// copying, crisp text, and the app that installs and works offline.

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { test } from 'node:test';
import { cursor, fixture, open, screenRows, serve, settle, startBrowser, typeLines } from './browser.mjs';

const shared = startBrowser();
const hasRow = async (page, text) => (await screenRows(page)).includes(text);
const focusedId = (page) => page.evaluate(() => document.activeElement?.id || document.activeElement?.tagName);
// The page gives the focus back once the click or key that used a control is over.
const backOnScreen = (page) => page.waitForFunction(() => document.activeElement.id === 'typing', { timeout: 2000 });
const rowHeight = (page) => page.$eval('#screen > .row', (row) => row.getBoundingClientRect().height);
const reportAnswers = ['', '120', '10', '60', '.8', 'Y'];

test('a composing keyboard types what it commits, once', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 412, height: 800, isMobile: true, hasTouch: true });
  await page.tap('#screen');
  await typeLines(page, ['']);
  const session = await page.createCDPSession();
  for (const [parts, committed] of [[['1', '12', '120'], '120'], [['y', 'ye', 'yes'], 'yes']]) {
    for (const text of parts) {
      await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    }
    await session.send('Input.insertText', { text: committed });
    await settle(page);
  }
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 120yes'));
  // A correction of the word before the caret: Backspaces, then the new text.
  await session.send('Input.imeSetComposition', { text: 'no', selectionStart: 2, selectionEnd: 2, replacementStart: 25, replacementEnd: 28 });
  await session.send('Input.insertText', { text: 'no' });
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 120no'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('after a click on a control, and from Shift-Tab and back, keys go to the program', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, reportAnswers);
  await page.evaluate(() => { window.printed = 0; window.print = () => { ++window.printed; }; });
  await page.click('#report-list li button');
  await backOnScreen(page);
  await typeLines(page, ['Y', '230']);
  assert.equal(await page.evaluate(() => window.printed), 1);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 230'));

  // Shift-Tab takes the focus to the controls, and shows it; Tab goes on
  // through them, Enter uses one, and the keys come back to the screen.
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.closest('#panel') !== null), true);
  assert.notEqual(await page.evaluate(() => getComputedStyle(document.activeElement.closest('label') ?? document.activeElement).outlineStyle), 'none');
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 230'), 'Shift-Tab types nothing');
  for (let i = 0; i < 10 && (await focusedId(page)) !== 'BUTTON'; ++i) {
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
  }
  await page.focus('#report-list li button');
  await page.keyboard.press('Enter');
  assert.equal(await page.evaluate(() => window.printed), 2);
  await backOnScreen(page);
  // Esc from a control goes back to the screen, and Tab past the last one.
  await page.focus('#mute');
  await page.keyboard.press('Escape');
  await backOnScreen(page);
  await page.focus('#about-open');
  await page.keyboard.press('Tab');
  assert.equal(await focusedId(page), 'typing');
  await page.keyboard.type('0');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS CURRENT? 0'));
  await page.close();
});

const heard = (page) => page.$$eval('#log > *', (lines) => lines.map((line) => line.textContent));

// From the first question on. At 40 columns the program wraps its longer
// lines and breaks the results where an item does not fit; each is still one
// entry, as at 80.
const kHeardAnswers = ['ENTER AC RMS VOLTAGE?', '120', 'ENTER AC RMS CURRENT?', '10',
  'ENTER OPERATING FREQUENCY IN HERTZ?', '60', 'ENTER DESIRED POWER FACTOR (<=1)?', '.8'];
const kHeardEnd = ['19.09  mHENRYS', 'WOULD YOU LIKE A PRINTOUT (Y OR N)?', 'N', 'ANOTHER CALCULATION? (Y OR N)?', 'N',
  'GOODBYE', 'The program ended (exit status 0).'];
const kHeardIntro = ['PRESS ANY KEY TO CONTINUE?', 'THIS PROGRAM WILL ASCERTAIN THE NEEDED', 'VALUES FOR INDUCTANCE AND RESISTANCE',
  'FOR KNOWN VALUES OF VOLTAGE, CURRENT,', 'FREQUENCY, AND POWER FACTOR FOR AN', 'AC SERIES CIRCUIT'];
const kTitle = ['KALDRENOVISTAMBERQUILLON', 'IBM-PC VERSION 2.0', 'RESISTOR AND INDUCTOR SIZING', 'FOR THE ELECTRICAL TECHNICIAN',
  'Release Version 1.2'];

test('a screen reader hears each line the program printed, each question and each answer once, in order, at 80 and 40 columns', async () => {
  const answers = fixture('worked_example.in').toString('latin1').split('\n').slice(0, -1);
  const results = ['THE REQUIRED RESISTOR VALUE IS  9.6  OHMS AT  960  WATTS', 'THE REQUIRED REACTIVE VALUE IS  7.2  OHMS',
    'WHICH AT  60  HERTZ REQUIRES AN INDUCTOR OF'];
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, answers);
  assert.deepEqual(await heard(page), ['AC SERIES CIRCUIT CALCULATOR', ...kTitle, ...kHeardIntro, ...kHeardAnswers,
    ...results, ...kHeardEnd]);
  assert.equal(await page.$eval('#log', (log) => log.getAttribute('role')), 'log');
  await page.close();
  // In 40 columns the first title line has scrolled away before the first
  // question.
  const narrow = await open(shared.browser, shared.server.url, { width: 400, height: 760, isMobile: true, hasTouch: true });
  await typeLines(narrow, answers);
  assert.deepEqual(await heard(narrow), [...kTitle, ...kHeardIntro, ...kHeardAnswers, ...results, ...kHeardEnd]);
  await narrow.close();
});

test('a refused answer is heard between its questions, and a long paste keeps the log short', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['', '120', '10', '60', '1.5']);
  assert.deepEqual((await heard(page)).slice(-3), ['ENTER DESIRED POWER FACTOR (<=1)?', '1.5', 'ENTER DESIRED POWER FACTOR (<=1)?']);
  await page.evaluate((text) => {
    const data = new DataTransfer();
    data.setData('text/plain', text);
    document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, '.5\nN\nY\n120\n10\n60\n'.repeat(1000));
  await settle(page);
  const log = await heard(page);
  assert.ok(log.length <= 100, `${log.length} entries`);
  assert.equal(log.at(-1), 'ENTER DESIRED POWER FACTOR (<=1)?');
  await page.close();
});

test('the row being typed can be read in the typing area', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['']);
  await page.keyboard.type('12');
  await page.keyboard.press('ArrowLeft');
  await settle(page);
  const area = await page.$eval('#typing', (t) => ({ value: t.value, caret: t.selectionStart }));
  assert.deepEqual(area, { value: 'ENTER AC RMS VOLTAGE? 12', caret: 23 });
  await page.close();
});

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
async function axeViolations(page) {
  await page.addScriptTag({ content: axeSource });
  const result = await page.evaluate(() => axe.run(document, { resultTypes: ['violations'] }));
  return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

test('axe finds nothing on the first screen, with a report, at the end, on a phone and zoomed', async () => {
  const page = await open(shared.browser, shared.server.url);
  assert.deepEqual(await axeViolations(page), []);
  await typeLines(page, reportAnswers);
  assert.deepEqual(await axeViolations(page), []);
  await typeLines(page, ['N']);
  assert.equal(await page.$eval('#ending', (e) => e.hidden), false);
  assert.deepEqual(await axeViolations(page), []);
  await page.close();
  const phone = await open(shared.browser, shared.server.url, { width: 375, height: 667, isMobile: true, hasTouch: true });
  assert.deepEqual(await axeViolations(phone), []);
  await phone.close();
  // At 400 % zoom, where the screen scrolls.
  const zoomed = await open(shared.browser, shared.server.url, { width: 320, height: 180 });
  await typeLines(zoomed, reportAnswers);
  assert.deepEqual(await axeViolations(zoomed), []);
  await zoomed.close();
});

const kWindows = [
  { width: 1100, height: 800 },
  { width: 375, height: 667, isMobile: true, hasTouch: true },
  { width: 667, height: 375, isMobile: true, hasTouch: true },
  { width: 375, height: 377, isMobile: true, hasTouch: true },
  { width: 375, height: 667, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
];

// Rows are legible when they are at least 14 CSS pixels high.
test('every window gets legible rows with the cursor in view, and keys of 44 px', async () => {
  for (const viewport of kWindows) {
    const name = `${viewport.width}x${viewport.height}@${viewport.deviceScaleFactor ?? 1}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    for (const answers of [[], ['', '120', '10', '60', '.8']]) {
      await typeLines(page, answers);
      assert.ok((await rowHeight(page)) >= 14, `${name}: rows of ${await rowHeight(page)} px`);
      const box = await page.evaluate(() => {
        const rect = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
        return { frame: rect('frame'), cursor: rect('cursor'), panel: rect('panel') };
      });
      const { frame, cursor: at } = box;
      assert.ok(frame.left >= 0 && frame.top >= 0 && frame.right <= viewport.width + 0.5 && frame.bottom <= box.panel.top + 0.5, `${name}: the screen in the window`);
      assert.ok(at.top >= frame.top && at.bottom <= frame.bottom + 0.5 && at.left >= frame.left && at.right <= frame.right + 0.5, `${name}: the cursor in view`);
    }
    // Whatever is left of the window goes to the screen: the strip keeps one
    // row of controls in a low window.
    if (viewport.height < 400) assert.ok((await page.$eval('#panel', (p) => p.offsetHeight)) <= 56, `${name}: the strip is one row`);
    for (const size of await page.$$eval('#panel button:not([hidden]), #panel a, #panel .switch', (controls) =>
      controls.filter((c) => c.getClientRects().length).map((c) => c.getBoundingClientRect().toJSON()))) {
      assert.ok(size.width >= 44 && size.height >= 44, `${name}: a control of ${size.width} x ${size.height}`);
    }
    await page.close();
  }
});

// All 25 rows stay in view; at the end the disabled keys fold away.
test('the screen keeps its size when a report and the end appear', async () => {
  for (const viewport of [{ width: 1100, height: 800 }, { width: 360, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true }]) {
    const name = `${viewport.width}x${viewport.height}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    const frame = () => page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
    const first = await frame();
    assert.ok(Math.abs(first.height - 25 * (await rowHeight(page))) < 0.5, `${name}: all rows in view`);
    await typeLines(page, reportAnswers);
    assert.deepEqual(await frame(), first, `${name}: with a report`);
    await typeLines(page, ['N']);
    assert.deepEqual(await frame(), first, `${name}: at the end`);
    // After the end the on-screen keys are disabled and folded, until Run again.
    assert.deepEqual(await page.$$eval('#keys button', (keys) => [...new Set(keys.map((k) => k.disabled))]), [true]);
    assert.equal(await page.$eval('#keys', (k) => k.hidden), true, `${name}: the keys fold away`);
    await page.click('#run-again');
    await settle(page);
    assert.deepEqual(await page.$$eval('#keys button', (keys) => [...new Set(keys.map((k) => k.disabled))]), [false]);
    assert.equal(await page.$eval('#keys', (k) => k.hidden), false);
    await page.close();
  }
});

// The share of the text's pixels that are neither a screen colour nor the
// background: the anti-aliased ones.
async function blurredShare(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const scale = image.width / window.innerWidth;
    const frame = document.getElementById('frame').getBoundingClientRect();
    const palette = new Set(Array.from({ length: 16 }, (_, i) =>
      getComputedStyle(document.documentElement).getPropertyValue(`--c${i}`).trim().toUpperCase()));
    const x0 = Math.ceil(frame.left * scale), y0 = Math.ceil(frame.top * scale);
    const rgba = context.getImageData(x0, y0, Math.floor(frame.width * scale), Math.floor(frame.height * scale)).data;
    let text = 0, blurred = 0;
    for (let i = 0; i < rgba.length; i += 4) {
      const hex = `#${((rgba[i] << 16) | (rgba[i + 1] << 8) | rgba[i + 2]).toString(16).padStart(6, '0').toUpperCase()}`;
      if (hex === '#0000AA') continue;
      if (palette.has(hex)) ++text;
      else ++blurred;
    }
    return blurred / (text + blurred);
  }, png);
}

// Windows where a whole multiple of the font fits well: 2x at scale 1, 3x
// (in device pixels) at scale 2.
test('the text is crisp at device scales 1 and 2 where a multiple of the font fits', async () => {
  for (const viewport of [{ width: 1300, height: 920, deviceScaleFactor: 1 }, { width: 1100, height: 800, deviceScaleFactor: 2 }]) {
    const { deviceScaleFactor } = viewport;
    const page = await open(shared.browser, shared.server.url, viewport);
    await page.addStyleTag({ content: '#cursor { display: none !important; }' });
    const share = await blurredShare(page);
    assert.ok(share < 0.01, `scale ${deviceScaleFactor}: ${(share * 100).toFixed(1)} % of the text's pixels blurred`);
    await page.close();
  }
});

test("the browser's own print prints the latest report, or the screen", async () => {
  let page = await open(shared.browser, shared.server.url);
  const printed = async (other) => {
    if (other) page = other;
    await page.evaluate(() => window.dispatchEvent(new Event('beforeprint')));
    await page.emulateMediaType('print');
    const view = await page.$eval('#print-view', (v) => ({ text: v.textContent, shown: getComputedStyle(v).display !== 'none' }));
    assert.equal(await page.$eval('#app', (a) => getComputedStyle(a).display), 'none');
    await page.emulateMediaType(null);
    assert.ok(view.shown);
    return view.text;
  };
  assert.equal(await printed(), (await screenRows(page)).join('\n'));
  await typeLines(page, reportAnswers);
  assert.equal(await printed(), fixture('worked_example.report').toString('latin1').replace(/\r\n/g, '\n'));
  await page.close();
  // In 40 columns the screen prints as the program wrote it: the title box's
  // rows, wrapped on the screen, are whole lines at column 18.
  const narrow = await open(shared.browser, shared.server.url, { width: 400, height: 760, isMobile: true, hasTouch: true });
  const lines = (await printed(narrow)).split('\n');
  assert.ok(lines.includes(`${' '.repeat(17)}+${'='.repeat(45)}+`), lines.join('\n'));
  assert.ok(lines.includes(`${' '.repeat(17)}|             IBM-PC VERSION 2.0              |`));
  assert.ok(lines.includes('PRESS ANY KEY TO CONTINUE?'));
  await narrow.close();
});

test('a paste types its text; a long one queues at most a second of tones', async () => {
  const page = await open(shared.browser, shared.server.url);
  const paste = (text) => page.evaluate((t) => {
    const data = new DataTransfer();
    data.setData('text/plain', t);
    document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, text);
  await paste('\r\n120\r\n10\n');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS CURRENT? 10'));
  assert.ok(await hasRow(page, 'ENTER OPERATING FREQUENCY IN HERTZ?'));
  await page.evaluate(() => rlcalcPage.sounds.splice(0));
  // 500 characters: the answer takes 255, the rest are refused, 490 tones.
  await paste('1'.repeat(500));
  await settle(page);
  assert.equal(await page.evaluate(() => rlcalcPage.sounds.length), 490);
  assert.ok((await page.evaluate(() => rlcalcPage.mostQueuedMs())) <= 1000);
  // Shift-Insert is left to the browser, which pastes; Ctrl-V is a key.
  const kept = await page.evaluate(() => {
    let prevented = null;
    document.addEventListener('keydown', (e) => { prevented = e.defaultPrevented; }, { once: true });
    document.getElementById('typing').dispatchEvent(new KeyboardEvent('keydown', { key: 'Insert', shiftKey: true, bubbles: true, cancelable: true }));
    return prevented;
  });
  assert.equal(kept, false);
  assert.equal((await cursor(page)).shape, 'underline');
  await page.close();
});

test('copied rows end at their last character', async () => {
  const page = await open(shared.browser, shared.server.url);
  const copied = await page.evaluate(() => {
    document.getSelection().selectAllChildren(document.getElementById('screen'));
    let text = null;
    document.addEventListener('copy', (e) => { text = e.clipboardData.getData('text/plain'); }, { once: true });
    document.execCommand('copy');
    return text;
  });
  assert.equal(copied, (await screenRows(page)).join('\n'));
  await page.close();
});

test('the licence is in About, which opens on request and gives the keys back', async () => {
  const page = await open(shared.browser, shared.server.url);
  assert.equal(await page.$eval('#about', (d) => d.open), false);
  assert.equal(await page.evaluate(() => document.body.innerText.includes('Unifont')), false);
  await page.click('#about-open');
  assert.match(await page.$eval('#about', (d) => d.innerText), /GNU Unifont/);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#about', (d) => d.open), false);
  await backOnScreen(page);
  await page.close();
});

test('served over HTTP the page installs as an app, and runs with the network off', async () => {
  const server = await serve();
  // The browser's own profile: a private one installs nothing.
  const page = await shared.browser.newPage();
  await page.goto(server.url);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  let errors = null;
  for (let i = 0; i < 50 && (errors === null || errors.length); ++i) {
    ({ installabilityErrors: errors } = await session.send('Page.getInstallabilityErrors'));
    if (errors.length) await new Promise((done) => setTimeout(done, 100));
  }
  assert.deepEqual(errors, []);
  const manifest = await session.send('Page.getAppManifest');
  assert.match(manifest.data, /"display": "standalone"/);

  await server.close();
  await page.setOfflineMode(true);
  await page.reload();
  await settle(page);
  const answers = fixture('worked_example.in').toString('latin1').split('\n').slice(0, -1);
  await typeLines(page, answers);
  assert.equal(await page.$eval('#ending', (e) => e.dataset.status), '0');
  assert.ok(await hasRow(page, 'THE REQUIRED RESISTOR VALUE IS  9.6  OHMS AT  960  WATTS'));
  await page.close();
});

const kPhones = [
  { width: 375, height: 667, isMobile: true, hasTouch: true },
  { width: 667, height: 375, isMobile: true, hasTouch: true },
];

// After a run with a report, the end line and the report's controls are in
// the window and on top, with no scrolling; the page is no wider than it.
test('on a phone the end line, the report and Run again are in view at the end', async () => {
  for (const viewport of kPhones) {
    const name = `${viewport.width}x${viewport.height}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    await typeLines(page, [...reportAnswers, 'N']);
    const placed = await page.evaluate(() => ['#ending-text', '#report-list a', '#report-list button', '#run-again'].map((selector) => {
      const element = document.querySelector(selector);
      const box = element.getBoundingClientRect();
      const top = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
      return {
        selector, box: box.toJSON(), onTop: element.contains(top),
        inside: box.width > 0 && box.left >= 0 && box.top >= 0 && box.right <= innerWidth && box.bottom <= innerHeight,
      };
    }));
    for (const { selector, box, inside, onTop } of placed) {
      assert.ok(inside, `${name}: ${selector} at ${JSON.stringify(box)} is not inside the window`);
      assert.ok(onTop, `${name}: ${selector} is covered`);
    }
    assert.ok((await page.evaluate(() => document.documentElement.scrollWidth - innerWidth)) <= 0, `${name}: the page is wider than the window`);
    await page.close();
  }
});

// A touch screen keeps :hover on the last key tapped; only a pointer that
// hovers lights a key.
test('a key tapped on a touch screen does not stay lit', async () => {
  const page = await open(shared.browser, shared.server.url, kPhones[0]);
  const client = await page.createCDPSession();
  await client.send('Emulation.setEmulatedMedia', { features: [{ name: 'hover', value: 'none' }, { name: 'pointer', value: 'coarse' }] });
  assert.ok(await page.evaluate(() => matchMedia('(hover: none)').matches));
  await page.tap('#keys button[data-key="Insert"]');
  await page.hover('#keys button[data-key="Insert"]');
  assert.equal(await page.$eval('#keys button[data-key="Insert"]', (b) => getComputedStyle(b).backgroundColor), 'rgb(170, 170, 170)');
  await page.close();
});

// A tablet held upright gets 40 columns of a whole multiple of the font,
// crisp, in most of its height; held sideways, 80.
test('a tablet uses its height, with crisp text', async () => {
  for (const [viewport, columns] of [[{ width: 768, height: 1024, isMobile: true, hasTouch: true }, 40],
    [{ width: 1024, height: 768, isMobile: true, hasTouch: true }, 80]]) {
    const name = `${viewport.width}x${viewport.height}`;
    const page = await open(shared.browser, shared.server.url, viewport);
    assert.equal(await page.$eval('#screen > .row', (row) => row.textContent.length), columns, name);
    if (columns === 40) {
      const frame = await page.$eval('#frame', (f) => f.getBoundingClientRect().toJSON());
      assert.ok(frame.height >= 0.7 * viewport.height, `${name}: a screen ${frame.width} x ${frame.height}`);
      assert.equal((await rowHeight(page)) % 16, 0, `${name}: rows of ${await rowHeight(page)} px`);
      await page.addStyleTag({ content: '#cursor { display: none !important; }' });
      assert.ok((await blurredShare(page)) < 0.01, `${name}: blurred`);
    }
    await page.close();
  }
});

// At scale 1 a whole multiple of the font that is much smaller than the room
// gives way to the largest cell of whole pixels that fits.
test('a desktop window gets the largest cells of whole pixels when no multiple of the font comes close', async () => {
  for (const [viewport, row] of [[{ width: 1100, height: 800 }, 26], [{ width: 1366, height: 768 }, 26], [{ width: 1300, height: 920 }, 32]]) {
    const page = await open(shared.browser, shared.server.url, viewport);
    assert.equal(await rowHeight(page), row, `${viewport.width}x${viewport.height}`);
    await page.close();
  }
});

// In a window without the browser's controls, Tab past Close puts the focus
// on the page itself.
test('while About is open no key reaches the program, and Esc closes it wherever the focus is', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['']);
  await page.click('#about-open');
  await page.evaluate(() => document.activeElement.blur());
  await page.keyboard.type('42');
  await page.keyboard.press('Enter');
  assert.equal(await page.$eval('#about', (d) => d.open), true);
  await page.keyboard.press('Escape');
  assert.equal(await page.$eval('#about', (d) => d.open), false);
  await backOnScreen(page);
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE?'));
  await page.close();
});

test('after the end, Tab and Shift-Tab reach only controls in view, each showing its focus', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, [...reportAnswers, 'N']);
  assert.equal(await focusedId(page), 'run-again');
  for (const key of ['Tab', 'Shift+Tab']) {
    for (let i = 0; i < 12; ++i) {
      if (key === 'Tab') await page.keyboard.press('Tab');
      else {
        await page.keyboard.down('Shift');
        await page.keyboard.press('Tab');
        await page.keyboard.up('Shift');
      }
      const focus = await page.evaluate(() => {
        const element = document.activeElement;
        if (element === document.body) return { id: 'BODY', shown: true };
        const box = element.getBoundingClientRect();
        const outline = getComputedStyle(element.closest('label') ?? element).outlineStyle;
        return { id: element.id || element.textContent, shown: box.width > 1 && box.height > 1 && box.bottom <= innerHeight && outline !== 'none' };
      });
      assert.ok(focus.shown, `${key} ${i + 1}: ${focus.id} is focused out of sight`);
    }
  }
  await page.close();
});

// Where the composition, the cursor and the typing area are; the
// composition as the boxes of its text, one a row.
const compositionPlaces = (page) => page.evaluate(() => {
  const rect = (element) => element.getBoundingClientRect().toJSON();
  const text = document.querySelector('#composition > span');
  return {
    cursor: rect(document.getElementById('cursor')), typing: rect(document.getElementById('typing')),
    frame: rect(document.getElementById('frame')), text: text?.textContent,
    parts: [...(text?.getClientRects() ?? [])].map((part) => part.toJSON()),
    cell: document.querySelector('#screen > .row').getBoundingClientRect().height / 2,
  };
});
const inside = (box, frame) => box.left >= frame.left - 0.5 && box.right <= frame.right + 0.5 &&
  box.top >= frame.top - 0.5 && box.bottom <= frame.bottom + 0.5;
const near = (a, b) => Math.abs(a - b) < 0.5;

// At the cursor, in 80 and 40 columns; from the last columns of a row it
// wraps onto the next, as typed text does; with the screen scrolled away from
// the cursor, the screen comes back to it. The typing area, where the input
// method opens its window, stays on the cursor.
test('what an input method composes shows whole from the cursor on, where its window opens', async () => {
  const cases = [
    { name: 'at the cursor', viewport: { width: 1024, height: 768 }, typed: '', text: '12' },
    { name: 'from column 39 of 40', viewport: { width: 412, height: 800, isMobile: true, hasTouch: true },
      typed: '1234567890123456', text: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' },
    { name: 'scrolled away, at 400 %', viewport: { width: 320, height: 180 }, typed: '', text: 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', scroll: true },
  ];
  for (const { name, viewport, typed, text, scroll } of cases) {
    const page = await open(shared.browser, shared.server.url, viewport);
    if (viewport.hasTouch) await page.tap('#screen');
    await typeLines(page, ['', '120', '10', '60', '.8', 'Y', 'Y']);
    await page.keyboard.type(typed);
    await settle(page);
    if (scroll) {
      await page.$eval('#frame', (frame) => frame.scrollTo(0, 0));
      await page.waitForFunction(() => document.getElementById('cursor').getBoundingClientRect().top >
        document.getElementById('frame').getBoundingClientRect().bottom);
      await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
      // The typing area goes with the cursor as the screen scrolls.
      const moved = await compositionPlaces(page);
      assert.ok(near(moved.typing.bottom, moved.cursor.bottom), `${name}: the typing area left at ${moved.typing.bottom}`);
    }
    const session = await page.createCDPSession();
    await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    const placed = await compositionPlaces(page);
    assert.equal(placed.text, text, name);
    assert.ok(near(placed.parts[0].left, placed.cursor.left) && near(placed.parts[0].bottom, placed.cursor.bottom),
      `${name}: the composition starts at ${JSON.stringify(placed.parts[0])}, the cursor at ${JSON.stringify(placed.cursor)}`);
    const shownWidth = placed.parts.reduce((sum, part) => sum + part.width, 0);
    assert.ok(near(shownWidth, text.length * placed.cell), `${name}: ${shownWidth} px of ${text.length} cells shown`);
    for (const part of placed.parts) assert.ok(inside(part, placed.frame), `${name}: a part at ${JSON.stringify(part)} is out of view`);
    assert.ok(near(placed.typing.left, placed.cursor.left) && near(placed.typing.bottom, placed.cursor.bottom),
      `${name}: the typing area at ${JSON.stringify(placed.typing)}, the cursor at ${JSON.stringify(placed.cursor)}`);
    await session.send('Input.insertText', { text });
    await settle(page);
    assert.equal(await page.$eval('#composition', (c) => c.hidden), true);
    const columns = await page.$eval('#screen > .row', (row) => row.textContent.length);
    assert.ok(await hasRow(page, `ENTER AC RMS VOLTAGE? ${typed}${text}`.slice(0, columns)), name);
    await page.close();
  }
});

test('the Keys switch gives the keys\' room to the screen, and takes it back', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 1400, height: 800 });
  const first = await rowHeight(page);
  await page.click('#keys-switch');
  await page.waitForFunction((row) => document.querySelector('#screen > .row').getBoundingClientRect().height > row, {}, first);
  await page.click('#keys-switch');
  await page.waitForFunction((row) => document.querySelector('#screen > .row').getBoundingClientRect().height === row, {}, first);
  await page.close();
});

// A host page with an autofocus field and the calculator in a frame, from
// the same origin and from another (localhost is another origin than
// 127.0.0.1).
test('in a frame of another page the calculator takes the keys only once clicked', async () => {
  for (const origin of ['same', 'cross']) {
    const frameUrl = origin === 'same' ? '/rlcalc.html' : `http://localhost:${shared.server.port}/rlcalc.html`;
    const host = await serve({ 'host.html': `<!doctype html><meta charset="utf-8"><title>host</title>
<input id="field" autofocus><iframe src="${frameUrl}" width="1000" height="640"></iframe>` });
    const page = await shared.browser.newPage();
    await page.setViewport({ width: 1100, height: 800 });
    await page.goto(`http://127.0.0.1:${host.port}/host.html`);
    const calculator = await (await page.waitForSelector('iframe')).contentFrame();
    await calculator.waitForFunction(() => window.rlcalcPage?.state() === 'waiting', { polling: 50, timeout: 10000 });
    await new Promise((done) => setTimeout(done, 200));
    await page.keyboard.type('hello');
    assert.equal(await page.$eval('#field', (field) => field.value), 'hello', `${origin} origin: the host's field keeps the keys`);
    assert.equal(await calculator.evaluate(() => document.hasFocus()), false, `${origin} origin`);
    // A click on the screen gives it the keys.
    await calculator.click('#screen');
    await page.keyboard.press('Enter');
    await calculator.waitForFunction(() => [...document.querySelectorAll('#screen > .row')].some((row) => row.textContent.startsWith('ENTER AC RMS VOLTAGE?')), { timeout: 5000 });
    await page.close();
    await host.close();
  }
});

// A phone's keyboard takes some 400 of the window's 915 px: the window is
// then as low as a low window, but the keys stay. A window that low from the
// start folds them.
test('the key row stays while the phone\'s keyboard is open, and folds in a low window', async () => {
  const phone = { width: 412, isMobile: true, hasTouch: true };
  const page = await open(shared.browser, shared.server.url, { ...phone, height: 915 });
  await page.tap('#screen');
  assert.equal(await focusedId(page), 'typing');
  await page.setViewport({ ...phone, height: 500 });
  await page.waitForFunction(() => innerHeight === 500);
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  assert.equal(await page.$eval('#keys', (keys) => keys.hidden), false, 'the keys while the keyboard is open');
  await page.tap('#keys [data-key=Enter]');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE?'));
  // The keyboard closes: the window is high again.
  await page.setViewport({ ...phone, height: 915 });
  await page.waitForFunction(() => innerHeight === 915);
  assert.equal(await page.$eval('#keys', (keys) => keys.hidden), false);
  await page.close();
  const low = await open(shared.browser, shared.server.url, { ...phone, height: 500 });
  assert.equal(await low.$eval('#keys', (keys) => keys.hidden), true, 'the keys in a low window');
  await low.close();
});
