// Measures the web build's renders in headless Chromium: render-timing's lines, printed to
// the console, from the second of two loads. (How fast the page loads: load.mjs.)
//
//   node measure.mjs RENDER_TIMING_DIR   (render-timing.js and .wasm)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const timingDir = path.resolve(process.argv[2]);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((request, response) => {
  const name = new URL(request.url, 'http://127.0.0.1').pathname;
  const full = path.join(timingDir, name.slice('/timing/'.length));
  if (name === '/timing/') {
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end('<!DOCTYPE html><title>render-timing</title><script src="render-timing.js"></script>');
  } else if (name.startsWith('/timing/') && fs.existsSync(full)) {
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
} finally {
  await browser.close();
  server.close();
  fs.rmSync(home, { recursive: true, force: true });
}
