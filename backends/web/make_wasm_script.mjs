// Writes quillane-wasm.js, the script that carries the program's WebAssembly for the page:
// the module gzip-compressed, as base64, handed to quillaneWasm(), which loader.js defines.
// Over http(s) the loader fetches this file and decodes it as it arrives; opened as a file,
// the page loads it as a script. (No quotes before the base64: the loader takes the first
// pair of quotes as its bounds.)
//   node make_wasm_script.mjs quillane.wasm quillane-wasm.js
import fs from 'node:fs';
import zlib from 'node:zlib';

const [input, output] = process.argv.slice(2);
const compressed = zlib.gzipSync(fs.readFileSync(input), { level: 9 });
fs.writeFileSync(output, '// The program\'s WebAssembly, gzip-compressed, in base64: see loader.js.\n' +
  `quillaneWasm("${compressed.toString('base64')}");\n`);
