// axe-core, an accessibility engine (npm, a development dependency of these tests), run in
// the page in headless Chromium: the rules of WCAG 2.2 A and AA and axe's best practices,
// in English and in German, at desktop windows and as a phone with touch upright, sideways
// and small; as the page opens and with Save disabled (no format ticked): no violation.
//
//   node --test tests/web/axe_test.mjs   (the environment of browser.mjs)
import assert from 'node:assert/strict';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import { after, before, describe, it } from 'node:test';
import { launch, open as openAt, serve, site, useWorkFolder } from './browser.mjs';

const axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];

const windows = [
  { name: 'a desktop window as it opens', width: 300, height: 380, scale: 1 },
  { name: 'a larger desktop window at 1.5', width: 641, height: 517, scale: 1.5 },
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
after(() => server?.end());

for (const language of ['en-US', 'de-DE']) {
  describe(`axe-core for ${language}`, () => {
    let browser;
    before(async () => { browser = await launch(language); });
    after(async () => { await browser?.close(); });

    for (const { name, ...options } of windows) {
      it(`finds no violation at ${name}`, async () => {
        const page = await openAt(browser, server.origin, { ...options, fragment: '#depth=3' });
        await page.evaluate(axeSource);
        assert.deepEqual(await violations(page), [], 'as it opens');
        // No format ticked: Save is disabled, in the system's grey.
        await page.$eval('#svg', (box) => box.click());
        await page.waitForFunction(() => document.getElementById('save').disabled);
        assert.deepEqual(await violations(page), [], 'with Save disabled');
        assert.deepEqual(page.errors, []);
        await page.close();
      });
    }
  });
}
