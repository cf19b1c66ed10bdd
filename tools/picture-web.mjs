// The page on a phone held upright (390 x 844 CSS pixels, two device pixels
// each), after the worked example's answers, as headless Chromium shows it:
// the picture tools/pictures makes of the browser edition. The cursor is
// shown steadily, as it is between blinks, so that every run gives the same
// picture.
// usage: RLCALC_PAGE=build-web/rlcalc.html node tools/picture-web.mjs OUTPUT.png

import { writeFileSync } from 'node:fs';
import { fileUrl, launch, open, quit, typeLines } from '../tests/web/browser.mjs';

export const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

export async function pageOnPhone() {
  const browser = await launch();
  try {
    const page = await open(browser, fileUrl(), phone);
    await typeLines(page, ['', '120', '10', '60', '.8']);
    await page.addStyleTag({ content: '#cursor, .k { animation: none !important; }' });
    await page.evaluate(() => document.fonts.ready);
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
    if (page.errors.length) throw new Error(`the page failed: ${page.errors.join('; ')}`);
    return await page.screenshot({ type: 'png' });
  } finally {
    await quit(browser);
  }
}

if (import.meta.url === `file://${process.argv[1]}`) {
  writeFileSync(process.argv[2], await pageOnPhone());
}
