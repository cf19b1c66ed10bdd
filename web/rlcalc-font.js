'use strict';
// What the page needs before it is laid out: the screen font, inlined in
// base64. A face made from bytes is ready at once; a style sheet's font would
// load after the first layout, which would then look up fallback fonts.
const inlined = (text) => Uint8Array.fromBase64?.(text) ?? Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
document.fonts.add(new FontFace('rlcalc-unifont', inlined('@FONT_BASE64@')));
