// Random real input on the page in headless Chromium, as a user would give it: keys in the
// field and wherever the focus is (digits, signs, letters, Backspace, Delete, arrows, Home,
// End, Tab, Space, Enter), clicks anywhere on every control and on the picture, viewport
// changes of size and ratio (1, 1.25, 1.5, 2), edits of the address's #depth=, and Save,
// which is also every tenth action, with a format ticked. Throughout, no page error, no
// console error and no dialog; every download is a whole file the page offered (a PNG
// image that decodes, an SVG document that ends), of the name and size it announced; the
// page keeps no saved file in its memory; afterwards, at a known depth and size, the
// exporter's picture, and Save downloads the exporter's files.
//
// A seed makes a run repeatable, and a failure prints it with the last actions:
//   QUILLANE_RANDOM_SEED=12345 QUILLANE_RANDOM_ACTIONS=10000 \
//     QUILLANE_WEB_TESTS=random_test.mjs tests/web/run.sh build/web build/release/tools/quillane-export
// Without them, a new seed and 150 actions (the short run of scripts/test).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  checkBothFormats, endServers, expectExporterFiles, expectExporterPicture, fieldText, launch,
  newFolder, serve, site, sleep, useWorkFolder,
} from './browser.mjs';
import { decodePng } from './png.mjs';

const seed = Number(process.env.QUILLANE_RANDOM_SEED ?? Math.floor(Math.random() * 2 ** 31));
const actions = Number(process.env.QUILLANE_RANDOM_ACTIONS ?? 150);

// mulberry32: small, fast, and the same sequence for the same seed everywhere.
function generator(state) {
  return () => {
    state = (state + 0x6d2b79f5) | 0;
    let t = Math.imul(state ^ (state >>> 15), 1 | state);
    t = (t + Math.imul(t ^ (t >>> 7), 61 | t)) ^ t;
    return ((t ^ (t >>> 14)) >>> 0) / 2 ** 32;
  };
}

const keys = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '-', '+', 'a', 'x', 'e', 'Z', '.',
  'Backspace', 'Delete', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home', 'End',
  'Tab', 'Space', 'Enter', 'PageUp', 'PageDown'];
const controls = ['#depth', '#depth-up', '#depth-down', '#svg', '#png', '#save', '#label', '#status',
  '#picture'];
const ratios = [1, 1.25, 1.5, 2];
const fragments = ['#depth=-7', '#depth=-5', '#depth=-1', '#depth=0', '#depth=2', '#depth=4',
  '#depth=5', '#depth=6', '#depth=abc', '#depth=', '#depth=+3', '#depth=03', '#x', ''];

let server;
before(async () => {
  useWorkFolder('random');
  server = await serve(site);
});
after(endServers);

describe('random input', () => {
  let browser;
  before(async () => { browser = await launch('en-US'); });
  after(async () => { await browser?.close(); });

  it(`survives ${actions} random actions (seed ${seed}) and then shows the exporter's picture`,
    { timeout: 120000 + actions * 1000 }, async () => {
    const random = generator(seed);
    const pick = (list) => list[Math.floor(random() * list.length)];
    const between = (low, high) => low + Math.floor(random() * (high - low + 1));
    const log = [];
    const context = () => `seed ${seed} (QUILLANE_RANDOM_SEED=${seed}), after action ${log.length}; ` +
      `the last actions: ${log.slice(-12).join('; ')}`;

    // What the page shows when a check fails: the address, the field and the status line.
    const shownState = () => page.evaluate(() => `address "${location.hash}", field ` +
      `"${document.getElementById('depth')?.value}", status "${document.getElementById('status')?.textContent}"`)
      .catch((error) => String(error));

    const startRatio = pick(ratios);
    // Each download under a name of its own (a second file of the same name would take the
    // first's place), with the name the page gave it.
    const downloads = newFolder('downloads');
    const named = new Map(), completed = new Set();
    const session = await browser.target().createCDPSession();
    session.on('Browser.downloadWillBegin', (event) => named.set(event.guid, event.suggestedFilename));
    session.on('Browser.downloadProgress', (event) => {
      if (event.state === 'completed') completed.add(event.guid);
    });
    await session.send('Browser.setDownloadBehavior',
      { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    page.on('dialog', async (dialog) => { errors.push(`a dialog: ${dialog.message()}`); await dialog.dismiss(); });
    await page.evaluateOnNewDocument(() => {
      window.announced = [];
      window.addEventListener('quillane-download', (event) => window.announced.push(event.detail));
    });
    await page.setViewport({ width: 300, height: 380, deviceScaleFactor: startRatio });
    await page.goto(`${server.origin}/`, { waitUntil: 'load' });
    await page.waitForFunction(() => document.getElementById('status')?.textContent.length > 0);
    log.push(`opened at ratio ${startRatio}`);

    const steps = [
      [30, async () => {
        const key = pick(keys);
        await page.keyboard.press(key);
        return `key ${key}`;
      }],
      [25, async () => {
        const selector = pick(controls);
        const element = await page.$(selector);
        const box = await element?.boundingBox();
        if (!box || box.width < 1 || box.height < 1) return `no ${selector} to click`;
        const offset = { x: random() * box.width, y: random() * box.height };
        await element.click({ offset });
        return `click ${selector} at ${offset.x.toFixed(1)},${offset.y.toFixed(1)}`;
      }],
      [6, async () => {
        await page.click('#depth', { clickCount: 3 });
        const text = Array.from({ length: between(0, 3) }, () => pick(keys.slice(0, 17))).join('');
        await page.keyboard.type(text);
        return `typed "${text}" over the field`;
      }],
      [8, async () => {
        const viewport = { width: between(180, 900), height: between(160, 700), deviceScaleFactor: pick(ratios) };
        await page.setViewport(viewport);
        return `viewport ${viewport.width}x${viewport.height} at ${viewport.deviceScaleFactor}`;
      }],
      [6, async () => {
        const fragment = pick(fragments);
        await page.evaluate((hash) => { location.hash = hash; }, fragment);
        return `address ${fragment || 'without fragment'}`;
      }],
      [3, async () => {
        const element = await page.$('#save');
        if (!(await element.boundingBox())) return 'no Save to click';
        await element.click();
        return 'Save';
      }],
      [4, async () => {
        const ms = between(0, 60);
        await sleep(ms);
        return `pause ${ms} ms`;
      }],
    ];
    // Every tenth action is a Save that writes at least one file: a box is ticked first
    // where the user left neither ticked.
    const saveWithAFormat = async () => {
      let ticked = '';
      if (!(await page.$eval('#svg', (box) => box.checked)) && !(await page.$eval('#png', (box) => box.checked))) {
        ticked = pick(['#svg', '#png']);
        const box = await page.$(ticked);
        if (!(await box.boundingBox())) return `no ${ticked} to tick`;
        await box.click();
      }
      const save = await page.$('#save');
      if (!(await save.boundingBox())) return 'no Save to click';
      await save.click();
      return ticked ? `tick ${ticked}, Save` : 'Save';
    };
    const total = steps.reduce((sum, [weight]) => sum + weight, 0);
    for (let done = 0; done < actions; ++done) {
      let choice = random() * total;
      const [, step] = done % 10 === 9 ? [0, saveWithAFormat]
        : steps.find(([weight]) => (choice -= weight) < 0) ?? steps.at(-1);
      log.push(await step());
      if (errors.length) assert.fail(`${errors.join('\n')}\n${context()}`);
    }

    // Whatever the saves wrote was handed to the browser and is gone from the page's file
    // system in memory: nothing of an earlier save stays in the page.
    const kept = await page.evaluate(() => {
      const files = [];
      const walk = (folder) => {
        for (const name of Module.FS.readdir(folder)) {
          if (name === '.' || name === '..') continue;
          const file = `${folder}/${name}`;
          const found = Module.FS.stat(file);
          if (Module.FS.isDir(found.mode)) walk(file); else files.push(`${file} (${found.size} bytes)`);
        }
      };
      ['/home', '/tmp'].forEach(walk);
      return files;
    });
    assert.deepEqual(kept, [], `files the page keeps in memory; ${context()}`);

    // At a known size, ratio and depth, the exporter's picture; the field shows the depth.
    // The address goes to depth 3 by way of a fragment of no depth: an address set to what
    // it already says is no change to the browser (an emptied field at depth 3 would stay
    // empty), while one of no depth always is, and puts the field right on its way.
    await page.setViewport({ width: 400, height: 480, deviceScaleFactor: startRatio });
    await page.evaluate(() => { location.hash = '#known'; });
    await page.waitForFunction(() => location.hash.startsWith('#depth='), { timeout: 5000 })
      .catch(async () => assert.fail(`the address was not put back to a depth (${await shownState()})\n${context()}`));
    await page.evaluate(() => { location.hash = '#depth=3'; });
    await page.waitForFunction(() => document.getElementById('depth').value === '3', { timeout: 5000 })
      .catch(async () => assert.fail(`the field does not show depth 3 (${await shownState()})\n${context()}`));
    let shown;
    try {
      shown = await expectExporterPicture(page, 3, startRatio);
    } catch (error) {
      assert.fail(`${error.message}\n${context()}`);
    }
    assert.equal(await fieldText(page), '3');

    // Every download is a whole file the page offered (its name and size, a PNG image that
    // decodes, an SVG document that ends): nothing but committed files. (Chromium may drop
    // a download the page offers right after another; which it takes is its own.)
    const announced = await page.evaluate(() => window.announced);
    if (actions >= 10) assert.ok(announced.length > 0, `no save offered a file; ${context()}`);
    for (let waited = 0; waited < 50 && completed.size < named.size; ++waited) await sleep(100);
    const files = [...completed].map((guid) => ({
      name: named.get(guid), bytes: fs.readFileSync(path.join(downloads, guid)),
    }));
    const offered = announced.map(({ name, size }) => `${name} ${size}`);
    const notOffered = files.map(({ name, bytes }) => `${name} ${bytes.length}`).filter((file) => {
      const at = offered.indexOf(file);
      if (at >= 0) offered.splice(at, 1);
      return at < 0;
    });
    assert.deepEqual(notOffered, [], `downloaded but not offered; ${context()}`);
    for (const { name, bytes } of files) {
      if (name.endsWith('.png')) {
        assert.doesNotThrow(() => decodePng(bytes), `${name}: ${context()}`);
      } else {
        assert.match(bytes.toString('utf8'), /^<\?xml[^]*<svg[^]*<\/svg>\s*$/, `${name}: ${context()}`);
      }
    }

    // And Save still downloads the exporter's two files.
    await checkBothFormats(page);
    const before = new Set(completed);
    await page.click('#save');
    for (let waited = 0; waited < 100 && completed.size < before.size + 2; ++waited) await sleep(100);
    const saved = newFolder('saved');
    for (const guid of [...completed].filter((guid) => !before.has(guid))) {
      fs.copyFileSync(path.join(downloads, guid), path.join(saved, named.get(guid)));
    }
    expectExporterFiles(saved, { depth: 3, width: shown.width, height: shown.height, scale: startRatio });
    assert.deepEqual(errors, [], context());
    console.log(`random input: ${actions} actions, seed ${seed}, ${announced.length} files offered, ` +
      `${files.length} downloaded`);
    await page.close();
  });
});
