'use strict';
// What the page needs before it is laid out and before the program runs,
// started from its top while the browser reads the rest: the screen font and
// the program's wasm, both inlined in base64.
const inlined = (text) => Uint8Array.fromBase64?.(text) ?? Uint8Array.from(atob(text), (c) => c.charCodeAt(0));

// A face made from bytes is ready at once; a style sheet's font would load
// after the first layout, which would then look up fallback fonts.
document.fonts.add(new FontFace('rlcalc-unifont', inlined('@FONT_BASE64@')));

// Compiled while the page is read; the program's glue instantiates it.
const programModule = WebAssembly.compile(inlined('@WASM_BASE64@'));
var Module = {
  instantiateWasm(imports, receive) {
    programModule.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
    return {};
  },
};
