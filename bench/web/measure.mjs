// Measures the web build in headless Chromium: render-timing's renders in WebAssembly
// (printed to the console; the second of two loads), and the page's time from navigation
// to its first picture (the performance mark quillane-first-picture), the least and the
// median of ten loads.
//
//   node measure.mjs RENDER_TIMING_DIR WEB_DIR   (render-timing.js and .wasm; build/web)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [timingDir, webDir] = process.argv.slice(2).map((dir) => path.resolve(dir));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname;
  const [root, file] = name.startsWith('/timing/')
    ? [timingDir, name.slice('/timing/'.length)] : [webDir, name === '/' ? 'index.html' : name.slice(1)];
  const full = path.join(root, file);
  if (name === '/timing/') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end('<!DOCTYPE html><title>render-timing</title><script src="render-timing.js"></script>');
  } else if (fs.existsSync(full)) {
    response.writeHead(200, { 'Content-Type': types[path.extname(full)] ?? 'application/octet-stream' });
    response.end(fs.readFileSync(full));
  } else {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const home = fs.mkdtempSync(path.join(process.env.TMPDIR ?? '/tmp', 'measure-'));
const browser = await puppeteer.launch({
  executablePath: '/usr/bin/chromium', headless: true, userDataDir: path.join(home, 'profile'),
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic'],
});
try {
  const page = await browser.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  // The timing page is loaded twice and the second load's figures are kept: during the
  // first, the browser, just started, is still busy with its own start-up on the same two
  // processors, and every batch of a case could come out up to twice as slow.
  for (let load = 0; load < 2; ++load) {
    lines.length = 0;
    await page.goto(`${origin}/timing/`);
    for (let waited = 0; lines.filter((line) => line.startsWith('render ')).length < 4; ++waited) {
      if (waited > 600) throw new Error(`render-timing printed only: ${lines.join(' | ')}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  for (const line of lines.filter((text) => text.startsWith('render '))) console.log(`wasm ${line}`);
  await page.close();

  const times = [];
  for (let load = 0; load < 10; ++load) {
    const tab = await browser.newPage();
    await tab.setViewport({ width: 300, height: 380, deviceScaleFactor: 1 });
    await tab.goto(origin, { waitUntil: 'load' });
    await tab.waitForFunction(() => performance.getEntriesByName('quillane-first-picture').length > 0);
    times.push(await tab.evaluate(() => performance.getEntriesByName('quillane-first-picture')[0].startTime));
    await tab.close();
  }
  times.sort((a, b) => a - b);
  console.log(`first-picture least ${times[0].toFixed(0)} median ${times[5].toFixed(0)} ms`);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(home, { recursive: true, force: true });
}
