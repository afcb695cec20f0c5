// Runs in the layer's own isolated world of every main document, once when the document is
// created and once when it has been parsed. Page scripts can neither see nor imitate it: the
// message carries a key only this script knows. @KEY@ is filled in per page. It also tells
// whether the document is the engine's own page for a failed load: this world's view of the
// location is the engine's, whatever the page's scripts do to theirs.
(function (key) {
  'use strict';
  var created = !window.__veskDocument;
  if (created) {
    var bytes = new Uint32Array(4);
    window.crypto.getRandomValues(bytes);
    window.__veskDocument = Array.prototype.map.call(bytes, function (part) {
      return part.toString(16);
    }).join('-');
  }
  var phase = created && document.readyState === 'loading' ? 'created' : 'parsed';
  var kind = location.protocol === 'chrome-error:' ? 'failed' : 'page';
  console.log(key + ':' + phase + ':' + window.__veskDocument + ':' + kind);
})('@KEY@');
