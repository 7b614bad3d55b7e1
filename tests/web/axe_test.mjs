// axe-core, an accessibility engine (npm, a development dependency of these tests), run in
// the page in headless Chromium: the rules of WCAG 2.2 A and AA and axe's best practices,
// in English and in German, at desktop windows and as a phone with touch upright, sideways
// and small; as the page opens and with Save disabled (no format ticked): no violation on
// the phone. The desktop window keeps one, named here so that any other fails: its format
// boxes' check boxes are 13 CSS pixels square with their centres 20 apart, below WCAG
// 2.5.8's 24 (target-size), and the desktop's pixels stay as they are. (The spin box's
// arrows, 16 × 10, are out of the tab order, which axe leaves to a person to judge.)
//
//   node --test tests/web/axe_test.mjs   (the environment of browser.mjs)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, it } from 'node:test';
import { endServers, launch, open as openAt, serve, site, useWorkFolder } from './browser.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const desktopBoxes = ['target-size (serious): #svg, #png'];
const windows = [
  { name: 'a desktop window as it opens', width: 300, height: 380, scale: 1, known: desktopBoxes },
  { name: 'a larger desktop window at 1.5', width: 641, height: 517, scale: 1.5, known: desktopBoxes },
  { name: 'a phone upright', width: 390, height: 844, scale: 3, touch: true },
  { name: 'a phone sideways', width: 844, height: 390, scale: 3, touch: true },
  { name: 'a small phone', width: 360, height: 640, scale: 3, touch: true },
];

// axe's violations, one line each: the rule, its impact and the elements it names.
async function violations(page) {
  const found = await page.evaluate(async (tagList) => {
    const results = await window.axe.run(document, { runOnly: { type: 'tag', values: tagList } });
    return results.violations.map((v) =>
      `${v.id} (${v.impact}): ${v.nodes.map((node) => node.target.join(' ')).join(', ')}`);
  }, tags);
  return found;
}

let server;
before(async () => {
  useWorkFolder('axe');
  server = await serve(site);
});
after(endServers);

for (const language of ['en-US', 'de-DE']) {
  describe(`axe-core for ${language}`, () => {
    let browser;
    before(async () => { browser = await launch(language); });
    after(async () => { await browser?.close(); });

    for (const { name, known = [], ...options } of windows) {
      it(`finds no violation${known.length ? ' but the known one' : ''} at ${name}`, async () => {
        const page = await openAt(browser, server.origin, { ...options, fragment: '#depth=3' });
        await page.evaluate(axeSource);
        assert.deepEqual(await violations(page), known, 'as it opens');
        // No format ticked: Save is disabled, in the system's grey.
        await page.$eval('#svg', (box) => box.click());
        await page.waitForFunction(() => document.getElementById('save').disabled);
        assert.deepEqual(await violations(page), known, 'with Save disabled');
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  });
}
