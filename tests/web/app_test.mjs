// The page as an app a user keeps, in headless Chromium:
// - Chromium's own check finds it installable: the manifest's PNG icons of 192 and 512
//   pixels are the icon maker's, and the manifest parses without a complaint;
// - once visited, a reload with the server gone shows the exporter's picture, steps,
//   resizes and saves the exporter's files, every file answered by the service worker;
// - a new release on the server replaces the cache of the one before, and a server half
//   way through an update (a new worker, old files) leaves the release in use as it was;
// - opened as a file, and where service workers are refused, the page works as well.
//
//   node --test tests/web/app_test.mjs   (the environment of browser.mjs)
import assert from 'node:assert/strict';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  checkBothFormats, copyOfSite, downloadsTo, expectExporterFiles, expectExporterPicture, finishedDownloads,
  endServers, launch, open, serve, site, sleep, waitForWindow, useWorkFolder,
} from './browser.mjs';
import { decodePng } from './png.mjs';

const workerFile = path.join(site, 'service-worker.js');
const version = /const version = '([^']*)'/.exec(fs.readFileSync(workerFile, 'utf8'))?.[1];

// The caches of the page's origin, by name.
const cacheNames = (page) => page.evaluate(async () => (await caches.keys()).sort());
// Resolves once the page's service worker has taken over: its files are in its cache.
async function workerActivated(page) {
  await page.waitForFunction(async () =>
    (await navigator.serviceWorker.getRegistration())?.active?.state === 'activated',
  { timeout: 15000, polling: 100 }).catch(async () => {
    const state = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration ? ['installing', 'waiting', 'active']
        .map((name) => `${name}: ${registration[name]?.state ?? 'none'}`).join(', ') : 'no registration';
    });
    assert.fail(`the service worker did not take over within 15 s (${state})`);
  });
}

// A copy of the page as its next release: index.html changed, and the worker with a new
// version and the new file's digest. With `halfWay`, the server has the new worker but
// not yet the new index.html, as an upload half done.
function nextRelease(name, { halfWay = false } = {}) {
  const html = fs.readFileSync(path.join(site, 'index.html'), 'utf8')
    .replace('<head>', '<head>\n<meta name="release" content="next">');
  const digest = (text) => crypto.createHash('sha256').update(text).digest('hex');
  const worker = fs.readFileSync(workerFile, 'utf8')
    .replace(`const version = '${version}'`, `const version = '${version}-next'`)
    .replace(`'index.html': '${digest(fs.readFileSync(path.join(site, 'index.html')))}'`,
      `'index.html': '${digest(html)}'`);
  assert.ok(worker.includes(digest(html)), 'the worker lists no digest of index.html');
  return copyOfSite(name, { files: { 'service-worker.js': worker, ...(halfWay ? {} : { 'index.html': html }) } });
}
const release = (page) => page.evaluate(() =>
  document.querySelector('meta[name="release"]')?.content ?? 'first');

before(() => useWorkFolder('app'));

describe('the page as an app', () => {
  let browser;
  before(async () => {
    assert.ok(version, `no version in ${workerFile}`);
    browser = await launch('en-US');
  });
  after(async () => {
    await browser?.close();
    await endServers();
  });

  it('is installable by Chromium\'s own check, with the icon maker\'s PNG icons', { timeout: 60000 }, async () => {
    const server = await serve(site);
    const page = await open(browser, server.origin);
    const session = await page.createCDPSession();
    let errors;
    for (let attempt = 0; attempt < 50; ++attempt) {
      ({ installabilityErrors: errors } = await session.send('Page.getInstallabilityErrors'));
      if (errors.length === 0) break;
      await sleep(100);
    }
    assert.deepEqual(errors, [], 'Chromium finds the page not installable');
    const manifest = await session.send('Page.getAppManifest');
    assert.deepEqual(manifest.errors, [], 'the manifest has errors');
    const parsed = JSON.parse(manifest.data);
    const icons = parsed.icons.filter((icon) => icon.type === 'image/png');
    assert.deepEqual(icons.map((icon) => icon.sizes), ['192x192', '512x512']);
    for (const icon of icons) {
      const image = decodePng(fs.readFileSync(path.join(site, icon.src)));
      assert.equal(`${image.width}x${image.height}`, icon.sizes, icon.src);
    }
    assert.equal(parsed.display, 'standalone');
    assert.equal(parsed.name_localized?.de, parsed.name);
    assert.deepEqual(page.errors, []);
    await page.close();
    await server.end();
  });

  it('opens, steps, resizes and saves with the server gone once it was visited', { timeout: 60000 }, async () => {
    const server = await serve(site);
    const page = await open(browser, server.origin, { width: 432, height: 502, fragment: '#depth=3' });
    await workerActivated(page);
    assert.deepEqual(await cacheNames(page), [`quillane-${version}`]);
    const files = new Set(fs.readdirSync(site).map((name) => `/${name}`));
    assert.deepEqual(server.requested.filter((name) => name !== '/' && !files.has(name)), [],
      'asked the server for files that are not the page\'s');
    await server.end();

    const failed = [];
    page.on('requestfailed', (request) => failed.push(`${request.url()}: ${request.failure()?.errorText}`));
    await page.reload({ waitUntil: 'load' });
    await waitForWindow(page).catch(() => assert.fail(
      `with the server gone, the reload shows no page: ${failed.join('; ') || 'no request failed'}`));
    await expectExporterPicture(page, 3, 1);
    await page.focus('#depth');
    await page.keyboard.press('ArrowDown');
    await page.setViewport({ width: 512, height: 530, deviceScaleFactor: 1 });
    const shown = await expectExporterPicture(page, 2, 1);
    const downloads = await downloadsTo(browser, 'downloads-offline');
    await checkBothFormats(page);
    await page.click('#save');
    for (let waited = 0; waited < 100 && finishedDownloads(downloads).length < 2; ++waited) await sleep(100);
    expectExporterFiles(downloads, { depth: 2, width: shown.width, height: shown.height, scale: 1 });
    // An address with a query (a link with a tracking tag, a bookmark) is the page too.
    await page.goto(`${server.origin}/?from=home#depth=4`, { waitUntil: 'load' });
    await waitForWindow(page).catch(() => assert.fail(
      `with the server gone, an address with a query shows no page: ${failed.join('; ')}`));
    await expectExporterPicture(page, 4, 1);
    assert.deepEqual(failed, [], 'requests failed without the server');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  // Served as most servers serve files, and with each file kept an hour in the browser's
  // HTTP cache, where the next release's worker first finds the first release's files.
  for (const cacheFor of [undefined, 3600]) {
    it(`replaces the cache with the next release's, never with half of it (${cacheFor ? 'files kept in the HTTP cache' : 'no HTTP caching'})`, { timeout: 60000 }, async () => {
      const server = await serve(site, { cacheFor });
      const first = await open(browser, server.origin);
      await workerActivated(first);
      // Another program's cache on the same site, which no release of ours removes.
      await first.evaluate(() => caches.open('another-program'));
      await first.close();

      // Half way through the upload: the next release's worker finds an index.html that is
      // not its own and does not install; the page stays the first release, offline too.
      server.folder = nextRelease('half-way', { halfWay: true });
      const during = await open(browser, server.origin);
      const outcome = await during.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        for (let waited = 0; waited < 100 && registration.installing; ++waited) {
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        return { waiting: Boolean(registration.waiting), installing: Boolean(registration.installing) };
      });
      assert.deepEqual(outcome, { waiting: false, installing: false });
      assert.deepEqual(await cacheNames(during), ['another-program', `quillane-${version}`]);
      assert.equal(await release(during), 'first');
      await during.close();

      // The whole next release: the visit after it was put up still shows the first while
      // the next one's files are fetched; once that page is closed, the next visit shows
      // the next release and only its cache is left.
      server.folder = nextRelease('next');
      const updating = await open(browser, server.origin);
      await updating.waitForFunction(async () =>
        (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed',
      { timeout: 15000, polling: 100 }).catch(() => assert.fail('the next release did not install within 15 s'));
      await updating.close();
      let next, seen = [];
      for (let attempt = 0; attempt < 20; ++attempt) {
        next = await open(browser, server.origin);
        seen.push(await release(next));
        if (seen.at(-1) === 'next') break;
        await next.close();
        await sleep(200);
      }
      assert.equal(seen.at(-1), 'next', `visits showed ${seen.join(', ')}`);
      await workerActivated(next);
      assert.deepEqual(await cacheNames(next), ['another-program', `quillane-${version}-next`]);
      await expectExporterPicture(next, 0, 1);
      assert.deepEqual(next.errors, []);
      await next.close();
      await server.end();
    });
  }

  it('works opened as a file, with neither manifest nor worker', { timeout: 60000 }, async () => {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    await page.setViewport({ width: 300, height: 380, deviceScaleFactor: 1.25 });
    await page.goto(`file://${path.join(site, 'index.html')}#depth=2`, { waitUntil: 'load' });
    await waitForWindow(page).catch(() => assert.fail(`opened as a file, no window: ${errors.join('; ')}`));
    await expectExporterPicture(page, 2, 1.25);
    assert.deepEqual(errors, []);
    await page.close();
  });

  it('works where service workers are refused', { timeout: 60000 }, async () => {
    const server = await serve(site);
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => { if (message.type() === 'error') errors.push(message.text()); });
    // As a browser that refuses them (a private window in some): the registration fails.
    await page.evaluateOnNewDocument(() => {
      ServiceWorkerContainer.prototype.register = () =>
        Promise.reject(new DOMException('The operation is insecure.', 'SecurityError'));
    });
    await page.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
    await page.goto(`${server.origin}/#depth=-1`, { waitUntil: 'load' });
    await waitForWindow(page);
    await expectExporterPicture(page, -1, 1);
    assert.equal(await page.evaluate(async () => (await navigator.serviceWorker.getRegistrations()).length), 0);
    assert.deepEqual(errors, []);
    await page.close();
    await server.end();
  });
});
