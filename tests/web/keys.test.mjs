// The editing keys change the answer as they do at a terminal; refused keys
// sound the refusal signal, seen in what the page's sound queue receives.

import assert from 'node:assert/strict';
import { test } from 'node:test';
import { cursor, open, screenRows, settle, startBrowser, typeLines } from './browser.mjs';

const shared = startBrowser();

// Presses keys given as "Key" or "Mod+Key" ("Control+ArrowLeft").
async function keys(page, ...names) {
  for (const name of names) {
    const parts = name.split('+');
    const key = parts.pop();
    for (const modifier of parts) await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    for (const modifier of parts.reverse()) await page.keyboard.up(modifier);
  }
  await settle(page);
}

const sounds = (page) => page.evaluate(() => rlcalcPage.sounds.splice(0));
const refusals = (count) => Array(count).fill([{ hertz: 1000, milliseconds: 55 }, { hertz: 500, milliseconds: 55 }]).flat();
const hasRow = async (page, text) => (await screenRows(page)).includes(text);

test('editing keys, refused keys and the keys the browser keeps', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['']);

  // 120, Left, Ins, 5: 1250, in the block cursor; Home is refused; End,
  // Backspace: 125; Left twice, Del: 15.
  await page.keyboard.type('120');
  await keys(page, 'ArrowLeft', 'Insert', '5');
  assert.equal((await cursor(page)).shape, 'block');
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 1250'));
  await sounds(page);
  await keys(page, 'Home', 'End', 'Backspace', 'ArrowLeft', 'ArrowLeft', 'Delete');
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 15'));
  assert.deepEqual(await sounds(page), refusals(1));
  await keys(page, 'Enter');

  // Tab enters blanks and keeps the focus; Esc erases the answer. Keys that
  // mean nothing here change nothing and are refused.
  const focused = await page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
  await page.keyboard.type('99');
  await keys(page, 'Tab');
  assert.ok((await screenRows(page)).includes('ENTER AC RMS CURRENT? 99'));
  assert.equal((await cursor(page)).column, 32);
  assert.equal(await page.evaluate(() => document.activeElement.id || document.activeElement.tagName), focused);
  await keys(page, 'Escape', '1');
  await keys(page, 'Control+ArrowLeft', 'Control+ArrowRight', 'Control+Home', 'PageUp', 'PageDown', 'F1',
    'ArrowUp', 'ArrowDown', 'Alt+a', 'Alt+5', 'Alt+Enter');
  // A character with no code page 437 code (no key of the test keyboard has one).
  await page.evaluate(() => document.dispatchEvent(new KeyboardEvent('keydown', { key: '\u20ac' })));
  await keys(page, '0');
  assert.ok(await hasRow(page, 'ENTER AC RMS CURRENT? 10'));
  assert.deepEqual(await sounds(page), refusals(12));
  await keys(page, 'Enter');

  // Ctrl-PgDn enters the character with code 1, here from the on-screen row.
  await page.keyboard.type('6');
  await page.click('#keys [data-key=PageDown]');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER OPERATING FREQUENCY IN HERTZ? 6\u263a'));
  await page.click('#keys [data-key=Enter]');
  await settle(page);
  assert.ok(await hasRow(page, '?Redo from start'));
  await typeLines(page, ['60', '.8']);

  // Voltage 15 and current 10 give 1.2 ohms and 120 watts.
  assert.ok(await hasRow(page, 'THE REQUIRED RESISTOR VALUE IS  1.2  OHMS AT  120  WATTS'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Ctrl-G typed into an answer sounds the bell', async () => {
  const page = await open(shared.browser, shared.server.url);
  await keys(page, 'Control+g');
  assert.deepEqual(await sounds(page), [{ hertz: 800, milliseconds: 220 }]);
  await typeLines(page, ['']);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE?'));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test('Ctrl-C copies a selection on the screen, and is a break otherwise', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['', '12']);
  await page.evaluate(() => {
    const row = document.querySelectorAll('#screen > .row')[23];
    document.getSelection().selectAllChildren(row);
  });
  await keys(page, 'Control+c');
  assert.equal(await page.$eval('#ending', (e) => e.hidden), true);
  await page.evaluate(() => document.getSelection().removeAllRanges());
  await keys(page, 'Control+c');
  assert.equal(await page.$eval('#ending', (e) => e.dataset.status), '130');
  assert.ok(await hasRow(page, '*Break*'));
  await page.close();
});

test('the Break key of the on-screen row, and Pause, are a break', async () => {
  const page = await open(shared.browser, shared.server.url);
  await typeLines(page, ['']);
  await page.click('#keys [data-key=Pause]');
  await settle(page);
  assert.equal(await page.$eval('#ending', (e) => e.dataset.status), '130');
  await page.click('#run-again');
  await settle(page);
  await keys(page, 'Pause');
  assert.equal(await page.$eval('#ending', (e) => e.dataset.status), '130');
  await page.close();
});

test('a touch screen types through the system keyboard and the on-screen row', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 820, height: 1180, isMobile: true, hasTouch: true });
  await page.tap('#screen');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'typing');
  // What a touch keyboard types arrives as text input, without key events.
  await page.tap('#keys [data-key=Enter]');
  await settle(page);
  for (const c of '1230') await page.keyboard.sendCharacter(c);
  await page.tap('#keys [data-key=ArrowLeft]');
  await page.tap('#keys [data-key=Backspace]');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 120'));
  await page.tap('#keys [data-key=Enter]');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS CURRENT?'));
  await page.close();
});

test('an on-screen key held down repeats; tapped, or pressed from the keyboard, it presses once', async () => {
  const page = await open(shared.browser, shared.server.url, { width: 820, height: 1180, isMobile: true, hasTouch: true });
  await page.tap('#screen');
  await page.tap('#keys [data-key=Enter]');
  await settle(page);
  for (const c of '1234567890') await page.keyboard.sendCharacter(c);
  await page.tap('#keys [data-key=Backspace]');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 123456789'));
  await page.focus('#keys [data-key=Backspace]');
  await page.keyboard.press('Enter');
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE? 12345678'));
  // Held for 1.5 s: at least the 8 characters left go (a keyboard's repeat
  // would take some 30).
  const key = await page.$eval('#keys [data-key=Backspace]', (b) => b.getBoundingClientRect().toJSON());
  await page.mouse.move(key.left + key.width / 2, key.top + key.height / 2);
  await page.mouse.down();
  await new Promise((done) => setTimeout(done, 1500));
  await page.mouse.up();
  await settle(page);
  assert.ok(await hasRow(page, 'ENTER AC RMS VOLTAGE?'));
  await page.close();
});
