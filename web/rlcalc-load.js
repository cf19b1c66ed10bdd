'use strict';
// The program's wasm, gzipped and inlined in base64 (decoded by
// rlcalc-font.js's `inlined`), a third of the page it would be whole:
// unpacked and compiled as it streams, while the page shows its first frame.
// The program's glue instantiates it.
const programModule = WebAssembly.compileStreaming(new Response(
  new Blob([inlined('@WASM_GZIP_BASE64@')]).stream().pipeThrough(new DecompressionStream('gzip')),
  { headers: { 'Content-Type': 'application/wasm' } }));
var Module = {
  instantiateWasm(imports, receive) {
    programModule.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
    return {};
  },
};
