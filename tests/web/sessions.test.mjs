// The e2e fixtures typed into the page: the screen shows the last rows of
// each transcript, and the end names the terminal program's exit status.

import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { cursor, ending, fileUrl, fixture, open, screenRows, settle, startBrowser, typeLines } from './browser.mjs';

const sessions = [
  { name: 'worked_example', status: 0, end: 'The program ended (exit status 0).' },
  { name: 'second_pass', status: 0 },
  { name: 'refusals', status: 0 },
  { name: 'power_factor_repeat', status: 0 },
  { name: 'redo_overflow', status: 0 },
  { name: 'division_by_zero', status: 11, end: 'The program ended with an error report (exit status 11).' },
  // The transcript of input that ends early: Ctrl-C at the next question.
  { name: 'end_of_input', status: 130, end: 'The program ended with a break (exit status 130).', breakKey: true },
];

const shared = startBrowser();

for (const origin of ['http', 'file']) {
  describe(`sessions over ${origin}`, () => {
    for (const session of sessions) {
      test(session.name, async () => {
        const page = await open(shared.browser, origin === 'http' ? shared.server.url : fileUrl());
        const lines = fixture(`${session.name}.in`).toString('latin1').split('\n').slice(0, -1);
        await typeLines(page, lines);
        if (session.breakKey) {
          await page.keyboard.down('Control');
          await page.keyboard.press('c');
          await page.keyboard.up('Control');
          await settle(page);
        }
        const end = await ending(page);
        assert.ok(end, 'the run ended');
        assert.equal(end.status, session.status);
        if (session.end) assert.match(end.text, new RegExp(`^${session.end.replace(/[().]/g, '\\$&')}`));

        // Every end leaves the cursor at the start of a row below the last
        // one, hidden, since no key is awaited.
        const rows = await screenRows(page);
        while (rows.at(-1) === '') rows.pop();
        const { row, column, shape } = await cursor(page);
        assert.ok(row > rows.length && column === 1);
        assert.equal(shape, 'hidden');
        const transcript = fixture(`${session.name}.out`).toString('utf8').split('\n').slice(0, -1);
        assert.deepEqual(rows, transcript.slice(-rows.length));
        assert.deepEqual(page.errors, []);
        assert.deepEqual(page.fetched, [], 'the page needs no network');
        await page.close();
      });
    }
  });
}
