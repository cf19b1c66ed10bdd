// The README's picture of the page on a phone is the one the page shows now.

import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { pageOnPhone } from '../../tools/picture-web.mjs';

const checkedIn = resolve(dirname(fileURLToPath(import.meta.url)), '../../docs/web-phone.png');

test('docs/web-phone.png is the page as it is (make pictures makes it afresh)', async () => {
  const fresh = await pageOnPhone();
  const same = Buffer.compare(fresh, readFileSync(checkedIn)) === 0;
  if (!same) writeFileSync(join(tmpdir(), 'rlcalc-web-phone.png'), fresh);
  assert.ok(same, `docs/web-phone.png differs from the page now (see ${join(tmpdir(), 'rlcalc-web-phone.png')}): run make pictures`);
});
